// What the overlays share: the blurred, more saturated snapshot, the card frame's layers at a few
// points, the plate key, and the open / dismiss / delete-with-the-parent protocol.
#include "tests/support/ui/UiTestSupport.h"
#include "ui/Fonts.h"
#include "ui/OverlayFrame.h"
#include "ui/TextLine.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::test::ui::pixelNear;
using tarvo::test::ui::runPostedMessages;
using tarvo::test::ui::renderPainter;

// A component that paints its left part in one colour and the rest in another.
struct Swatch : juce::Component
{
    Swatch (juce::Colour leftColour, juce::Colour rightColour, float split = 1.0f)
        : left (leftColour), right (rightColour), leftShare (split)
    {
        setOpaque (false);
    }
    void paint (juce::Graphics& g) override
    {
        const auto split = (float) getWidth() * leftShare;
        g.setColour (left);
        g.fillRect (0.0f, 0.0f, split, (float) getHeight());
        g.setColour (right);
        g.fillRect (split, 0.0f, (float) getWidth() - split, (float) getHeight());
    }
    juce::Colour left, right;
    float leftShare;
};

// An overlay that counts its deletions.
struct CountedOverlay : juce::Component
{
    explicit CountedOverlay (int& deletedCount) : deleted (deletedCount) { setWantsKeyboardFocus (true); }
    ~CountedOverlay() override { ++deleted; }
    int& deleted;
};

TEST (OverlaySnapshot, HalfScaleBlurredAndSaturationRaisedByAQuarter)
{
    struct Case
    {
        juce::Colour painted, expected; // expected: unpremultiplied, far from the picture's edges
    };
    // Saturation (largest - smallest) / largest times 1.25, capped at 1; hue, brightness and
    // alpha stay: (200, 150, 100) has saturation 0.5 -> 0.625, so smallest 75 and middle 137.5.
    const Case cases[] = {
        { juce::Colour (200, 150, 100), juce::Colour (200, 137, 75) },
        { juce::Colour (200, 20, 10), juce::Colour (200, 11, 0) },    // 0.95 -> capped at 1
        { juce::Colour (96, 96, 96), juce::Colour (96, 96, 96) },     // grey stays grey
        { juce::Colour (0, 0, 0), juce::Colour (0, 0, 0) },           // black: saturation 0
        { juce::Colour ((juce::uint8) 200, 150, 100, (juce::uint8) 128), juce::Colour ((juce::uint8) 200, 137, 75, (juce::uint8) 128) },
    };
    for (const auto& c : cases)
    {
        Swatch source (c.painted, c.painted);
        source.setSize (80, 60);
        const auto image = tarvo::ui::makeBlurredSnapshot (source);
        ASSERT_EQ (image.getWidth(), 40);
        ASSERT_EQ (image.getHeight(), 30);
        EXPECT_EQ (image.getFormat(), juce::Image::ARGB);
        EXPECT_TRUE (pixelNear (image, 20, 15, c.expected, 3)) << c.painted.toString();
    }

    // Gain 1 leaves the colour as painted.
    Swatch plain (juce::Colour (200, 150, 100), juce::Colour (200, 150, 100));
    plain.setSize (80, 60);
    EXPECT_TRUE (pixelNear (tarvo::ui::makeBlurredSnapshot (plain, 19, 9.0f, 1.0f), 20, 15, juce::Colour (200, 150, 100), 2));
}

TEST (OverlaySnapshot, BlurSpreadsAnEdgeOverSeveralPixels)
{
    Swatch source (juce::Colours::black, juce::Colours::white, 0.5f);
    source.setSize (160, 80);
    const auto image = tarvo::ui::makeBlurredSnapshot (source);
    const auto brightness = [&image] (int x) { return image.getPixelAt (x, 20).getBrightness(); };
    EXPECT_LT (brightness (20), 0.02f);  // 20 px (10 at half scale) left of nothing but black
    EXPECT_GT (brightness (60), 0.95f);
    EXPECT_GT (brightness (39), 0.3f);   // the edge at x = 40 is smeared both ways
    EXPECT_LT (brightness (40), 0.7f);
    EXPECT_GT (brightness (36), 0.05f);
    EXPECT_LT (brightness (44), 0.95f);
}

// A frame with every layer transparent except those a case turns on, on a transparent canvas.
tarvo::ui::CardStyle bareStyle()
{
    tarvo::ui::CardStyle style;
    style.shadowColour = style.bodyTop = style.bodyBottom = style.sheenStart = juce::Colours::transparentBlack;
    style.innerRim = style.outerRim = juce::Colours::transparentBlack;
    return style;
}

const juce::Rectangle<float> card (20.0f, 20.0f, 120.0f, 80.0f);
const juce::Rectangle<float> overlayArea (0.0f, 0.0f, 160.0f, 160.0f);

juce::Image frame (const tarvo::ui::CardStyle& style, const juce::Image& background = {})
{
    return renderPainter (160, 160, [&] (juce::Graphics& g) { tarvo::ui::paintCardFrame (g, background, overlayArea, card, style); });
}

TEST (OverlayCardFrame, LayersSitWhereTheyShould)
{
    {
        auto style = bareStyle();
        style.innerRim = juce::Colour (0xff00ff00);
        style.outerRim = juce::Colour (0xffff0000);
        const auto image = frame (style);
        EXPECT_TRUE (pixelNear (image, 20, 60, juce::Colour (0xffff0000), 2)) << "outer rim on the card's edge";
        EXPECT_TRUE (pixelNear (image, 21, 60, juce::Colour (0xff00ff00), 2)) << "inner rim one pixel in";
        EXPECT_EQ (image.getPixelAt (22, 60).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (19, 60).getAlpha(), 0);
    }
    {
        // The body runs from its top colour at the card's top to its bottom colour at the bottom.
        auto style = bareStyle();
        style.bodyTop = juce::Colour (0xff000000);
        style.bodyBottom = juce::Colour (0xffffffff);
        const auto image = frame (style);
        EXPECT_TRUE (pixelNear (image, 80, 60, juce::Colour (0xff808080), 4));
        EXPECT_LT (image.getPixelAt (80, 22).getBrightness(), 0.06f);
        EXPECT_GT (image.getPixelAt (80, 98).getBrightness(), 0.94f);
        EXPECT_EQ (image.getPixelAt (80, 19).getAlpha(), 0) << "nothing outside the card";
    }
    {
        // The sheen fades from the top-left corner to its end point.
        auto style = bareStyle();
        style.sheenStart = juce::Colour (0xffffffff);
        style.sheenEnd = { 50.0f, 50.0f };
        const auto image = frame (style);
        EXPECT_GT (image.getPixelAt (24, 24).getAlpha(), 200);
        EXPECT_EQ (image.getPixelAt (100, 80).getAlpha(), 0);
    }
    {
        // Brushing: 1-px strips every 3 px from the card's left edge.
        auto style = bareStyle();
        style.brushed = true;
        style.strips = juce::Colour (0xffff0000);
        style.innerHighlight = juce::Colours::transparentBlack;
        const auto image = frame (style);
        for (const int x : { 23, 50, 80, 110 })
            EXPECT_TRUE (pixelNear (image, x, 60, juce::Colour (0xffff0000), 2)) << x;
        for (const int x : { 24, 25, 52, 81 })
            EXPECT_EQ (image.getPixelAt (x, 60).getAlpha(), 0) << x;
    }
    {
        // Inside the card the background shows again, unveiled, stretched over the whole overlay.
        juce::Image background (juce::Image::ARGB, 80, 80, true);
        background.clear (background.getBounds(), juce::Colour (0xff3050a0));
        const auto image = frame (bareStyle(), background);
        EXPECT_TRUE (pixelNear (image, 80, 60, juce::Colour (0xff3050a0), 3));
        EXPECT_EQ (image.getPixelAt (150, 150).getAlpha(), 0) << "the frame paints the card only";
    }
    {
        // The drop shadow falls below the card, by its offset.
        auto style = bareStyle();
        style.shadowColour = juce::Colour (0xff000000);
        style.shadowRadius = 0.0f;
        const auto image = frame (style);
        EXPECT_GT (image.getPixelAt (80, 110).getAlpha(), 250) << "18 px below the card's bottom edge";
        EXPECT_EQ (image.getPixelAt (80, 125).getAlpha(), 0);
    }
}

TEST (OverlayPlateKey, LabelCentredHoverLighterPrimaryAmber)
{
    const juce::Rectangle<float> area (10.0f, 10.0f, 100.0f, 26.0f);
    const auto key = [&] (bool hover, bool primary) {
        return renderPainter (120, 46, [&] (juce::Graphics& g) {
            g.fillAll (juce::Colour (0xff202020));
            tarvo::ui::paintPlateKey (g, area, "LATER", hover, primary);
        });
    };
    const auto normal = key (false, false), hover = key (true, false), primary = key (false, true);

    // The label's lit pixels are centred on the key (measured in the key's own font).
    int left = 1000, right = -1;
    for (int x = 10; x < 110; ++x)
        for (int y = 16; y < 30; ++y)
            if (normal.getPixelAt (x, y).getBrightness() > 0.6f)
                left = std::min (left, x), right = std::max (right, x);
    ASSERT_LT (left, right);
    const float width = tarvo::ui::textLineWidth (tarvo::ui::font (tarvo::ui::Face::barlowCondensedBold, 10.0f, 0.2f), "LATER");
    EXPECT_NEAR ((float) (left + right + 1) / 2.0f, 60.0f, 2.0f);
    EXPECT_NEAR ((float) (right + 1 - left), width, 3.0f);

    // Hover lifts the white by 0.06 of alpha; the key's face away from the label shows it.
    const auto face = normal.getPixelAt (16, 20), lit = hover.getPixelAt (16, 20);
    EXPECT_NEAR ((float) lit.getRed() - (float) face.getRed(), 0.06f * (255.0f - 0x20), 4.0f);

    // The primary key's label is amber, the others cream.
    const auto brightest = [] (const juce::Image& image) {
        juce::Colour best;
        for (int x = 40; x < 80; ++x)
            for (int y = 16; y < 30; ++y)
                if (image.getPixelAt (x, y).getBrightness() > best.getBrightness())
                    best = image.getPixelAt (x, y);
        return best;
    };
    EXPECT_GT ((int) brightest (primary).getRed() - (int) brightest (primary).getBlue(), 60);
    EXPECT_LT (std::abs ((int) brightest (normal).getRed() - (int) brightest (normal).getBlue()), 40);
}

TEST (OverlayProtocol, OpensInFrontDismissesOnceAndGoesWithItsParent)
{
    auto parent = std::make_unique<juce::Component>();
    parent->setSize (300, 200);
    juce::Component sibling;
    parent->addAndMakeVisible (sibling);
    tarvo::test::ui::DesktopWindow window (*parent);

    int deleted = 0;
    auto* overlay = new CountedOverlay (deleted);
    tarvo::ui::openOverlay (*parent, *overlay);
    runPostedMessages();
    EXPECT_EQ (overlay->getParentComponent(), parent.get());
    EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (0, 0, 300, 200));
    EXPECT_TRUE (overlay->isVisible());
    EXPECT_EQ (parent->getChildren().getLast(), overlay);
    EXPECT_TRUE (overlay->hasKeyboardFocus (false));

    // Dismissed twice before the message arrives: hidden at once, deleted once.
    tarvo::ui::dismissLater (*overlay);
    EXPECT_FALSE (overlay->isVisible());
    tarvo::ui::dismissLater (*overlay);
    EXPECT_EQ (deleted, 0);
    runPostedMessages();
    EXPECT_EQ (deleted, 1);
    EXPECT_EQ (parent->getNumChildComponents(), 1);

    // Overlays still open (or dismissed, their message not yet delivered) go with the parent;
    // the other children stay the parent's business.
    tarvo::ui::openOverlay (*parent, *new CountedOverlay (deleted));
    auto* leaving = new CountedOverlay (deleted);
    tarvo::ui::openOverlay (*parent, *leaving);
    tarvo::ui::dismissLater (*leaving);
    tarvo::ui::deleteOpenOverlays (*parent);
    EXPECT_EQ (deleted, 3);
    EXPECT_EQ (parent->getNumChildComponents(), 1);
    runPostedMessages(); // the pending dismissal finds nothing to delete
    EXPECT_EQ (deleted, 3);
}

TEST (OverlayProtocol, OnlyAPlainEscapeDismisses)
{
    using juce::KeyPress;
    using juce::ModifierKeys;
    EXPECT_TRUE (tarvo::ui::isPlainEscape (KeyPress (KeyPress::escapeKey)));
    for (const auto mods : { ModifierKeys::shiftModifier, ModifierKeys::ctrlModifier, ModifierKeys::altModifier })
        EXPECT_FALSE (tarvo::ui::isPlainEscape (KeyPress (KeyPress::escapeKey, mods, 0))) << mods;
    EXPECT_FALSE (tarvo::ui::isPlainEscape (KeyPress (KeyPress::returnKey)));
}
} // namespace
