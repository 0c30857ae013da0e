// The toolbar's main menu: preset commands and files, window and panel options, processing
// options, MIDI mappings, the update check and help. Built anew on every click, so each tick and
// "ON" / "OFF" shows the state of that moment.
#include "editor/Toolbar.h"

#include "editor/EditorContent.h"
#include "editor/MenuItems.h"
#include "online/DefaultApplication.h"
#include "online/UpdateChecker.h"
#include "parameters/ParameterIds.h"
#include "presets/PresetsFolder.h"
#include "base/LogWriter.h"
#include "processor/ApproxEqual.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "ui/Juce8Compat.h"
#include "ui/ScaledMenu.h"
#include "ui/TipRow.h"

namespace
{
using tarvo::editor::makeMenuItem;
using tarvo::editor::makeSubMenuItem;
using tarvo::ui::makeTipItem;
using Toolbar = TarvoEditor::Toolbar;

// The narrowest the main menu may open, handed to the popup options in showMenu.
constexpr int menuMinimumWidth = 236;

// Every label or tip that holds escaped bytes goes through here, so those bytes are read as UTF-8;
// the add helper in buildMenu wraps each tip this way.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }
// The right-hand text of a toggle row, read while the menu is built, so it shows the state at the
// moment of the click that opened it.
juce::String onOff (bool on) { return on ? "ON" : "OFF"; }

// An action that reaches the toolbar only while it exists: a menu can close after its editor.
std::function<void()> onToolbar (juce::Component::SafePointer<Toolbar> safe, std::function<void (Toolbar&)> action)
{
    // The safe pointer is captured by value and the action moved in; when the row is picked after
    // the toolbar is deleted, getComponent gives null and the action is skipped without a word.
    return [safe, action = std::move (action)]
    {
        if (auto* toolbar = safe.getComponent())
            action (*toolbar);
    };
}

// Reads the parameter's 0 to 1 value, clamps it, converts it to the plain range, snaps and rounds
// it. For a range of 0 to 2 in steps of 1, a value of 0.5 gives plain 1.0 and index 1. The id must
// name an existing parameter; choiceMenu uses the result to tick the current row.
int plainIndex (TarvoProcessor& processor, const char* id)
{
    auto* param = processor.parameters.getParameter (id);
    const auto plain = param->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, param->getValue()));
    return juce::roundToInt (param->getNormalisableRange().snapToLegalValue (plain));
}

// One menu choice is one gesture, so one undo step.
void setChoice (TarvoProcessor& processor, const char* id, int index)
{
    auto* param = processor.parameters.getParameter (id);
    const auto& range = param->getNormalisableRange();
    param->beginChangeGesture();
    // The index is snapped to the range before it is normalised, so an index past the end lands on
    // the range's last legal value instead of a value the parameter cannot hold.
    param->setValueNotifyingHost (param->convertTo0to1 (range.snapToLegalValue ((float) index)));
    param->endChangeGesture();
}

// Read, negate, write and save under the store's lock, so no other change slips in between.
void flipSetting (const juce::String& key, bool defaultValue)
{
    tarvo::settings::withSettings ([&key, defaultValue] (juce::PropertiesFile& file)
    {
        // The default stands in for a key never written, so the first flip of a key that defaults
        // to true stores false.
        file.setValue (key, ! file.getBoolValue (key, defaultValue));
        // Writes the file at once, so the new value survives a crash or the host closing before
        // the store would save it.
        file.saveIfNeeded();
    });
}

// Stores the negation of the value just read; used for the processor's toggle flags, which the
// audio side reads as atomics.
void flip (std::atomic<bool>& flag) { flag.exchange (! flag.load()); }

// Creates the folder when missing, then hands it to the file manager; nothing is reported.
void openFolder (const juce::File& folder)
{
    // A folder with no path is skipped before anything is created or opened.
    if (folder.getFullPathName().isEmpty())
        return;
    folder.createDirectory();
    // Creating the folder can fail, for example without write access; the file manager is only
    // asked when the folder is really there.
    if (folder.exists())
        tarvo::online::openFolderInFileManager (folder);
}

juce::PopupMenu uiSizeMenu (juce::Component::SafePointer<Toolbar> safe, float currentScale)
{
    juce::PopupMenu menu;
    // Five fixed sizes; the label is the scale times 100, rounded, so 1.25 reads "125 %".
    for (const float scale : { 0.75f, 1.0f, 1.25f, 1.5f, 2.0f })
    {
        auto item = makeMenuItem (juce::String (juce::roundToInt (scale * 100.0f)) + " %", {},
                                  onToolbar (safe, [scale] (Toolbar& t) { t.getEditor().setUiScale (scale); }), true);
        // A float compare within a tolerance; none of the five is ticked when the current scale
        // matches none of them.
        item.isTicked = tarvo::approxEqual (currentScale, scale);
        menu.addItem (std::move (item));
    }
    return menu;
}

juce::PopupMenu choiceMenu (juce::Component::SafePointer<Toolbar> safe, TarvoProcessor& processor, const char* id,
                            const juce::StringArray& labels, const juce::StringArray& tips)
{
    juce::PopupMenu menu;
    // Read once, so exactly one row is ticked when the parameter's index is one of the label
    // positions.
    const int current = plainIndex (processor, id);
    for (int i = 0; i < labels.size(); ++i)
    {
        // A row's position in labels is the choice index it writes, so the labels must be in the
        // parameter's order.
        auto item = makeMenuItem (labels[i], {}, onToolbar (safe, [id, i] (Toolbar& t) { setChoice (t.getProcessor(), id, i); }), true);
        item.isTicked = current == i;
        // Tips are all or nothing: an empty list gives plain rows, otherwise tips[i] is the
        // balloon of row i.
        if (tips.isEmpty())
            menu.addItem (std::move (item));
        else
            menu.addItem (makeTipItem (std::move (item), tips[i]));
    }
    return menu;
}

juce::PopupMenu newInstanceMenu (juce::Component::SafePointer<Toolbar> safe)
{
    juce::PopupMenu menu;
    // Both rows are ticked from this one reading, so exactly one of them shows a tick.
    const bool random = TarvoProcessor::newInstancesUseRandomSerial();
    auto randomItem = makeMenuItem ("Random unit (Tolerance Light)", {},
                                    onToolbar (safe, [] (Toolbar&) { TarvoProcessor::setNewInstancesUseRandomSerial (true); }), true);
    randomItem.isTicked = random;
    menu.addItem (makeTipItem (std::move (randomItem),
                               utf8 ("RANDOM UNIT \xc2\xb7 every new TARVO gets its own serial, like a rack of real units")));
    auto fixedItem = makeMenuItem ("Unit #0412", {},
                                   onToolbar (safe, [] (Toolbar&) { TarvoProcessor::setNewInstancesUseRandomSerial (false); }), true);
    fixedItem.isTicked = ! random;
    menu.addItem (makeTipItem (std::move (fixedItem),
                               utf8 ("UNIT #0412 \xc2\xb7 every new TARVO is the same unit (the 1.0 behaviour)")));
    return menu;
}

juce::PopupMenu midiMenu (juce::Component::SafePointer<Toolbar> safe, TarvoProcessor& processor)
{
    juce::PopupMenu menu;
    // A copy taken when the menu is built; each Clear row keeps only its parameter id, so it
    // clears by id even if the mappings change before the click.
    const auto mappings = processor.getMidiMappings();
    for (const auto& mapping : mappings)
    {
        auto* param = processor.parameters.getParameter (mapping.param);
        // Falls back to the raw id when no parameter has that id; otherwise the name is cut to 24
        // characters.
        const auto name = param != nullptr ? param->getName (24) : mapping.param;
        const auto id = mapping.param;
        menu.addItem (makeMenuItem ("CC " + juce::String (mapping.number) + "  " + name, "Clear",
                                    onToolbar (safe, [id] (Toolbar& t) { t.getProcessor().clearMidiMapping (id); }), true));
    }
    if (mappings.empty())
        menu.addItem (makeMenuItem ("No mappings yet", "Right-click a control", nullptr, false));
    menu.addSeparator();

    // Two eight-knob templates: 21 gives CC 21 to 28, 70 gives CC 70 to 77; applyMidiTemplate is
    // handed the first number only.
    for (const int firstCc : { 21, 70 })
    {
        const auto range = juce::String (firstCc) + "-" + juce::String (firstCc + 7);
        auto item = makeMenuItem (utf8 ("Template: CC ") + juce::String (firstCc) + utf8 ("\xe2\x80\x93") + juce::String (firstCc + 7),
                                  "8 knobs", onToolbar (safe, [firstCc] (Toolbar& t) { t.getProcessor().applyMidiTemplate (firstCc); }), true);
        menu.addItem (makeTipItem (std::move (item), utf8 ("TEMPLATE \xc2\xb7 knobs on CC ") + range
                                                         + " control INPUT, OUTPUT, ATTACK, RELEASE, MIX, ERA, FET DRIVE, XFMR"));
    }
    // Clear all appears only when there is something to clear, after the template rows.
    if (! mappings.empty())
        menu.addItem (makeMenuItem ("Clear all", {}, onToolbar (safe, [] (Toolbar& t) { t.getProcessor().clearMidiMappings(); }), true));
    return menu;
}
} // namespace

juce::PopupMenu TarvoEditor::Toolbar::buildMenu()
{
    const juce::Component::SafePointer<Toolbar> safe (this);
    auto& checker = tarvo::online::UpdateChecker::getInstance();

    juce::PopupMenu menu;
    // With menuLookAndFeel null the menu falls back to the default look.
    menu.setLookAndFeel (menuLookAndFeel);
    // Every row of this menu gets a tip balloon; the tip text is always read as UTF-8.
    const auto add = [&menu] (juce::PopupMenu::Item item, const char* tip) { menu.addItem (makeTipItem (std::move (item), utf8 (tip))); };
    // An enabled row with label and right-hand text whose action runs only while the toolbar
    // exists.
    const auto row = [safe] (const juce::String& label, const juce::String& right, std::function<void (Toolbar&)> action)
    { return makeMenuItem (label, right, onToolbar (safe, std::move (action)), true); };

    // Only while the checker knows a newer version; it then opens the list, and its label names
    // that version.
    if (checker.isUpdateAvailable())
        add (row ("Update available: " + checker.getUpdateInfo().latest + utf8 ("\xe2\x80\xa6"), {}, [] (Toolbar& t) { t.showUpdatePlate(); }),
             "UPDATE \xc2\xb7 what is new, and the download link");
    add (row ("Init preset", {}, [] (Toolbar& t) { t.getProcessor().presets().loadDefaultPreset(); }),
         "INIT \xc2\xb7 back to the default preset (keeps the unit and session options)");
    add (row (utf8 ("Copy A \xe2\x86\x92 B"), "Ctrl+Shift+C", [] (Toolbar& t) { t.getProcessor().copySlotAToB(); }),
         "COPY A > B \xc2\xb7 copies unit slot A into slot B, to compare a variation");
    menu.addSeparator();

    add (row (utf8 ("Load preset file\xe2\x80\xa6"), {}, [] (Toolbar& t) { t.chooseFile (false); }),
         "LOAD FILE \xc2\xb7 opens a .tarvo20 preset file from anywhere");
    add (row (utf8 ("Save preset file\xe2\x80\xa6"), {}, [] (Toolbar& t) { t.chooseFile (true); }),
         "SAVE FILE \xc2\xb7 saves the current settings as a .tarvo20 file to share");
    add (row ("Open presets folder", {}, [] (Toolbar&) { openFolder (tarvo::presetsFolder()); }),
         "PRESETS FOLDER \xc2\xb7 opens Documents > Halvik DSP > TARVO-20 > Presets");
    menu.addSeparator();

    add (makeSubMenuItem ("UI size", uiSizeMenu (safe, processor.uiScale.load())), "UI SIZE \xc2\xb7 window size from 75 to 200 %");
    // The editor's setter is handed the negation of the processor's flag instead of flipping it
    // here, so the editor can apply the change itself.
    add (row ("Tooltips", onOff (processor.tooltips.load()),
              [] (Toolbar& t) { t.getEditor().setTooltipsEnabled (! t.getProcessor().tooltips.load()); }),
         "TOOLTIPS \xc2\xb7 show or hide these help balloons");
    // Read and flipped with the same default, false, so the first pick turns hidden presets on.
    add (row ("Show hidden presets", onOff (tarvo::settings::getBoolValue ("showHiddenPresets", false)),
              [] (Toolbar&) { flipSetting ("showHiddenPresets", false); }),
         "HIDDEN PRESETS \xc2\xb7 show the factory presets you hid (right-click a preset > Hide)");
    // These two toggles flip the processor's atomic flags directly, with no editor call in
    // between.
    add (row ("Level-match A/B", onOff (processor.levelMatchAB.load()), [] (Toolbar& t) { flip (t.getProcessor().levelMatchAB); }),
         "LEVEL-MATCH \xc2\xb7 A/B/C/D slots switch at matched loudness, so you compare sound, not level");
    add (row ("Output Safety", onOff (processor.outputSafety.load()), [] (Toolbar& t) { flip (t.getProcessor().outputSafety); }),
         "OUTPUT SAFETY \xc2\xb7 soft ceiling at 0 dBFS (linear up to -1 dBFS); off = untouched audio");
    add (makeSubMenuItem ("Oversampling", choiceMenu (safe, processor, tarvo::paramIds::os, { "1x", "2x", "4x" }, {})),
         "OVERSAMPLING \xc2\xb7 2x is the default; 4x is cleaner at high drive, 1x saves CPU");
    add (makeSubMenuItem ("Tolerance",
                          choiceMenu (safe, processor, tarvo::paramIds::tolerance, { "Off", "Light", "Vintage" },
                                      { utf8 ("OFF \xc2\xb7 a perfect unit: left and right identical, parts exactly on value"),
                                        utf8 ("LIGHT \xc2\xb7 a well-kept original: small left / right differences in tone and gain (default)"),
                                        utf8 ("VINTAGE \xc2\xb7 an old, worn unit: bigger part drift, the two sides sound a little different") })),
         "TOLERANCE \xc2\xb7 how much the chosen unit's parts drift (left / right differences)");
    add (makeSubMenuItem ("New instance", newInstanceMenu (safe)),
         "NEW INSTANCE \xc2\xb7 a new TARVO is its own random unit, or always unit #0412");
    menu.addSeparator();

    add (makeSubMenuItem (utf8 ("MIDI mappings\xe2\x80\xa6"), midiMenu (safe, processor)),
         "MIDI \xc2\xb7 learned controls, 8-knob controller templates, clear");
    // Read and flipped with the default true, so the first pick turns the checks off.
    add (row ("Check for updates", onOff (tarvo::settings::getBoolValue ("checkForUpdates", true)),
              [] (Toolbar&) { flipSetting ("checkForUpdates", true); }),
         "UPDATES \xc2\xb7 once a day at most, when TARVO opens; plain request, no personal data");
    add (row ("Check now", {}, [] (Toolbar& t)
              {
                  // Set before the check starts, so handleUpdateResult treats the answer as asked
                  // for and shows a plate or a notice whatever the outcome, not just when an
                  // update is critical.
                  t.manualCheckPending = true;
                  tarvo::online::UpdateChecker::getInstance().checkNow();
              }),
         "CHECK NOW \xc2\xb7 look for a newer version right away");
    add (row ("Quick guide", {}, [] (Toolbar& t) { t.getEditor().getContent().showQuickGuide(); }),
         "QUICK GUIDE \xc2\xb7 the three-step tour of INPUT, OUTPUT and RATIO / ATTACK / RELEASE");
    add (row ("User manual", {}, [] (Toolbar& t) { t.openManual(); }), "MANUAL \xc2\xb7 opens the PDF user manual");
    add (row ("Copy system info", {}, [] (Toolbar& t) { t.copySystemInfo(); }),
         "SYSTEM INFO \xc2\xb7 copies version, format, host, OS, sample rate, buffer and latency for support (no personal data)");
    add (row ("Open log folder", {}, [] (Toolbar&) { openFolder (tarvo::logFolder()); }),
         "LOG FOLDER \xc2\xb7 tarvo.log: what TARVO did (load, sample rate, errors); attach it to a support e-mail");
    add (row ("About TARVO-20", "v1.0.7", [] (Toolbar& t) { t.showAbout(); }),
         "ABOUT \xc2\xb7 version, credits, the manual and the update check");
    tarvo::ui::compat::numberActionRows (menu);
    return menu;
}

void TarvoEditor::Toolbar::showMenu()
{
    // Under the menu key, at the editor's scale; on the desktop when the window is too short for it.
    auto& look = menuLookAndFeel != nullptr ? *menuLookAndFeel : getLookAndFeel();
    // The menu is built anew on every opening, so ticks and ON / OFF texts are never stale.
    tarvo::ui::showScaledMenu (buildMenu(), look, menuKey, juce::PopupMenu::Options().withMinimumWidth (menuMinimumWidth));
}
