#pragma once

#include "plugin/NumericParameterId.h"

#include <JuceHeader.h>

#include <functional>
#include <memory>
#include <vector>

namespace Steinberg::Vst
{
class IComponent;
}

// A built TARVO-20 binary (VST3 or CLAP) loaded the way a host loads it. The offline renderer, the
// black-box tests and the benchmarks all drive the plug-ins through this one interface.
namespace tarvo::host
{
struct ParameterInfo
{
    juce::String id;   // the processor's string id ("input", "attack", ...)
    juce::String name;
    juce::String label;
    float minValue = 0.0f, maxValue = 1.0f, defaultValue = 0.0f; // plain values
    int numSteps = 0;                                            // 0 = continuous
    bool automatable = true;
};

// A parameter change the plug-in made itself and reported to the host (a gesture's start or end,
// or a value), as a host would record automation from it.
struct ParameterEdit
{
    enum class Kind { beginGesture, value, endGesture };
    juce::String id;
    Kind kind = Kind::value;
    float plainValue = 0.0f; // for values
    // Whether it reached the host inside one of its own calls, on its thread (VST3: a host built on
    // JUCE also takes the plug-in's edits at once from a thread of the plug-in's).
    bool onHostThread = true;
};

struct BusLayout
{
    int mainIn = 2;
    int mainOut = 2;
    int sidechain = 0; // 0 = disabled
};

class HostedPlugin
{
public:
    virtual ~HostedPlugin() = default;

    virtual juce::String formatName() const = 0; // "VST3" or "CLAP"
    virtual juce::String name() const = 0;
    virtual juce::String vendor() const = 0;
    virtual juce::String version() const = 0;
    // VST3: the subcategories ("Fx", "Dynamics"); CLAP: the features.
    virtual juce::StringArray categories() const = 0;

    // Returns false when the plug-in refuses the layout.
    virtual bool setLayout (const BusLayout&) = 0;
    virtual BusLayout layout() const = 0;
    virtual bool prepare (double sampleRate, int maxBlockSize, bool offline) = 0;
    virtual void release() = 0;

    // main holds max(mainIn, mainOut) channels; sidechain may be null when the side chain is off.
    virtual void process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain,
                          const juce::MidiBuffer& midi, bool bypassed) = 0;
    // The latency the host knows: what it compensates for. A VST3 host hears of a change through a
    // component restart that reaches its message thread later (see latencyReportedByThePlugin).
    virtual int latencySamples() = 0;
    // The latency the plug-in reports this moment, asked of the plug-in itself.
    virtual int latencyReportedByThePlugin() = 0;

    // The plug-in's own parameters in the order the plug-in publishes them (host order).
    virtual std::vector<ParameterInfo> parameters() = 0;
    // Plain values (dB, us, choice index, 0/1 for switches). False for an unknown id.
    virtual bool setParameter (const juce::String& id, float plainValue) = 0;
    virtual float getParameter (const juce::String& id) = 0; // plain, as above
    // The value the host holds for the parameter (plain), as a host that keeps its own copy and
    // renews it only from its own writes, the values the plug-in reports to it, and the re-reads the
    // plug-in asks for (VST3: restartComponent with kParamValuesChanged; CLAP: a rescan with
    // CLAP_PARAM_RESCAN_VALUES).
    virtual float heldValue (const juce::String& id) = 0;
    virtual juce::String parameterText (const juce::String& id) = 0;
    // The plug-in's text for the parameter at a knob position (0..1), asked without setting it.
    virtual juce::String textAtKnobPosition (const juce::String& id, float position) = 0;
    // The plug-in's own edits reported since the last call, oldest first (host-made changes excluded).
    virtual std::vector<ParameterEdit> takeParameterEdits() = 0;

    virtual juce::MemoryBlock getState() = 0;
    virtual bool setState (const juce::MemoryBlock&) = 0;

    // VST3: the plug-in's program list. CLAP 1.1 has no host programs: one program, "Default".
    virtual int numPrograms() = 0;
    virtual juce::String programName (int index) = 0;
    virtual void setProgram (int index) = 0;

    // The plug-in's editor, embedded in a window of ours on the desktop (X11), as a host shows it.
    // False when the plug-in has no editor or refuses to embed it.
    virtual bool openEditor() = 0;
    virtual void closeEditor() = 0;
    // The editor embedded as a host that is no JUCE application embeds it: into a plain X window
    // of the host's own (VST3: IPlugView::attached with the window id; CLAP: gui.set_scale with
    // hostScale, then gui.set_parent). onResizeRequest runs on this thread, in pumpMessages, when
    // the plug-in asks for a new size (physical pixels); the host then resizes its window.
    // closeEditor() removes it.
    virtual bool embedEditor (juce::uint64 xWindow, double hostScale, std::function<void (int, int)> onResizeRequest) = 0;
    // From the next embedEditor on, the host's window never gets smaller than the editor's size
    // when the window was made, as in Ardour: a smaller resize request, by the plug-in or a user's
    // drag, ends at that size and the view is told so. VST3 only (Ardour 7 hosts no CLAP).
    virtual void keepOpeningSizeAsMinimum() {}
    // The editor's size as the plug-in reports it; empty while closed.
    virtual juce::Rectangle<int> editorSize() = 0;
    // A resize of the host window to width x height (as a user's drag); the editor's answer is
    // then read with editorSize().
    virtual void resizeEditor (int width, int height) = 0;

    // Gives the plug-in's message thread (and ours) time to run deferred work, as an idle host's
    // message loop does: no call of the host's own.
    virtual void pumpMessages (int milliseconds) = 0;

    // VST3: the hosted component, for a host of the test's own that talks to it directly; else null.
    virtual Steinberg::Vst::IComponent* vst3Component() { return nullptr; }
};

// hostName: what the host says it is when the plug-in asks (VST3: its application contexts'
// getName; CLAP: clap_host::name); empty for the host's own (VST3 through JUCE's hosting: the
// program's file name; CLAP: "tarvo-host").
std::unique_ptr<HostedPlugin> loadVst3 (const juce::File& bundle, juce::String& error, const juce::String& hostName = {});
std::unique_ptr<HostedPlugin> loadClap (const juce::File& file, juce::String& error, const juce::String& hostName = {});
// By extension: ".vst3" or ".clap".
std::unique_ptr<HostedPlugin> loadPlugin (const juce::File& file, juce::String& error, const juce::String& hostName = {});

// The numeric parameter id both formats publish for a string id (stable across versions).
using tarvo::numericParameterId;

// Where the build put the plug-ins (set by CMake for the tools and tests).
juce::File builtVst3();
juce::File builtClap();
} // namespace tarvo::host
