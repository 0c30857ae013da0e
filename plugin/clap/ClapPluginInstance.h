#pragma once

#include "plugin/clap/ClapBlockRenderer.h"
#include "plugin/clap/ClapExtensions.h"
#include "plugin/clap/ClapGui.h"
#include "plugin/clap/ClapHostProxy.h"
#include "plugin/clap/ClapOutgoingEvents.h"
#include "plugin/clap/ClapParameters.h"
#include "plugin/clap/ClapPortConfigs.h"
#include "processor/HostStateCalls.h"

#include <JuceHeader.h>

#include <clap/plugin.h>
#include <clap/stream.h>

#include <atomic>
#include <memory>

namespace tarvo::clap
{
// One CLAP plug-in instance around one JUCE processor. Main-thread calls that touch the processor
// hold a juce::MessageManagerLock: JUCE's message thread is a thread of its own in a CLAP host
// (see ClapMessageThread.cpp), and the processor's timer must not run during them.
class ClapPluginInstance final : private juce::AudioProcessorListener
{
public:
    // Call with the message manager locked: the processor's timer starts at once.
    ClapPluginInstance (const clap_host_t*, std::unique_ptr<juce::AudioProcessor>);
    ~ClapPluginInstance() override;

    const clap_plugin_t* clapPlugin() const noexcept { return &plugin; }
    static ClapPluginInstance& from (const clap_plugin_t*);

    // clap_plugin
    bool init();
    bool activate (double sampleRate, uint32_t maxFrames);
    void deactivate();
    void reset();
    clap_process_status process (const clap_process_t&);
    void onMainThread();

    // Extensions
    ClapParameters& params() noexcept { return parameters; }
    PortConfigs& ports() noexcept { return portConfigs; }
    ClapGui& gui() noexcept { return editorWindow; }
    bool selectPortConfig (clap_id);
    void flush (const clap_input_events_t*, const clap_output_events_t*);
    bool saveState (const clap_ostream_t&);
    bool loadState (const clap_istream_t&);
    uint32_t latency() const;
    bool setRenderMode (clap_plugin_render_mode);

private:
    // The processor's own parameter changes and host-visible changes, from any thread but audio.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;

    void askForFlush();
    bool isEventThread() const noexcept;
    // Whether this parameter change is none the host should hear of one by one: the host's own write,
    // or part of a whole set the processor writes (a preset), which the host reads through a rescan.
    bool leftOutForTheHost() const;

    class EventThreadScope;

    ClapHostProxy host;
    std::unique_ptr<juce::AudioProcessor> processor;
    tarvo::HostStateCalls* wholeSets = nullptr; // the processor, when it tells its whole-set writes apart
    ClapParameters parameters;
    ClapOutgoingEvents outgoing;
    PortConfigs portConfigs;
    ClapBlockRenderer renderer;
    ClapGui editorWindow; // after the processor: the editor goes first
    clap_plugin_t plugin;

    bool active = false; // main thread only
    std::atomic<juce::Thread::ThreadID> eventThread { nullptr }; // the thread inside process() or flush()
    std::atomic<bool> latencyChanged { false }, parameterInfoChanged { false }, stateChanged { false },
                      valuesReplaced { false };
    std::atomic<int> wholeSetsSeen { 0 }; // the processor's count of whole sets when last asked
};
} // namespace tarvo::clap
