/*
 * Builds and draws the about card's content: a left panel with the badge, name and tagline, and a
 * right column of label and value rows, three keys and a credits footer. The constructor wires the
 * key clicks and then calls refresh, and every later state change goes through refresh too.
 * refresh reads the update status from the info's provider, rebuilds the rows, enables or disables
 * the check key, and then lays out and repaints. The keys sit under the rows, so resized and
 * paintRows both start from rowsTop. checkForUpdates sets the checking flag before starting the
 * asynchronous check. Its completion holds only a weak reference to the card and clears the flag.
 */
#include "editor/AboutCard.h"

#include "online/BuildAddresses.h"
#include "online/DefaultApplication.h"
#include "ui/Fonts.h"
#include "ui/HardwareDetails.h"
#include "ui/Palette.h"
#include "ui/Shadows.h"

#include <cmath>

namespace tarvo::editor
{
namespace
{
// Layout in card pixels. The right column starts at 380 and stops 36 short of the right edge, so
// at 960 wide it is 544 wide.
constexpr int leftPanelWidth = 340;
constexpr int columnX = 380;
constexpr int columnRightMargin = 36;
constexpr int rowHeight = 36;
// A key is its caption's width in keyFont plus keyPadding, and neighbouring keys are keyGap apart.
constexpr int keyHeight = 36;
constexpr int keyGap = 10;
constexpr int keyPadding = 40;
constexpr float logoWidth = 91.265625f; // the maker's logo at height 22
constexpr float logoHeight = 22.0f;

// Inks are kept as ARGB numbers so the footer can pick one per line from an array and rebuild a
// Colour from it.
const juce::uint32 labelInk = ui::colours::text::label.getARGB();
const juce::uint32 valueInk = ui::colours::text::bright.getARGB();
constexpr juce::uint32 highlightInk = 0xffef8b70;
constexpr juce::uint32 footnoteInk = 0xff8a918f;
constexpr juce::uint32 keyInk = 0xffeee8d6;
const juce::uint32 darkKeyInk = ui::colours::umber.getARGB();

constexpr const char* creditsLine = "Made by Halvik DSP · Typefaces: Barlow, Marcellus (SIL Open Font License)";
constexpr const char* otherTrademarks = "All other trademarks are the property of their owners.";

// The site's name as the web key shows it: the address's host without "www.".
juce::String siteName (const juce::String& webUrl)
{
    auto host = juce::URL (webUrl).getDomain();
    if (host.startsWithIgnoreCase ("www."))
        host = host.substring (4);
    return host;
}

juce::Colour withScaledAlpha (juce::Colour c, float m) { return c.withMultipliedAlpha (m); }

// The accent face: lighter while the pointer is over the key, darker while it is held down.
juce::Colour accentTop (juce::Colour accent, bool highlighted, bool down)
{
    // Hover shrinks each channel's distance to 255 by a factor of 1.12, so 200 becomes 255 - 55 /
    // 1.12 ≈ 205.9. Pressing divides the channel by 1.15, so 200 becomes ≈ 173.9. When the key is
    // hovered and pressed, both steps apply in that order.
    const auto channel = [&] (juce::uint8 value)
    {
        auto c = static_cast<float> (value);
        if (highlighted)
            c = 255.0f - (255.0f - c) / 1.12f;
        if (down)
            c /= 1.15f;
        // The cast truncates, so 205.9 becomes 205.
        return static_cast<juce::uint8> (juce::jlimit (0.0f, 255.0f, c));
    };
    return juce::Colour (channel (accent.getRed()), channel (accent.getGreen()), channel (accent.getBlue()),
                         accent.getAlpha());
}

juce::Colour accentBottom (juce::Colour top)
{
    // The bottom of the face is each channel times 0.78125, truncated, so 200 becomes 156; alpha
    // is kept.
    const auto channel = [] (juce::uint8 value) { return static_cast<juce::uint8> (value * 0.78125f); };
    return juce::Colour (channel (top.getRed()), channel (top.getGreen()), channel (top.getBlue()), top.getAlpha());
}

// Perceived brightness, channels in 0..1.
float brightness (juce::Colour c)
{
    // The weights sum to 1, so white gives 1.0 and pure red gives sqrt (0.241) ≈ 0.49, which is
    // below the 0.55 threshold in paintButton and gets cream ink.
    const auto r = c.getFloatRed(), g = c.getFloatGreen(), b = c.getFloatBlue();
    return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
}

// A filled rectangle one pixel tall, used for the row dividers.
void hairline (juce::Graphics& g, float x, float y, float width, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRect (juce::Rectangle<float> (x, y, width, 1.0f));
}
} // namespace

//==================================================================================================
AboutCard::Key::Key (const juce::String& caption, const juce::String& tooltip, const juce::Colour* accentColour)
    : juce::Button (caption), accent (accentColour)
{
    setTooltip (tooltip);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

// Layers are drawn in order: drop shadow, gradient face, inner highlight, rim, then caption, each
// one over the last.
void AboutCard::Key::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // A disabled key, such as the check key while a check runs, draws every layer at 40 % of its
    // alpha.
    const auto m = isEnabled() ? 1.0f : 0.4f;
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    juce::Path outline;
    // Inset one pixel on each side so the rim and shadow stay inside the bounds; jmax keeps very
    // small sizes from going negative.
    outline.addRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, w - 2), juce::jmax (0.0f, h - 2), 6.0f);
    ui::dropShadow (g, outline, juce::Colours::black.withAlpha (0.45f * m), 0, 2, 6);

    juce::Colour rim, ink;
    // A key without an accent gets a translucent white face. Hover adds 0.06 to both ends of the
    // gradient and pressing takes off 0.04, so a hovered, pressed key runs from 0.18 to 0.06.
    if (accent == nullptr)
    {
        const auto shift = (highlighted ? 0.06f : 0.0f) - (down ? 0.04f : 0.0f);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha ((0.16f + shift) * m), 1.0f,
                                                           juce::Colours::white.withAlpha ((0.04f + shift) * m), h - 1));
        rim = juce::Colours::white.withAlpha (0.18f * m);
        ink = juce::Colour (keyInk);
    }
    else
    {
        const auto top = accentTop (*accent, highlighted, down);
        g.setGradientFill (juce::ColourGradient::vertical (withScaledAlpha (top, m), 1.0f,
                                                           withScaledAlpha (accentBottom (top), m), h - 1));
        rim = juce::Colours::black.withAlpha (0.35f * m);
        // The caption ink follows the face: dark ink on a bright face, cream otherwise.
        ink = brightness (top) > 0.55f ? juce::Colour (darkKeyInk) : ui::colours::cream;
    }
    g.fillPath (outline);
    ui::innerShadow (g, outline, juce::Colours::white.withAlpha (0.25f * m), 0, 1, 0);

    g.setColour (rim);
    // The rim sits half a pixel further in than the face, so its one-pixel stroke falls inside the
    // filled outline.
    g.drawRoundedRectangle (1.5f, 1.5f, juce::jmax (0.0f, w - 3), juce::jmax (0.0f, h - 3), 6.0f, 1.0f);

    g.setColour (withScaledAlpha (ink, m));
    g.setFont (keyFont());
    // The caption drops one pixel while the key is held down.
    g.drawText (getButtonText(), juce::Rectangle<float> (1.0f, down ? 2.0f : 1.0f, juce::jmax (0.0f, w - 2), juce::jmax (0.0f, h - 2)),
                juce::Justification::centred, false);
}

//==================================================================================================
AboutCard::AboutCard (AboutInfo aboutInfo)
    : info (std::move (aboutInfo)),
      checkKey ("CHECK FOR UPDATES", "Look for a newer version now", &info.accent),
      manualKey ("MANUAL", "Open the user manual", nullptr),
      webKey (siteName (info.webUrl).toUpperCase(), "Open " + siteName (info.webUrl) + " in the browser", nullptr)
{
    // info is declared before the keys, so the check key's accent pointer already refers to the
    // card's own copy of the accent colour. This is also the left-to-right order that resized
    // uses.
    for (auto* key : { &checkKey, &manualKey, &webKey })
        addAndMakeVisible (key);
    // resized skips a hidden key, so no gap is left where the web key would be.
    webKey.setVisible (! online::isPlaceholderAddress (info.webUrl)); // no site to show yet

    checkKey.onClick = [this] { checkForUpdates(); };
    manualKey.onClick = [this] { openManual(); };
    webKey.onClick = [this] { openWebSite(); };

    setSize (960, 420);
    // refresh calls resized itself, so the first layout counts the rows.
    refresh();
}

juce::Font AboutCard::keyFont() { return ui::font (ui::Face::barlowCondensedBold, 14.0f, 0.12f); }

void AboutCard::refresh()
{
    // Without a provider the status falls back to a default AboutUpdate: notChecked, with no
    // version.
    update = info.updateProvider != nullptr ? info.updateProvider() : AboutUpdate {};

    rows.clear();

    // For version 1.0.7 with build 12 this reads "1.0.7 (build 12)", then the separator and
    // "64-bit". A build of 0 or less adds nothing.
    auto version = info.version;
    if (info.build > 0)
        version << " (build " << info.build << ")";
    version << juce::String::fromUTF8 (" \xc2\xb7 ") << "64-bit";
    rows.push_back ({ "Version", version, false });

    // Only the updateAvailable case sets highlight. Any status not named below, such as notChecked
    // or an unknown number, shows the text the last completion passed, or "Not checked" when that
    // text is empty.
    Row updates { "Updates", {}, false };
    // Checking takes precedence over any stored status until the completion clears the flag.
    if (checking)
        updates.value = "Checking...";
    else if (update.status == AboutUpdate::updateAvailable)
    {
        updates.value = "Version " + update.latestVersion + " available";
        updates.highlight = true;
    }
    else if (update.status == AboutUpdate::upToDate)
        updates.value = "Up to date";
    else if (update.status == AboutUpdate::checkFailed)
        updates.value = "Could not check";
    else if (update.status == AboutUpdate::notSetUp)
        updates.value = "Not set up in this build";
    else
        updates.value = statusText.isNotEmpty() ? statusText : juce::String ("Not checked");
    rows.push_back (updates);

    // checkForUpdates also returns early while checking, so a second click cannot start a second
    // check.
    checkKey.setEnabled (! checking);

    // The keys' top depends on the row count, so they are placed again here.
    resized();
    repaint();
}

void AboutCard::checkForUpdates()
{
    // Without a check function the key does nothing.
    if (info.onCheckForUpdates == nullptr || checking)
        return;

    // The flag is set before the call because the completion may run synchronously inside
    // onCheckForUpdates. If the flag were set after the call, it would overwrite the completion's
    // reset and the card would stay in "Checking..." for good.
    checking = true;
    statusText = {};
    refresh();

    // The completion may come after the card has closed; then it does nothing.
    info.onCheckForUpdates ([card = juce::WeakReference<AboutCard> (this)] (const juce::String& text)
    {
        if (auto* c = card.get())
        {
            c->checking = false;
            // The text shows only in the fallback branch of refresh; every other case follows the
            // provider's status.
            c->statusText = text;
            c->refresh();
        }
    });
}

void AboutCard::openManual()
{
    // A supplied handler takes precedence. Without a handler, the address is opened only if it is
    // not a placeholder.
    if (info.onOpenManual != nullptr)
        info.onOpenManual();
    else if (! online::isPlaceholderAddress (info.manualUrl))
        online::openWebAddress (info.manualUrl);
}

void AboutCard::openWebSite()
{
    // This is checked again here because the method is public and can be called even when the web
    // key is hidden.
    if (! online::isPlaceholderAddress (info.webUrl))
        online::openWebAddress (info.webUrl);
}

//==================================================================================================
int AboutCard::rowsTop() const
{
    const auto n = static_cast<int> (rows.size());
    // Centres the rows and keys vertically when there is room, but never starts above 52. At 420
    // high with two rows, (420 - 72 - 218) / 2 = 65, so the rows start at 117.
    const auto centring = (getHeight() - rowHeight * n - 218) / 2;
    return centring > 0 ? 52 + centring : 52;
}

void AboutCard::resized()
{
    // Keys sit 28 below the last row; with the numbers above, that is 117 + 72 + 28 = 217.
    const auto y = rowsTop() + rowHeight * static_cast<int> (rows.size()) + 28;
    auto x = columnX;
    for (auto* key : { &checkKey, &manualKey, &webKey })
    {
        if (! key->isVisible())
            continue;
        // ceil rounds a fractional caption width up so the key is never narrower than its text
        // plus padding.
        const auto width = static_cast<int> (std::ceil (keyFont().getStringWidthFloat (key->getButtonText()))) + keyPadding;
        key->setBounds (x, y, width, keyHeight);
        x += width + keyGap;
    }
}

void AboutCard::paint (juce::Graphics& g)
{
    paintLeftPanel (g);
    paintRows (g);
    paintFooter (g);
}

void AboutCard::paintLeftPanel (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    {
        // The saved state confines the rounded clip to the panel fill, so the rows and footer
        // drawn later are not clipped.
        const juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        clip.addRoundedRectangle (0.0f, 0.0f, w, h, 10.0f);
        g.reduceClipRegion (clip);

        // A diagonal wash from the top-left corner to the panel's bottom-right. A dark line and
        // then a light line at the panel edge form a groove.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 26), 0.0f, 0.0f,
                                                 juce::Colours::white.withAlpha ((juce::uint8) 5), (float) leftPanelWidth, h, false));
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, (float) leftPanelWidth, h));
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 115));
        g.fillRect (juce::Rectangle<float> ((float) leftPanelWidth - 1, 0.0f, 1.0f, h));
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 26));
        g.fillRect (juce::Rectangle<float> ((float) leftPanelWidth, 0.0f, 1.0f, h));
    }

    // t becomes the name's top. At 420 high with a badge, the badge box spans 91 to 219, the name
    // starts at 245 and the tagline at 309. Without a badge the name starts at 168.
    auto t = h / 2;
    if (info.paintBadge != nullptr)
    {
        info.paintBadge (g, { 36.0f, t - 119, 268.0f, 128.0f });
        t += 35;
    }
    else
    {
        t -= 42;
    }

    // With no name painter, the product name falls back to plain cream text in the same box.
    if (info.paintProductName != nullptr)
    {
        info.paintProductName (g, { 36.0f, t, 268.0f, 52.0f });
    }
    else
    {
        g.setColour (ui::colours::cream);
        g.setFont (ui::font (ui::Face::barlowCondensedBlack, 40.0f, 0.02f));
        g.drawText (info.productName, juce::Rectangle<float> (36.0f, t, 268.0f, 52.0f), juce::Justification::centred, false);
    }

    g.setColour (juce::Colour (labelInk));
    g.setFont (ui::font (ui::Face::barlowCondensedBold, 15.0f, 0.3f));
    g.drawText (info.tagline, juce::Rectangle<float> (12.0f, t + 64, 316.0f, 20.0f), juce::Justification::centred, false);
}

void AboutCard::paintRows (juce::Graphics& g)
{
    // c is the column width, 544 at 960 wide and never below 0. Labels get 34 % of it (about 185)
    // and values get the rest.
    const auto c = static_cast<float> (juce::jmax (0, getWidth() - columnX - columnRightMargin));
    const auto labelWidth = 0.34f * c;
    const auto labelFont = ui::font (ui::Face::barlowCondensedSemiBold, 15.0f, 0.06f);
    const auto valueFont = ui::font (ui::Face::barlowCondensedSemiBold, 16.0f, 0.04f);

    // This is the same top that resized used, so the keys sit just under the last drawn row.
    auto y = static_cast<float> (rowsTop());
    for (const auto& row : rows)
    {
        g.setColour (juce::Colour (labelInk));
        g.setFont (labelFont);
        g.drawText (row.label, juce::Rectangle<float> ((float) columnX, y, labelWidth, (float) rowHeight),
                    juce::Justification::centredLeft, false);

        g.setColour (juce::Colour (row.highlight ? highlightInk : valueInk));
        g.setFont (valueFont);
        // A long value may be squeezed horizontally to 90 % on a single line instead of wrapping.
        g.drawFittedText (row.value,
                          juce::Rectangle<float> ((float) columnX + labelWidth, y, c - labelWidth, (float) rowHeight).toNearestInt(),
                          juce::Justification::centredLeft, 1, 0.9f);

        // A dark line on the row's last pixel and a light line just below it form an engraved
        // divider.
        hairline (g, (float) columnX, y + rowHeight - 1, c, juce::Colours::black.withAlpha ((juce::uint8) 89));
        hairline (g, (float) columnX, y + rowHeight, c, juce::Colours::white.withAlpha ((juce::uint8) 18));
        y += rowHeight;
    }
}

void AboutCard::paintFooter (juce::Graphics& g)
{
    const auto c = static_cast<float> (juce::jmax (0, getWidth() - columnX - columnRightMargin));
    // f is the top of the first footer line, 84 above the bottom (336 at 420 high). The divider
    // sits 12 above it.
    const auto f = static_cast<float> (getHeight() - 84);

    if (c > 0)
    {
        juce::ColourGradient fade (juce::Colours::transparentWhite, (float) columnX, 0.0f,
                                   juce::Colours::transparentWhite, (float) columnX + c, 0.0f, false);
        // The divider fades in over the first tenth of the column and out over the last tenth.
        fade.addColour (0.1, juce::Colours::white.withAlpha ((juce::uint8) 46));
        fade.addColour (0.9, juce::Colours::white.withAlpha ((juce::uint8) 46));
        g.setGradientFill (fade);
        g.fillRect (juce::Rectangle<float> ((float) columnX, f - 12, c, 1.0f));
    }

    auto logoSpace = 0.0f;
    if (info.paintMakerLogo != nullptr)
    {
        // The logo is right-aligned to the column's end and placed 16 below f.
        info.paintMakerLogo (g, { (float) columnX + c - logoWidth, f + 16, logoWidth, logoHeight });
        logoSpace = logoWidth;
    }

    g.setFont (ui::font (ui::Face::barlowCondensedSemiBold, 13.0f, 0.04f));
    const juce::String lines[] = { juce::String::fromUTF8 (creditsLine), info.trademark, otherTrademarks };
    const juce::uint32 inks[] = { labelInk, footnoteInk, footnoteInk };
    // The text stops 20 short of the logo. At 544 wide with a logo, that leaves about 432.7.
    const auto width = juce::jmax (0.0f, c - logoSpace - 20);
    for (int i = 0; i < 3; ++i)
    {
        g.setColour (juce::Colour (inks[i]));
        // The three lines are 18 apart, and an overlong line ends in an ellipsis rather than
        // running under the logo.
        g.drawText (lines[i], juce::Rectangle<float> ((float) columnX, f + 18.0f * (float) i, width, 18.0f),
                    juce::Justification::centredLeft, true);
    }
}
} // namespace tarvo::editor
