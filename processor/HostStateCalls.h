#pragma once

namespace tarvo
{
// A host's state restore as JUCE's VST3 wrapper runs it, told to the processor from before the
// wrapper raises its own set-state flag until after it lowers it (a configure-time patch of the
// wrapper calls these). While that flag is up the wrapper drops what the plug-in would tell the host,
// and it reads the flag on the plug-in's message thread without any ordering: so nothing of the
// message thread may write parameters anywhere inside that span, not only inside the restore itself.
// Both calls come from the host's thread, paired.
class HostStateCalls
{
public:
    virtual void hostStateCallBegins() = 0;
    virtual void hostStateCallEnds() = 0;

    // Whether the parameter change now under way on the calling thread is a host's write, which the
    // wrapper does not report back to the host (any thread, lock-free). Handed over once, when the
    // wrapper is made, before any parameter changes.
    using HostWriteQuery = bool (*)();
    virtual void hostWritesFoundBy (HostWriteQuery) = 0;

protected:
    ~HostStateCalls() = default;
};
} // namespace tarvo
