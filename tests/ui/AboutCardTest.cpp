// The about card: its rows, its layout, its keys driven with real mouse events on a headless
// desktop, and a few points of its rendered picture.
#include "editor/AboutCard.h"
#include "editor/AboutInformation.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using tarvo::editor::AboutCard;
using tarvo::editor::AboutInfo;
using tarvo::editor::AboutUpdate;
namespace rig = tarvo::test::ui;

const juce::String middleDot = juce::String::fromUTF8 (" \xc2\xb7 ");

// The toolbar's side of the update check: counts requests and keeps the completion to answer later.
struct UpdateRequests
{
    int count = 0;
    std::function<void (const juce::String&)> completion;
    AboutUpdate checker; // what the update checker reports

    void attachTo (AboutInfo& info)
    {
        info.onCheckForUpdates = [this] (std::function<void (const juce::String&)> done)
        {
            ++count;
            completion = std::move (done);
        };
        info.updateProvider = [this] { return checker; };
    }
};

juce::String rowValue (const AboutCard& card, const juce::String& label)
{
    for (const auto& row : card.getRows())
        if (row.label == label)
            return row.value;
    return "<no row " + label + ">";
}

juce::Point<float> centreOf (const juce::Component& key) { return key.getBounds().toFloat().getCentre(); }

// The about record of a build configured with the maker's real pages (not the placeholders).
AboutInfo withSite()
{
    auto info = tarvo::editor::brand::aboutInfo();
    info.webUrl = "https://www.halvikdsp.example";
    info.manualUrl = "https://www.halvikdsp.example/tarvo-20/manual";
    return info;
}

TEST (AboutCardTest, VersionRowShowsTheBuildOnlyWhenPositive)
{
    for (const auto& [build, expected] : { std::pair { 0, "1.0.7" }, std::pair { -4, "1.0.7" },
                                          std::pair { 123, "1.0.7 (build 123)" } })
    {
        auto info = tarvo::editor::brand::aboutInfo();
        info.build = build;
        const AboutCard card (info);
        EXPECT_EQ (rowValue (card, "Version"), juce::String (expected) + middleDot + "64-bit");
    }
}

TEST (AboutCardTest, UpdatesRowFollowsTheCheckerAndOnlyAnUpdateIsHighlighted)
{
    struct Case
    {
        int status;
        const char* value;
    };
    for (const auto& c : { Case { AboutUpdate::notChecked, "Not checked" }, Case { AboutUpdate::upToDate, "Up to date" },
                           Case { AboutUpdate::updateAvailable, "Version 1.1.0 available" },
                           Case { AboutUpdate::checkFailed, "Could not check" },
                           Case { AboutUpdate::notSetUp, "Not set up in this build" } })
    {
        auto info = tarvo::editor::brand::aboutInfo();
        info.updateProvider = [c] { return AboutUpdate { c.status, c.status == 2 ? "1.1.0" : "" }; };
        const AboutCard card (info);
        ASSERT_EQ (card.getRows().size(), 2u);
        EXPECT_EQ (card.getRows()[1].value, c.value);
        EXPECT_EQ (card.getRows()[1].highlight, c.status == AboutUpdate::updateAvailable);
        EXPECT_FALSE (card.getRows()[0].highlight);
    }
}

TEST (AboutCardTest, KeysStandInOneLineBelowTheRows)
{
    for (const auto width : { 960, 416 })
    {
        AboutCard card (withSite());
        card.setSize (width, 420);
        auto x = 380;
        for (auto* key : { &card.getCheckKey(), &card.getManualKey(), &card.getWebKey() })
        {
            const auto expectedWidth = (int) std::ceil (AboutCard::keyFont().getStringWidthFloat (key->getButtonText())) + 40;
            EXPECT_EQ (key->getBounds(), juce::Rectangle<int> (x, 117 + 2 * 36 + 28, expectedWidth, 36)) << key->getButtonText();
            x += expectedWidth + 10;
        }
    }

    AboutCard shortCard (tarvo::editor::brand::aboutInfo());
    shortCard.setSize (960, 200); // no room to centre the rows: they start at 52
    EXPECT_EQ (shortCard.getCheckKey().getY(), 52 + 2 * 36 + 28);

    AboutCard card (withSite());
    EXPECT_EQ (card.getCheckKey().getButtonText(), "CHECK FOR UPDATES");
    EXPECT_EQ (card.getManualKey().getButtonText(), "MANUAL");
    EXPECT_EQ (card.getWebKey().getButtonText(), "HALVIKDSP.EXAMPLE");
    EXPECT_TRUE (card.getWebKey().isVisible());
    EXPECT_EQ (card.getCheckKey().getTooltip(), "Look for a newer version now");
    EXPECT_EQ (card.getManualKey().getTooltip(), "Open the user manual");

    // While the site's address is the placeholder there is no web key.
    auto placeholder = withSite();
    placeholder.webUrl = "https://www.example.com";
    AboutCard withoutSite (placeholder);
    EXPECT_FALSE (withoutSite.getWebKey().isVisible());
    EXPECT_EQ (withoutSite.getManualKey().getBounds(), card.getManualKey().getBounds()) << "the other keys stay put";
}

TEST (AboutCardTest, CheckKeyRunsOneCheckAtATimeAndShowsItsAnswer)
{
    auto info = tarvo::editor::brand::aboutInfo();
    UpdateRequests requests;
    requests.attachTo (info);
    AboutCard card (info);
    rig::DesktopWindow window (card);

    window.click (centreOf (card.getCheckKey()));
    EXPECT_EQ (requests.count, 1);
    EXPECT_EQ (rowValue (card, "Updates"), "Checking...");
    EXPECT_FALSE (card.getCheckKey().isEnabled());

    window.click (centreOf (card.getCheckKey()));
    EXPECT_EQ (requests.count, 1) << "a second click while a check runs does nothing";

    // The checker has never finished a check: the text handed back is shown, or "Not checked".
    requests.completion ({});
    EXPECT_EQ (rowValue (card, "Updates"), "Not checked");
    EXPECT_TRUE (card.getCheckKey().isEnabled());

    window.click (centreOf (card.getCheckKey()));
    requests.completion ("No answer from the server");
    EXPECT_EQ (rowValue (card, "Updates"), "No answer from the server");

    // After a finished check the row follows the checker, whatever the text.
    window.click (centreOf (card.getCheckKey()));
    requests.checker = { AboutUpdate::upToDate, {} };
    requests.completion ("ignored");
    EXPECT_EQ (rowValue (card, "Updates"), "Up to date");
    EXPECT_EQ (requests.count, 3);
}

TEST (AboutCardTest, LateCompletionAfterTheCardClosedIsHarmless)
{
    auto info = tarvo::editor::brand::aboutInfo();
    UpdateRequests requests;
    requests.attachTo (info);

    auto card = std::make_unique<AboutCard> (info);
    card->checkForUpdates();
    ASSERT_TRUE (requests.completion != nullptr);
    auto lateCompletion = std::move (requests.completion);
    card.reset();

    // The next card (often allocated where the closed one lived) waits for its own answer: the
    // closed card's answer must not reach it.
    auto next = std::make_unique<AboutCard> (info);
    next->checkForUpdates();
    lateCompletion ("late answer");
    EXPECT_EQ (rowValue (*next, "Updates"), "Checking...");
    EXPECT_FALSE (next->getCheckKey().isEnabled());

    requests.completion ("its own answer");
    EXPECT_EQ (rowValue (*next, "Updates"), "its own answer");
}

TEST (AboutCardTest, CheckKeyWithoutAnActionDoesNothing)
{
    auto info = tarvo::editor::brand::aboutInfo();
    info.updateProvider = [] { return AboutUpdate { AboutUpdate::checkFailed, {} }; };
    AboutCard card (info);
    rig::DesktopWindow window (card);

    window.click (centreOf (card.getCheckKey()));
    EXPECT_EQ (rowValue (card, "Updates"), "Could not check");
    EXPECT_TRUE (card.getCheckKey().isEnabled());
}

TEST (AboutCardTest, ManualAndWebKeysOpenTheirTargets)
{
    const tarvo::test::ScopedHome home ("about-keys");
    const tarvo::test::RecordingOpener opener (home.home().getChildFile ("opener"));

    // The toolbar's manual action wins over the manual page.
    auto info = withSite();
    int manualRequests = 0;
    info.onOpenManual = [&manualRequests] { ++manualRequests; };
    {
        AboutCard card (info);
        rig::DesktopWindow window (card);
        window.click (centreOf (card.getManualKey()));
        EXPECT_EQ (manualRequests, 1);
        EXPECT_FALSE (opener.started());

        window.click (centreOf (card.getWebKey()));
        const auto args = opener.waitForArguments();
        ASSERT_EQ (args.size(), 2);
        EXPECT_EQ (args[1], info.webUrl);
        opener.forget();
    }

    // Without the action the manual page opens; without both, nothing happens.
    info.onOpenManual = nullptr;
    {
        AboutCard card (info);
        rig::DesktopWindow window (card);
        window.click (centreOf (card.getManualKey()));
        const auto args = opener.waitForArguments();
        ASSERT_EQ (args.size(), 2);
        EXPECT_EQ (args[1], info.manualUrl);
        opener.forget();
    }
    for (const auto* unset : { "", "https://www.example.com/tarvo-20/manual" }) // none, or the placeholder
    {
        info.manualUrl = unset;
        AboutCard card (info);
        rig::DesktopWindow window (card);
        window.click (centreOf (card.getManualKey()));
        EXPECT_FALSE (opener.started()) << unset;
    }
}

TEST (AboutCardTest, RendersItsPanelBadgeAndKeys)
{
    auto info = tarvo::editor::brand::aboutInfo();
    UpdateRequests requests;
    requests.attachTo (info);
    AboutCard card (info);

    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto image = rig::renderComponent (card, scale);
        const auto at = [scale] (float v) { return juce::roundToInt (v * scale); };
        ASSERT_EQ (image.getWidth(), at (960));

        // The left panel's two separator columns: dark at x 339 (over the panel's faint gradient,
        // 44 % of the way from its alpha 26 to its alpha 5 there), light at x 340.
        const auto panel = juce::Colours::white.withAlpha ((juce::uint8) juce::roundToInt (26 + (5 - 26) * 0.438f));
        const auto darkColumn = panel.overlaidWith (juce::Colour (0x73000000));
        EXPECT_TRUE (rig::pixelNear (image, at (339) + (scale > 1 ? 1 : 0), at (30), darkColumn, 4));
        EXPECT_TRUE (rig::pixelNear (image, at (340) + (scale > 1 ? 1 : 0), at (30), juce::Colour (0x1affffff), 3));

        // The badge face: the accent gradient, 30 % of the way down, left of the mark.
        const auto badge = tarvo::editor::brand::badgeSquare ({ 36.0f, 210.0f - 119.0f, 268.0f, 128.0f });
        const auto face = juce::Colour (0xffcd5238).interpolatedWith (juce::Colour (0xffa3361f), 0.3f);
        EXPECT_TRUE (rig::pixelNear (image, at (badge.getX() + 0.15f * badge.getWidth()), at (badge.getY() + 0.3f * badge.getHeight()), face, 6));

        // The check key's accent face near its top-left corner, 8 px below its top edge.
        const auto key = card.getCheckKey().getBounds().toFloat();
        const auto keyFace = juce::Colour (0xffcd5238).interpolatedWith (juce::Colour (0xffa0402b), 7.0f / 34.0f);
        EXPECT_TRUE (rig::pixelNear (image, at (key.getX() + 10), at (key.getY() + 8), keyFace, 8));
    }

    // A disabled key keeps 40 % of its opacity, over its shadow (black at 0.45 of that).
    card.checkForUpdates();
    const auto image = rig::renderComponent (card);
    const auto key = card.getCheckKey().getBounds();
    const auto expectedAlpha = 255.0f * (0.4f + 0.45f * 0.4f * (1.0f - 0.4f));
    EXPECT_NEAR (image.getPixelAt (key.getX() + 10, key.getY() + 8).getAlpha(), expectedAlpha, 10.0f);
}
} // namespace
