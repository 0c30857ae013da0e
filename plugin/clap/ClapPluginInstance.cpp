#include "plugin/clap/ClapPluginInstance.h"

#include "plugin/clap/ClapDescriptor.h"
#include "plugin/clap/ClapExtensionTables.h"
#include "plugin/clap/ClapStateStreams.h"
#include "base/HostIdentity.h"
#include "processor/CheckedStateRestore.h"

#include <limits>

namespace tarvo::clap
{
// Marks the calling thread as the one delivering host events, so the plug-in does not ask the host
// for a flush it is already in.
class ClapPluginInstance::EventThreadScope
{
public:
    explicit EventThreadScope (ClapPluginInstance& i) : owner (i) { owner.eventThread.store (juce::Thread::getCurrentThreadId()); }
    ~EventThreadScope() { owner.eventThread.store (nullptr); }

private:
    ClapPluginInstance& owner;
};

namespace
{
clap_plugin_t makeClapPlugin (ClapPluginInstance* instance)
{
    clap_plugin_t p {};
    p.desc = &pluginDescriptor();
    p.plugin_data = instance;
    p.init = [] (const clap_plugin_t* self) { return ClapPluginInstance::from (self).init(); };
    p.destroy = [] (const clap_plugin_t* self)
    {
        const juce::MessageManagerLock lock; // the processor's timer stops with it
        delete &ClapPluginInstance::from (self);
    };
    p.activate = [] (const clap_plugin_t* self, double rate, uint32_t, uint32_t maxFrames)
    { return ClapPluginInstance::from (self).activate (rate, maxFrames); };
    p.deactivate = [] (const clap_plugin_t* self) { ClapPluginInstance::from (self).deactivate(); };
    p.start_processing = [] (const clap_plugin_t*) { return true; };
    p.stop_processing = [] (const clap_plugin_t*) {};
    p.reset = [] (const clap_plugin_t* self) { ClapPluginInstance::from (self).reset(); };
    p.process = [] (const clap_plugin_t* self, const clap_process_t* process)
    { return process != nullptr ? ClapPluginInstance::from (self).process (*process) : CLAP_PROCESS_ERROR; };
    p.get_extension = [] (const clap_plugin_t*, const char* id) { return findExtension (id); };
    p.on_main_thread = [] (const clap_plugin_t* self) { ClapPluginInstance::from (self).onMainThread(); };
    return p;
}
} // namespace

ClapPluginInstance::ClapPluginInstance (const clap_host_t* h, std::unique_ptr<juce::AudioProcessor> p)
    : host (h), processor (std::move (p)), wholeSets (dynamic_cast<tarvo::HostStateCalls*> (processor.get())),
      parameters (*processor), portConfigs (*processor),
      renderer (*processor, parameters), editorWindow (*processor, host), plugin (makeClapPlugin (this))
{
    // What the host says it is, held by the processor for the whole instance (host's main thread).
    if (auto* identity = dynamic_cast<tarvo::HostIdentity*> (processor.get()))
        identity->hostSays (h->name != nullptr ? h->name : "");
}

ClapPluginInstance::~ClapPluginInstance()
{
    processor->removeListener (this);
}

ClapPluginInstance& ClapPluginInstance::from (const clap_plugin_t* p)
{
    return *static_cast<ClapPluginInstance*> (p->plugin_data);
}

bool ClapPluginInstance::init()
{
    host.queryExtensions();
    const juce::MessageManagerLock lock;
    processor->addListener (this);
    return portConfigs.select (portConfigs.all().front().id);
}

bool ClapPluginInstance::activate (double sampleRate, uint32_t maxFrames)
{
    const auto frames = static_cast<int> (juce::jmin (maxFrames, static_cast<uint32_t> (std::numeric_limits<int>::max())));
    const juce::MessageManagerLock lock;
    processor->setRateAndBufferSizeDetails (sampleRate, frames);
    processor->prepareToPlay (sampleRate, frames);
    renderer.prepare (portConfigs.current(), frames);
    latencyChanged = false; // the host reads the latency once activated
    active = true;
    return true;
}

void ClapPluginInstance::deactivate()
{
    const juce::MessageManagerLock lock;
    processor->releaseResources();
    active = false;
}

void ClapPluginInstance::reset()
{
    processor->reset();
}

clap_process_status ClapPluginInstance::process (const clap_process_t& p)
{
    if (static_cast<int64_t> (p.frames_count) > renderer.maxFrames())
        return CLAP_PROCESS_ERROR;
    const juce::ScopedNoDenormals noDenormals;
    const EventThreadScope scope (*this);
    renderer.process (p);
    outgoing.drainTo (p.out_events);
    return CLAP_PROCESS_CONTINUE;
}

void ClapPluginInstance::flush (const clap_input_events_t* in, const clap_output_events_t* out)
{
    const EventThreadScope scope (*this);
    renderer.applyEvents (in);
    outgoing.drainTo (out);
}

// What the processor reported on its message thread, passed on on the host's main thread.
void ClapPluginInstance::onMainThread()
{
    if (latencyChanged.exchange (false))
    {
        if (active)
            host.requestRestart(); // a running plug-in may change its latency only through a restart
        else
            host.latencyChanged();
    }
    if (parameterInfoChanged.exchange (false))
        host.rescanParameters (CLAP_PARAM_RESCAN_TEXT | CLAP_PARAM_RESCAN_INFO);
    if (valuesReplaced.exchange (false))
        host.rescanParameters (CLAP_PARAM_RESCAN_VALUES);
    if (stateChanged.exchange (false))
        host.markStateDirty();
}

bool ClapPluginInstance::selectPortConfig (clap_id id)
{
    if (active)
        return false;
    const juce::MessageManagerLock lock;
    return portConfigs.select (id);
}

bool ClapPluginInstance::saveState (const clap_ostream_t& stream)
{
    juce::MemoryBlock block;
    {
        const juce::MessageManagerLock lock;
        processor->getStateInformation (block);
    }
    return writeWholeBlock (stream, block);
}

// True only when the processor took the state; an empty or unreadable state goes to the processor
// as well, which logs it and keeps its settings. Values the plug-in changed itself before a load
// (its timer, the editor) and has not yet handed to the host are dropped once the load is applied:
// the host would otherwise take them after its rescan, over the loaded values.
bool ClapPluginInstance::loadState (const clap_istream_t& stream)
{
    juce::MemoryBlock block;
    if (! readWholeStream (stream, block))
        return false;

    bool applied = true;
    {
        const juce::MessageManagerLock lock;
        const ClapParameters::StateLoadScope loading (parameters); // the host rescans instead of hearing each value
        const auto size = static_cast<int> (juce::jmin (block.getSize(), static_cast<size_t> (std::numeric_limits<int>::max())));
        if (auto* checked = dynamic_cast<tarvo::CheckedStateRestore*> (processor.get()))
            applied = checked->restoreState (block.getData(), size);
        else
            processor->setStateInformation (block.getData(), size);
        if (applied)
            outgoing.dropQueuedValues(); // while the message thread, their producer, still waits
    }
    if (applied)
        host.rescanParameters (CLAP_PARAM_RESCAN_VALUES);
    return applied;
}

uint32_t ClapPluginInstance::latency() const
{
    // No message manager lock: the processor's timer may report a new latency on the message thread
    // meanwhile, but JUCE keeps it in an atomic (cmake/juce-patches/audio-processor-atomic-latency.patch).
    return static_cast<uint32_t> (juce::jmax (0, processor->getLatencySamples()));
}

bool ClapPluginInstance::setRenderMode (clap_plugin_render_mode mode)
{
    processor->setNonRealtime (mode == CLAP_RENDER_OFFLINE);
    return true;
}

bool ClapPluginInstance::isEventThread() const noexcept
{
    return eventThread.load() == juce::Thread::getCurrentThreadId();
}

// Inside process() or flush() the queued events leave with this very call.
void ClapPluginInstance::askForFlush()
{
    if (! isEventThread())
        host.requestFlush();
}

bool ClapPluginInstance::leftOutForTheHost() const
{
    return parameters.isHostWriting() || (wholeSets != nullptr && wholeSets->writesValuesAsAWhole());
}

void ClapPluginInstance::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    if (leftOutForTheHost())
        return;
    outgoing.pushValue (parameters.idForIndex (index), parameters.plainForIndex (index, newValue));
    askForFlush();
}

void ClapPluginInstance::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    if (leftOutForTheHost())
        return;
    outgoing.pushGesture (parameters.idForIndex (index), true);
    askForFlush();
}

void ClapPluginInstance::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (leftOutForTheHost())
        return;
    outgoing.pushGesture (parameters.idForIndex (index), false);
    askForFlush();
}

void ClapPluginInstance::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    if (details.latencyChanged)
        latencyChanged = true;
    if (details.parameterInfoChanged)
        parameterInfoChanged = true;
    if (details.nonParameterStateChanged)
        stateChanged = true;
    // A whole set of values the processor wrote (a preset): the host reads them all again, and the
    // plug-in's own values still queued are older.
    const auto written = wholeSets != nullptr ? wholeSets->wholeSetsWritten() : 0;
    const auto replaced = written != wholeSetsSeen.exchange (written);
    if (replaced)
    {
        outgoing.dropQueuedValues();
        valuesReplaced = true;
    }
    if (details.latencyChanged || details.parameterInfoChanged || details.nonParameterStateChanged || replaced)
        host.requestCallback();
}
} // namespace tarvo::clap
