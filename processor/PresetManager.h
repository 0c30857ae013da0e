#pragma once

#include "presets/PresetLibrary.h"
#include "presets/PresetMeta.h"
#include "processor/MessageThreadCall.h"
#include "processor/ParameterWriter.h"

#include <JuceHeader.h>

#include <atomic>
#include <functional>

namespace tarvo
{
// The presets of one plug-in instance: the user preset list, the current preset, saving and
// loading preset files, and the host's programs. Owned by the processor; it reads parameters
// through the parameter state it is given and writes them only through the ParameterWriter.
//
// Message thread, unless a line says otherwise. A combined preset index numbers the factory
// presets 0 .. numFactoryPresets() - 1, then the user preset files in list order; -1 is none
// ("Default", an imported file from elsewhere, a deleted preset). Changes of the current preset,
// the list or a preset's metadata are announced through presetChangeBroadcaster.
class PresetManager : public PresetLibrary,
                      private juce::AsyncUpdater
{
public:
    // parameterWritersLock is the processor's lock that orders whole parameter writers (a host's
    // restore or save, the timer's steps): a deferred program change takes it too.
    PresetManager (juce::AudioProcessorValueTreeState& parameters, ParameterWriter& writer,
                   juce::CriticalSection& parameterWritersLock);
    ~PresetManager() override;

    // PresetLibrary
    void rescanUserPresets() override;
    juce::Array<juce::File> getUserPresets() const override; // any thread
    CurrentPreset getCurrentPreset() const override;          // any thread
    bool isUserPresetIndex (int index) const override;        // any thread
    bool loadPreset (int index) override;
    void loadDefaultPreset() override;
    bool renameUserPreset (int index, const juce::String& newName) override;
    bool deleteUserPreset (int index) override;
    bool deleteUserPresetForGood (int index) override;
    bool setUserPresetMeta (int index, const PresetMeta& meta) override;

    bool saveUserPreset (const juce::String& name);
    bool saveUserPresetWithMeta (const juce::String& name, const PresetMeta& meta);
    bool savePresetFile (const juce::File& file);
    bool loadPresetFile (const juce::File& file);
    void setCurrentPreset (int index, const juce::String& name);

    // Type "SLOT", every parameter that presets carry at its default plain value.
    juce::ValueTree defaultPresetTree() const;

    // The name a restored state carries becomes the current preset (any thread): a factory preset
    // or a listed user preset of that name gets its index, any other name none.
    void restoreCurrentPreset (const juce::String& name);

    // Host programs: 0 is "Default", p = 1 .. N is factory preset p - 1. User presets are not
    // programs. The host may call these from any thread.
    int numPrograms() const;
    int currentProgram() const;
    // The program the host chose last: the one still waiting for the message thread, else the
    // current one. A host compares its next choice with this one, so that going back to the
    // current program while another waits is not taken for no change.
    int requestedProgram() const;
    juce::String programName (int program) const;
    // The load itself runs on the message thread, or at the latest when the host next asks for the
    // state (applyPendingProgram). Calls that arrive before the message thread runs collapse: only
    // the last program is loaded.
    void selectProgram (int program);
    // Message thread, or a host's thread that saves the state while holding parameterWritersLock.
    void applyPendingProgram();
    // A host's thread that reads the values back before its call returns: the program is loaded
    // at once, as a whole set (any thread but the audio thread).
    void loadProgramNow (int program);
    // A host's restore (any thread) drops a program change that is still waiting.
    void dropPendingProgram();

    juce::ChangeBroadcaster presetChangeBroadcaster;
    std::atomic<int> pendingProgram { -1 }; // the program setCurrentProgram left for later; -1 = none

private:
    juce::AudioProcessorValueTreeState& parameters;
    ParameterWriter& writer;
    juce::CriticalSection& parameterWritersLock;

    // Guards the list and the current preset, which hosts read (and a restore writes) with the
    // state on their own threads. Held only while these members are touched: never across
    // parameter writes, file access or host calls, and nothing else is taken under it.
    mutable juce::CriticalSection presetLock;
    juce::Array<juce::File> userPresets;
    int currentPresetIndex = -1;
    juce::String currentPresetName { "Default" };

    struct RecentPreset
    {
        bool isUserPreset = false;
        juce::String name; // empty: none waits
    };
    RecentPreset recentToNote; // guarded by presetLock
    void noteRecentPreset (bool isUserPreset, const juce::String& name);
    void noteWaitingRecentPreset();
    MessageThreadCall noteRecentOnMessageThread { [this] { noteWaitingRecentPreset(); } };

    void storeUserPresets (const juce::Array<juce::File>& files);
    void storeCurrentPreset (int index, const juce::String& name);
    juce::File userPresetFile (int index) const;        // empty unless index is a user preset's
    int combinedIndexOf (const juce::File& file) const; // -1 when the file is not listed

    bool removeUserPreset (int index, const std::function<bool (const juce::File&)>& remove);
    void sendPresetChange() { presetChangeBroadcaster.sendChangeMessage(); }

    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
} // namespace tarvo
