#pragma once

namespace tarvo
{
// What JUCE's VST3 wrapper asks of the processor (configure-time patches of the wrapper call these).
//
// A host's state restore as the wrapper runs it is told to the processor from before the wrapper
// raises its own set-state flag until after it lowers it. While that flag is up the wrapper drops
// what the plug-in would tell the host, and it reads the flag on the plug-in's message thread
// without any ordering: so nothing of the message thread may write parameters anywhere inside that
// span, not only inside the restore itself.
//
// Values set as a whole (a restore, a program the host chose, a preset or a slot the user picked)
// are no user's edit: the wrapper tells the host of none of them one by one (no value, no gesture,
// which a host would take for the user's touch and record). Its controller takes every value at
// once instead, and the host is told to read them all again (restartComponent with
// kParamValuesChanged).
class HostStateCalls
{
public:
    // The host's state call, from the host's thread: begins, then, with the wrapper's flag down,
    // whether the call restored a state (the wrapper then gives the host every value, on that
    // thread), then ends.
    virtual void hostStateCallBegins() = 0;
    virtual bool hostStateCallRestoredState() = 0;
    virtual void hostStateCallEnds() = 0;

    // Whether the parameter change now under way on the calling thread is a host's write, which the
    // wrapper does not report back to the host (any thread, lock-free). Handed over once, when the
    // wrapper is made, before any parameter changes.
    using HostWriteQuery = bool (*)();
    virtual void hostWritesFoundBy (HostWriteQuery) = 0;

    // Whether the calling thread now writes values that reach the host as a whole (any thread,
    // lock-free): the wrapper reports none of its values or gestures.
    virtual bool writesValuesAsAWhole() const noexcept = 0;

    // How many times values were written as a whole outside a host's state call (any thread,
    // lock-free). A wrapper asks whenever the processor calls updateHostDisplay: when the count has
    // moved since it last asked, the host takes every value. A count, not a flag one listener would
    // take: every controller the processor has (a host may connect more than one) tells its host.
    virtual int wholeSetsWritten() const noexcept = 0;

    // The host's thread: the host chose a program (its program-change parameter). It is loaded
    // before the call returns, so the values the host reads back are the program's.
    virtual void hostChoosesProgram (int program) = 0;

    // The host's thread, at the end of a call that wrote values (a value, a state, a program) or set
    // up the processing (sampleRate > 0 then gives the rate): the latency they imply is reported at
    // once, so the host reads it when its call returns, before any block has run with them.
    virtual void hostCallChangedValues (double sampleRate = 0.0) = 0;

protected:
    ~HostStateCalls() = default;
};
} // namespace tarvo
