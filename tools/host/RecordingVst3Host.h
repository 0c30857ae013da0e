#pragma once

#include <JuceHeader.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarvo::host
{
// A VST3 host of the tests' own that is no JUCE application, as most DAWs are: it loads the built
// module itself, makes the component and the edit controller from the factory, connects them and
// drives them on the thread that made it (its "UI thread", whose message loop the tests run), with
// the audio on a thread of its own. Like a DAW it keeps its own copy of every value, renewed from
// its own writes, the plug-in's performEdit and the re-reads a restart asks for, and its own copy
// of the latency. It records every call the plug-in makes into it (the component handler) with the
// thread it came on.
class RecordingVst3Host
{
public:
    // Where the host offers the plug-in its run loop (Linux::IRunLoop) besides an editor's frame.
    enum class RunLoop { none, applicationContext, componentHandler };

    struct Call
    {
        enum class Kind { beginEdit, performEdit, endEdit, restart, setDirty };
        Kind kind = Kind::restart;
        std::uint32_t id = 0;  // the parameter, for edits
        double value = 0.0;    // normalised, for performEdit
        int flags = 0;         // for restarts
        bool onHostThread = false;
        bool duringALoad = false; // inside setState or chooseProgram, as a preset load
        bool afterTerminate = false;
    };

    // Null, with the reason in error, when the module cannot be loaded or set up.
    static std::unique_ptr<RecordingVst3Host> load (const juce::File& bundle, RunLoop, juce::String& error);
    virtual ~RecordingVst3Host() = default; // the controller and component terminate; the module goes

    // The host's thread. The parameters by the processor's ids (plug-in's order), those offered for
    // automation or all; the program list's parameter apart.
    virtual std::vector<juce::String> parameterIds (bool automatableOnly = false) = 0;
    virtual void setValue (const juce::String& id, double normalised) = 0; // a host's write
    virtual double heldValue (const juce::String& id) = 0;                  // the host's copy
    virtual double controllerValue (const juce::String& id) = 0;            // getParamNormalized
    virtual void chooseProgram (int program) = 0; // through the program-change parameter
    virtual juce::MemoryBlock getState() = 0;
    // The component first, then (as most hosts do) the controller from the same bytes, then every
    // value read back, all as one preset load (as Ardour does it, holding a lock throughout).
    // Returns the component's answer (true for kResultTrue).
    virtual bool setState (const juce::MemoryBlock&, bool alsoController = true) = 0;
    // One turn of the host's loop: its message loop runs for a few milliseconds, then it reads the
    // values it shows (getParamNormalized), as a host's display does.
    virtual void turn() = 0;

    // The audio thread: blocks of silence while running, with the controller values queued below.
    virtual void startAudio() = 0;
    virtual void stopAudio() = 0;
    // A MIDI controller on channel 1 with the next block, through the parameter the plug-in maps it to
    // (IMidiMapping). Any thread.
    virtual void sendController (int controller, int value) = 0;
    virtual int heldLatency() = 0;    // the host's copy, renewed on a restart with kLatencyChanged
    virtual int pluginLatency() = 0;  // IAudioProcessor::getLatencySamples now

    // The editor embedded in a plain X window through a frame that offers the host's run loop.
    virtual bool openEditor (std::uint64_t xWindow) = 0;
    virtual void closeEditor() = 0;

    // The calls the plug-in made since the last call, oldest first.
    virtual std::vector<Call> takeCalls() = 0;
    // Ends the controller and component (terminate), as a host does before it lets them go; calls
    // after this are recorded with afterTerminate.
    virtual void terminate() = 0;
};
} // namespace tarvo::host
