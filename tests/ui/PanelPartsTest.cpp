// The panels' shared pieces: the shading pass, the cached panel pictures, the icon glyphs, the
// parameter queries, and the lens key, unit picker and stereo-mode label driven with real clicks.
#include "editor/LensKey.h"
#include "editor/PanelPainting.h"
#include "editor/PanelPicture.h"
#include "editor/PanelQueries.h"
#include "editor/StereoModeLabel.h"
#include "editor/UnitPicker.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/ImageCache.h"

#include <gtest/gtest.h>

using namespace tarvo;
using test::ui::DesktopWindow;
using test::ui::renderPainter;

namespace
{
// Flat input colour for the shading tests; each check compares a shaded pixel with this value, so
// any lift or darkening shows as a difference from it.
const juce::Colour grey { 0xff808080 };

// Builds a software ARGB image filled with one colour. The default 100 x 20 size matches the
// coordinates the shading tests sample: column 72, and rows 0 to 19.
juce::Image flatImage (juce::Colour colour, int w = 100, int h = 20)
{
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    return image;
}

// Converts a plain value, such as a choice index, to the parameter's 0..1 range before setting it,
// as a host would. The id must exist, because the pointer is used without a check.
void setPlain (TarvoProcessor& processor, const char* id, float plain)
{
    auto* p = processor.parameters.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (plain));
}

// Counts pixels whose alpha is above 64, about a quarter of full opacity, so the faint antialiased
// fringe of a shape does not count as ink.
int countInk (const juce::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 64 ? 1 : 0;
    return n;
}
} // namespace

// A row count of -1 shades every row; the next test shows it matches a count larger than the image
// height.
TEST (PanelShading, LightsTheBandsDarkensTheLeftAndSparesTransparency)
{
    auto image = flatImage (grey);
    // A transparent pixel placed right beside the sampled band column, so the band's effect on it
    // can be checked.
    image.setPixelAt (73, 5, juce::Colours::transparentBlack);
    editor::shadePanelImage (image, -1);
    // Column 73 of 100 lies inside the first light band: a warm screen, red lifted most.
    const auto band = image.getPixelAt (72, 0);
    // The margin of 10 keeps rounding from passing as a lift; red at least equal to blue is what
    // makes the band warm.
    EXPECT_GT (band.getRed(), grey.getRed() + 10);
    EXPECT_GE (band.getRed(), band.getBlue());
    EXPECT_LT (image.getPixelAt (2, 0).getRed(), grey.getRed()) << "the left edge is darker";
    EXPECT_EQ (image.getPixelAt (73, 5).getAlpha(), 0) << "transparent pixels stay untouched";
    // Bands fade towards the bottom: the top row is lit more than the bottom one.
    EXPECT_GT (image.getPixelAt (72, 0).getRed(), image.getPixelAt (72, 19).getRed());
}

// The second argument limits shading to the top rows: 0 leaves the image alone, 5 shades rows 0 to
// 4, and anything at or above the height shades all of it.
TEST (PanelShading, RowLimitsAndEmptyInputs)
{
    auto untouched = flatImage (grey);
    editor::shadePanelImage (untouched, 0);
    EXPECT_EQ (untouched.getPixelAt (72, 0), grey) << "rows = 0 changes nothing";

    auto partial = flatImage (grey);
    editor::shadePanelImage (partial, 5);
    EXPECT_NE (partial.getPixelAt (72, 4), grey);
    EXPECT_EQ (partial.getPixelAt (72, 5), grey) << "rows past the limit stay";

    // Both the -1 image and the 500 image must match at the top, middle and bottom rows, so 500
    // clamps to the 20-row height.
    auto whole = flatImage (grey), clamped = flatImage (grey);
    editor::shadePanelImage (whole, -1);
    editor::shadePanelImage (clamped, 500);
    for (int y : { 0, 10, 19 })
        EXPECT_EQ (whole.getPixelAt (72, y), clamped.getPixelAt (72, y)) << "more rows than the height: all of it";

    // A default-constructed juce::Image has no pixel data; the call only has to return.
    juce::Image null;
    editor::shadePanelImage (null, -1); // must not crash
    // A single-channel image holds alpha only, so the pass has no colour to change and full alpha
    // stays 255.
    juce::Image mask (juce::Image::SingleChannel, 20, 4, true);
    mask.clear (mask.getBounds(), juce::Colours::white);
    editor::shadePanelImage (mask, -1);
    EXPECT_EQ (mask.getPixelAt (15, 0).getAlpha(), 255);

    // Semi-transparent pixels keep their alpha.
    auto half = flatImage (grey.withAlpha ((juce::uint8) 128));
    editor::shadePanelImage (half, -1);
    // A tolerance of 1 allows for rounding, because JUCE stores ARGB pixels premultiplied.
    EXPECT_NEAR (half.getPixelAt (72, 0).getAlpha(), 128, 1);
}

// The picture cache is keyed by era, pixel scale and artwork name. The surface painter runs only
// on a cache miss, and only one scale stays cached for a key.
TEST (PanelPicture, RendersOncePerEraAndScaleThenBlitsTheCache)
{
    // The cache is global, so entries left by earlier tests could otherwise satisfy the first
    // lookup.
    ui::clearImageCache();
    int surfaces = 0;
    // The painter counts its runs in surfaces; the other two artwork members are left empty.
    editor::PanelArtwork artwork { "test-panel",
                                   [&] (juce::Graphics& g, const ui::PanelStyle& style) {
                                       ++surfaces;
                                       g.fillAll (style.panelTop);
                                   },
                                   {},
                                   {} };
    // Paints era 2 at 40 x 10 logical pixels. The scale sets the backing size, so scale 2 gives an
    // 80 x 20 picture.
    auto paint = [&] (float scale) {
        return renderPainter (40, 10, [&] (juce::Graphics& g) { editor::paintCachedPanel (g, artwork, 2, 40, 10); }, scale);
    };
    paint (1.0f);
    paint (1.0f);
    EXPECT_EQ (surfaces, 1) << "the second paint copies the cached picture";
    // ASSERT, not EXPECT, because the next line's at() would throw if the key were absent.
    ASSERT_EQ (ui::imageCache().count (ui::cacheKey (2, 1.0f, "test-panel")), 1u);
    EXPECT_EQ (ui::imageCache().at (ui::cacheKey (2, 1.0f, "test-panel")).getWidth(), 40);

    // Scale 2 is a miss: the painter runs a second time, the new entry is 80 px wide, and the
    // scale-1 entry is dropped.
    const auto twice = paint (2.0f);
    EXPECT_EQ (surfaces, 2) << "a new pixel scale renders again";
    EXPECT_EQ (ui::imageCache().at (ui::cacheKey (2, 2.0f, "test-panel")).getWidth(), 80);
    EXPECT_EQ (ui::imageCache().count (ui::cacheKey (2, 1.0f, "test-panel")), 0u) << "the other scale is dropped";
    // The scale-1 picture was evicted, so it is rendered again: surfaces counts a third run.
    paint (1.0f);
    EXPECT_EQ (surfaces, 3) << "back at a dropped scale it renders again";

    // The blit shows the shaded surface: opaque, the era's panel colour near the middle.
    const auto mid = twice.getPixelAt (20, 10);
    EXPECT_EQ (mid.getAlpha(), 255);
    // Cleared again so later tests do not find this artwork's entries.
    ui::clearImageCache();
}

TEST (PanelGlyphs, EveryIconAndAnyOtherTextLeavesInk)
{
    // The icon strings plus a plain letter, which stands for any other text given to drawGlyph.
    const char* texts[] = { "\xe2\x9f\xb2", "\xe2\x86\xb6", "\xe2\x86\xb7", "\xe2\x98\xb0", "\xe2\x96\xbe",
                            "\xe2\x96\xb4", "\xe2\x98\x85", "\xe2\x8c\x95", "\xe2\x9c\x93", "A" };
    for (auto* text : texts)
    {
        const auto image = renderPainter (28, 24, [&] (juce::Graphics& g) {
            editor::drawGlyph (g, { 0.0f, 0.0f, 28.0f, 24.0f }, juce::Colours::white, text, 15.0f);
        });
        // More than 12 inked pixels in a 28 x 24 box counts as drawn; the string is printed if the
        // check fails.
        EXPECT_GT (countInk (image), 12) << juce::String::fromUTF8 (text);
    }
    // The undo and redo arrows are mirror images.
    const auto undo = renderPainter (28, 24, [] (juce::Graphics& g) {
        editor::drawGlyph (g, { 0.0f, 0.0f, 28.0f, 24.0f }, juce::Colours::white, "\xe2\x86\xb6", 15.0f);
    });
    const auto redo = renderPainter (28, 24, [] (juce::Graphics& g) {
        editor::drawGlyph (g, { 0.0f, 0.0f, 28.0f, 24.0f }, juce::Colours::white, "\xe2\x86\xb7", 15.0f);
    });
    // In a 28-wide box, x 9 and x 18 mirror each other (9 + 18 = 27 = width - 1). The alpha
    // tolerance of 40 allows for antialiasing that differs between the two shapes.
    EXPECT_NEAR (undo.getPixelAt (9, 16).getAlpha(), redo.getPixelAt (18, 16).getAlpha(), 40);
}

TEST (PanelQueries, DualUnitStateEraAndValues)
{
    TarvoProcessor processor;
    struct Case { float dualUnit, unitLink; bool on, parallel, unlinked, linked; };
    // dualUnit 0 is off whatever unitLink says. Values 1 and 2 are on, and only 2 is parallel.
    // unitLink then separates linked from unlinked, and UNIT LINK is usable exactly when the
    // second unit is on.
    const Case cases[] = { { 0, 0, false, false, false, false }, { 0, 1, false, false, false, false },
                           { 1, 0, true, false, true, false },   { 1, 1, true, false, false, true },
                           { 2, 0, true, true, true, false },    { 2, 1, true, true, false, true } };
    for (const auto& c : cases)
    {
        setPlain (processor, "dualUnit", c.dualUnit);
        setPlain (processor, "unitLink", c.unitLink);
        const auto s = editor::dualUnitState (processor);
        SCOPED_TRACE (juce::String (c.dualUnit) + " / " + juce::String (c.unitLink));
        EXPECT_EQ (s.on, c.on);
        EXPECT_EQ (s.unitLinkUsable, c.on);
        EXPECT_EQ (s.parallel, c.parallel);
        EXPECT_EQ (s.unlinked, c.unlinked);
        EXPECT_EQ (s.linked, c.linked);
    }

    // Unit 1 is set to era 3 and unit 2 to era 1. panelEra returns era2 only while dualUnit is on,
    // so the result goes 3, then 1.
    setPlain (processor, "era", 3.0f);
    setPlain (processor, "era2", 1.0f);
    setPlain (processor, "dualUnit", 0.0f);
    EXPECT_EQ (editor::panelEra (processor), 3);
    setPlain (processor, "dualUnit", 2.0f);
    EXPECT_EQ (editor::panelEra (processor), 1) << "the second unit's era while it is on";

    // A normalised value between two choices reads as the snapped choice.
    processor.parameters.getParameter ("stereoEdit")->setValueNotifyingHost (0.9f);
    EXPECT_EQ (editor::paramValue (processor, "stereoEdit"), 2.0f);
    // A null C string gives an empty String; a non-null one is read as UTF-8.
    EXPECT_EQ (editor::textOrEmpty (nullptr), juce::String());
    EXPECT_EQ (editor::textOrEmpty ("\xc2\xb7"), juce::String::fromUTF8 ("\xc2\xb7"));
}

TEST (PanelKeys, LensKeyTogglesOnLeftClicksOnly)
{
    editor::LensKey key ("UNIT LINK");
    // 59 x 26 puts (30, 13) at the key's centre, inside the window the key fills.
    key.setSize (59, 26);
    DesktopWindow window (key);
    EXPECT_EQ (key.getButtonText(), "UNIT LINK");
    window.click ({ 30, 13 });
    EXPECT_TRUE (key.getToggleState());
    // A right click must not flip the toggle state, so the third click, a left one, turns the key
    // off.
    window.click ({ 30, 13 }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (key.getToggleState()) << "a right click never toggles";
    window.click ({ 30, 13 });
    EXPECT_FALSE (key.getToggleState());

    // Lit, the face turns light; the caption ink stays dark on it.
    key.setToggleState (true, juce::dontSendNotification);
    const auto on = test::ui::renderComponent (key);
    key.setToggleState (false, juce::dontSendNotification);
    const auto off = test::ui::renderComponent (key);
    // Sampled at (6, 12), near the left of the face. Lit must be brighter by more than 0.2 on the
    // 0..1 brightness scale.
    EXPECT_GT (on.getPixelAt (6, 12).getBrightness(), off.getPixelAt (6, 12).getBrightness() + 0.2f);
}

TEST (PanelKeys, UnitPickerKeepsOneUnitAndHonoursAvailability)
{
    editor::UnitPicker picker;
    int changes = 0;
    picker.onChange = [&] { ++changes; };
    DesktopWindow window (picker);
    // Points in the picker's own coordinates. The window holds the picker at its origin, so they
    // are also window points.
    const juce::Point<float> u1 { 15, 12 }, u2 { 42, 12 };

    // unit2Available starts false, so this click is dropped. The following U1 click cannot turn
    // off the only unit that is on, so onChange has not fired.
    window.click (u2);
    EXPECT_FALSE (picker.unit2) << "U2 is dead without a second unlinked unit";
    window.click (u1);
    EXPECT_TRUE (picker.unit1) << "the last unit on stays on";
    EXPECT_EQ (changes, 0);

    // With U2 available: U2 turns on (change 1), U1 turns off (change 2), the U2 click is refused
    // because U2 is the only unit on, and the right click is dropped. That leaves exactly two
    // changes.
    picker.unit2Available = true;
    window.click (u2);
    EXPECT_TRUE (picker.unit1 && picker.unit2);
    window.click (u1);
    EXPECT_TRUE (! picker.unit1 && picker.unit2);
    window.click (u2);
    EXPECT_TRUE (picker.unit2) << "U2 alone stays";
    window.click (u1, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE (picker.unit1) << "right clicks are ignored";
    EXPECT_EQ (changes, 2);

    // locked wins even over a click that would otherwise turn U1 on.
    picker.locked = true;
    window.click (u1);
    EXPECT_FALSE (picker.unit1) << "locked ignores clicks";
}

TEST (PanelKeys, StereoModeLabelOpensOnLeftPressAndCarriesItsParameter)
{
    editor::StereoModeLabel label;
    label.setSize (42, 30);
    int clicks = 0;
    label.onClick = [&] { ++clicks; };
    DesktopWindow window (label);
    // Only the left press reaches onClick. The paramId property is what the panel lookups use to
    // find a control by its parameter.
    window.click ({ 20, 15 });
    window.click ({ 20, 15 }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (label.getProperties()["paramId"].toString(), "stereoMode");
    EXPECT_TRUE (label.getTooltip().startsWith ("STEREO"));
}
