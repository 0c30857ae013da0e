// A probe of tsan-juce.supp: each case makes one data race or lock-order cycle between stand-ins of
// the JUCE and VST3 SDK code the file matches on and functions of ours. The stand-ins keep the real
// classes' shape, and each side reaches them as it does in the plug-in: a host through the interface
// pointer it holds (the interface is a secondary base, so the call enters through a non-virtual
// thunk) and virtual calls from there; JUCE through its own members. check-suppressions.sh builds it
// with the sanitized tree's optimisation and debug level, so the symbols that end up on top of a
// stack are the kind the real reports carry, and knows which cases the file must hide and which it
// must let through. Functions of ours live in other translation units in the plug-in: here they are
// kept out of line, and so is the host's side, which is another program.
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#define OUT_OF_LINE __attribute__ ((noinline))

namespace
{
int listenerState = 0; // something of ours a JUCE callback writes

void inTwoThreads (void (*first)(), void (*second)())
{
    std::thread a (first), b (second);
    a.join();
    b.join();
}
} // namespace

namespace Steinberg::Vst
{
using ParamID = unsigned;
using ParamValue = double;

struct IPluginBase
{
    virtual int initialize() = 0;
};

struct IEditController
{
    virtual int setParamNormalized (ParamID, ParamValue) = 0;
};

struct Parameter
{
    virtual ~Parameter() = default;
    virtual bool setNormalized (ParamValue v)
    {
        valueNormalized = v;
        return true;
    }
    ParamValue valueNormalized = 0.0;
};

// The SDK's controller: IEditController comes second, as in the SDK, so a host's call goes through a
// thunk into setParamNormalized, which calls the parameter's setNormalized.
struct EditController : IPluginBase, IEditController
{
    int initialize() override { return 0; }
    int setParamNormalized (ParamID tag, ParamValue value) override
    {
        if (auto* parameter = getParameterObject (tag))
        {
            parameter->setNormalized (value);
            return 0;
        }
        return 1;
    }
    Parameter* getParameterObject (ParamID tag) { return tag < parameters.size() ? parameters[tag].get() : nullptr; }
    std::vector<std::unique_ptr<Parameter>> parameters;
};
} // namespace Steinberg::Vst

namespace juce
{
// JUCE's VST3 edit controller: a parameter keeps its normalised value in the SDK's plain double and
// calls the processor's parameter listeners (ours) when it changes.
struct JuceVST3EditController : Steinberg::Vst::EditController
{
    struct Param : Steinberg::Vst::Parameter
    {
        explicit Param (void (*processorListener)()) : listener (processorListener) {}
        bool setNormalized (Steinberg::Vst::ParamValue v) override
        {
            if (v == valueNormalized)
                return false;
            valueNormalized = v;
            if (listener != nullptr)
                listener();
            return true;
        }
        void (*listener)();
    };

    // The wrapper's program parameter: a second override, as in the real wrapper.
    struct ProgramChangeParameter : Steinberg::Vst::Parameter
    {
        bool setNormalized (Steinberg::Vst::ParamValue v) override
        {
            program = (int) (v * 8.0);
            return Parameter::setNormalized (v);
        }
        int program = 0;
    };

    // A parameter the plug-in changed itself, reported to the host on the plug-in's message thread.
    void paramChanged (Steinberg::Vst::ParamID tag, Steinberg::Vst::ParamValue value)
    {
        EditController::setParamNormalized (tag, value);
    }
};

// Takes the state's lock, then a parameter's listener lock (setting the parameter), as JUCE's does.
std::mutex stateLock, listenerLock;

struct AudioProcessorValueTreeState
{
    void replaceState() { updateParameterConnectionsToChildTrees(); }
    void updateParameterConnectionsToChildTrees()
    {
        const std::lock_guard<std::mutex> state (stateLock);
        setValueNotifyingHost();
    }
    void setValueNotifyingHost() { const std::lock_guard<std::mutex> listener (listenerLock); }
};
} // namespace juce

namespace tarvo::probe
{
using juce::JuceVST3EditController;

OUT_OF_LINE void listenerWrites() { ++listenerState; }

// The plug-in's controller, made as the plug-in's factory makes it.
OUT_OF_LINE JuceVST3EditController* createController (void (*listener)())
{
    auto* controller = new JuceVST3EditController;
    controller->parameters.push_back (std::make_unique<JuceVST3EditController::Param> (listener));
    controller->parameters.push_back (std::make_unique<JuceVST3EditController::ProgramChangeParameter>());
    return controller;
}

JuceVST3EditController* controller = nullptr;

// The host holds the controller as its interface and calls it from its own thread.
OUT_OF_LINE void hostSetsParameter (Steinberg::Vst::IEditController& host) { host.setParamNormalized (0, 0.25); }
OUT_OF_LINE void hostThread() { hostSetsParameter (*controller); }
OUT_OF_LINE void pluginThread() { controller->paramChanged (0, 0.5); }

OUT_OF_LINE void raceOverParameter (void (*listener)())
{
    controller = createController (listener);
    inTwoThreads (hostThread, pluginThread);
    delete controller;
}

// Our gesture-end listener runs under a parameter's listener lock and flushes the state (its lock).
OUT_OF_LINE void gestureEndFlushesState()
{
    const std::lock_guard<std::mutex> listener (juce::listenerLock);
    const std::lock_guard<std::mutex> state (juce::stateLock);
}

// The first order again, from a function of ours.
OUT_OF_LINE void ourOwnConnections()
{
    const std::lock_guard<std::mutex> state (juce::stateLock);
    const std::lock_guard<std::mutex> listener (juce::listenerLock);
}

OUT_OF_LINE void hostRestoresState()
{
    juce::AudioProcessorValueTreeState parameters;
    parameters.replaceState();
}
} // namespace tarvo::probe

int main (int argc, char** argv)
{
    using namespace tarvo::probe;
    const auto is = [&] (const char* name) { return argc > 1 && std::strcmp (argv[1], name) == 0; };

    if (is ("parameter-written-by-the-wrapper")) // hidden
        raceOverParameter (nullptr);
    else if (is ("listener-of-ours-under-the-wrapper")) // shows
        raceOverParameter (listenerWrites);
    else if (is ("lock-cycle-through-the-parameter-state")) // hidden
    {
        hostRestoresState();
        gestureEndFlushesState();
    }
    else if (is ("lock-cycle-of-ours")) // shows
    {
        ourOwnConnections();
        gestureEndFlushesState();
    }
    else
    {
        std::fprintf (stderr, "usage: %s CASE\n", argv[0]);
        return 2;
    }
    return 0;
}
