/*
 * Supplies the product's about information: the names, version, addresses and accent colour for
 * the card, and three stateless painters for the badge, the stylised name and the maker's logo.
 * aboutInfo builds a new record on each call. Its update provider asks the update checker on every
 * call and turns the answer into an AboutUpdate through aboutUpdateFrom. The painters are plain
 * functions, so copies of the record share no state.
 */
#include "editor/AboutInformation.h"

#include "online/BuildAddresses.h"
#include "online/UpdateChecker.h"
#include "online/UpdateFeedUrl.h"

#include "ui/BrandMarks.h"
#include "ui/Fonts.h"
#include "ui/HardwareDetails.h"
#include "ui/Palette.h"
#include "ui/Shadows.h"

namespace tarvo::editor::brand
{
namespace
{
constexpr const char* productName = "TARVO-20";

// The badge and the name's hourglass share the product's red: light at the top, deep at the bottom.
constexpr juce::uint32 nameMarkTop = 0xffd65a3e;

// The gradient spans the given rectangle, not the path's own bounds, so each caller picks the box
// the colours stretch over.
void fillVertical (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> span,
                   juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient::vertical (top, span.getY(), bottom, span.getBottom()));
    g.fillPath (path);
}
} // namespace

juce::Rectangle<float> badgeSquare (juce::Rectangle<float> area)
{
    // For a 268 x 128 area, m is 128, so the square is 117.76 wide at an offset of (75.12, 5.12).
    const auto m = juce::jmin (area.getWidth(), area.getHeight());
    return { area.getX() + (area.getWidth() - m) / 2 + 0.04f * m,
             area.getY() + (area.getHeight() - m) / 2 + 0.04f * m,
             0.92f * m, 0.92f * m };
}

void paintBadge (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto square = badgeSquare (area);
    // About 4.91 for the 117.76 square above; every badge measure is a multiple of this unit.
    const auto u = square.getWidth() / 24; // the badge's unit

    juce::Path outline;
    outline.addRoundedRectangle (square, 5 * u);

    ui::dropShadow (g, outline, juce::Colours::black.withAlpha ((juce::uint8) 140), 0, 3 * u, 6 * u);

    g.setColour (ui::colours::brand::redShade);
    // A darker copy drawn 2u lower shows as an edge below the face, which is painted over it next.
    g.fillPath (outline, juce::AffineTransform::translation (0, 2 * u));

    fillVertical (g, outline, square, ui::colours::brand::red, ui::colours::brand::redDeep);
    ui::innerShadow (g, outline, juce::Colours::white.withAlpha ((juce::uint8) 64), 0, u, 0);

    g.setColour (ui::colours::cream);
    // The hourglass is 9.375u by 15u, centred on the badge.
    g.fillPath (ui::hourglassPath (juce::Rectangle<float> (9.375f * u, 15 * u).withCentre (square.getCentre())));
}

void paintProductName (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto h = area.getHeight();
    const auto typeface = ui::font (ui::Face::barlowCondensedBlack, h, 0.01f);
    const juce::String name (productName);
    const auto first = name.substring (0, 1);
    // For "TARVO-20", first is "T" and rest is "RVO-20".
    const auto rest = name.substring (2); // the hourglass stands in for the second letter

    const auto a = typeface.getStringWidthFloat (first);
    const auto b = typeface.getStringWidthFloat (rest);
    const auto gap = 0.05f * h;
    const auto markWidth = 0.42f * h;
    const auto x0 = area.getCentreX() - (gap + a + markWidth + gap + b) / 2;
    // At 52 high, the gap is 2.6 and the mark is 21.84 wide, starting 7.8 down and 37.44 tall.
    const juce::Rectangle<float> mark (x0 + a + gap, area.getY() + 0.15f * h, markWidth, 0.72f * h);

    g.setFont (typeface);
    const auto drawLetters = [&] (float dy, juce::Colour colour)
    {
        g.setColour (colour);
        g.drawText (first, juce::Rectangle<float> (x0, area.getY() + dy, a + 4, h), juce::Justification::centredLeft, false);
        g.drawText (rest, juce::Rectangle<float> (mark.getRight() + gap, area.getY() + dy, b + 4, h),
                    juce::Justification::centredLeft, false);
    };
    // A dark copy 0.04h lower is drawn first, then the cream letters over it as a drop shadow.
    drawLetters (0.04f * h, juce::Colours::black.withAlpha ((juce::uint8) 89));
    drawLetters (0, ui::colours::cream);

    // The mark is drawn last, between the two letter runs.
    fillVertical (g, ui::hourglassPath (mark), mark, juce::Colour (nameMarkTop), ui::colours::brand::redDeep);
}

void paintMakerLogo (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (ui::colours::brand::logoInk);
    // Only the area's x, y and height are passed; its width plays no part.
    g.fillPath (ui::brand::placePath (ui::brand::logoMark(), ui::brand::logoDesignHeight, area.getX(), area.getY(), area.getHeight()));
}

AboutInfo aboutInfo()
{
    AboutInfo info;
    info.productName = productName;
    info.tagline = "FET LIMITING AMPLIFIER";
    info.paintBadge = paintBadge;
    info.paintProductName = paintProductName;
    info.paintMakerLogo = paintMakerLogo;
    info.version = "1.0.7";
    // A build of 0 leaves the build suffix off the card's version row.
    info.build = 0;
    info.trademark = "TARVO-20 and Halvik DSP are trademarks of Halvik DSP.";
    // The packager's addresses; placeholders until the maker's real pages are published.
    info.manualUrl = online::kBuildManualUrl;
    // While this is a placeholder, the card hides its web key.
    info.webUrl = online::kBuildWebUrl;
    info.accent = ui::colours::brand::red;
    // Message thread: the card asks whenever it repaints its update row.
    info.updateProvider = []
    {
        // A build without update checks reports notSetUp without asking the checker.
        if (! online::updateChecksAreSetUp())
            return AboutUpdate { AboutUpdate::notSetUp, {} };
        auto& checker = online::UpdateChecker::getInstance();
        return editor::aboutUpdateFrom (checker.isUpdateAvailable(), checker.getUpdateInfo().latest,
                                        checker.getCheckState());
    };
    return info;
}
} // namespace tarvo::editor::brand

namespace tarvo::editor
{
AboutUpdate aboutUpdateFrom (bool updateAvailable, const juce::String& latestVersion, int checkState)
{
    AboutUpdate update;
    // An available update takes precedence over any check state, so (true, "1.1.0", 3) gives
    // updateAvailable with "1.1.0", while (false, "", 3) gives checkFailed. Any state not listed
    // here, including 0, leaves notChecked.
    if (updateAvailable)
    {
        update.status = AboutUpdate::updateAvailable;
        update.latestVersion = latestVersion;
    }
    else if (checkState == 1 || checkState == 2)
        update.status = AboutUpdate::upToDate;
    else if (checkState == 3)
        update.status = AboutUpdate::checkFailed;
    else if (checkState == 4)
        update.status = AboutUpdate::notSetUp;
    return update;
}
} // namespace tarvo::editor
