// The row menu and what it leads to: hide and unhide, edit, rename and delete, with their dialogs
// and the short notices that report a failure.
#include "ui/PresetBrowserLibrary.h"

#include "presets/FactoryPreset.h"
#include "presets/PresetLists.h"
#include "presets/PresetMeta.h"
#include "presets/UserPresetLibrary.h"
#include "ui/PresetMetaPlate.h"
#include "ui/ScaledMenu.h"

namespace tarvo::ui
{
namespace
{
// Wraps a preset name in double quotes for the notices, so an empty or blank name still shows as a
// visible pair of quotes.
juce::String quoted (const juce::String& name) { return "\"" + name + "\""; }
} // namespace

// Subtracts the factory count from the combined index to reach the user file list, and returns
// that file's display name. Factory indexes, negative positions and positions past the end give an
// empty string. Example: with 40 factory presets and 3 user files, index 41 names the second file
// and index 43 gives empty. The rename, delete and edit paths compare this against the name they
// captured when their dialog opened.
juce::String PresetBrowser::userPresetName (int index) const
{
    const auto files = presetLibrary.getUserPresets();
    const auto position = index - numFactoryPresets();
    return position >= 0 && position < files.size() ? presetDisplayName (files[position]) : juce::String();
}

// Builds the right-click menu for one row. User presets get edit, rename and delete, and factory
// presets get a single hide or unhide item. Every action captures a SafePointer and the index or
// name by value, because the menu runs asynchronously and the browser may be gone when an item is
// picked.
void PresetBrowser::showRowMenu (const Entry& entry)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);
    juce::Component::SafePointer<PresetBrowser> safe (this);
    const int index = entry.index;

    if (presetLibrary.isUserPresetIndex (index))
    {
        menu.addItem ("Edit category / tags...", [safe, index] { if (safe != nullptr) safe->editMeta (index); });
        menu.addItem ("Rename...", [safe, index] { if (safe != nullptr) safe->rename (index); });
        menu.addItem ("Delete...", [safe, index] { if (safe != nullptr) safe->confirmDelete (index); });
    }
    else
    {
        // The label is chosen from the hidden list as it stands when the menu opens. The item then
        // flips exactly that state.
        const bool hidden = hiddenPresets().contains (entry.name);
        const auto name = entry.name;
        menu.addItem (hidden ? "Unhide" : "Hide", [safe, name, hidden]
        {
            // The hidden list is written even if the browser has closed meanwhile; only the
            // repaint needs the browser.
            setPresetHidden (name, ! hidden);
            if (safe != nullptr)
                safe->repaint();
        });
    }

    // The menu is anchored to a one-pixel area at the current mouse position, not to the row's
    // bounds.
    const auto mouse = juce::Desktop::getMousePosition();
    showScaledMenu (std::move (menu), menuLookAndFeel, *this,
                    juce::PopupMenu::Options().withTargetScreenArea ({ mouse.x, mouse.y, 1, 1 }));
}

// Without askOnPlate, the answer callback runs at once with ok false and empty text, so every
// caller sees a cancel. Otherwise, closed dialogs are pruned from openDialogs before the new one
// is recorded, so the list does not grow across many questions.
void PresetBrowser::ask (PlateQuestion question)
{
    if (! askOnPlate)
    {
        if (question.answer)
            question.answer (false, {}); // nowhere to ask: as CANCEL
        return;
    }
    openDialogs.removeIf ([] (const juce::Component::SafePointer<juce::Component>& d) { return d == nullptr; });
    // askOnPlate may return null when nothing was opened; nothing is tracked then.
    if (auto* opened = askOnPlate (*this, std::move (question)))
        openDialogs.add (opened);
}

// A notice is a question with only a title and a message. Its answer stays unset, so closing it
// calls nothing back.
void PresetBrowser::showNotice (const juce::String& title, const juce::String& message)
{
    PlateQuestion notice;
    notice.title = title;
    notice.message = message;
    ask (std::move (notice));
}

// Pre-fills the field with the current name and captures that name. This lets applyRename check
// that the index still names the same file when the answer arrives. A cancel or a destroyed
// browser drops the answer.
void PresetBrowser::rename (int index)
{
    const auto name = userPresetName (index);
    PlateQuestion question;
    question.title = "Rename preset";
    question.message = "New name:";
    question.field = name;
    question.okLabel = "Rename";
    question.cancelLabel = "Cancel";
    juce::Component::SafePointer<PresetBrowser> safe (this);
    question.answer = [safe, index, name] (bool ok, const juce::String& typed)
    {
        if (! ok || safe == nullptr)
            return;
        safe->applyRename (index, name, typed);
        safe->repaint();
    };
    ask (std::move (question));
}

// Checks run in order. First, the preset must still be at this index under the old name. Second, a
// typed name that equals the old one after control characters are stripped and blanks trimmed does
// nothing. Third, a different existing file under the target name is refused. Only then is the
// rename tried. Example: typing " Pad " for "Pad" trims to "Pad" and returns silently.
void PresetBrowser::applyRename (int index, const juce::String& oldName, const juce::String& typed)
{
    if (oldName.isEmpty() || userPresetName (index) != oldName)
    {
        showNotice ("Rename preset", "Could not rename " + quoted (oldName) + ": it is no longer there.");
        return;
    }
    const auto wanted = withoutControlCharacters (typed).trim();
    if (wanted == oldName)
        return; // nothing to do
    // The first check proved that this position is in range, so the subscript needs no further
    // test.
    const auto file = presetLibrary.getUserPresets()[index - numFactoryPresets()];
    // An empty File here means the name cannot become a file name. The clash test is then skipped,
    // and if the rename fails, the "cannot be a preset name" notice is chosen.
    const auto target = userPresetFileFor (file.getParentDirectory(), wanted);
    // A target whose display name is the old name, such as the preset's own file, is not treated
    // as a clash.
    if (target != juce::File() && target.exists() && presetDisplayName (target) != oldName)
    {
        showNotice ("Rename preset", "A preset named " + quoted (presetDisplayName (target)) + " already exists.");
        return;
    }
    if (! presetLibrary.renameUserPreset (index, wanted))
    {
        showNotice ("Rename preset", target == juce::File() ? "That name cannot be a preset name."
                                                            : "Could not rename " + quoted (oldName) + ".");
        return;
    }
    loadFavorites(); // the star moved with the name
    repaint();
}

// Asks using the recycle-bin wording. The step runs applyDelete only after the user confirms, with
// the name captured now for the later check.
void PresetBrowser::confirmDelete (int index)
{
    const auto name = userPresetName (index);
    askToDelete (index, name, "Delete " + quoted (name) + "? It goes to the recycle bin.", "Delete",
                 [] (PresetBrowser& browser, int i, const juce::String& n) { browser.applyDelete (i, n); });
}

// A deletion is confirmed by its key alone: Return, pressed out of habit, must not delete.
void PresetBrowser::askToDelete (int index, const juce::String& name, const juce::String& message,
                                 const juce::String& okLabel, DeleteStep step)
{
    PlateQuestion question;
    question.title = "Delete preset";
    question.message = message;
    question.okLabel = okLabel;
    question.cancelLabel = "Cancel";
    question.okOnReturn = false;
    juce::Component::SafePointer<PresetBrowser> safe (this);
    // The step takes the browser as an argument and is called on the checked SafePointer, never on
    // the this of the call that asked.
    question.answer = [safe, index, name, step] (bool ok, const juce::String&)
    {
        if (! ok || safe == nullptr)
            return;
        step (*safe, index, name);
        safe->repaint();
    };
    ask (std::move (question));
}

// The index may name another file by now (the library changed while a dialog was open): a file is
// only renamed or deleted while the index still names the preset the user saw.
void PresetBrowser::applyDelete (int index, const juce::String& name)
{
    if (userPresetName (index) != name || name.isEmpty())
    {
        showNotice ("Delete preset", "Could not delete " + quoted (name) + ": it is no longer there.");
        return;
    }
    // A successful move to the recycle bin only needs a repaint. A failure leads to a second
    // question that offers permanent deletion.
    if (presetLibrary.deleteUserPreset (index))
    {
        repaint();
        return;
    }
    offerDeleteForGood (index, name);
}

void PresetBrowser::offerDeleteForGood (int index, const juce::String& name)
{
    // Permanent deletion checks the index against the name again at confirmation time, because the
    // library may have changed while the second question was open. A mismatch and a failed delete
    // both give the same notice.
    askToDelete (index, name,
                 quoted (name) + " could not be moved to the recycle bin. Delete it for good? It cannot be restored.",
                 "Delete for good", [] (PresetBrowser& browser, int i, const juce::String& n)
                 {
                     if (browser.userPresetName (i) != n || ! browser.presetLibrary.deleteUserPresetForGood (i))
                         browser.showNotice ("Delete preset", "Could not delete " + quoted (n) + ".");
                 });
}

// Opens the metadata plate over the top-level component, filled with the preset's name, category,
// tags and description. A factory or out-of-range index passes an empty File and an empty name,
// and the empty name then makes the save report failure.
void PresetBrowser::editMeta (int index)
{
    const auto files = presetLibrary.getUserPresets();
    const auto position = index - numFactoryPresets();
    const auto file = position >= 0 && position < files.size() ? files[position] : juce::File();
    // Reads with readPresetMeta rather than the cachedPresetMeta used by the lists.
    const auto meta = readPresetMeta (file);
    const PresetMetaPlate::Values values { file == juce::File() ? juce::String() : presetDisplayName (file),
                                           meta.category, meta.tags, meta.description };

    juce::Component::SafePointer<PresetBrowser> safe (this);
    const auto name = values.name;
    PresetMetaPlate::showOver (*getTopLevelComponent(), "Edit preset", false, values, [safe, index, name] (const PresetMetaPlate::Values& edited)
    {
        if (safe == nullptr)
            return;
        // Written only while the index still names the preset being edited.
        if (name.isEmpty() || safe->userPresetName (index) != name
            || ! safe->presetLibrary.setUserPresetMeta (index, PresetMeta { edited.category, edited.tags, edited.description }))
            safe->showNotice ("Edit preset", "Could not save the details of " + quoted (name) + ".");
        // Repaints whether or not the save worked, so the counts and the description line reflect
        // the files as they now are.
        safe->repaint();
    });
}
} // namespace tarvo::ui
