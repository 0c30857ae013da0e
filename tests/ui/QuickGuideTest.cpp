// The quick guide over a real editor on a headless desktop: its place beside each pointed-at
// control, the picked-out words, a few painted points, stepping by keys and clicks, the SHOW AT
// START-UP tick in the real settings file, every way it closes, and the editor's first-run offer.
#include "editor/EditorContent.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/EventWait.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/ViewGate.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace
{
namespace rig = tarvo::test::ui;
using rig::pixelNear;
using rig::pumpMessages;
using rig::pumpUntil;
using rig::runPostedMessages;
using juce::KeyPress;

const juce::Colour amber (0xffffd9a0);
const juce::Colour bodyGrey (0xffd6dad6);

// A real editor at UI scale 1 (900 x 405) on the desktop, in a fresh HOME.
class QuickGuideTest : public testing::Test
{
protected:
    QuickGuideTest()
    {
        // Before the editor opens: it would check for updates and offer the first-run guide.
        tarvo::settings::setValue ("checkForUpdates", false); // tests never go online
        tarvo::settings::setValue ("quickStartSeen", true);
        processor.uiScale = 1.0f;
        editor = std::make_unique<TarvoEditor> (processor);
        window = std::make_unique<rig::DesktopWindow> (*editor);
    }

    TarvoEditor::Content& content() { return editor->getContent(); }

    QuickGuide& openGuide()
    {
        content().showQuickGuide();
        runPostedMessages(); // a scroll posted before it opened comes round now
        guide = content().openQuickGuide();
        EXPECT_NE (guide, nullptr);
        return *guide;
    }

    bool isOpen() const { return guide != nullptr && guide->isVisible(); }

    // Hidden at once, deleted when the posted message is handled.
    testing::AssertionResult closedAndDeleted()
    {
        if (isOpen())
            return testing::AssertionFailure() << "still open";
        tarvo::test::waitFor ([this] { return guide == nullptr; }, [] { pumpMessages (10); });
        return guide == nullptr ? testing::AssertionSuccess() : testing::AssertionFailure() << "never deleted";
    }

    bool press (int keyCode, juce::ModifierKeys mods = {}) { return window->pressKey (KeyPress (keyCode, mods, 0)); }

    float plain (const char* id)
    {
        auto* p = processor.parameters.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    const tarvo::test::ScopedHome home { "quick-guide" };
    TarvoProcessor processor;
    std::unique_ptr<TarvoEditor> editor;
    std::unique_ptr<rig::DesktopWindow> window;
    juce::Component::SafePointer<QuickGuide> guide;
};

// A guide on its own, with areas chosen by the test.
QuickGuide standalone (std::array<juce::Rectangle<float>, 3> areas)
{
    return QuickGuide ({}, areas);
}

TEST_F (QuickGuideTest, OpensOverTheContentPointingAtTheUnitOneControls)
{
    auto& g = openGuide();
    EXPECT_EQ (g.getParentComponent(), &content());
    EXPECT_EQ (g.getBounds(), content().getLocalBounds());
    EXPECT_TRUE (g.hasKeyboardFocus (true));
    EXPECT_EQ (g.getStep(), 1);

    // The hole of step 1 is round about the INPUT knob, 13 px beyond its larger side.
    auto& input = content().unit1Faceplate()->getInputKnob();
    const auto knob = content().getLocalArea (&input, input.getLocalBounds()).toFloat();
    const auto hole = g.highlight().getBounds();
    EXPECT_NEAR (hole.getCentreX(), knob.getCentreX(), 0.01f);
    EXPECT_NEAR (hole.getCentreY(), knob.getCentreY(), 0.01f);
    EXPECT_NEAR (hole.getWidth(), std::max (knob.getWidth(), knob.getHeight()) + 26.0f, 0.01f);
    EXPECT_GE (g.cardBounds().getX(), knob.getRight() + 34.0f - 0.01f);

    // One guide at a time; a dismissed one no longer blocks a new one.
    content().showQuickGuide();
    EXPECT_EQ (content().openQuickGuide(), &g);
    int guides = 0;
    for (auto* child : content().getChildren())
        guides += dynamic_cast<QuickGuide*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (guides, 1);
    g.dismiss();
    content().showQuickGuide();
    EXPECT_NE (content().openQuickGuide(), &g);
    EXPECT_TRUE (content().openQuickGuide()->isVisible());
}

TEST_F (QuickGuideTest, PaintsTheLiveControlThroughItsHoleAndTheStepDots)
{
    const auto bare = rig::renderComponent (content());
    auto& g = openGuide();
    const auto centre = g.highlight().getBounds().getCentre().toInt();

    auto image = rig::renderComponent (content());
    EXPECT_TRUE (pixelNear (image, centre.x, centre.y, bare.getPixelAt (centre.x, centre.y), 1)) << "the live knob, sharp";
    EXPECT_LT (image.getPixelAt (450, 8).getBrightness(), bare.getPixelAt (450, 8).getBrightness() * 0.75f + 0.01f)
        << "veiled outside the hole";

    const auto dotsOn = [&image, &g] (int step) {
        const auto card = g.cardBounds();
        for (int i = 0; i < 3; ++i)
        {
            const auto dot = image.getPixelAt ((int) (card.getRight() - 50.0f + 11.0f * (float) i + 3.0f), (int) (card.getY() + 23.0f));
            const bool lit = dot.getRed() > 200 && dot.getRed() > dot.getBlue() + 80;
            if (lit != (i < step))
                return testing::AssertionFailure() << "dot " << i << " is 0x" << dot.toString() << " on step " << step;
        }
        return testing::AssertionSuccess();
    };
    EXPECT_TRUE (dotsOn (1));
    g.next();
    g.next();
    image = rig::renderComponent (content());
    EXPECT_TRUE (dotsOn (3));
    // Step 3's hole is the rounded box round the ratio keys and the two time knobs.
    const auto area = content().getLocalArea (content().unit1Faceplate(), content().unit1Faceplate()->getGuideArea (3)).toFloat();
    EXPECT_EQ (g.highlight().getBounds(), area.expanded (14.0f));
    EXPECT_LE (g.cardBounds().getRight(), area.getX() - 24.0f + 0.01f);
}

TEST_F (QuickGuideTest, StepsByKeysAndClosesOnReturnAtTheLastStep)
{
    auto& g = openGuide();
    EXPECT_TRUE (press (KeyPress::leftKey));
    EXPECT_EQ (g.getStep(), 1) << "no way back from step 1";
    EXPECT_TRUE (press (KeyPress::returnKey, juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (g.getStep(), 1) << "Shift+Return is swallowed and does nothing";
    EXPECT_TRUE (press (KeyPress::rightKey));
    EXPECT_EQ (g.getStep(), 2);
    EXPECT_TRUE (press (KeyPress::returnKey));
    EXPECT_EQ (g.getStep(), 3);
    EXPECT_TRUE (press (KeyPress::leftKey));
    EXPECT_EQ (g.getStep(), 2);
    EXPECT_TRUE (press ('Z', juce::ModifierKeys::ctrlModifier)) << "the editor's undo key does not get through";
    EXPECT_TRUE (press (KeyPress::rightKey));
    EXPECT_TRUE (press (KeyPress::returnKey));
    EXPECT_TRUE (closedAndDeleted());

    openGuide();
    EXPECT_TRUE (press (KeyPress::escapeKey, juce::ModifierKeys::shiftModifier));
    EXPECT_TRUE (isOpen());
    EXPECT_TRUE (press (KeyPress::escapeKey));
    EXPECT_TRUE (closedAndDeleted());
}

TEST_F (QuickGuideTest, StepsByClicksAndClosesBySkipStartOrAClickOutside)
{
    auto& g = openGuide();
    const auto onPrimary = [&g] { return g.primaryBounds().getCentre(); };
    const auto onSecondary = [&g] { return g.secondaryBounds().getTopLeft() + juce::Point<float> (10.0f, 14.0f); };

    window->click (onPrimary());
    EXPECT_EQ (g.getStep(), 2);
    EXPECT_EQ (g.secondaryLabel(), "BACK");
    window->click (onSecondary());
    EXPECT_EQ (g.getStep(), 1);
    window->click (g.cardBounds().getCentre().translated (0.0f, -40.0f)); // the card's text
    EXPECT_EQ (g.getStep(), 1);
    window->click (onPrimary());
    window->click (onPrimary());
    EXPECT_EQ (g.getStep(), 3);
    EXPECT_EQ (g.primaryLabel(), "START");
    window->click (onSecondary()); // the hint is not a key
    EXPECT_EQ (g.getStep(), 3);
    EXPECT_TRUE (isOpen());
    window->click (onPrimary());
    EXPECT_TRUE (closedAndDeleted());

    openGuide();
    EXPECT_EQ (guide->secondaryLabel(), "SKIP GUIDE");
    window->click (guide->secondaryBounds().getCentre());
    EXPECT_TRUE (closedAndDeleted());

    // A click on the highlighted knob itself closes the guide and leaves the knob alone.
    openGuide();
    const float input = plain ("input");
    const auto knob = guide->highlight().getBounds().getCentre();
    window->drag (knob, knob.translated (0.0f, -60.0f));
    EXPECT_TRUE (closedAndDeleted());
    EXPECT_FLOAT_EQ (plain ("input"), input);
}

TEST_F (QuickGuideTest, HoverLightsTheKeysOnlyWhileClickable)
{
    auto& g = openGuide();
    const auto image = [this] { return rig::renderComponent (content()); };
    const auto secondaryInk = [&g] (const juce::Image& picture) {
        juce::Colour best;
        const auto box = g.secondaryBounds().toNearestInt();
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getX() + 40; ++x)
                if (picture.getPixelAt (x, y).getBrightness() > best.getBrightness())
                    best = picture.getPixelAt (x, y);
        return best;
    };
    EXPECT_LT (std::abs ((int) secondaryInk (image()).getRed() - (int) secondaryInk (image()).getBlue()), 30);
    window->moveTo (g.secondaryBounds().getTopLeft() + juce::Point<float> (10.0f, 14.0f));
    EXPECT_GT ((int) secondaryInk (image()).getRed() - (int) secondaryInk (image()).getBlue(), 60) << "SKIP GUIDE in amber";

    const auto face = [&g, &image] { const auto p = g.primaryBounds().toNearestInt().getTopLeft() + juce::Point<int> (4, 6);
                                     return image().getPixelAt (p.x, p.y).getBrightness(); };
    const float before = face();
    window->moveTo (g.primaryBounds().getCentre());
    EXPECT_GT (face(), before + 0.02f);
}

TEST_F (QuickGuideTest, TickWritesTheSettingAtOnceAndKeepsItWhateverCloses)
{
    auto& g = openGuide();
    auto& tick = g.getTick();
    EXPECT_EQ (tick.getComponentID(), "showAtStartup");
    EXPECT_EQ (tick.getButtonText(), "SHOW AT START-UP");
    EXPECT_FALSE (tick.getToggleState());
    const auto tickBox = g.getLocalArea (&tick, juce::Rectangle<float> (2.0f, 4.0f, 13.0f, 13.0f)).getCentre();

    window->click (tickBox);
    EXPECT_TRUE (tick.getToggleState());
    tarvo::settings::release(); // read back from the file on disk
    EXPECT_TRUE (tarvo::settings::getBoolValue ("quickStartAtStartup", false));
    EXPECT_TRUE (g.hasKeyboardFocus (true)) << "the guide keeps the keys";
    EXPECT_TRUE (press (KeyPress::returnKey));
    EXPECT_EQ (g.getStep(), 2) << "Return steps the guide, it does not toggle the tick";
    EXPECT_TRUE (tick.getToggleState());

    // The tick sits below the body text on every step.
    const auto body = g.stepText (260.0f).getHeight();
    EXPECT_EQ (tick.getBounds(), juce::Rectangle<float> (g.cardBounds().getX() + 18.0f, g.cardBounds().getY() + 74.0f + body + 6.0f,
                                                         150.0f, 22.0f).toNearestInt());

    EXPECT_TRUE (press (KeyPress::escapeKey));
    EXPECT_TRUE (closedAndDeleted());
    tarvo::settings::release();
    EXPECT_TRUE (tarvo::settings::getBoolValue ("quickStartAtStartup", false));

    // A new guide starts ticked; unticking writes false.
    auto& again = openGuide();
    EXPECT_TRUE (again.getTick().getToggleState());
    window->click (tickBox); // step 1 again: the card and its tick are where they were
    EXPECT_FALSE (again.getTick().getToggleState());
    tarvo::settings::release();
    EXPECT_FALSE (tarvo::settings::getBoolValue ("quickStartAtStartup", true));
}

TEST_F (QuickGuideTest, AGuideStillOpenGoesWithTheEditor)
{
    openGuide();
    juce::Component::SafePointer<QuickGuide> dismissed (guide);
    openGuide().dismiss(); // hidden, its deletion still queued
    openGuide();
    ASSERT_TRUE (isOpen());
    window.reset();
    editor.reset();
    EXPECT_EQ (guide, nullptr);
    runPostedMessages(); // the queued deletion finds nothing left
    EXPECT_EQ (TarvoEditor::openEditorCount(), 0);
}

// Two units and the drawer in a window cut to a 1080-px screen, the rack scrolled to its end: the
// guide first brings unit 1's faceplate back into view, so its hole lies on the live INPUT knob
// inside the window, and a scroll posted before it opened does not move the rack under it.
TEST_F (QuickGuideTest, ScrollsUnitOneIntoViewBeforePointingAtIt)
{
    auto* dualUnit = processor.parameters.getParameter ("dualUnit");
    dualUnit->setValueNotifyingHost (dualUnit->convertTo0to1 (1.0f));
    // A host's Dual Unit change settles before the rack follows.
    ASSERT_TRUE (pumpUntil ([this] { return content().unit2Faceplate() != nullptr; }));
    for (const float scale : { 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        editor->setUiScale (scale);
        editor->setAdvancedOpen (true);
        editor->setSize (juce::roundToInt (900.0f * scale), juce::roundToInt (470.0f * scale)); // (1080 - 140) / 2
        runPostedMessages();
        auto& viewport = content().getViewport();
        viewport.setViewPosition (0, content().rackHeight());
        ASSERT_GT (viewport.getViewPositionY(), content().unit1Faceplate()->getBottom() - 100);

        content().scrollIntoView (content().getDrawer().getY(), content().getDrawer().getBottom()); // still queued
        auto& g = openGuide();
        for (int step = 1; step <= 3; ++step)
        {
            SCOPED_TRACE (step);
            const auto hole = g.highlight().getBounds();
            const auto area = content().getLocalArea (content().unit1Faceplate(),
                                                      content().unit1Faceplate()->getGuideArea (step)).toFloat();
            EXPECT_TRUE (hole.contains (area.getCentre())) << "the hole is where the control is now";
            EXPECT_TRUE (viewport.getBounds().toFloat().contains (area.getCentre())) << "inside the window";
            EXPECT_TRUE (g.getLocalBounds().toFloat().contains (g.cardBounds()));
            g.next();
        }
        g.dismiss();
        runPostedMessages();
    }
}

//==============================================================================
TEST (QuickGuideLayout, CardBesideTheAreaAndKeptInsideTheGuide)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<float> area;
        int step;
        float x;
    };
    // Card 300 wide: right of the area by 34 on steps 1 and 2, left by 24 on step 3, 8 px inside.
    const Case cases[] = {
        { "room on the right", { 100.0f, 150.0f, 100.0f, 100.0f }, 1, 234.0f },
        { "right edge at 700", { 600.0f, 150.0f, 100.0f, 100.0f }, 1, 592.0f },
        { "step 3 on the left", { 500.0f, 150.0f, 200.0f, 100.0f }, 3, 176.0f },
        { "step 3 near the left edge", { 100.0f, 150.0f, 200.0f, 100.0f }, 3, 8.0f },
    };
    for (const auto& c : cases)
    {
        auto g = standalone ({ c.area, c.area, c.area });
        g.setSize (900, 405);
        while (g.getStep() < c.step)
            g.next();
        const auto card = g.cardBounds();
        EXPECT_FLOAT_EQ (card.getX(), c.x) << c.name;
        EXPECT_FLOAT_EQ (card.getWidth(), 300.0f);
        EXPECT_FLOAT_EQ (card.getHeight(), g.stepText (260.0f).getHeight() + 169.0f);
        EXPECT_NEAR (card.getCentreY(), c.area.getCentreY(), 0.01f) << c.name;
        EXPECT_EQ (g.primaryBounds(), juce::Rectangle<float> (card.getRight() - 20.0f - (c.step == 3 ? 70.0f : 62.0f),
                                                              card.getBottom() - 46.0f, c.step == 3 ? 70.0f : 62.0f, 28.0f));
        EXPECT_EQ (g.secondaryBounds().getRight(), g.primaryBounds().getX() - 10.0f);
    }

    // Vertically: at least 8 px from the top, and from the bottom while the guide is tall enough.
    auto high = standalone ({ juce::Rectangle<float> (100.0f, 0.0f, 50.0f, 20.0f), {}, {} });
    high.setSize (900, 405);
    EXPECT_FLOAT_EQ (high.cardBounds().getY(), 8.0f);
    auto low = standalone ({ juce::Rectangle<float> (100.0f, 380.0f, 50.0f, 20.0f), {}, {} });
    low.setSize (900, 405);
    EXPECT_FLOAT_EQ (low.cardBounds().getBottom(), 397.0f);
    auto tiny = standalone ({ juce::Rectangle<float> (100.0f, 120.0f, 50.0f, 20.0f), {}, {} });
    tiny.setSize (900, 150);
    EXPECT_FLOAT_EQ (tiny.cardBounds().getY(), 8.0f);
}

TEST (QuickGuideLayout, KeyWordsArePickedOutWhole)
{
    // The colours of the runs covering the first occurrence at or after from of word in the text.
    const auto coloursOf = [] (const juce::TextLayout& layout, const juce::String& text, const juce::String& word, int from) {
        const auto start = text.indexOf (from, word);
        const juce::Range<int> range (start, start + word.length());
        std::set<juce::uint32> colours;
        for (int l = 0; l < layout.getNumLines(); ++l)
            for (const auto* run : layout.getLine (l).runs)
                if (! run->stringRange.getIntersectionWith (range).isEmpty())
                    colours.insert (run->colour.getARGB());
        return colours;
    };
    struct Word
    {
        const char* word; // UTF-8
        int from;         // where to look for it
        bool picked;
    };
    struct Step
    {
        int step;
        const char* text; // UTF-8
        std::vector<Word> words;
    };
    const Step steps[] = {
        { 1,
          "There is no threshold. Turn INPUT up until the needle shows the gain reduction you want. "
          "Vocals: 5\xe2\x80\x93" "7 dB. Drum bus: 3\xe2\x80\x93" "5 dB.",
          { { "There", 0, false }, { "INPUT", 0, true }, { "Vocals:", 0, false }, { "5\xe2\x80\x93" "7", 0, true },
            { "dB.", 0, true }, { "Drum", 0, false }, { "3\xe2\x80\x93" "5", 0, true }, { "dB.", 110, true } } },
        { 2,
          "Bring the level back with OUTPUT. Tip: hold SHIFT and drag INPUT. OUTPUT moves the other way, "
          "so loudness stays the same.",
          { { "OUTPUT.", 0, true }, { "Tip:", 0, false }, { "SHIFT", 0, true }, { "INPUT.", 0, true }, { "way,", 0, false } } },
        { 3,
          "Higher RATIO = harder. ATTACK and RELEASE: 7 is fastest, like the hardware. Try ALL for the "
          "famous smash. Pick an era with the ERA switch.",
          { { "harder.", 0, true }, { "RELEASE:", 0, true }, { "7", 0, true }, { "hardware.", 0, false },
            { "ALL", 0, true }, { "era", 0, false }, { "ERA", 0, true }, { "=", 0, false } } },
    };
    auto g = standalone ({});
    g.setSize (900, 405);
    for (const auto& step : steps)
    {
        ASSERT_EQ (g.getStep(), step.step);
        const auto layout = g.stepText (260.0f);
        EXPECT_GT (layout.getNumLines(), 1) << "wraps by word at 260 px";
        const auto text = juce::String::fromUTF8 (step.text);
        for (const auto& w : step.words)
        {
            const auto colours = coloursOf (layout, text, juce::String::fromUTF8 (w.word), w.from);
            EXPECT_EQ (colours, std::set<juce::uint32> { (w.picked ? amber : bodyGrey).getARGB() })
                << "step " << step.step << ": " << w.word;
        }
        g.next();
    }
}
} // namespace

namespace
{
TEST (QuickGuideLayout, EveryTitleStaysInsideTheCard)
{
    // The guide alone (no backdrop), its areas on the right so the card sits left of them.
    const juce::Rectangle<float> area (640.0f, 150.0f, 100.0f, 100.0f);
    QuickGuide g ({}, { juce::Rectangle<float> (100.0f, 150.0f, 100.0f, 100.0f), juce::Rectangle<float> (100.0f, 150.0f, 100.0f, 100.0f), area });
    g.setSize (900, 405);
    for (int step = 1; step <= QuickGuide::numSteps; ++step, g.next())
    {
        const auto image = rig::renderComponent (g);
        const auto card = g.cardBounds().toNearestInt();
        int lit = 0, outside = 0;
        for (int y = card.getY() + 38; y < card.getY() + 66; ++y)
        {
            for (int x = card.getX(); x < card.getRight() - 18; ++x)
                lit += image.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
            for (int x = card.getRight() - 18; x < card.getRight() + 8; ++x) // the hole's glow starts 10 px on
                outside += image.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
        }
        EXPECT_GT (lit, 200) << "step " << step;
        EXPECT_EQ (outside, 0) << "step " << step;
    }
}
} // namespace

namespace
{
QuickGuide* guideOf (TarvoEditor& editor) { return editor.getContent().openQuickGuide(); }

bool guideShown (TarvoEditor& editor) { return guideOf (editor) != nullptr && guideOf (editor)->isVisible(); }

// The editor offers the first-run guide this long after its window became viewable.
constexpr int firstRunGuideDelayMs = 500;

// True once the editor shows a guide; false when it never comes.
bool waitForGuide (TarvoEditor& editor) { return pumpUntil ([&editor] { return guideShown (editor); }); }

// True when no guide has come by the time one offered when the window became viewable would have:
// the message thread runs timers in the order they fall due, so a timer started after that moment,
// with the offer's delay, comes after it.
bool noGuideComes (TarvoEditor& editor)
{
    auto* gate = tarvo::ui::ViewGate::of (editor);
    if (gate == nullptr || ! pumpUntil ([gate] { return gate->isViewable(); }))
        return false;
    auto passed = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (firstRunGuideDelayMs, [passed] { *passed = true; });
    if (! pumpUntil ([passed] { return *passed; }))
        return false;
    runPostedMessages();
    return ! guideShown (editor);
}

TEST (QuickGuideFirstRun, ANewUserSeesItOnceAndItIsRecordedAsSeen)
{
    if (TarvoEditor::firstRunGuideOffered())
        GTEST_SKIP() << "this process has already offered the first-run guide (run alone, as CTest does)";

    TarvoProcessor processor;
    processor.uiScale = 1.0f;
    {
        const tarvo::test::ScopedHome home ("first-run");
        tarvo::settings::setValue ("checkForUpdates", false); // tests never go online
        TarvoEditor first (processor);
        const rig::DesktopWindow window (first);
        ASSERT_TRUE (waitForGuide (first));
        EXPECT_EQ (first.getContent().quickGuideRequests(), 1);
        EXPECT_EQ (guideOf (first)->getStep(), 1);
        EXPECT_FALSE (guideOf (first)->getTick().getToggleState());
        tarvo::settings::release(); // read back from the file on disk
        EXPECT_TRUE (tarvo::settings::getBoolValue ("quickStartSeen", false));
        EXPECT_TRUE (tarvo::settings::getBoolValue ("firstRunGuideDone", false));
        EXPECT_FALSE (tarvo::settings::getBoolValue ("quickStartAtStartup", true));

        // Reopened for the same user: seen, and not asked for at start-up.
        guideOf (first)->dismiss();
        TarvoEditor reopened (processor);
        const rig::DesktopWindow again (reopened, { 60, 60 });
        EXPECT_TRUE (noGuideComes (reopened));
    }
    {
        // Another editor in the same process, even for a user who has not seen it: offered once.
        const tarvo::test::ScopedHome home ("first-run-second");
        tarvo::settings::setValue ("checkForUpdates", false);
        TarvoEditor second (processor);
        const rig::DesktopWindow window (second);
        EXPECT_TRUE (noGuideComes (second));
        EXPECT_EQ (second.getContent().quickGuideRequests(), 0);
    }
}

// Runs once, in a message of its own, when the editor it watches first turns viewable: the message
// is posted as the editor claims the first-run offer, so it runs before the offer's half second is
// up however busy the machine is.
struct WhenFirstViewable final : tarvo::ui::ViewGate::Listener
{
    WhenFirstViewable (TarvoEditor& editor, std::function<void()> action)
        : then (std::move (action)), gate (tarvo::ui::ViewGate::of (editor))
    {
        gate->addListener (this);
    }
    ~WhenFirstViewable() override
    {
        if (gate != nullptr)
            gate->removeListener (this);
    }
    void viewabilityChanged (bool viewable) override
    {
        if (viewable && std::exchange (pending, false))
            juce::MessageManager::callAsync (then);
    }
    void gateDeleted() override { gate = nullptr; }

    std::function<void()> then;
    tarvo::ui::ViewGate* gate = nullptr;
    bool pending = true;
};

// A host shows an editor and closes it again at once, while another editor is already shown: the
// offer the closed one had claimed goes to the one still shown, so a new user still sees the guide.
TEST (QuickGuideFirstRun, AnOfferHandedBackByAnEditorClosedAtOnceGoesToOneAlreadyShown)
{
    if (TarvoEditor::firstRunGuideOffered())
        GTEST_SKIP() << "this process has already offered the first-run guide (run alone, as CTest does)";

    const tarvo::test::ScopedHome home ("first-run-handed-back");
    tarvo::settings::setValue ("checkForUpdates", false); // tests never go online
    TarvoProcessor closedProcessor, shownProcessor;
    closedProcessor.uiScale = shownProcessor.uiScale = 1.0f;
    auto closed = std::make_unique<TarvoEditor> (closedProcessor);
    std::unique_ptr<rig::DesktopWindow> closedWindow;
    std::unique_ptr<TarvoEditor> shown;
    std::unique_ptr<rig::DesktopWindow> shownWindow;
    bool claimedByTheClosedOne = false;

    WhenFirstViewable closeAndShowAnother (*closed, [&]
    {
        claimedByTheClosedOne = TarvoEditor::firstRunGuideOffered();
        closedWindow.reset();
        closed.reset();
        shown = std::make_unique<TarvoEditor> (shownProcessor);
        shownWindow = std::make_unique<rig::DesktopWindow> (*shown, juce::Point<int> { 60, 60 });
    });
    closedWindow = std::make_unique<rig::DesktopWindow> (*closed);

    ASSERT_TRUE (tarvo::test::waitFor ([&] { return shown != nullptr; }, [] { pumpMessages (20); }));
    EXPECT_TRUE (claimedByTheClosedOne);
    EXPECT_TRUE (tarvo::test::waitFor ([&] { return guideOf (*shown) != nullptr && guideOf (*shown)->isVisible(); },
                                       [] { pumpMessages (20); }));
    EXPECT_EQ (shown->getContent().quickGuideRequests(), 1);
    EXPECT_TRUE (tarvo::settings::getBoolValue ("quickStartSeen", false));
}
} // namespace
