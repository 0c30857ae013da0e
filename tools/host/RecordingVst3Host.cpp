#include "tools/host/RecordingVst3Host.h"

#include "plugin/NumericParameterId.h"
#include "tools/host/HostOwnedObject.h"
#include "tools/host/HostRunLoop.h"
#include "tools/host/ParameterDirectory.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <dlfcn.h>

#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace tarvo::host
{
namespace
{
using namespace Steinberg;

template <typename Interface>
tresult answer (Interface* self, const TUID asked, const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual (asked, iid) || FUnknownPrivate::iidEqual (asked, FUnknown::iid))
    {
        *obj = self;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

// A state as a host keeps it: a sizeable byte stream over a memory block.
class MemoryStream final : public IBStream, public ISizeableStream
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, ISizeableStream::iid))
            return *obj = static_cast<ISizeableStream*> (this), kResultOk;
        return answer (static_cast<IBStream*> (this), iid, IBStream::iid, obj);
    }
    TARVO_HOST_OWNED

    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const auto n = (int32) std::max<int64> (0, std::min<int64> (numBytes, (int64) bytes.getSize() - position));
        if (n > 0)
            std::memcpy (buffer, static_cast<const char*> (bytes.getData()) + position, (size_t) n);
        position += n;
        if (numBytesRead != nullptr)
            *numBytesRead = n;
        return kResultOk;
    }
    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        bytes.insert (buffer, (size_t) numBytes, (size_t) position);
        position += numBytes;
        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;
        return kResultOk;
    }
    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
    {
        position = mode == kIBSeekSet ? pos : mode == kIBSeekCur ? position + pos : (int64) bytes.getSize() + pos;
        if (result != nullptr)
            *result = position;
        return kResultOk;
    }
    tresult PLUGIN_API tell (int64* pos) override
    {
        *pos = position;
        return kResultOk;
    }
    tresult PLUGIN_API getStreamSize (int64& size) override
    {
        size = (int64) bytes.getSize();
        return kResultOk;
    }
    tresult PLUGIN_API setStreamSize (int64 size) override
    {
        bytes.setSize ((size_t) size);
        return kResultOk;
    }

    juce::MemoryBlock bytes;
    int64 position = 0;
};

// The points of one parameter in one block.
class ValueQueue final : public Vst::IParamValueQueue
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override { return answer (this, iid, Vst::IParamValueQueue::iid, obj); }
    TARVO_HOST_OWNED

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return (int32) points.size(); }
    tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override
    {
        if (index < 0 || index >= (int32) points.size())
            return kInvalidArgument;
        offset = points[(size_t) index].first;
        value = points[(size_t) index].second;
        return kResultOk;
    }
    tresult PLUGIN_API addPoint (int32 offset, Vst::ParamValue value, int32& index) override
    {
        index = (int32) points.size();
        points.push_back ({ offset, value });
        return kResultOk;
    }

    Vst::ParamID id = 0;
    std::vector<std::pair<int32, Vst::ParamValue>> points;
};

// One block's parameter changes, in or out (audio thread only). Queues are kept for reuse.
class ParameterChanges final : public Vst::IParameterChanges
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override { return answer (this, iid, Vst::IParameterChanges::iid, obj); }
    TARVO_HOST_OWNED

    int32 PLUGIN_API getParameterCount() override { return used; }
    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index >= 0 && index < used ? queues[(size_t) index].get() : nullptr;
    }
    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
    {
        for (index = 0; index < used; ++index)
            if (queues[(size_t) index]->id == id)
                return queues[(size_t) index].get();
        if ((size_t) used == queues.size())
            queues.push_back (std::make_unique<ValueQueue>());
        auto& queue = *queues[(size_t) used++];
        queue.id = id;
        queue.points.clear();
        return &queue;
    }

    void clear() { used = 0; }

private:
    std::vector<std::unique_ptr<ValueQueue>> queues;
    int32 used = 0;
};

// What a host object that is the application context answers (IHostApplication).
tresult nameTheHost (Vst::String128 name, const char* text = "TARVO-20 recording test host")
{
    juce::String (text).copyToUTF16 (reinterpret_cast<juce::CharPointer_UTF16::CharType*> (name), 128 * sizeof (Vst::TChar));
    return kResultOk;
}

tresult makeNothing (void** obj)
{
    *obj = nullptr;
    return kNotImplemented;
}

class Host;

// The host's application context (factory and initialize), offering the run loop when asked to,
// and answering the host's name. One of each for the process, never destroyed: the plug-in's
// factory keeps the last one it was given for every instance it makes later, also for another host
// in this process.
class Application final : public Vst::IHostApplication
{
public:
    explicit Application (bool offerRunLoop, const char* hostName = "TARVO-20 recording test host")
        : withRunLoop (offerRunLoop), name (hostName) {}

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (withRunLoop && FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            return *obj = &processRunLoop(), kResultOk;
        return answer (this, iid, Vst::IHostApplication::iid, obj);
    }
    TARVO_HOST_OWNED

    tresult PLUGIN_API getName (Vst::String128 text) override { return nameTheHost (text, name); }
    tresult PLUGIN_API createInstance (TUID, TUID, void** obj) override { return makeNothing (obj); }

private:
    const bool withRunLoop;
    const char* const name;
};

Application& applicationContext (bool withRunLoop)
{
    static auto* plain = new Application (false);
    static auto* offeringItsRunLoop = new Application (true);
    return withRunLoop ? *offeringItsRunLoop : *plain;
}

// Ardour's context: no run loop; it answers the program's name.
Application& ardourContext()
{
    static auto* ardour = new Application (false, "Ardour");
    return *ardour;
}

// The frame of the editor's view, offering the process's run loop.
class Frame final : public IPlugFrame
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            return *obj = &processRunLoop(), kResultOk;
        return answer (this, iid, IPlugFrame::iid, obj);
    }
    TARVO_HOST_OWNED

    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
    {
        if (view == nullptr || newSize == nullptr)
            return kInvalidArgument;
        view->onSize (newSize);
        return kResultOk;
    }
};

class Host final : public RecordingVst3Host,
                   public Vst::IComponentHandler,
                   public Vst::IComponentHandler2,
                   public Vst::IHostApplication
{
public:
    Host (Model m, RunLoop runLoop, Reads r = Reads::whenAsked)
        : model (m),
          reads (r),
          runLoopWithHandler (runLoop == RunLoop::componentHandler),
          application (isArdour() ? ardourContext() : applicationContext (runLoop == RunLoop::applicationContext))
    {
    }

    ~Host() override
    {
        stopAudio();
        closeEditor();
        terminate();
        if (controller != nullptr)
            controller->release();
        if (processor != nullptr)
            processor->release();
        if (component != nullptr)
            component->release();
        if (factory != nullptr)
        {
            // The factory keeps its context for later instances: leave it as a host without a run
            // loop would.
            if (FUnknownPtr<IPluginFactory3> factory3 (factory); factory3 != nullptr)
                factory3->setHostContext (&applicationContext (false));
            factory->release();
        }
        if (module != nullptr)
        {
            if (auto* exitModule = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit")))
                exitModule();
            dlclose (module);
        }
    }

    bool setUp (const juce::File& bundle, juce::String& error)
    {
        const auto library = bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
        module = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            return fail (error, "cannot load " + library.getFullPathName());
        auto* enterModule = reinterpret_cast<bool (*) (void*)> (dlsym (module, "ModuleEntry"));
        auto* getFactory = reinterpret_cast<IPluginFactory* (*)()> (dlsym (module, "GetPluginFactory"));
        if (enterModule == nullptr || getFactory == nullptr || ! enterModule (module) || (factory = getFactory()) == nullptr)
            return fail (error, "no VST3 factory");
        if (FUnknownPtr<IPluginFactory3> factory3 (factory); factory3 != nullptr)
            factory3->setHostContext (context());

        if (! makeComponent() || ! makeController())
            return fail (error, "cannot make the component and controller");
        controller->setComponentHandler (this);
        collectParameters();
        takeComponentStateIntoController();
        readEveryValue();
        return prepareAudio() || fail (error, "the processor refused the set-up");
    }

    // FUnknown, IComponentHandler, IComponentHandler2, and for a juce7 host IHostApplication
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, Vst::IComponentHandler2::iid))
            return *obj = static_cast<Vst::IComponentHandler2*> (this), kResultOk;
        if (model == Model::juce7 && FUnknownPrivate::iidEqual (iid, Vst::IHostApplication::iid))
            return *obj = static_cast<Vst::IHostApplication*> (this), kResultOk;
        if (offersRunLoopFromItsHandler() && FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            return *obj = &processRunLoop(), kResultOk;
        return answer (static_cast<Vst::IComponentHandler*> (this), iid, Vst::IComponentHandler::iid, obj);
    }
    TARVO_HOST_OWNED

    tresult PLUGIN_API beginEdit (Vst::ParamID id) override
    {
        const EditUnderWay edit (*this);
        return record ({ Call::Kind::beginEdit, id }, edit);
    }
    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
    {
        const EditUnderWay edit (*this);
        hold (id, value);
        record ({ Call::Kind::performEdit, id, value }, edit);
        switch (model)
        {
            case Model::plain:
                break;
            case Model::ardour73:
            case Model::ardour74to86:
                queueForAudio (id, value); // Ardour passes the value on to its processor
                break;
            case Model::juce7:
                takeAsJuceDoes (id, value);
                break;
        }
        return kResultOk;
    }
    tresult PLUGIN_API endEdit (Vst::ParamID id) override
    {
        const EditUnderWay edit (*this);
        return record ({ Call::Kind::endEdit, id }, edit);
    }
    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        record ({ Call::Kind::restart, 0, 0.0, flags });
        switch (model)
        {
            case Model::plain:
            case Model::juce7:
                if (isHostThread())
                    answerRestart (flags);
                else
                    queuedRestartFlags.fetch_or (flags); // for its message loop
                break;
            case Model::ardour73:
            case Model::ardour74to86:
                restartUnderTheProcessLock (flags);
                break;
        }
        return kResultOk;
    }
    tresult PLUGIN_API setDirty (TBool) override { return record ({ Call::Kind::setDirty }); }
    tresult PLUGIN_API requestOpenEditor (FIDString) override { return kNotImplemented; }
    tresult PLUGIN_API startGroupEdit() override { return kNotImplemented; }
    tresult PLUGIN_API finishGroupEdit() override { return kNotImplemented; }

    // IHostApplication (juce7)
    tresult PLUGIN_API getName (Vst::String128 name) override { return nameTheHost (name); }
    tresult PLUGIN_API createInstance (TUID, TUID, void** obj) override { return makeNothing (obj); }

    // RecordingVst3Host
    std::vector<juce::String> parameterIds (bool automatableOnly) override
    {
        std::vector<juce::String> ids;
        for (const auto id : parameters)
            if (! automatableOnly || automatable.count (id) > 0)
                ids.push_back (parameterIdFor (id));
        return ids;
    }

    void setValue (const juce::String& name, double normalised) override
    {
        const auto id = tarvo::numericParameterId (name);
        hold (id, normalised, true);
        controller->setParamNormalized (id, normalised);
        queueForAudio (id, normalised);
    }

    void automate (const juce::String& name, double normalised) override
    {
        const auto id = tarvo::numericParameterId (name);
        hold (id, normalised, true);
        queueForAudio (id, normalised);
        if (model == Model::juce7)
            writeIntoTheControllerNextTurn (id, normalised);
    }

    // Ardour writes its copy of a value it marked changed into the controller as it reads it (its
    // controls, its session save and its scripts read through there).
    double heldValue (const juce::String& name) override
    {
        const auto id = tarvo::numericParameterId (name);
        double value = 0.0;
        bool writeIntoTheController = false;
        {
            const std::lock_guard<std::mutex> lock (heldLock);
            value = held[id];
            writeIntoTheController = changedInTheCopy.erase (id) > 0;
        }
        if (writeIntoTheController)
            controller->setParamNormalized (id, value);
        return value;
    }
    double controllerValue (const juce::String& name) override { return controller->getParamNormalized (tarvo::numericParameterId (name)); }

    juce::String valueText (const juce::String& name) override
    {
        Vst::String128 text {};
        controller->getParamStringByValue (tarvo::numericParameterId (name), heldValue (name), text);
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
    }

    void chooseProgram (int program) override
    {
        const Load load (*this);
        const auto value = (double) program / (double) juce::jmax (1, programParameter.stepCount);
        controller->setParamNormalized (programParameter.id, value);
        queueForAudio (programParameter.id, value);
    }

    juce::MemoryBlock getState() override
    {
        MemoryStream stream;
        component->getState (&stream);
        return stream.bytes;
    }

    bool setState (const juce::MemoryBlock& state, bool alsoController) override
    {
        if (model == Model::juce7)
            flushTheControllerWrites(); // JUCE's parameter dispatcher, first
        const Load load (*this);
        MemoryStream stream;
        if (! state.isEmpty()) // JUCE copies an empty block with a null pointer into memcpy
            stream.bytes = state;
        const LoadingState loadingState (*this);
        const auto loaded = component->setState (&stream) == kResultTrue;
        workBetweenTheCallsOfALoad();
        stream.position = 0;
        auto controllerTookIt = alsoController && controller->setComponentState (&stream) == kResultOk;
        workBetweenTheCallsOfALoad();
        // Ardour reads every value back only where the controller says it took the component's
        // state, once more from the component's own if need be; else its copy waits for a restart.
        if (isArdour() && ! controllerTookIt)
        {
            MemoryStream again;
            component->getState (&again);
            again.position = 0;
            controllerTookIt = controller->setComponentState (&again) == kResultOk;
        }
        if (model == Model::juce7 || controllerTookIt)
            readEveryValue();
        return loaded;
    }

    void turn() override
    {
        if (reads == Reads::everyValueAsItTurns)
            readEveryValue();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        // JUCE's parameter dispatcher, then the restarts queued for the message loop.
        flushTheControllerWrites();
        if (const auto flags = queuedRestartFlags.exchange (0); flags != 0)
            answerRestart (flags);
    }

    void startAudio() override
    {
        if (audio.joinable())
            return;
        processor->setProcessing (true);
        audioRuns = true;
        audio = std::thread ([this]
        {
            audioThread = std::this_thread::get_id();
            while (audioRuns)
            {
                processBlock();
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });
    }

    void stopAudio() override
    {
        if (! audio.joinable())
            return;
        audioRuns = false;
        audio.join();
        processor->setProcessing (false);
    }

    // Host's thread: the processing stops around it; the latency is read again.
    void reactivate()
    {
        const auto running = audio.joinable();
        stopAudio();
        activation ([this] { return component->setActive (false); });
        activation ([this] { return component->setActive (true); });
        readLatency();
        if (running)
            startAudio();
    }

    void sendController (int number, int value) override
    {
        FUnknownPtr<Vst::IMidiMapping> mapping (controller);
        Vst::ParamID id = 0;
        if (mapping == nullptr || mapping->getMidiControllerAssignment (0, 0, (Vst::CtrlNumber) number, id) != kResultTrue)
            return;
        queueForAudio (id, value / 127.0);
    }

    void whileTakingAValue (std::function<void (std::uint32_t, double)> step) override
    {
        const std::lock_guard<std::mutex> lock (takingAValueLock);
        takingAValue = std::move (step);
    }

    bool valuesWaitForTheProcessor() override
    {
        const std::lock_guard<std::mutex> lock (toAudioLock);
        return ! toAudio.empty();
    }

    int heldLatency() override
    {
        if (latencyToReadAgain.exchange (false))
            readLatency(); // Ardour reads it again when it next needs it
        return latency.load();
    }
    int pluginLatency() override { return (int) processor->getLatencySamples(); }

    bool openEditor (std::uint64_t xWindow) override
    {
        if (view != nullptr)
            return false;
        editorMade = true; // Ardour hands this instance its run loop from now on
        view = controller->createView (Vst::ViewType::kEditor);
        if (view == nullptr || view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
            return false;
        view->setFrame (&frame);
        const auto attached = view->attached (reinterpret_cast<void*> (static_cast<juce::pointer_sized_uint> (xWindow)),
                                              kPlatformTypeX11EmbedWindowID) == kResultOk;
        frameOffered = attached; // the plug-in has taken the frame's loop once attached returns
        return attached;
    }

    void closeEditor() override
    {
        if (view == nullptr)
            return;
        frameOffered = false;
        view->removed();
        view->setFrame (nullptr);
        view->release();
        view = nullptr;
    }

    std::vector<Call> takeCalls() override
    {
        const std::lock_guard<std::mutex> lock (callsLock);
        return std::exchange (calls, {});
    }

    // The processing stops first; a call that comes once the host has let the plug-in go (Ardour
    // and JUCE: cleared its component handler; else terminated the controller) is recorded as after
    // terminate: the plug-in waits there for a call it has under way.
    void terminate() override
    {
        if (terminated.load() || controller == nullptr)
            return;
        stopAudio();
        activation ([this] { return component->setActive (false); });
        FUnknownPtr<Vst::IConnectionPoint> componentPoint (component), controllerPoint (controller);
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }
        if (model != Model::plain) // in Ardour's and JUCE's cleanup
            controller->setComponentHandler (nullptr);
        else
            controller->terminate();
        terminated = true; // what was under way has come
        if (model != Model::plain)
            controller->terminate();
        component->terminate();
        if (model == Model::juce7)
            flushAfterTheInstanceWent();
    }

private:
    static bool fail (juce::String& error, const juce::String& what)
    {
        error = what;
        return false;
    }

    bool isHostThread() const { return std::this_thread::get_id() == hostThread; }

    // JUCE's host lets its instance go (the component, and the processor with it) while its
    // parameter dispatcher may still flush the automation it holds into the controller, which it
    // keeps a little longer.
    void flushAfterTheInstanceWent()
    {
        processor->release();
        processor = nullptr;
        component->release();
        component = nullptr;
        flushTheControllerWrites();
    }

    // JUCE 7's VST3HostContext::performEdit: the value becomes the host's (for the processor with
    // the next block, and for the controller: at once on its message thread, else at its parameter
    // dispatcher's next flush there), and where the controller answers another value by then, it
    // is written into the controller at once, on the calling thread.
    void takeAsJuceDoes (Vst::ParamID id, double value)
    {
        queueForAudio (id, (float) value);
        if (isHostThread())
            controller->setParamNormalized (id, value);
        else
            writeIntoTheControllerNextTurn (id, (float) value);
        {
            std::function<void (std::uint32_t, double)> step;
            {
                const std::lock_guard<std::mutex> lock (takingAValueLock);
                step = takingAValue;
            }
            if (step != nullptr)
                step (id, value);
        }
        if (controller->getParamNormalized (id) != (double) (float) value)
            controller->setParamNormalized (id, value);
    }

    void writeIntoTheControllerNextTurn (Vst::ParamID id, double value)
    {
        const std::lock_guard<std::mutex> lock (controllerWritesLock);
        controllerWritesForTheNextTurn[id] = value;
    }

    // Host's thread.
    void flushTheControllerWrites()
    {
        std::map<Vst::ParamID, double> writes;
        {
            const std::lock_guard<std::mutex> lock (controllerWritesLock);
            writes.swap (controllerWritesForTheNextTurn);
        }
        for (const auto& [id, value] : writes)
            controller->setParamNormalized (id, value);
    }

    FUnknown* context() { return model == Model::juce7 ? static_cast<Vst::IHostApplication*> (this) : &application; }

    bool isArdour() const { return model == Model::ardour73 || model == Model::ardour74to86; }
    bool offersRunLoopFromItsHandler() const { return runLoopWithHandler || (isArdour() && editorMade.load()); }

    // A preset load or a program, from its first call into the plug-in to its last; Ardour holds
    // its process lock throughout.
    class Load
    {
    public:
        explicit Load (Host& h) : host (h)
        {
            if (host.isArdour())
                host.lockProcess();
            host.loading = true;
        }
        ~Load()
        {
            host.loading = false;
            if (host.isArdour())
                host.unlockProcess();
        }

    private:
        Host& host;
    };

    // Ardour 7.4 to 8.6 raises a flag of its own for a state's load (a session's, a user preset's;
    // not a program's): a restart while it is up takes no lock.
    class LoadingState
    {
    public:
        explicit LoadingState (Host& h) : host (h) { host.loadingState = host.model == Model::ardour74to86; }
        ~LoadingState() { host.loadingState = false; }

    private:
        Host& host;
    };

    // Ardour reads the preset's chunks between the calls of a load, a millisecond or so in all: a
    // thread that calls whenever no call of the host's is under way finds it there.
    void workBetweenTheCallsOfALoad() const
    {
        if (isArdour())
            std::this_thread::sleep_for (std::chrono::microseconds (500));
    }

    void lockProcess()
    {
        processLock.lock();
        processLockHolder = std::this_thread::get_id();
    }
    void unlockProcess()
    {
        processLockHolder = std::thread::id();
        processLock.unlock();
    }

    // Ardour takes its process lock for a restart, unless on its process thread, or (7.4 to 8.6)
    // while it loads a state: then it answers at once on any thread, beside the load. Asked on a
    // thread that holds it (the host's, inside a preset load), 7.3 would wait for good: recorded,
    // and not answered.
    void restartUnderTheProcessLock (int32 flags)
    {
        if (std::this_thread::get_id() == audioThread.load() || loadingState.load())
            return answerRestart (flags);
        if (processLockHolder.load() == std::this_thread::get_id())
            return;
        lockProcess();
        answerRestart (flags);
        unlockProcess();
    }

    void answerRestart (int32 flags)
    {
        if ((flags & Vst::kParamValuesChanged) != 0)
            readEveryValue();
        if ((flags & Vst::kLatencyChanged) == 0)
            return;
        switch (model)
        {
            case Model::plain: reactivate(); break; // as Steinberg advises hosts
            case Model::ardour73:
            case Model::ardour74to86: latencyToReadAgain = true; break;
            case Model::juce7: readLatency(); break;
        }
    }

    // Counts the edits under way at once: Ardour passes every value on through a queue of one
    // writer.
    class EditUnderWay
    {
    public:
        explicit EditUnderWay (Host& h) : host (h), alongsideAnother (host.editsUnderWay.fetch_add (1) > 0) {}
        ~EditUnderWay() { host.editsUnderWay.fetch_sub (1); }
        Host& host;
        const bool alongsideAnother;
    };

    tresult record (Call call, const EditUnderWay& edit)
    {
        call.alongsideAnotherEdit = edit.alongsideAnother;
        return record (call);
    }

    tresult record (Call call)
    {
        call.onHostThread = isHostThread();
        call.duringALoad = loading.load();
        call.duringActivation = activating.load();
        call.afterTerminate = terminated.load();
        call.runLoopOffered = frameOffered.load() || runLoopWithHandler || &application == &applicationContext (true);
        const std::lock_guard<std::mutex> lock (callsLock);
        calls.push_back (call);
        return kResultOk;
    }

    // marksAChange: Ardour marks a value of its copy changed by its own write or automation, or
    // when a value it reads back differs (see heldValue); it marks the plug-in's own edits too,
    // which this host leaves out.
    void hold (Vst::ParamID id, double value, bool marksAChange = false)
    {
        const std::lock_guard<std::mutex> lock (heldLock);
        if (marksAChange && isArdour() && held[id] != value)
            changedInTheCopy.insert (id);
        held[id] = value;
    }

    bool makeComponent()
    {
        for (int32 i = 0; i < factory->countClasses(); ++i)
        {
            PClassInfo info;
            if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0
                && factory->createInstance (info.cid, Vst::IComponent::iid, (void**) &component) == kResultOk)
                break;
        }
        if (component == nullptr || component->initialize (context()) != kResultOk)
            return false;
        return component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor) == kResultOk;
    }

    bool makeController()
    {
        TUID controllerId {};
        if (component->getControllerClassId (controllerId) != kResultTrue
            || factory->createInstance (controllerId, Vst::IEditController::iid, (void**) &controller) != kResultOk
            || controller->initialize (context()) != kResultOk)
            return false;
        FUnknownPtr<Vst::IConnectionPoint> componentPoint (component), controllerPoint (controller);
        return componentPoint != nullptr && controllerPoint != nullptr
               && componentPoint->connect (controllerPoint) == kResultOk
               && controllerPoint->connect (componentPoint) == kResultOk;
    }

    void collectParameters()
    {
        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info;
            if (controller->getParameterInfo (i, info) != kResultOk)
                continue;
            if ((info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
                programParameter = info;
            else if (parameterIdFor (info.id).isNotEmpty())
            {
                parameters.push_back (info.id);
                if ((info.flags & Vst::ParameterInfo::kCanAutomate) != 0)
                    automatable.insert (info.id);
            }
        }
    }

    void takeComponentStateIntoController()
    {
        MemoryStream stream;
        component->getState (&stream);
        stream.position = 0;
        controller->setComponentState (&stream);
    }

    // Any thread the host reads on (Ardour: that of its restart).
    void readEveryValue()
    {
        for (const auto id : parameters)
            hold (id, controller->getParamNormalized (id), true);
    }

    void readLatency() { latency = (int) processor->getLatencySamples(); }

    // JUCE's host reads the latency once the processing is set up, the others once it is active.
    bool prepareAudio()
    {
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, 48000.0 };
        if (activation ([&] { return processor->setupProcessing (setup); }) != kResultOk)
            return false;
        if (model == Model::juce7)
            readLatency();
        for (auto& channel : channels)
            channel.assign ((size_t) blockSize, 0.0f);
        for (int bus = 0; bus < 3; ++bus)
        {
            busBuffers[bus].numChannels = 2;
            busBuffers[bus].channelBuffers32 = pointers[bus];
            for (int ch = 0; ch < 2; ++ch)
                pointers[bus][ch] = channels[(size_t) (bus * 2 + ch)].data();
        }
        activation ([this] { return component->setActive (true); });
        if (model != Model::juce7)
            readLatency();
        return true;
    }

    // A call that sets up or activates the processing: a host that answers a latency restart by
    // deactivating and activating would re-enter it from a restart made inside.
    template <typename Call>
    tresult activation (Call&& call)
    {
        activating = true;
        const auto result = call();
        activating = false;
        return result;
    }

    void queueForAudio (Vst::ParamID id, double value)
    {
        const std::lock_guard<std::mutex> lock (toAudioLock);
        toAudio.push_back ({ id, value });
    }

    // Audio thread. Ardour skips a block while its process lock is held (a preset load).
    void processBlock()
    {
        if (isArdour())
        {
            if (! processLock.try_lock())
                return;
            processBlockUnlocked();
            processLock.unlock();
        }
        else
        {
            processBlockUnlocked();
        }
    }

    void processBlockUnlocked()
    {
        input.clear();
        output.clear();
        {
            const std::lock_guard<std::mutex> lock (toAudioLock);
            for (const auto& [id, value] : toAudio)
            {
                int32 index = 0, point = 0;
                input.addParameterData (id, index)->addPoint (0, value, point);
            }
            toAudio.clear();
        }
        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = blockSize;
        data.numInputs = 2; // main and side chain
        data.numOutputs = 1;
        data.inputs = busBuffers;
        data.outputs = busBuffers + 2;
        data.inputParameterChanges = &input;
        data.outputParameterChanges = &output;
        processor->process (data);
    }

    static constexpr int32 blockSize = 256;

    const Model model;
    const Reads reads;
    const std::thread::id hostThread = std::this_thread::get_id();
    const bool runLoopWithHandler;
    std::atomic<bool> editorMade { false }, frameOffered { false };
    std::atomic<bool> loading { false }, loadingState { false }, activating { false };
    Application& application;
    Frame frame;
    void* module = nullptr;
    IPluginFactory* factory = nullptr;
    Vst::IComponent* component = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    Vst::IEditController* controller = nullptr;
    IPlugView* view = nullptr;
    std::vector<Vst::ParamID> parameters;
    std::set<Vst::ParamID> automatable;
    Vst::ParameterInfo programParameter {};

    std::mutex heldLock; // the plug-in may call from any thread
    std::map<Vst::ParamID, double> held;
    std::set<Vst::ParamID> changedInTheCopy; // Ardour's
    std::atomic<int> latency { 0 };
    std::atomic<bool> latencyToReadAgain { false };

    // Ardour's lock of the instance's processing.
    std::mutex processLock;
    std::atomic<std::thread::id> processLockHolder {};
    std::atomic<int> editsUnderWay { 0 };

    // Restarts from another thread for the message loop (JUCE's and a plain host's); JUCE's
    // automation and the plug-in's own values for the controller.
    std::atomic<int32> queuedRestartFlags { 0 };
    std::mutex controllerWritesLock;
    std::map<Vst::ParamID, double> controllerWritesForTheNextTurn;
    std::mutex takingAValueLock;
    std::function<void (std::uint32_t, double)> takingAValue;

    std::mutex callsLock;
    std::vector<Call> calls;
    std::atomic<bool> terminated { false };

    std::thread audio;
    std::atomic<std::thread::id> audioThread {};
    std::atomic<bool> audioRuns { false };
    std::mutex toAudioLock;
    std::vector<std::pair<Vst::ParamID, double>> toAudio;
    ParameterChanges input, output;
    std::vector<float> channels[6];
    float* pointers[3][2] {};
    Vst::AudioBusBuffers busBuffers[3] {};
};
} // namespace

std::unique_ptr<RecordingVst3Host> RecordingVst3Host::load (const juce::File& bundle, RunLoop runLoop, juce::String& error,
                                                           Reads reads)
{
    auto host = std::make_unique<Host> (Model::plain, runLoop, reads);
    if (! host->setUp (bundle, error))
        return {};
    return host;
}

std::unique_ptr<RecordingVst3Host> RecordingVst3Host::load (const juce::File& bundle, Model model, juce::String& error)
{
    auto host = std::make_unique<Host> (model, RunLoop::none);
    if (! host->setUp (bundle, error))
        return {};
    return host;
}
} // namespace tarvo::host
