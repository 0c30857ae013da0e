// The toolbar's actions that take more than one call: saving as a user preset, the preset-file
// dialogs, the system information, the user manual, the about box's update check and the
// handling of update-check results. Message thread, except the manual search.
#include "editor/Toolbar.h"

#include "editor/AboutPlate.h"
#include "editor/NoticePlate.h"
#include "editor/PresetSaveAs.h"
#include "editor/UpdatePlate.h"
#include "editor/AboutInformation.h"
#include "online/DefaultApplication.h"
#include "online/UpdateChecker.h"
#include "online/UserManualLocator.h"
#include "online/UserManualRequest.h"
#include "presets/PresetsFolder.h"
#include "processor/TarvoProcessor.h"

namespace
{
constexpr int aboutCheckTimeoutMs = 8000; // longer than the checker's own 6 s request limit
const char* const presetExtension = ".tarvo20";

} // namespace

juce::Component& TarvoEditor::Toolbar::plateParent()
{
    return overlayParent != nullptr ? *overlayParent : static_cast<juce::Component&> (editor);
}

//==============================================================================
// Saving as a user preset

void TarvoEditor::Toolbar::askSaveAs()
{
    const auto current = presets.getCurrentPreset();
    tarvo::ui::PresetMetaPlate::Values values;
    values.name = current.index < 0 ? juce::String ("My preset") : current.name;
    values.category = "User";

    const juce::Component::SafePointer<Toolbar> safe (this);
    tarvo::ui::PresetMetaPlate::showOver (
        editor, "Save preset", true, values,
        tarvo::ui::PresetMetaPlate::AnsweredSave { [safe] (const tarvo::ui::PresetMetaPlate::Values& confirmed,
                                                          tarvo::ui::PresetMetaPlate::Reply reply) {
            if (safe != nullptr)
                safe->savePresetAs (confirmed, std::move (reply));
            else
                reply (true); // nothing left to save into
        } });
}

void TarvoEditor::Toolbar::savePresetAs (const tarvo::ui::PresetMetaPlate::Values& values,
                                         tarvo::ui::PresetMetaPlate::Reply reply)
{
    // Asks before replacing another user preset; a failure is logged by the processor and shown.
    tarvo::editor::savePresetAs (presets, editor, values,
                                 reply != nullptr ? std::move (reply) : [] (bool) {});
}

//==============================================================================
// Preset files

void TarvoEditor::Toolbar::chooseFile (bool save)
{
    // The chooser lives until the next call or the toolbar's end, so its answer never comes late.
    fileChooser = std::make_unique<juce::FileChooser> (save ? "Save preset file" : "Load preset file",
                                                       tarvo::presetsFolder(), juce::String ("*") + presetExtension, true);
    const int flags = save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                 | juce::FileBrowserComponent::warnAboutOverwriting
                           : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    const juce::Component::SafePointer<Toolbar> safe (this);
    fileChooser->launchAsync (flags, [safe, save] (const juce::FileChooser& chooser)
    {
        if (safe != nullptr)
            safe->presetFileChosen (save, chooser.getResult());
    });
}

void TarvoEditor::Toolbar::presetFileChosen (bool save, const juce::File& chosen)
{
    if (chosen.getFullPathName().isEmpty())
        return; // cancelled

    // The processor logs every failure; the notice tells the user.
    if (save)
    {
        const auto file = chosen.withFileExtension (presetExtension);
        if (! presets.savePresetFile (file))
            showNotice ("The preset file could not be saved. Check that this folder can be written to:\n"
                        + file.getParentDirectory().getFullPathName());
    }
    else if (! presets.loadPresetFile (chosen))
    {
        showNotice ("The preset file could not be loaded. It is missing, unreadable or not a TARVO-20 preset:\n"
                    + chosen.getFullPathName());
    }
}

//==============================================================================
// System information and the user manual

void TarvoEditor::Toolbar::copySystemInfo()
{
    tarvo::online::copyTextToClipboard (processor.systemInfoText());
    NoticePlate::showNotice (plateParent(), "System info copied. Paste it into your support e-mail.");
}

// The search runs on its own thread; a found manual opens even when the toolbar has gone, a
// missing one is then reported nowhere.
void TarvoEditor::Toolbar::openManual()
{
    const juce::Component::SafePointer<Toolbar> safe (this);
    tarvo::online::openUserManual ([safe] (const juce::File& productFolder)
    {
        if (safe != nullptr)
            safe->showManualNotFound (productFolder);
    });
}

void TarvoEditor::Toolbar::showManualNotFound (const juce::File& folder)
{
    NoticePlate::showOver (plateParent(), tarvo::online::manualNotFoundTitle(), tarvo::online::manualNotFoundMessage (folder));
}

//==============================================================================
// The about box and its update check

void TarvoEditor::Toolbar::showAbout()
{
    if (aboutCard != nullptr)
        return; // an about plate is open

    auto info = tarvo::editor::brand::aboutInfo();
    const juce::Component::SafePointer<Toolbar> safe (this);
    info.onOpenManual = [safe]
    {
        if (safe != nullptr)
            safe->openManual();
    };
    info.onCheckForUpdates = [safe] (std::function<void (const juce::String&)> reply)
    {
        if (safe != nullptr)
            safe->checkForUpdatesFromAbout (std::move (reply));
    };
    aboutCard = &AboutPlate::showOver (plateParent(), std::move (info)).getCard();
}

void TarvoEditor::Toolbar::checkForUpdatesFromAbout (std::function<void (const juce::String&)> reply)
{
    pendingAboutReply = std::move (reply); // a reply still pending is dropped uncalled
    tarvo::online::UpdateChecker::getInstance().checkNow();
    aboutCheckTimeout.onTimeout = [this] { aboutCheckTimedOut(); };
    aboutCheckTimeout.startTimer (aboutCheckTimeoutMs);
}

void TarvoEditor::Toolbar::aboutCheckTimedOut()
{
    if (pendingAboutReply == nullptr)
        return;
    const auto reply = std::exchange (pendingAboutReply, nullptr);
    reply ({});
}

//==============================================================================
// Update results

void TarvoEditor::Toolbar::handleUpdateResult()
{
    auto& checker = tarvo::online::UpdateChecker::getInstance();
    if (pendingAboutReply != nullptr)
    {
        // The about card shows the checker's outcome itself.
        const auto reply = std::exchange (pendingAboutReply, nullptr);
        manualCheckPending = false;
        reply ({});
        return;
    }
    if (aboutCard != nullptr)
        aboutCard->refresh();

    const bool wasAsked = std::exchange (manualCheckPending, false);
    if (checker.takeCriticalNotice())
    {
        showUpdatePlate();
        return;
    }
    if (! wasAsked)
        return; // the banner and the menu's first row show a known update

    switch (checker.getCheckState())
    {
        case tarvo::online::UpdateChecker::updateFound:
            showUpdatePlate();
            break;
        case tarvo::online::UpdateChecker::upToDate:
            showNotice (juce::String ("You're up to date: ") + "TARVO-20" + " 1.0.7 is the latest version.");
            break;
        case tarvo::online::UpdateChecker::notSetUp:
            showNotice ("Update checks are not set up in this build.");
            break;
        default:
            showNotice ("Could not check for updates. Check the connection and try again later.");
            break;
    }
}

// Every call opens a plate of its own.
void TarvoEditor::Toolbar::showUpdatePlate()
{
    UpdatePlate::showOver (plateParent(), tarvo::online::UpdateChecker::getInstance().getUpdateInfo());
}

void TarvoEditor::Toolbar::showNotice (const juce::String& message)
{
    NoticePlate::showNotice (plateParent(), message);
}
