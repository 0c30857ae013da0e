// The toolbar and its main menu inside a real editor bound to a real processor, in a temporary
// HOME: the menu's rows and sub-menus, setting flips written to the settings file, preset
// stepping over factory and user presets, the slot keys, the PEAK lamp, the folder openers
// (through a recording "xdg-open", never a real file manager) and menu actions outliving the window.
#include "editor/EditorContent.h"
#include "editor/NoticePlate.h"
#include "presets/FactoryPreset.h"
#include "presets/Favorites.h"
#include "presets/PresetLists.h"
#include "presets/PresetMeta.h"
#include "presets/PresetsFolder.h"
#include "base/LogWriter.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/EventWait.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/UnreadablePresets.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/TipRow.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::test::ui::pixelNear;
using tarvo::test::ui::pumpMessages;
using tarvo::test::ui::runPostedMessages;
using tarvo::test::ui::renderComponent;
using Toolbar = TarvoEditor::Toolbar;

juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// Builds a StringArray from a brace list, in the given order, so that a whole expected menu can be
// compared with one EXPECT_EQ.
juce::StringArray strings (std::initializer_list<juce::String> items)
{
    juce::StringArray array;
    for (const auto& item : items)
        array.add (item);
    return array;
}

// One row of a popup menu as the user sees it; "---" stands for a separator.
struct Row
{
    // right holds the item's shortcutKeyDescription, the menu's right-hand text (a shortcut, ON or
    // OFF, a hint). tooltip is filled only for rows drawn by a TipRow and stays empty otherwise.
    juce::String label, right, tooltip;
    bool enabled = true, ticked = false;
    // Points into the menu the row was read from, so it is only valid while that menu lives.
    const juce::PopupMenu::Item* item = nullptr;
};

// Lists only the top level of the menu, because the iterator does not search recursively. Sub-menu
// rows are reached through item.subMenu and a second call.
std::vector<Row> rowsOf (const juce::PopupMenu& menu)
{
    std::vector<Row> rows;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // A separator's text is replaced by "---", so expected tables can show separators without
        // knowing what text they carry.
        Row row { item.isSeparator ? juce::String ("---") : item.text, item.shortcutKeyDescription, {},
                  item.isEnabled, item.isTicked, &item };
        // The tooltip lives on the custom component, not on the item, so it is read through TipRow
        // when the row uses one.
        if (auto* tipRow = dynamic_cast<tarvo::ui::TipRow*> (item.customComponent.get()))
            row.tooltip = tipRow->getTooltip();
        rows.push_back (row);
    }
    return rows;
}

juce::StringArray labelsOf (const juce::PopupMenu& menu)
{
    juce::StringArray labels;
    for (const auto& row : rowsOf (menu))
        labels.add (row.label);
    return labels;
}

// The item of the row with this label (the menu must outlive its use).
const juce::PopupMenu::Item& itemOf (const juce::PopupMenu& menu, const juce::String& label)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == label)
            return it.getItem();
    // The first row whose text matches exactly wins. On a miss this records a non-fatal failure
    // and returns a shared empty item with no action, so the test can report the miss and carry
    // on.
    ADD_FAILURE() << "no row " << label;
    static const juce::PopupMenu::Item none;
    return none;
}

// Runs the row's action directly instead of opening a menu window. The two checks make a row fail
// here when it could not be run by a real click. Being ASSERTs in a void helper, they end only
// this call and not the test.
void choose (const juce::PopupMenu& menu, const juce::String& label)
{
    const auto& item = itemOf (menu, label);
    ASSERT_TRUE (item.action != nullptr) << label;
    ASSERT_NE (item.itemID, 0) << label << ": a menu window runs no row without an id";
    item.action();
}

// The value of a key as the settings file on disk holds it.
juce::String storedSetting (const juce::String& key)
{
    // Parses the settings file from disk on every call, so the test sees what was written and not
    // a value held in memory. The two bracketed results tell "no file yet" apart from "file
    // without that key".
    const auto xml = juce::parseXML (tarvo::settings::file());
    if (xml == nullptr)
        return "(no file)";
    const auto* value = xml->getChildByAttribute ("name", key);
    return value != nullptr ? value->getStringAttribute ("val") : "(absent)";
}

class ToolbarTest : public testing::Test
{
protected:
    // The ScopedHome member is constructed before this body runs, so these settings and everything
    // the processor writes go into the temporary HOME.
    ToolbarTest()
    {
        // Tests never go online and never see the first-run guide.
        tarvo::settings::setValue ("checkForUpdates", false);
        tarvo::settings::setValue ("quickStartSeen", true);
        processor = std::make_unique<TarvoProcessor>();
        // Scale 1 makes the key coordinates below hold as content coordinates.
        processor->uiScale = 1.0f;
        editor = std::make_unique<TarvoEditor> (*processor);
    }

    Toolbar& toolbar() { return editor->getContent().getToolbar(); }

    // Converts the normalised parameter value back into the parameter's own range. For "os" that
    // range gives 0, 1 or 2, one step per oversampling entry.
    float plain (const char* id)
    {
        auto* p = processor->parameters.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    // Wrapped in a begin/end gesture, so the host and the undo manager see one change, as they
    // would for a user's edit.
    void setPlain (const char* id, float value)
    {
        auto* p = processor->parameters.getParameter (id);
        p->beginChangeGesture();
        p->setValueNotifyingHost (p->convertTo0to1 (value));
        p->endChangeGesture();
    }

    int currentIndex() const { return processor->presets().getCurrentPreset().index; }

    // Declared before processor and editor, so it is built first and destroyed last. The editor,
    // which is bound to the processor, is destroyed before it.
    tarvo::test::ScopedHome home { "toolbar" };
    std::unique_ptr<TarvoProcessor> processor;
    std::unique_ptr<TarvoEditor> editor;
};

// Key centres in toolbar (= content) coordinates at UI scale 1.
const juce::Point<float> prevKey { 125.0f, 19.5f }, nextKey { 435.0f, 19.5f }, saveKey { 502.0f, 19.5f },
    menuKey { 873.5f, 18.5f };
// Slot i's key centre: 739 + 30·i + 12, so slot 0 is at x 751, slot 1 at 781 and slot 3 at 841.
juce::Point<float> slotKey (int i) { return { 739.0f + 30.0f * (float) i + 12.0f, 19.5f }; }
} // namespace

TEST_F (ToolbarTest, MainMenuRowsInOrder)
{
    struct Expected
    {
        const char* label;
        const char* right;
        const char* tooltip;
    };
    const Expected expected[] = {
        { "Init preset", "", "INIT \xc2\xb7 back to the default preset (keeps the unit and session options)" },
        { "Copy A \xe2\x86\x92 B", "Ctrl+Shift+C", "COPY A > B \xc2\xb7 copies unit slot A into slot B, to compare a variation" },
        { "---", "", "" },
        { "Load preset file\xe2\x80\xa6", "", "LOAD FILE \xc2\xb7 opens a .tarvo20 preset file from anywhere" },
        { "Save preset file\xe2\x80\xa6", "", "SAVE FILE \xc2\xb7 saves the current settings as a .tarvo20 file to share" },
        { "Open presets folder", "", "PRESETS FOLDER \xc2\xb7 opens Documents > Halvik DSP > TARVO-20 > Presets" },
        { "---", "", "" },
        { "UI size", "", "UI SIZE \xc2\xb7 window size from 75 to 200 %" },
        { "Tooltips", "ON", "TOOLTIPS \xc2\xb7 show or hide these help balloons" },
        { "Show hidden presets", "OFF", "HIDDEN PRESETS \xc2\xb7 show the factory presets you hid (right-click a preset > Hide)" },
        { "Level-match A/B", "OFF", "LEVEL-MATCH \xc2\xb7 A/B/C/D slots switch at matched loudness, so you compare sound, not level" },
        { "Output Safety", "OFF", "OUTPUT SAFETY \xc2\xb7 soft ceiling at 0 dBFS (linear up to -1 dBFS); off = untouched audio" },
        { "Oversampling", "", "OVERSAMPLING \xc2\xb7 2x is the default; 4x is cleaner at high drive, 1x saves CPU" },
        { "Tolerance", "", "TOLERANCE \xc2\xb7 how much the chosen unit's parts drift (left / right differences)" },
        { "New instance", "", "NEW INSTANCE \xc2\xb7 a new TARVO is its own random unit, or always unit #0412" },
        { "---", "", "" },
        { "MIDI mappings\xe2\x80\xa6", "", "MIDI \xc2\xb7 learned controls, 8-knob controller templates, clear" },
        { "Check for updates", "OFF", "UPDATES \xc2\xb7 once a day at most, when TARVO opens; plain request, no personal data" },
        { "Check now", "", "CHECK NOW \xc2\xb7 look for a newer version right away" },
        { "Quick guide", "", "QUICK GUIDE \xc2\xb7 the three-step tour of INPUT, OUTPUT and RATIO / ATTACK / RELEASE" },
        { "User manual", "", "MANUAL \xc2\xb7 opens the PDF user manual" },
        { "Copy system info", "", "SYSTEM INFO \xc2\xb7 copies version, format, host, OS, sample rate, buffer and latency for support (no personal data)" },
        { "Open log folder", "", "LOG FOLDER \xc2\xb7 tarvo.log: what TARVO did (load, sample rate, errors); attach it to a support e-mail" },
        { "About TARVO-20", "v1.0.7", nullptr },
    };

    // With tooltips on, the "Tooltips" row reads ON. The fixture turned update checks off, so that
    // row reads OFF and no extra update row appears.
    processor->tooltips = true;
    const auto menu = toolbar().buildMenu();
    const auto rows = rowsOf (menu);
    // A known update would add a row and change the count by one.
    ASSERT_EQ (rows.size(), std::size (expected)) << "no update known: no \"Update available\" row";
    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE (expected[i].label);
        EXPECT_EQ (rows[i].label, utf8 (expected[i].label));
        EXPECT_EQ (rows[i].right, utf8 (expected[i].right));
        // Every top-level row is enabled and unticked. Switches show their state as right-hand
        // text instead of a tick.
        EXPECT_TRUE (rows[i].enabled);
        EXPECT_FALSE (rows[i].ticked);
        // Separators carry no tooltip, so checking stops there.
        if (rows[i].label == "---")
            continue;
        // A null expected tooltip only requires some tooltip to be present.
        if (expected[i].tooltip != nullptr)
            EXPECT_EQ (rows[i].tooltip, utf8 (expected[i].tooltip));
        else
            EXPECT_TRUE (rows[i].tooltip.isNotEmpty());
    }
}

TEST_F (ToolbarTest, SubMenusShowTheStateOfTheMoment)
{
    // A scale set by dragging the corner ticks no size; 1.0 ticks 100 %.
    processor->uiScale = 1.1f;
    // At 1.1 no entry matches, so no size row is ticked. Choosing 125 % below sets the scale, and
    // the editor width 1125 at 1.25 means a width of 900 at scale 1.
    auto menu = toolbar().buildMenu();
    const auto* sizes = itemOf (menu, "UI size").subMenu.get();
    ASSERT_NE (sizes, nullptr);
    EXPECT_EQ (labelsOf (*sizes), strings ({ "75 %", "100 %", "125 %", "150 %", "200 %" }));
    for (const auto& row : rowsOf (*sizes))
        EXPECT_FALSE (row.ticked) << row.label;
    choose (*sizes, "125 %");
    EXPECT_FLOAT_EQ (processor->uiScale.load(), 1.25f);
    EXPECT_EQ (editor->getWidth(), 1125) << "the window follows the new scale";

    // Plain os 2 is the third entry ("4x") and tolerance 0 is "Off". The static switch picks the
    // fixed-serial row.
    setPlain ("os", 2.0f);
    setPlain ("tolerance", 0.0f);
    TarvoProcessor::setNewInstancesUseRandomSerial (false);
    // Sub-menus take their ticks when built, so the menu is built again to see the new state.
    menu = toolbar().buildMenu();
    const auto ticked = [] (const juce::PopupMenu& sub)
    {
        juce::StringArray labels;
        for (const auto& row : rowsOf (sub))
            if (row.ticked)
                labels.add (row.label);
        return labels;
    };
    EXPECT_EQ (ticked (*itemOf (menu, "UI size").subMenu), juce::StringArray ("125 %"));
    EXPECT_EQ (labelsOf (*itemOf (menu, "Oversampling").subMenu), strings ({ "1x", "2x", "4x" }));
    EXPECT_EQ (ticked (*itemOf (menu, "Oversampling").subMenu), juce::StringArray ("4x"));
    EXPECT_EQ (ticked (*itemOf (menu, "Tolerance").subMenu), juce::StringArray ("Off"));
    EXPECT_EQ (ticked (*itemOf (menu, "New instance").subMenu), juce::StringArray ("Unit #0412"));

    const auto tolerance = rowsOf (*itemOf (menu, "Tolerance").subMenu);
    // Three tolerance rows. The middle one, Light, carries the "(default)" note.
    ASSERT_EQ (tolerance.size(), 3u);
    EXPECT_EQ (tolerance[1].tooltip, utf8 ("LIGHT \xc2\xb7 a well-kept original: small left / right differences in tone and gain (default)"));
    const auto instances = rowsOf (*itemOf (menu, "New instance").subMenu);
    EXPECT_EQ (instances[0].label, "Random unit (Tolerance Light)");
    EXPECT_EQ (instances[0].tooltip, utf8 ("RANDOM UNIT \xc2\xb7 every new TARVO gets its own serial, like a rack of real units"));

    // A choice is one gesture: set, then undone in one step.
    choose (*itemOf (menu, "Oversampling").subMenu, "1x");
    EXPECT_EQ (juce::roundToInt (plain ("os")), 0);
    // One undo brings os back from 0 to 2, which shows the menu choice was a single gesture.
    processor->undoManager.undo();
    EXPECT_EQ (juce::roundToInt (plain ("os")), 2);
    choose (*itemOf (menu, "Tolerance").subMenu, "Vintage");
    // Vintage is the third tolerance entry, so its plain value is 2.
    EXPECT_EQ (juce::roundToInt (plain ("tolerance")), 2);
    choose (*itemOf (menu, "New instance").subMenu, "Random unit (Tolerance Light)");
    EXPECT_TRUE (TarvoProcessor::newInstancesUseRandomSerial());
}

TEST_F (ToolbarTest, MidiMappingsSubMenu)
{
    const auto midi = utf8 ("MIDI mappings\xe2\x80\xa6");
    const auto templates = strings ({ utf8 ("Template: CC 21\xe2\x80\x93" "28"), utf8 ("Template: CC 70\xe2\x80\x93" "77") });

    // With no mappings the sub-menu holds a disabled hint row, a separator and the two templates,
    // and no "Clear all".
    auto menu = toolbar().buildMenu();
    auto rows = rowsOf (*itemOf (menu, midi).subMenu);
    ASSERT_EQ (rows.size(), 4u);
    EXPECT_EQ (rows[0].label, "No mappings yet");
    EXPECT_EQ (rows[0].right, "Right-click a control");
    EXPECT_FALSE (rows[0].enabled);
    EXPECT_EQ (rows[1].label, "---");
    EXPECT_EQ (strings ({ rows[2].label, rows[3].label }), templates) << "no \"Clear all\" without mappings";
    EXPECT_EQ (rows[2].right, "8 knobs");
    EXPECT_EQ (rows[3].tooltip, utf8 ("TEMPLATE \xc2\xb7 knobs on CC 70-77 control INPUT, OUTPUT, ATTACK, RELEASE, MIX, ERA, FET DRIVE, XFMR"));

    // A template replaces every mapping; three are left after clearing five of them.
    choose (*itemOf (menu, midi).subMenu, templates[1]);
    EXPECT_EQ (processor->findMidiCc ("input"), 70);
    for (const char* id : { "input", "mix", "era", "fetDrive", "xfmrDrive" })
        processor->clearMidiMapping (id);

    menu = toolbar().buildMenu();
    rows = rowsOf (*itemOf (menu, midi).subMenu);
    juce::StringArray labels;
    for (const auto& row : rows)
        labels.add (row.label);
    auto* output = processor->parameters.getParameter ("output");
    // A mapping row reads "CC n", two spaces, then the parameter name cut to 24 characters.
    const auto outputRow = "CC 71  " + output->getName (24);
    EXPECT_EQ (labels, strings ({ outputRow, "CC 72  " + processor->parameters.getParameter ("attack")->getName (24),
                                            "CC 73  " + processor->parameters.getParameter ("release")->getName (24), "---",
                                            templates[0], templates[1], "Clear all" }));
    EXPECT_EQ (rows[0].right, "Clear");

    // Choosing a mapping row clears only that one mapping, as its right-hand "Clear" says.
    choose (*itemOf (menu, midi).subMenu, outputRow);
    EXPECT_EQ (processor->findMidiCc ("output"), -1);
    EXPECT_EQ (processor->findMidiCc ("attack"), 72) << "only that mapping goes";
    choose (*itemOf (menu, midi).subMenu, "Clear all");
    EXPECT_TRUE (processor->getMidiMappings().empty());
}

TEST_F (ToolbarTest, SwitchRowsFlipAndSettingsAreWrittenToTheFile)
{
    // Each switch is flipped twice, from its starting off state to on and back, so both written
    // values are checked.
    for (const bool expectedAfter : { true, false })
    {
        choose (toolbar().buildMenu(), "Show hidden presets");
        // Settings are stored on disk as "1" or "0".
        EXPECT_EQ (storedSetting ("showHiddenPresets"), expectedAfter ? "1" : "0");
        EXPECT_EQ (itemOf (toolbar().buildMenu(), "Show hidden presets").shortcutKeyDescription, expectedAfter ? "ON" : "OFF");

        choose (toolbar().buildMenu(), "Check for updates"); // off in the fixture
        EXPECT_EQ (storedSetting ("checkForUpdates"), expectedAfter ? "1" : "0");

        choose (toolbar().buildMenu(), "Level-match A/B");
        // Level-match and Output Safety live on the processor's atomics rather than in the
        // settings file.
        EXPECT_EQ (processor->levelMatchAB.load(), expectedAfter);
        choose (toolbar().buildMenu(), "Output Safety");
        EXPECT_EQ (processor->outputSafety.load(), expectedAfter);
    }

    processor->tooltips = true;
    choose (toolbar().buildMenu(), "Tooltips");
    EXPECT_FALSE (processor->tooltips.load());
    // Turning tooltips off removes the editor's tooltip window. Turning them on does not make one
    // at once, so only the flag is checked.
    EXPECT_FALSE (editor->hasTooltipWindow());
    choose (toolbar().buildMenu(), "Tooltips");
    EXPECT_TRUE (processor->tooltips.load()); // its window comes with the pointer over the editor
}

TEST_F (ToolbarTest, FolderRowsOpenTheFoldersThroughThePlatformOpener)
{
    // Stands in for the platform opener and records the arguments it was called with.
    const tarvo::test::RecordingOpener opener (home.home().getChildFile ("opener"));
    const auto presets = tarvo::presetsFolder();
    // A fresh HOME has no presets folder, so the folder action must make it first.
    ASSERT_FALSE (presets.exists());

    choose (toolbar().buildMenu(), "Open presets folder");
    EXPECT_TRUE (presets.isDirectory()) << "made first";
    // Waits for the recording to appear instead of reading it at once.
    EXPECT_EQ (opener.waitForArguments(), strings ({ "1", presets.getFullPathName() }));

    // Clears the first recording, so the next wait sees only the log folder call.
    opener.forget();
    choose (toolbar().buildMenu(), "Open log folder");
    EXPECT_TRUE (tarvo::logFolder().isDirectory());
    EXPECT_EQ (opener.waitForArguments(), strings ({ "1", tarvo::logFolder().getFullPathName() }));
}

TEST_F (ToolbarTest, MenuActionsDoNothingAfterTheEditorClosed)
{
    processor->presets().loadPreset (3);
    // The menu is a local copy that outlives the editor. Its actions must then change nothing: the
    // preset stays 3, Output Safety stays off, the setting is never written and the scale stays 1.
    const auto menu = toolbar().buildMenu();
    editor.reset();

    for (const char* label : { "Init preset", "Output Safety", "Show hidden presets", "Quick guide" })
        choose (menu, label);
    choose (*itemOf (menu, "UI size").subMenu, "200 %");
    EXPECT_EQ (currentIndex(), 3);
    EXPECT_FALSE (processor->outputSafety.load());
    EXPECT_EQ (storedSetting ("showHiddenPresets"), "(absent)");
    EXPECT_FLOAT_EQ (processor->uiScale.load(), 1.0f);
}

// In the 405-px window the menu is too long for the content: it opens on the desktop (its one
// column and scale: EditorScaleTest) and goes when closed.
TEST_F (ToolbarTest, MenuKeyOpensTheMenu)
{
    tarvo::test::ui::DesktopWindow window (*editor);
    auto& desktop = juce::Desktop::getInstance();
    const int windows = desktop.getNumComponents();
    // The menu shows from a posted message, so those messages run before the desktop is counted.
    window.click (menuKey);
    runPostedMessages();
    ASSERT_EQ (desktop.getNumComponents(), windows + 1);
    // The new menu window is appended to the desktop's list, so it sits at the old count.
    EXPECT_EQ (desktop.getComponent (windows)->getName(), "menu");
    // Returns true only if a menu was open to dismiss.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    // The closed menu window is deleted from a posted message.
    tarvo::test::waitFor ([&] { return desktop.getNumComponents() == windows; }, [] { pumpMessages (20); });
    EXPECT_EQ (desktop.getNumComponents(), windows);
}

TEST_F (ToolbarTest, PresetKeysStepThroughFactoryThenUserPresets)
{
    // Factory presets hold indices 0 to factory - 1. The user presets Alpha and Beta follow at
    // factory and factory + 1.
    const int factory = tarvo::numFactoryPresets();
    ASSERT_TRUE (processor->presets().saveUserPreset ("Alpha"));
    ASSERT_TRUE (processor->presets().saveUserPreset ("Beta"));
    const int lastUser = factory + 1;
    // Hiding factory preset 1 does not stop the keys from reaching it.
    tarvo::settings::setValue ("hiddenPresets", tarvo::factoryPresets()[1].name);

    tarvo::test::ui::DesktopWindow window (*editor);
    struct Step
    {
        int from; // -1: "Default"
        juce::Point<float> key;
        int expected;
    };
    // From Default, next goes to the first factory preset and previous to the last user preset.
    // Both ends wrap around: 0 back to the last user preset, and the last user preset forward to
    // 0. The factory/user border is crossed both ways.
    const Step steps[] = {
        { -1, nextKey, 0 },          { -1, prevKey, lastUser }, { 0, nextKey, 1 } /* hidden, still reached */,
        { 0, prevKey, lastUser },    { factory - 1, nextKey, factory }, { factory, prevKey, factory - 1 },
        { lastUser, nextKey, 0 },
    };
    for (const auto& step : steps)
    {
        if (step.from < 0)
            processor->presets().loadDefaultPreset();
        else
            processor->presets().loadPreset (step.from);
        // A click on the desktop window reaches the key through ordinary mouse handling.
        window.click (step.key);
        EXPECT_EQ (currentIndex(), step.expected) << "from " << step.from;
    }

    // A user preset picked up from the folder by the step's rescan.
    tarvo::presetsFolder().getChildFile ("Gamma.tarvo20").replaceWithText (
        tarvo::presetsFolder().getChildFile ("Beta.tarvo20").loadFileAsString());
    processor->presets().loadDefaultPreset();
    window.click (prevKey);
    EXPECT_EQ (processor->presets().getCurrentPreset().name, "Gamma");
}

// A user preset file that cannot be read is stepped past in both directions, whatever is wrong with it.
TEST_F (ToolbarTest, PresetKeysStepPastUnreadableUserPresets)
{
    const int factory = tarvo::numFactoryPresets();
    ASSERT_TRUE (processor->presets().saveUserPreset ("Alpha"));
    ASSERT_TRUE (processor->presets().saveUserPreset ("Beta"));
    tarvo::test::ui::DesktopWindow window (*editor);

    // Each variant is written under a name that sorts between Alpha and Beta. It must be skipped
    // going forward from Alpha and going back from Beta.
    for (const auto& unreadable : tarvo::test::unreadablePresets())
    {
        SCOPED_TRACE (unreadable.what);
        const auto file = tarvo::presetsFolder().getChildFile ("Alpha 2.tarvo20"); // between the two
        ASSERT_TRUE (file.replaceWithData (unreadable.bytes.getData(), unreadable.bytes.getSize()));

        processor->presets().loadPreset (factory); // Alpha
        window.click (nextKey);
        EXPECT_EQ (processor->presets().getCurrentPreset().name, "Beta");
        window.click (prevKey);
        EXPECT_EQ (processor->presets().getCurrentPreset().name, "Alpha");
        // Skipping raises no NoticePlate on the content.
        for (auto* child : editor->getContent().getChildren())
            EXPECT_EQ (dynamic_cast<NoticePlate*> (child), nullptr) << "stepped past without a notice";
        // Deleted each round, so the next variant starts from the same two files.
        file.deleteFile();
    }
}

TEST_F (ToolbarTest, SaveWritesOverTheCurrentUserPresetAndKeepsWhatItSaysAboutItself)
{
    // The preset gets a category, tags and description, a favourite star and a recent entry.
    // Saving over it must keep all four.
    ASSERT_TRUE (processor->presets().saveUserPresetWithMeta ("Mine", { "Drums", { "drums", "room" }, "Big kit" }));
    const int mine = currentIndex();
    const auto file = processor->presets().getUserPresets()[0];
    tarvo::saveFavorites ({ "Mine" });
    processor->presets().loadPreset (mine); // the recent entry
    tarvo::test::ui::DesktopWindow window (*editor);

    // The changed input is what the save must write. Reloading later restores 33 after it was
    // moved to 10.
    setPlain ("input", 33.0f);
    window.click (saveKey);
    // Save writes over the loaded user preset instead of adding a file.
    EXPECT_EQ (processor->presets().getUserPresets().size(), 1) << "no new file";

    const auto meta = tarvo::readPresetMeta (file);
    EXPECT_EQ (meta.category, "Drums");
    EXPECT_EQ (meta.tags, juce::StringArray ({ "drums", "room" }));
    EXPECT_EQ (meta.description, "Big kit");
    EXPECT_EQ (tarvo::loadFavorites(), juce::StringArray ("Mine")) << "the star stays";
    EXPECT_EQ (tarvo::recentPresets(), juce::StringArray ("U:Mine")) << "the recent entry stays";

    setPlain ("input", 10.0f);
    processor->presets().loadPreset (mine);
    EXPECT_NEAR (plain ("input"), 33.0f, 1.0e-3f);
}

TEST_F (ToolbarTest, SlotKeysSelectSlotsAndFollowTheProcessor)
{
    auto window = std::make_unique<tarvo::test::ui::DesktopWindow> (*editor);
    // Four characters, one per slot key: its letter when on, '-' when off. "A---" means only slot
    // A is lit.
    const auto onKeys = [this]
    {
        juce::String keys;
        for (int i = 0; i < 4; ++i)
            keys << (toolbar().getSlotKey (i).getToggleState() ? "ABCD"[i] : '-');
        return keys;
    };
    EXPECT_EQ (onKeys(), "A---");

    window->click (slotKey (1));
    EXPECT_EQ (processor->getActiveSlot(), 1);
    EXPECT_EQ (onKeys(), "-B--");
    // Clicking the lit key again leaves it lit.
    window->click (slotKey (1));
    EXPECT_EQ (onKeys(), "-B--") << "a radio key stays on";
    window->click (slotKey (3));
    EXPECT_EQ (processor->getActiveSlot(), 3);
    EXPECT_EQ (onKeys(), "---D");

    // A host state restore while the window is open: the keys follow on the next tick.
    window->click (slotKey (2));
    // The state is captured while slot C is active, then the slot is moved to A, and the state is
    // restored.
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    window->click (slotKey (0));
    processor->setStateInformation (state.getData(), (int) state.getSize());
    // Lets the restore's posted work finish before the slot is checked.
    runPostedMessages();
    ASSERT_EQ (processor->getActiveSlot(), 2);
    // The keys take the processor's slot only on the timer tick, which the test calls directly
    // instead of waiting.
    toolbar().timerCallback();
    EXPECT_EQ (onKeys(), "--C-");

    // A new window starts with the active slot (the old one leaves the desktop first).
    window.reset();
    editor = std::make_unique<TarvoEditor> (*processor);
    // A new editor reads the active slot when it is built, without waiting for a tick.
    EXPECT_EQ (onKeys(), "--C-");
}

TEST_F (ToolbarTest, PeakLampLightsAboveFullScale)
{
    auto& bar = toolbar();
    processor->peakHold = 1.0f;
    // The tick reads peakHold and resets it to 0. A value of exactly 1.0 does not light the lamp,
    // so the unlit colour is expected at the lamp.
    bar.timerCallback();
    EXPECT_FALSE (bar.isPeakLit()) << "exactly 0 dBFS is not a peak";
    EXPECT_EQ (processor->peakHold.load(), 0.0f) << "taken";
    EXPECT_TRUE (pixelNear (renderComponent (bar), 727, 19, juce::Colour (0xff421a16), 10));

    // Just over 1.0 lights the lamp. The lit colour is checked at scale 1 and at scale 2, with the
    // point scaled.
    processor->peakHold = 1.001f;
    bar.timerCallback();
    EXPECT_TRUE (bar.isPeakLit());
    for (const float scale : { 1.0f, 2.0f })
        EXPECT_TRUE (pixelNear (renderComponent (bar, scale), juce::roundToInt (727 * scale), juce::roundToInt (19 * scale),
                                juce::Colour (0xffe25e4a), 12))
            << scale;
}

TEST_F (ToolbarTest, PaintingAtSpecifiedPoints)
{
    // The tick brings slot B's key into line with the processor before rendering.
    processor->selectSlot (1);
    toolbar().timerCallback();
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = renderComponent (toolbar(), scale);
        const auto at = [&] (float x, float y, juce::uint32 argb, int tolerance)
        { return pixelNear (image, (int) (x * scale), (int) (y * scale), juce::Colour (argb), tolerance); };
        EXPECT_TRUE (at (450.0f, 38.2f, 0xff000000, 2)) << "the black bottom line";
        EXPECT_TRUE (at (405.0f, 26.0f, 0xff0c0c0d, 3)) << "the name field";
        EXPECT_TRUE (at (24.0f, 28.0f, 0xffa7391f, 8)) << "the logo key's face near its bottom";
        // x 772 lies inside slot B's key (centre 781). x 742 lies inside slot A's (centre 751).
        EXPECT_TRUE (at (772.0f, 19.0f, 0xffe9e1c3, 4)) << "slot B latched";
        EXPECT_TRUE (at (742.0f, 19.0f, 0xff2c373e, 14)) << "slot A off shows the bar";
    }
}

// A name longer than the field ends with an ellipsis inside it at every UI size: its last pixels
// lie near the end of the name's box, and nothing of it reaches the key beside the field.
TEST_F (ToolbarTest, LongPresetNameEndsWithAnEllipsisInsideTheField)
{
    // 60 characters is longer than the name field holds at every tested scale.
    const juce::String longName ("Lead vocal glue for the long chorus with a slow release at 4");
    ASSERT_EQ (longName.length(), 60);
    for (const float scale : { 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        // Rendering with no current preset gives the picture to compare against.
        processor->presets().setCurrentPreset (-1, {});
        const auto bare = renderComponent (toolbar(), scale);
        ASSERT_TRUE (processor->presets().saveUserPreset (longName));
        ASSERT_EQ (processor->presets().getCurrentPreset().name, longName);
        const auto named = renderComponent (toolbar(), scale);

        // The rightmost column in which the name changed the picture.
        int lastColumn = -1;
        // Only rows 6 to 32 (scaled) are searched. At 1.5 that is rows 9 to 47.
        for (int x = 0; x < named.getWidth(); ++x)
            for (int y = juce::roundToInt (6.0f * scale); y < juce::roundToInt (32.0f * scale); ++y)
                if (std::abs (named.getPixelAt (x, y).getBrightness() - bare.getPixelAt (x, y).getBrightness()) > 0.15f)
                    lastColumn = x;
        const auto box = toolbar().nameTextBounds();
        // The last changed column lies at most 1 px past the box's right edge and within 20 px of
        // it. The name therefore ends, with its ellipsis, at the box and not before.
        EXPECT_LE ((float) lastColumn, box.getRight() * scale + 1.0f) << "inside the field";
        EXPECT_GT ((float) lastColumn, (box.getRight() - 20.0f) * scale) << "the ellipsis ends the box";
        EXPECT_LT (box.getRight(), toolbar().nameArea.getRight());
        // Deleted so the same name can be saved again at the next scale.
        processor->presets().deleteUserPresetForGood (processor->presets().getCurrentPreset().index);
    }
}

TEST_F (ToolbarTest, MouseReleasesAndTooltips)
{
    tarvo::test::ui::DesktopWindow window (*editor);
    auto& content = editor->getContent();
    int nameClicks = 0;
    juce::Rectangle<int> nameArea;
    // Replacing the callback counts name clicks and keeps the area it is given.
    toolbar().onPresetNameClick = [&] (juce::Rectangle<int> area)
    {
        ++nameClicks;
        nameArea = area;
    };

    const int guides = content.quickGuideRequests();
    // (60, 19) is on the logo key. Only the left button asks for the quick guide.
    window.click ({ 60.0f, 19.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (content.quickGuideRequests(), guides) << "a right click on the logo does nothing";
    window.click ({ 60.0f, 19.0f });
    EXPECT_EQ (content.quickGuideRequests(), guides + 1);
    // The guide covers the toolbar and would catch the next click, so Escape closes it first.
    window.pressKey (juce::KeyPress (juce::KeyPress::escapeKey)); // the guide covers the toolbar
    runPostedMessages();

    window.click ({ 200.0f, 19.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (nameClicks, 1) << "the name answers the right button too";
    // The area passed is the name field's rectangle in toolbar coordinates.
    EXPECT_EQ (nameArea, juce::Rectangle<int> (142, 6, 276, 26));

    auto& bar = toolbar();
    EXPECT_EQ (bar.tooltipAt ({ 20.0f, 20.0f }), utf8 ("TARVO-20 \xc2\xb7 click for the Quick guide (About: \xe2\x98\xb0 > About TARVO-20)"));
    const auto peakTip = utf8 ("PEAK \xc2\xb7 lights when the output goes over 0 dBFS \xc2\xb7 \xe2\x98\xb0 > Output Safety adds a soft ceiling at 0 dBFS");
    // The PEAK tooltip covers (691, 9) to (736.9, 28.9) and stops at x 737, where the slot keys
    // begin.
    EXPECT_EQ (bar.tooltipAt ({ 691.0f, 9.0f }), peakTip);
    EXPECT_EQ (bar.tooltipAt ({ 736.9f, 28.9f }), peakTip);
    EXPECT_EQ (bar.tooltipAt ({ 737.0f, 20.0f }), "");
    // The name field at x 300 gives the presets tooltip. Points such as (650, 35) give none.
    EXPECT_EQ (bar.tooltipAt ({ 300.0f, 20.0f }), TarvoEditor::Toolbar::presetsTip());
    EXPECT_EQ (bar.tooltipAt ({ 650.0f, 35.0f }), "");
}
