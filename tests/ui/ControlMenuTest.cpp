// The right-click control menu and the MIDI-learn overlay in a real editor bound to a real
// processor: right clicks and menu choices are real mouse events through the window peer, MIDI
// goes through the processor's block processing, and the overlay is checked in the rendered
// content.
#include "editor/EditorContent.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/EventWait.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/StateChunks.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/Fonts.h"
#include "ui/Juce8Compat.h"
#include "ui/LiveClock.h"
#include "ui/TipRow.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::test::ui::PaintProbe;
using tarvo::test::ui::pumpMessages;
using tarvo::test::ui::pumpUntil;
using tarvo::test::ui::runPostedMessages;
using tarvo::test::ui::TickCounter;
using Content = TarvoEditor::Content;

const juce::String ellipsis = juce::String::fromUTF8 ("\xe2\x80\xa6");
const juce::String emDash = juce::String::fromUTF8 ("\xe2\x80\x94");

// Rows of the open menu window, separators included.
enum Row
{
    learnRow = 0,
    clearRow = 1,
    typeValueRow = 3,
    resetRow = 4,
    copyRow = 6,
    pasteRow = 7,
    rowCount = 8
};

using tarvo::test::ui::findControl;

struct MenuRow
{
    juce::String text, rightText;
    bool enabled;
};

std::vector<MenuRow> rowsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuRow> rows;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        rows.push_back (item.isSeparator ? MenuRow { "-", {}, false }
                                         : MenuRow { item.text, item.shortcutKeyDescription, item.isEnabled });
    }
    return rows;
}

class ControlMenu : public testing::Test
{
protected:
    ControlMenu()
    {
        tarvo::settings::setValue ("checkForUpdates", false); // never online in tests
        tarvo::settings::setValue ("quickStartSeen", true);
        processor.uiScale = 1.0f;
        editor = std::make_unique<TarvoEditor> (processor);
        window = std::make_unique<tarvo::test::ui::DesktopWindow> (*editor);
        pumpMessages (20);
    }

    ~ControlMenu() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (20);
    }

    Content& content() { return editor->getContent(); }

    juce::Component& control (const juce::String& id)
    {
        auto* c = findControl (content(), id);
        EXPECT_NE (c, nullptr) << id;
        return c != nullptr ? *c : content();
    }

    juce::Point<float> centreOf (juce::Component& c)
    {
        return editor->getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat();
    }

    void rightClick (juce::Point<float> position)
    {
        window->click (position, juce::ModifierKeys::rightButtonModifier);
        runPostedMessages();
    }

    // The open control menu's window (a child of the content), or null.
    juce::Component* menuWindow() { return menuWindowIn (content()); }

    static juce::Component* menuWindowIn (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
            if (child->getName() == "menu" && child->isVisible())
                return child;
        return nullptr;
    }

    // Clicks row (separators and headers counted) of the menu window open in parent.
    void chooseIn (juce::Component& parent, int row)
    {
        pumpMessages (300); // the menu ignores a release in its first 250 ms
        auto* menu = menuWindowIn (parent);
        ASSERT_NE (menu, nullptr);
        auto* item = menu->getChildComponent (row);
        ASSERT_NE (item, nullptr);
        const auto at = editor->getLocalArea (item, item->getLocalBounds()).getCentre().toFloat();
        window->moveTo (at);
        pumpMessages (20);
        window->click (at);
        runPostedMessages(); // the item's action is posted to the message thread
        EXPECT_EQ (menuWindowIn (parent), nullptr) << "the menu closes with the choice";
    }

    // The row of the menu window open in parent whose tooltip row shows text starting textStart.
    static int tipRowOf (juce::Component& parent, const juce::String& textStart)
    {
        auto* menu = menuWindowIn (parent);
        for (int row = 0; menu != nullptr && row < menu->getNumChildComponents(); ++row)
            for (auto* inner : menu->getChildComponent (row)->getChildren())
                if (auto* tip = dynamic_cast<tarvo::ui::TipRow*> (inner); tip != nullptr && tip->shownItem().text.startsWith (textStart))
                    return row;
        return -1;
    }

    // Clicks a row of the open menu. The menu ignores a release in its first 250 ms (so that the
    // press that opened it chooses nothing): wait that long at least before choosing.
    void choose (int row)
    {
        auto* menu = menuWindow();
        ASSERT_NE (menu, nullptr);
        ASSERT_EQ (menu->getNumChildComponents(), (int) rowCount);
        pumpMessages (300);
        auto* item = menu->getChildComponent (row);
        const auto at = centreOf (*item);
        window->moveTo (at);
        pumpMessages (20);
        window->click (at);
        runPostedMessages(); // the item's action is posted to the message thread
        EXPECT_EQ (menuWindow(), nullptr) << "the menu closes with the choice";
    }

    void rightClickAndChoose (juce::Component& c, int row)
    {
        rightClick (centreOf (c));
        choose (row);
    }

    float plain (const char* id)
    {
        auto* p = processor.parameters.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    void setPlain (const char* id, float value)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    juce::String text (const char* id) { return processor.parameters.getParameter (id)->getCurrentValueAsText(); }

    TarvoProcessor processor;
    std::unique_ptr<TarvoEditor> editor;
    std::unique_ptr<tarvo::test::ui::DesktopWindow> window;
};

// A right click on any kind of control opens that control's own menu (its "Copy value" copies
// that parameter's text); the rows, their right-hand texts and which are greyed follow the
// control's state and mapping.
TEST_F (ControlMenu, EveryKindOfControlOpensItsOwnMenu)
{
    setPlain ("dualUnit", 0.0f); // one unit: UNIT LINK is disabled
    setPlain ("input", 31.5f);
    setPlain ("stereoEdit", 1.0f);
    // The processor's timer applies the links these changes call for, then stops.
    ASSERT_TRUE (pumpUntil ([this] { return tarvo::test::Access::timerAtRest (processor); }));
    runPostedMessages();

    struct Case
    {
        const char* id;
        const char* kind;
        bool enabled;
    };
    const Case cases[] = {
        { "input", "knob", true },           { "ratio2", "key", true },        { "autoGain", "lamp", true },
        { "stereoEdit", "segmented", true }, { "era", "era selector", true }, { "unitLink", "disabled key", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.kind) + " " + c.id);
        auto& target = control (c.id);
        ASSERT_EQ (target.isEnabled(), c.enabled);

        juce::SystemClipboard::copyTextToClipboard ("nothing copied");
        rightClick (centreOf (target));
        ASSERT_NE (menuWindow(), nullptr);
        choose (copyRow);
        EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), text (c.id));

        const auto rows = rowsOf (content().buildControlMenu (target, c.id));
        const std::vector<std::tuple<juce::String, juce::String, bool>> expected {
            { "MIDI Learn", "", true },      { "Clear MIDI", emDash, false },      { "-", "", false },
            { "Type value" + ellipsis, "Ctrl+click", c.enabled }, { "Reset to default", "Dbl-click", c.enabled },
            { "-", "", false },              { "Copy value", "", true },           { "Paste value", "", c.enabled },
        };
        ASSERT_EQ (rows.size(), expected.size());
        for (size_t i = 0; i < rows.size(); ++i)
        {
            EXPECT_EQ (rows[i].text, std::get<0> (expected[i])) << i;
            EXPECT_EQ (rows[i].rightText, std::get<1> (expected[i])) << i;
            EXPECT_EQ (rows[i].enabled, std::get<2> (expected[i])) << i;
        }
    }

    // A mapped control: its controller beside "MIDI Learn", "Clear MIDI" enabled without a dash.
    processor.applyMidiTemplate (70); // "input" on CC 70
    const auto mapped = rowsOf (content().buildControlMenu (control ("input"), "input"));
    EXPECT_EQ (mapped[learnRow].rightText, "CC 70");
    EXPECT_EQ (mapped[clearRow].rightText, "");
    EXPECT_TRUE (mapped[clearRow].enabled);
}

TEST_F (ControlMenu, OnlyRightClicksOnControlsOpenAMenu)
{
    auto& input = control ("input");
    const auto knobArea = editor->getLocalArea (&input, input.getLocalBounds());

    window->click (centreOf (input)); // left click: the knob's own business
    EXPECT_EQ (menuWindow(), nullptr);

    // Beside the knob, on the panel's printed scale: the panel carries no parameter.
    rightClick ({ (float) knobArea.getX() - 6.0f, (float) knobArea.getBottom() - 4.0f });
    EXPECT_EQ (menuWindow(), nullptr);
    rightClick ({ 20.0f, 20.0f }); // the toolbar
    EXPECT_EQ (menuWindow(), nullptr);

    // An id that names no parameter: no menu.
    content().showControlMenu (input, "noSuchParameter");
    EXPECT_EQ (menuWindow(), nullptr);
    EXPECT_EQ (content().buildControlMenu (input, "noSuchParameter").getNumItems(), 0);

    rightClick (centreOf (input));
    EXPECT_NE (menuWindow(), nullptr);
}

// Copy on INPUT and paste on OUTPUT: OUTPUT reads the text with its own reader and clamps it.
// Garbage and blank clipboard text change nothing. Reset returns to the default.
TEST_F (ControlMenu, CopyPasteAndReset)
{
    setPlain ("input", 40.0f);
    setPlain ("output", 3.0f);
    rightClickAndChoose (control ("input"), copyRow);
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "40.0 dB");

    auto& output = control ("output");
    rightClickAndChoose (output, pasteRow);
    EXPECT_FLOAT_EQ (plain ("output"), 24.0f) << "40 dB clamped to OUTPUT's top";

    setPlain ("output", -7.5f);
    for (const auto* clipboard : { "garbage", "   ", "", "dB 12", "\t\n" })
    {
        juce::SystemClipboard::copyTextToClipboard (clipboard);
        rightClickAndChoose (output, pasteRow);
        EXPECT_FLOAT_EQ (plain ("output"), -7.5f) << '"' << clipboard << '"';
    }

    juce::SystemClipboard::copyTextToClipboard ("  -12.25 dB \n");
    rightClickAndChoose (output, pasteRow);
    EXPECT_NEAR (plain ("output"), -12.25f, 1.0e-3f);

    rightClickAndChoose (output, resetRow);
    auto* p = processor.parameters.getParameter ("output");
    EXPECT_FLOAT_EQ (p->getValue(), p->getDefaultValue());
}

// "Type value…" opens the same field as the knob's own Ctrl+click: over its face.
TEST_F (ControlMenu, TypeValueOpensTheFieldOfTheKnobsOwnTypeIn)
{
    tarvo::ui::ValueBubble* bubble = nullptr;
    for (auto* child : content().getChildren())
        if (auto* b = dynamic_cast<tarvo::ui::ValueBubble*> (child))
            bubble = b;
    ASSERT_NE (bubble, nullptr);

    auto& attack = control ("attack");
    window->click (centreOf (attack), juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier));
    ASSERT_TRUE (bubble->isTyping());
    const auto ownPlace = bubble->getBounds();
    bubble->closeEditor (false);
    ASSERT_FALSE (bubble->isTyping());

    rightClickAndChoose (attack, typeValueRow);
    ASSERT_TRUE (bubble->isTyping());
    EXPECT_EQ (bubble->getBounds(), ownPlace);
    bubble->closeEditor (false);
}

// Learn end to end: "MIDI Learn" on a knob, a control change through the processor's block
// processing, the mapping made and saved, the overlay's highlight and "CC n" badge; "Clear MIDI"
// forgets it.
TEST_F (ControlMenu, LearnMapsAControllerAndClearForgetsIt)
{
    constexpr int controller = 74;
    auto& overlay = content().getMidiOverlay();
    auto& input = control ("input");
    const auto before = tarvo::test::ui::renderComponent (content());

    // Overlay geometry, in content coordinates: the knob's face, its outline 6 px outside, and
    // the badge over the face's top right corner, as wide as its text plus 12.
    const auto face = content().getLocalArea (&input, dynamic_cast<tarvo::ui::Knob&> (input).faceBounds()).toNearestInt();
    const juce::Point<int> ringTop { face.getCentreX(), face.getY() - 6 };
    const auto badgeWidth = tarvo::ui::compat::stringWidth (tarvo::ui::font (tarvo::ui::Face::barlowCondensedBold, 10.0f, 0.14f), "CC 74") + 12.0f;
    const juce::Point<int> badgeLeft { face.getRight() - 10 + 3, face.getY() - 4 + 7 };
    const juce::Point<int> badgeRight { face.getRight() - 10 + (int) badgeWidth - 3, badgeLeft.y };
    const juce::Point<int> pastBadge { face.getRight() - 10 + (int) std::ceil (badgeWidth) + 2, badgeLeft.y };

    rightClickAndChoose (input, learnRow);
    EXPECT_EQ (processor.getMidiLearnParameterId(), "input");
    EXPECT_TRUE (overlay.isAnimating());

    const auto learning = tarvo::test::ui::renderComponent (content());
    const auto ring = learning.getPixelAt (ringTop.x, ringTop.y);
    EXPECT_GT (ring.getRed(), before.getPixelAt (ringTop.x, ringTop.y).getRed() + 40) << "amber outline";
    EXPECT_GT (ring.getRed(), ring.getBlue() + 40);

    // The host plays a control change; the audio thread maps it to the learn target.
    tarvo::test::prepare (processor, 48000.0, 256);
    juce::AudioBuffer<float> block (2, 256);
    block.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, 100), 0);
    processor.processBlock (block, midi);
    tarvo::test::waitFor ([&] { return ! overlay.isAnimating(); }, [] { pumpMessages (20); });

    EXPECT_EQ (processor.findMidiCc ("input"), controller);
    EXPECT_TRUE (processor.getMidiLearnParameterId().isEmpty());
    EXPECT_FALSE (overlay.isAnimating()) << "the animation ends with the capture";

    const auto mapped = tarvo::test::ui::renderComponent (content());
    EXPECT_TRUE (tarvo::test::ui::pixelNear (mapped, ringTop.x, ringTop.y, before.getPixelAt (ringTop.x, ringTop.y), 2))
        << "the outline is gone";
    EXPECT_TRUE (tarvo::test::ui::pixelNear (mapped, badgeLeft.x, badgeLeft.y, juce::Colour (0xff1b1f22), 3));
    EXPECT_TRUE (tarvo::test::ui::pixelNear (mapped, badgeRight.x, badgeRight.y, juce::Colour (0xff1b1f22), 3));
    EXPECT_TRUE (tarvo::test::ui::pixelNear (mapped, pastBadge.x, pastBadge.y, before.getPixelAt (pastBadge.x, pastBadge.y), 2))
        << "the badge is as wide as \"CC 74\" and no wider";

    EXPECT_EQ (rowsOf (content().buildControlMenu (input, "input"))[learnRow].rightText, "CC 74");
    const auto saved = tarvo::test::documentOf (processor);
    ASSERT_NE (saved, nullptr);
    auto* cc = saved->getChildByName ("MIDI") != nullptr ? saved->getChildByName ("MIDI")->getChildByName ("CC") : nullptr;
    ASSERT_NE (cc, nullptr);
    EXPECT_EQ (cc->getIntAttribute ("number"), controller);
    EXPECT_EQ (cc->getStringAttribute ("param"), "input");

    rightClickAndChoose (input, clearRow);
    EXPECT_EQ (processor.findMidiCc ("input"), -1);
    EXPECT_TRUE (processor.getMidiMappings().empty());
    const auto cleared = tarvo::test::ui::renderComponent (content());
    EXPECT_TRUE (tarvo::test::ui::pixelNear (cleared, badgeLeft.x, badgeLeft.y, before.getPixelAt (badgeLeft.x, badgeLeft.y), 2))
        << "the badge is gone";
    const auto savedAfter = tarvo::test::documentOf (processor);
    ASSERT_NE (savedAfter, nullptr);
    const auto* midiAfter = savedAfter->getChildByName ("MIDI");
    EXPECT_TRUE (midiAfter == nullptr || midiAfter->getNumChildElements() == 0);
}

// A second learn moves the target; a menu open while the editor closes leaves nothing behind.
TEST_F (ControlMenu, NewLearnMovesTheTargetAndClosingWithAMenuOpenIsSafe)
{
    rightClickAndChoose (control ("input"), learnRow);
    rightClickAndChoose (control ("mix"), learnRow);
    EXPECT_EQ (processor.getMidiLearnParameterId(), "mix");

    rightClick (centreOf (control ("output")));
    ASSERT_NE (menuWindow(), nullptr);
    window.reset();
    editor.reset();
    runPostedMessages();
    EXPECT_EQ (TarvoEditor::openEditorCount(), 0);
}

// The learn outline around a knob in editor coordinates: its face grown by reach (the outline lies
// 6 px outside the face; its glow, 6 px wide, reaches 3 px further).
juce::Rectangle<int> outlineAround (juce::Component& editor, juce::Component& knob, float reach)
{
    const auto face = dynamic_cast<tarvo::ui::Knob&> (knob).faceBounds();
    return editor.getLocalArea (&knob, face).expanded (reach).getSmallestIntegerContainer();
}

constexpr float outlineReach = 9.0f;
constexpr float smoothingAllowance = 3.0f; // edge smoothing and whole pixels

// A learn may wait for as long as the window is open: each tick of its pulse repaints the
// outline's area and nothing else, a new learn on another control repaints where the old outline
// was, and the captured controller stops the editor's clock.
TEST_F (ControlMenu, WaitingLearnRepaintsOnlyItsOutline)
{
    auto* clock = tarvo::ui::LiveClock::of (*editor);
    ASSERT_NE (clock, nullptr);
    PaintProbe probe;
    editor->addAndMakeVisible (probe);
    probe.setBounds (editor->getLocalBounds());
    const auto nextPaints = [&probe] (int paints)
    {
        probe.reset();
        return pumpUntil ([&] { return probe.paints >= paints; });
    };

    auto& input = control ("input");
    rightClickAndChoose (input, learnRow);
    window->moveTo ({ -20.0f, -20.0f });
    ASSERT_TRUE (nextPaints (3)) << "the outline pulses"; // these include the closed menu's area
    ASSERT_TRUE (nextPaints (5));
    EXPECT_TRUE (probe.painted.contains (outlineAround (*editor, input, outlineReach))) << probe.painted.toString();
    EXPECT_TRUE (outlineAround (*editor, input, outlineReach + smoothingAllowance).contains (probe.painted))
        << probe.painted.toString();

    auto& mix = control ("mix");
    content().startMidiLearn ("mix"); // as the menu's row does
    ASSERT_TRUE (nextPaints (3));
    EXPECT_TRUE (probe.painted.contains (outlineAround (*editor, input, outlineReach))) << "the old outline is wiped";
    EXPECT_TRUE (probe.painted.contains (outlineAround (*editor, mix, outlineReach)));

    tarvo::test::prepare (processor, 48000.0, 256);
    juce::AudioBuffer<float> block (2, 256);
    block.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 64), 0);
    processor.processBlock (block, midi);
    EXPECT_TRUE (pumpUntil ([&] { return processor.findMidiCc ("mix") == 20 && ! clock->isTicking(); }))
        << "the captured controller ends the pulse";
    EXPECT_FALSE (content().getMidiOverlay().isAnimating());
}

// While the window cannot be seen, a waiting learn runs no ticks and paints nothing; shown again,
// its outline pulses again.
TEST_F (ControlMenu, WaitingLearnDoesNothingWhileTheWindowIsHidden)
{
    auto* clock = tarvo::ui::LiveClock::of (*editor);
    ASSERT_NE (clock, nullptr);
    rightClickAndChoose (control ("input"), learnRow);
    editor->setVisible (false);
    ASSERT_TRUE (pumpUntil ([&] { return ! clock->isTicking(); }));
    TickCounter counter;
    counter.startTimer (tarvo::ui::LiveClock::tickMs);
    ASSERT_TRUE (pumpUntil ([&] { return counter.ticks >= 3; })); // a paint asked for before the window went

    const auto hidden = tarvo_editor_activity(); // clock ticks, editor timers and paints
    ASSERT_TRUE (pumpUntil ([&] { return counter.ticks >= 13; }));
    EXPECT_EQ (tarvo_editor_activity(), hidden) << "ten clock periods hidden";

    editor->setVisible (true);
    EXPECT_TRUE (pumpUntil ([&] { return clock->isTicking(); })) << "shown again, the outline pulses";
}

// The strip's stereo-mode menu and the faceplate's unit menu apply the row a real click chooses.
TEST_F (ControlMenu, StereoModeAndUnitMenusApplyTheChosenRow)
{
    content().getStrip().showStereoModeMenu();
    chooseIn (content(), 1); // L/R, M/S
    EXPECT_EQ (plain ("stereoMode"), 2.0f);

    auto* faceplate = content().unit1Faceplate();
    ASSERT_NE (faceplate, nullptr);
    faceplate->showUnitMenu();
    runPostedMessages();
    const int worn = tipRowOf (content(), "#1967");
    ASSERT_GE (worn, 0);
    chooseIn (content(), worn);
    EXPECT_EQ (plain ("unitSerial"), 1967.0f);
}
} // namespace
