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
juce::String quoted (const juce::String& name) { return "\"" + name + "\""; }

// The framework's alert window without an icon; its message is also its accessible description,
// which screen readers announce (and which tells dialogs apart).
std::unique_ptr<juce::AlertWindow> makeAlert (const juce::String& title, const juce::String& message)
{
    auto window = std::make_unique<juce::AlertWindow> (title, message, juce::MessageBoxIconType::NoIcon);
    window->setDescription (message);
    return window;
}
} // namespace

juce::String PresetBrowser::userPresetName (int index) const
{
    const auto files = presetLibrary.getUserPresets();
    const auto position = index - numFactoryPresets();
    return position >= 0 && position < files.size() ? presetDisplayName (files[position]) : juce::String();
}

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
        const bool hidden = hiddenPresets().contains (entry.name);
        const auto name = entry.name;
        menu.addItem (hidden ? "Unhide" : "Hide", [safe, name, hidden]
        {
            setPresetHidden (name, ! hidden);
            if (safe != nullptr)
                safe->repaint();
        });
    }

    const auto mouse = juce::Desktop::getMousePosition();
    showScaledMenu (std::move (menu), menuLookAndFeel, *this,
                    juce::PopupMenu::Options().withTargetScreenArea ({ mouse.x, mouse.y, 1, 1 }));
}

void PresetBrowser::showAlert (std::unique_ptr<juce::AlertWindow> owned, std::function<void (juce::AlertWindow&)> action)
{
    auto* root = getTopLevelComponent();
    auto* window = owned.release();
    window->setVisible (true);
    root->addAndMakeVisible (window);
    window->setCentrePosition (root->getWidth() / 2, root->getHeight() / 2);
    openDialogs.removeIf ([] (const juce::Component::SafePointer<juce::Component>& d) { return d == nullptr; });
    openDialogs.add (window);

    juce::Component::SafePointer<PresetBrowser> safe (this);
    window->enterModalState (true, juce::ModalCallbackFunction::create ([safe, window, action] (int result)
    {
        // Runs before the window is deleted.
        if (result != 1 || safe == nullptr)
            return;
        if (action)
            action (*window);
        safe->repaint();
    }), true);
}

void PresetBrowser::showNotice (const juce::String& title, const juce::String& message)
{
    auto window = makeAlert (title, message);
    window->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    showAlert (std::move (window), nullptr);
}

void PresetBrowser::rename (int index)
{
    const auto name = userPresetName (index);
    auto window = makeAlert ("Rename preset", "New name:");
    window->addTextEditor ("name", name, {});
    window->addButton ("Rename", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    juce::Component::SafePointer<PresetBrowser> safe (this);
    showAlert (std::move (window), [safe, index, name] (juce::AlertWindow& w)
    {
        const auto typed = w.getTextEditorContents ("name");
        // After the dialog is gone, so a notice never stacks on the closing dialog.
        juce::MessageManager::callAsync ([safe, index, name, typed]
        {
            if (safe != nullptr)
                safe->applyRename (index, name, typed);
        });
    });
}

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
    const auto file = presetLibrary.getUserPresets()[index - numFactoryPresets()];
    const auto target = userPresetFileFor (file.getParentDirectory(), wanted);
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

void PresetBrowser::confirmDelete (int index)
{
    const auto name = userPresetName (index);
    auto window = makeAlert ("Delete preset", "Delete " + quoted (name) + "? It goes to the recycle bin.");
    window->addButton ("Delete", 1);
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    juce::Component::SafePointer<PresetBrowser> safe (this);
    showAlert (std::move (window), [safe, index, name] (juce::AlertWindow&)
    {
        juce::MessageManager::callAsync ([safe, index, name]
        {
            if (safe != nullptr)
                safe->applyDelete (index, name);
        });
    });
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
    if (presetLibrary.deleteUserPreset (index))
    {
        repaint();
        return;
    }
    offerDeleteForGood (index, name);
}

void PresetBrowser::offerDeleteForGood (int index, const juce::String& name)
{
    auto window = makeAlert ("Delete preset", quoted (name) + " could not be moved to the recycle bin."
                                                              " Delete it for good? It cannot be restored.");
    window->addButton ("Delete for good", 1);
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    juce::Component::SafePointer<PresetBrowser> safe (this);
    showAlert (std::move (window), [safe, index, name] (juce::AlertWindow&)
    {
        juce::MessageManager::callAsync ([safe, index, name]
        {
            if (safe == nullptr)
                return;
            if (safe->userPresetName (index) != name || ! safe->presetLibrary.deleteUserPresetForGood (index))
                safe->showNotice ("Delete preset", "Could not delete " + quoted (name) + ".");
            safe->repaint();
        });
    });
}

void PresetBrowser::editMeta (int index)
{
    const auto files = presetLibrary.getUserPresets();
    const auto position = index - numFactoryPresets();
    const auto file = position >= 0 && position < files.size() ? files[position] : juce::File();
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
        safe->repaint();
    });
}
} // namespace tarvo::ui
