#pragma once

#include <JuceHeader.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo::host
{
// A VST3 host of the tests' own that is no JUCE application, as most DAWs are: it loads the built
// module itself, makes the component and the edit controller from the factory, connects them and
// drives them on the thread that made it (its "UI thread", whose message loop the tests run), with
// the audio on a thread of its own. Like a DAW it keeps its own copy of every value, renewed from
// its own writes, the plug-in's performEdit and the re-reads a restart asks for, and its own copy
// of the latency. While idle it calls nothing: turning its loop runs its message loop and nothing
// else. It records every call the plug-in makes into it (the component handler) with the thread it
// came on.
//
// It behaves as one of these hosts, as far as the plug-in can tell:
//  - plain: a host that re-reads the values only when a restart asks it to (or, as a DAW with a
//    generic view, every value as its loop turns), and answers a latency restart by deactivating
//    and activating the processor: at once on its thread, and one from another thread on its
//    loop's next turn; edits it takes on any thread;
//  - ardour73: Ardour 7.3, which its application context names "Ardour": its component handler
//    offers its run loop only once this instance's editor has been made; a preset load is a state
//    set and every value read back, with its own work in between, all under a lock of the host's; a
//    restart from any thread takes that lock (none on its audio thread), so one inside a load on
//    the host's thread would hang it for good (it is recorded instead); the latency is read again
//    only after a restart with kLatencyChanged or an activation; performEdit passes the value on to
//    the processor through a queue whose one writer is the host's thread, where its own controls
//    write too; a load reads every value back only where the controller answers that it took the
//    component's state (kResultOk), else its copy waits for a restart; a value of its copy that its
//    own write, its automation or a read-back changed is written into the controller as the host
//    next reads it (heldValue), as Ardour's controls, its session save and its scripts read;
//  - ardour74to86: Ardour 7.4 to 8.6, as ardour73, but a restart while it loads takes no lock: it
//    expects one only from inside the load, on the loading thread, and answers one from any other
//    thread at once, beside the load (a call recorded as such);
//  - juce7: a host built on JUCE 7's VST3 hosting: one object is its application context and its
//    component handler; it offers a run loop through the editor's frame only; a restart on its
//    thread is answered at once, one from another thread is queued for its message loop (recorded,
//    as such a restart may reach an instance that has gone); edits are taken on any thread, and
//    each value written back into the controller as JUCE does: at once where the controller then
//    answers another value, and through its parameter dispatcher (at once on its thread, else on
//    its next turn); its automation and the plug-in's values reach the processor with the next
//    block and the controller on its next turn, also once the instance has gone at terminate (its
//    cleanup first takes its component handler back); a state load flushes the dispatcher first and
//    reads every value back.
class RecordingVst3Host
{
public:
    enum class Model { plain, ardour73, ardour74to86, juce7 };
    // Where a plain host offers the plug-in its run loop (Linux::IRunLoop) besides an editor's
    // frame.
    enum class RunLoop { none, applicationContext, componentHandler };
    // Whether a plain host reads every value as its loop turns (a generic view that shows them all,
    // with no rest in between), or only when a restart asks it to.
    enum class Reads { whenAsked, everyValueAsItTurns };

    struct Call
    {
        enum class Kind { beginEdit, performEdit, endEdit, restart, setDirty };
        Kind kind = Kind::restart;
        std::uint32_t id = 0;  // the parameter, for edits
        double value = 0.0;    // normalised, for performEdit
        int flags = 0;         // for restarts
        bool onHostThread = false;
        bool duringALoad = false;      // inside setState or chooseProgram, from its first call to its last
        bool duringActivation = false; // inside setupProcessing or setActive
        bool afterTerminate = false;   // once the host has let the plug-in go (see terminate)
        bool alongsideAnotherEdit = false; // an edit while another thread's edit was under way
        bool runLoopOffered = false;   // the host had offered a run loop by then (context, handler, the editor's frame)
    };

    // Null, with the reason in error, when the module cannot be loaded or set up.
    static std::unique_ptr<RecordingVst3Host> load (const juce::File& bundle, RunLoop, juce::String& error,
                                                    Reads = Reads::whenAsked);
    static std::unique_ptr<RecordingVst3Host> load (const juce::File& bundle, Model, juce::String& error);
    virtual ~RecordingVst3Host() = default; // the controller and component terminate; the module goes

    // The host's thread. The parameters by the processor's ids (plug-in's order), those offered for
    // automation or all; the program list's parameter apart.
    virtual std::vector<juce::String> parameterIds (bool automatableOnly = false) = 0;
    virtual void setValue (const juce::String& id, double normalised) = 0; // a host's write, from its controls
    // Automation: a value for the processor with the next block; a juce7 host also writes the
    // controller on its next turn.
    virtual void automate (const juce::String& id, double normalised) = 0;
    virtual double heldValue (const juce::String& id) = 0;                  // the host's copy
    virtual double controllerValue (const juce::String& id) = 0;            // getParamNormalized
    virtual juce::String valueText (const juce::String& id) = 0;            // getParamStringByValue of the held value
    virtual void chooseProgram (int program) = 0; // through the program-change parameter
    virtual juce::MemoryBlock getState() = 0;
    // The component first, then (as most hosts do) the controller from the same bytes, as one
    // preset load (an Ardour host holds its lock throughout and reads every value back where the
    // controller took the state; a juce7 host reads them back in any case). Returns the
    // component's answer (true for kResultTrue).
    virtual bool setState (const juce::MemoryBlock&, bool alsoController = true) = 0;
    // One turn of the host's loop: its message loop runs for a few milliseconds (a juce7 host's
    // queued restarts and automation for the controller included). No other call.
    virtual void turn() = 0;

    // The audio thread: blocks of silence while running, with the values queued for the processor.
    // A plain host stops it around a reactivation.
    virtual void startAudio() = 0;
    virtual void stopAudio() = 0;
    // A MIDI controller on channel 1 with the next block, through the parameter the plug-in maps it
    // to (IMidiMapping). Any thread.
    virtual void sendController (int controller, int value) = 0;
    // Whether values the host queued for the processor still wait for a block.
    virtual bool valuesWaitForTheProcessor() = 0;
    // What a juce7 host does while it takes a value the plug-in sends (performEdit), before it
    // writes it back into the controller: on the thread the value came on. A slow machine can let
    // the plug-in or the host go on meanwhile; a test can make it happen at that point.
    virtual void whileTakingAValue (std::function<void (std::uint32_t id, double normalised)>) = 0;
    virtual int heldLatency() = 0;    // the latency the host compensates for
    virtual int pluginLatency() = 0;  // IAudioProcessor::getLatencySamples now

    // The editor embedded in a plain X window through a frame that offers the host's run loop.
    virtual bool openEditor (std::uint64_t xWindow) = 0;
    virtual void closeEditor() = 0;

    // The calls the plug-in made since the last call, oldest first.
    virtual std::vector<Call> takeCalls() = 0;
    // Ends the controller and component (terminate), as a host does before it lets them go; calls
    // once the plug-in has been let go (its controller terminated, or, by Ardour and JUCE, its
    // component handler taken back: a call under way there is waited for) are recorded with
    // afterTerminate.
    virtual void terminate() = 0;
};
} // namespace tarvo::host
