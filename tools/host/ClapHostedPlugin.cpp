/*
 * Implements HostedPlugin for a CLAP plug-in: loadClap opens the module and builds a ClapPlugin,
 * which creates the factory's first plug-in with its own ClapHost and queries its extensions.
 * Parameter writes are queued in the pending input list and then flushed at once or sent with the
 * next process(). Everything the plug-in sends back goes through recordEdits into held and the
 * edit log. The plug-in's requests arrive as flags and counters on the ClapHost and are acted on
 * only in serviceRequests, which pumpMessages runs between slices of the message loop.
 */
#include "tools/host/ClapHostedPlugin.h"

#include "plugin/clap/ClapExtensions.h"
#include "tools/host/ClapHost.h"
#include "tools/host/ClapHostEvents.h"
#include "tools/host/ClapHostStreams.h"
#include "tools/host/ClapModule.h"
#include "tools/host/HostWindow.h"
#include "tools/host/ParameterDirectory.h"
#include "tools/host/ParameterEditLog.h"

#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/state.h>

#include <array>
#include <map>
#include <set>

namespace tarvo::host
{
namespace
{
// Each pass of pumpMessages runs the dispatch loop for this many milliseconds, then services the
// plug-in's requests once.
constexpr int pumpSliceMs = 2; // how long our own message loop runs between servicing the plug-in's requests

// Channel pointers of one host-side port.
struct PortBuffer
{
    // Always two channel pointers; channel_count tells the plug-in how many of them to read.
    std::array<float*, 2> channels {};
    clap_audio_buffer_t clap {};

    void point (const juce::AudioBuffer<float>& source, int channelCount, int firstChannel = 0)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            // The index is clamped to the source's last channel. A mono source therefore gives the
            // same pointer to both slots: with firstChannel 0, slot 1 reads channel min(1, 0) = 0.
            // A source with no channels gives -1, and the slot is left nullptr.
            const auto from = juce::jmin (firstChannel + ch, source.getNumChannels() - 1);
            // data32 takes non-const pointers, so the source's read pointer is cast.
            channels[static_cast<size_t> (ch)] = from >= 0 ? const_cast<float*> (source.getReadPointer (from)) : nullptr;
        }
        clap = {};
        // data32 points into this object's channels array. The clap_audio_buffer_t copies made in
        // process() stay valid only while this PortBuffer is alive.
        clap.data32 = channels.data();
        clap.channel_count = static_cast<uint32_t> (channelCount);
    }
};

// Hosts the CLAP through our own small host: dlopen + clap_entry. The thread that loads it is the
// main thread; the thread that calls process() is the audio thread, which may be the same one. While
// the plug-in processes, its flush requests are left to the next process() call: flush never runs
// on the main thread then, so never during process().
class ClapPlugin final : public ClapHostedPlugin
{
public:
    // Only descriptor 0 of the factory is created. If init fails, the plug-in is destroyed at once
    // and plugin is left null, which isLoaded reports.
    ClapPlugin (std::shared_ptr<ClapModule> m, const juce::String& hostName)
        : host (hostName.isNotEmpty() ? hostName.toStdString() : "tarvo-host"), module (std::move (m))
    {
        const auto& factory = module->factory();
        const auto* descriptor = factory.get_plugin_descriptor (&factory, 0);
        plugin = descriptor != nullptr ? factory.create_plugin (&factory, host.clapHost(), descriptor->id) : nullptr;
        if (plugin != nullptr && ! plugin->init (plugin))
        {
            plugin->destroy (plugin);
            plugin = nullptr;
        }
        // With no plug-in, every extension stays null and no parameters are read; loadClap then
        // discards the object.
        if (plugin == nullptr)
            return;

        // Extensions are queried only after a successful init.
        params = extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
        audioPorts = extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);
        portsConfig = extension<clap_plugin_audio_ports_config_t> (CLAP_EXT_AUDIO_PORTS_CONFIG);
        state = extension<clap_plugin_state_t> (CLAP_EXT_STATE);
        latency = extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY);
        renderMode = extension<clap_plugin_render_t> (CLAP_EXT_RENDER);
        gui = extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
        readParameterList();
    }

    // Closes the editor, stops and deactivates, and only then destroys the plug-in. Nothing runs
    // when creation failed.
    ~ClapPlugin() override
    {
        if (plugin == nullptr)
            return;
        closeEditor();
        release();
        plugin->destroy (plugin);
    }

    bool isLoaded() const noexcept { return plugin != nullptr; }

    juce::String formatName() const override { return "CLAP"; }
    juce::String name() const override { return plugin->desc->name; }
    juce::String vendor() const override { return plugin->desc->vendor; }
    juce::String version() const override { return plugin->desc->version; }

    juce::StringArray categories() const override
    {
        juce::StringArray features;
        // features is a null-terminated array, and may itself be null.
        for (auto** f = plugin->desc->features; f != nullptr && *f != nullptr; ++f)
            features.add (*f);
        return features;
    }

    // Tries each configuration with the wanted main buses and port count; the side chain's channel
    // count only shows in the ports of the selected configuration.
    bool setLayout (const BusLayout& wanted) override
    {
        // Under CLAP a port configuration may be selected only while the plug-in is inactive, so
        // processing is stopped first. The caller must prepare again afterwards.
        release();
        // Without the config extension the layout is fixed, so this only reports whether it
        // already matches.
        if (portsConfig == nullptr)
            return sameLayout (layout(), wanted);
        for (uint32_t i = 0; i < portsConfig->count (plugin); ++i)
        {
            clap_audio_ports_config_t config {};
            // A config is tried only if its main channel counts match and it has 2 input ports
            // when a side chain is wanted, otherwise 1. For example, {mainIn 2, mainOut 2,
            // sidechain 1} needs 2, 2 and 2 input ports.
            if (! portsConfig->get (plugin, i, &config)
                || static_cast<int> (config.main_input_channel_count) != wanted.mainIn
                || static_cast<int> (config.main_output_channel_count) != wanted.mainOut
                || config.input_port_count != (wanted.sidechain > 0 ? 2u : 1u))
                continue;
            // A config that selects but reports a different layout is passed over, and the search
            // goes on.
            if (portsConfig->select (plugin, config.id) && sameLayout (layout(), wanted))
            {
                selectedConfig = config.id;
                return true;
            }
        }
        // After a failed search, the last config this host selected successfully is selected
        // again, if there was one.
        if (selectedConfig != CLAP_INVALID_ID)
            portsConfig->select (plugin, selectedConfig);
        return false;
    }

    BusLayout layout() const override
    {
        // With no audio-ports extension the layout reads as all zeros.
        BusLayout l { 0, 0, 0 };
        if (audioPorts == nullptr)
            return l;
        l.mainIn = portChannels (0, true);
        // The side chain is input port 1, counted only when the plug-in lists more than one input
        // port.
        l.sidechain = audioPorts->count (plugin, true) > 1 ? portChannels (1, true) : 0;
        l.mainOut = portChannels (0, false);
        return l;
    }

    bool prepare (double sampleRate, int maxBlockSize, bool offline) override
    {
        release();
        if (renderMode != nullptr)
            renderMode->set (plugin, offline ? CLAP_RENDER_OFFLINE : CLAP_RENDER_REALTIME);
        // Activates with a minimum of 1 and a maximum of maxBlockSize frames. On failure nothing
        // stays active.
        if (! plugin->activate (plugin, sampleRate, 1, static_cast<uint32_t> (maxBlockSize)))
            return false;
        active = true;
        activeRate = sampleRate;
        activeBlockSize = maxBlockSize;
        activeOffline = offline;
        // When activation succeeds but start_processing fails, the plug-in stays active and
        // prepare returns false.
        processing = plugin->start_processing (plugin);
        // The layout is read once here and cached, so process() uses the ports as they were at
        // activation.
        currentLayout = layout();
        // The output buffer gets at least one channel, so point() has a channel pointer even for a
        // zero-output layout. The silence buffer is a cleared stereo buffer that stands in for an
        // absent side chain.
        output.setSize (juce::jmax (1, currentLayout.mainOut), maxBlockSize);
        silence.setSize (2, maxBlockSize);
        silence.clear();
        return processing;
    }

    void release() override
    {
        if (processing)
            plugin->stop_processing (plugin);
        if (active)
            plugin->deactivate (plugin);
        processing = active = false;
    }

    void process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain,
                  const juce::MidiBuffer& midi, bool bypassed) override
    {
        // A call before prepare, or a block longer than the prepared size, is dropped and main is
        // left untouched.
        const auto n = main.getNumSamples();
        if (! processing || n > output.getNumSamples())
            return;

        // A bypass change is queued first, at time 0, ahead of this block's MIDI.
        queueBypass (bypassed);
        for (const auto m : midi)
            if (m.numBytes <= 3)
                pending.addMidi (static_cast<uint32_t> (juce::jlimit (0, n - 1, m.samplePosition)), m.data, m.numBytes);

        std::array<PortBuffer, 2> inputs;
        PortBuffer out;
        inputs[0].point (main, currentLayout.mainIn);
        inputs[1].point (sidechain != nullptr ? *sidechain : silence, currentLayout.sidechain);
        out.point (output, currentLayout.mainOut);
        // The two port structs are copied into a contiguous array, because audio_inputs expects
        // one.
        std::array<clap_audio_buffer_t, 2> inputPorts { inputs[0].clap, inputs[1].clap };

        clap_process_t p {};
        p.steady_time = steadyTime;
        p.frames_count = static_cast<uint32_t> (n);
        p.audio_inputs = inputPorts.data();
        // The side-chain port is offered only when the cached layout has one, so the silence
        // buffer is pointed at but not sent otherwise.
        p.audio_inputs_count = currentLayout.sidechain > 0 ? 2u : 1u;
        p.audio_outputs = &out.clap;
        p.audio_outputs_count = 1;
        p.in_events = pending.list();
        p.out_events = received.list();
        host.flushRequested.store (false); // this call takes the plug-in's queued events
        plugin->process (plugin, &p);
        // steady_time counts frames since construction and is not reset by prepare.
        steadyTime += n;
        // Clearing pending after the call means parameter events queued while processing reach the
        // plug-in once, in this block.
        pending.clear();
        recordEdits();

        // Only channels present in both buffers are copied back into main. Extra channels of main
        // keep their input.
        for (int ch = 0; ch < currentLayout.mainOut && ch < main.getNumChannels(); ++ch)
            main.copyFrom (ch, 0, output, ch, 0, n);
    }

    // The plug-in is asked again on each call, with 0 when it has no latency extension.
    int latencySamples() override { return latency != nullptr ? static_cast<int> (latency->get (plugin)) : 0; }
    int latencyReportedByThePlugin() override { return latencySamples(); } // a CLAP host asks every time

    std::vector<ParameterInfo> parameters() override
    {
        std::vector<ParameterInfo> result;
        for (const auto& info : clapParameters())
        {
            const auto id = parameterIdFor (info.id);
            if (id.isEmpty())
                continue; // the host bypass: not a processor parameter
            ParameterInfo p;
            p.id = id;
            p.name = juce::String::fromUTF8 (info.name);
            // Through plainFromClap, a parameter the plug-in publishes as normalised reports its
            // plain range and default.
            p.minValue = plainFromClap (info.id, info.min_value);
            p.maxValue = plainFromClap (info.id, info.max_value);
            p.defaultValue = plainFromClap (info.id, info.default_value);
            // A stepped parameter has max - min + 1 steps: min 0 and max 3 give 4. Unstepped
            // parameters report 0.
            p.numSteps = (info.flags & CLAP_PARAM_IS_STEPPED) != 0 ? juce::roundToInt (info.max_value - info.min_value) + 1 : 0;
            p.automatable = (info.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0;
            result.push_back (p);
        }
        return result;
    }

    bool setParameter (const juce::String& id, float plainValue) override
    {
        // Only parameters in the plug-in's list have a cookie, so an unknown id returns false and
        // queues nothing.
        const auto it = cookies.find (numericParameterId (id));
        if (it == cookies.end())
            return false;
        // held stores the value in CLAP's convention, the same value that is sent.
        held[it->first] = clapFromPlain (it->first, plainValue);
        // Queued at time 0, then flushed at once; while processing, it is delivered with the next
        // process() call.
        pending.addParameterValue (0, it->first, it->second, held[it->first]);
        flushPending();
        return true;
    }

    float getParameter (const juce::String& id) override
    {
        double value = 0.0;
        const auto clapId = numericParameterId (id);
        // An unknown id, or a plug-in without parameters, reads as 0.
        return params != nullptr && params->get_value (plugin, clapId, &value) ? plainFromClap (clapId, value) : 0.0f;
    }

    float heldValue (const juce::String& id) override
    {
        const auto clapId = numericParameterId (id);
        const auto it = held.find (clapId);
        // held has entries only for values read from the plug-in or sent to it; any other id reads
        // as 0.
        return it != held.end() ? plainFromClap (clapId, it->second) : 0.0f;
    }

    juce::String textAtKnobPosition (const juce::String& id, float position) override
    {
        // The knob position goes to a plain value, then into CLAP's convention, and the plug-in
        // formats that value.
        return clapValueText (id, clapFromPlain (numericParameterId (id), plainFromNormalised (id, position)));
    }

    juce::String parameterText (const juce::String& id) override
    {
        double value = 0.0;
        char text[CLAP_NAME_SIZE] {};
        const auto clapId = numericParameterId (id);
        if (params == nullptr || ! params->get_value (plugin, clapId, &value)
            || ! params->value_to_text (plugin, clapId, value, text, sizeof (text)))
            return {};
        return juce::String::fromUTF8 (text);
    }

    std::vector<ParameterEdit> takeParameterEdits() override { return edits.take(); }

    juce::MemoryBlock getState() override
    {
        juce::MemoryBlock block;
        // Each write is capped at maxWriteBytes, where 0 means no cap. A missing state extension
        // or a failed save gives an empty block.
        ClapWriteStream stream (block, maxWriteBytes);
        if (state == nullptr || ! state->save (plugin, stream.stream()))
            return {};
        return block;
    }

    bool setState (const juce::MemoryBlock& block) override
    {
        ClapReadStream stream (block, maxReadBytes);
        const auto loaded = state != nullptr && state->load (plugin, stream.stream());
        rereadValuesIfAsked(); // a host rereads at once, inside the plug-in's call to rescan
        return loaded;
    }

    // CLAP 1.1 has no host programs: the plug-in's one program is its current state.
    int numPrograms() override { return 1; }
    juce::String programName (int index) override { return index == 0 ? "Default" : ""; }
    void setProgram (int) override {}

    // Our own message loop, with the plug-in's requests serviced between slices of it, as a host's
    // main thread would.
    void pumpMessages (int milliseconds) override
    {
        // jmax turns a negative duration into 0. The do-while still runs one slice and services
        // the requests once when the time is 0.
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (juce::jmax (0, milliseconds));
        do
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (pumpSliceMs);
            serviceRequests();
        } while (juce::Time::getMillisecondCounter() < end);
    }

    // The order of calls a host makes to embed an editor (clap/ext/gui.h).
    bool openEditor() override
    {
        // A second open reports whether this host's own window exists. An editor embedded by
        // embedEditor has none, so it returns false.
        if (guiCreated)
            return window != nullptr;
        // The window exists before createAndEmbed so it can be sized to the plug-in's editor.
        window = std::make_unique<HostWindow>();
        return createAndEmbed (window->nativeWindowId(), 1.0);
    }

    bool embedEditor (juce::uint64 xWindow, double hostScale, std::function<void (int, int)> onResizeRequest) override
    {
        if (guiCreated)
            return false;
        resizeRequested = std::move (onResizeRequest);
        // Syncing the counter first means that resize requests made before embedding are not
        // forwarded to the new callback.
        seenResizeRequests = host.guiResizeRequests.load();
        return createAndEmbed (xWindow, hostScale);
    }

    void closeEditor() override
    {
        if (! guiCreated)
            return;
        // The editor is hidden before it is destroyed, then this host's window and the embedder's
        // callback are dropped.
        gui->hide (plugin);
        gui->destroy (plugin);
        guiCreated = false;
        window.reset();
        resizeRequested = nullptr;
    }

    juce::Rectangle<int> editorSize() override
    {
        uint32_t width = 0, height = 0;
        // With no editor, or when get_size fails, the size is an empty rectangle.
        if (! guiCreated || ! gui->get_size (plugin, &width, &height))
            return {};
        return { (int) width, (int) height };
    }

    void resizeEditor (int width, int height) override
    {
        // Nothing happens unless the plug-in says it can resize. adjust_size may change w and h,
        // and the window follows the adjusted size only if set_size succeeds.
        if (! guiCreated || ! gui->can_resize (plugin))
            return;
        auto w = (uint32_t) width, h = (uint32_t) height;
        if (gui->adjust_size (plugin, &w, &h) && gui->set_size (plugin, w, h) && window != nullptr)
            window->setSize ((int) w, (int) h);
    }

    void limitStateStreamChunks (int readBytes, int writeBytes) override
    {
        maxReadBytes = readBytes;
        maxWriteBytes = writeBytes;
    }

    std::vector<clap_param_info_t> clapParameters() override
    {
        std::vector<clap_param_info_t> result;
        // The count is asked on each pass; without the params extension the list is empty.
        for (uint32_t i = 0; params != nullptr && i < params->count (plugin); ++i)
        {
            clap_param_info_t info {};
            // Entries whose get_info fails are left out, so result indices need not match plug-in
            // indices.
            if (params->get_info (plugin, i, &info))
                result.push_back (info);
        }
        return result;
    }

    double clapValue (const juce::String& id) override
    {
        double value = 0.0;
        return params != nullptr && params->get_value (plugin, numericParameterId (id), &value) ? value : 0.0;
    }

    bool setClapValue (const juce::String& id, double value) override
    {
        const auto it = cookies.find (numericParameterId (id));
        if (it == cookies.end())
            return false;
        // The value is stored and sent in CLAP's convention unchanged, with no plain conversion,
        // unlike setParameter.
        held[it->first] = value;
        pending.addParameterValue (0, it->first, it->second, value);
        flushPending();
        return true;
    }

    juce::String clapValueText (const juce::String& id, double value) override
    {
        char text[CLAP_NAME_SIZE] {};
        return params != nullptr && params->value_to_text (plugin, numericParameterId (id), value, text, sizeof (text))
                   ? juce::String::fromUTF8 (text)
                   : juce::String();
    }

private:
    bool createAndEmbed (juce::uint64 xWindow, double scale)
    {
        // Only an embedded (not floating) X11 editor is supported; anything else fails before
        // create.
        if (gui == nullptr || ! gui->is_api_supported (plugin, CLAP_WINDOW_API_X11, false)
            || ! gui->create (plugin, CLAP_WINDOW_API_X11, false))
            return false;
        // Set right after create, so the closeEditor calls below can undo a half-made editor.
        guiCreated = true;
        gui->set_scale (plugin, scale);
        uint32_t width = 0, height = 0;
        clap_window_t parent {};
        parent.api = CLAP_WINDOW_API_X11;
        parent.x11 = (clap_xwnd) xWindow;
        if (! gui->get_size (plugin, &width, &height))
        {
            closeEditor();
            return false;
        }
        // Only openEditor's own window is resized here; an embedding host sizes its own window.
        if (window != nullptr)
            window->setSize ((int) width, (int) height);
        if (! gui->set_parent (plugin, &parent) || ! gui->show (plugin))
        {
            closeEditor();
            return false;
        }
        return true;
    }

    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        // Returns nullptr when the plug-in does not offer the extension.
        return static_cast<const Extension*> (plugin->get_extension (plugin, id));
    }

    static bool sameLayout (const BusLayout& a, const BusLayout& b)
    {
        return a.mainIn == b.mainIn && a.mainOut == b.mainOut && a.sidechain == b.sidechain;
    }

    int portChannels (uint32_t index, bool isInput) const
    {
        // The callers check that audioPorts is non-null first. A port whose info cannot be read
        // counts as 0 channels.
        clap_audio_port_info_t info {};
        return audioPorts->get (plugin, index, isInput, &info) ? static_cast<int> (info.channel_count) : 0;
    }

    // The plug-in publishes a parameter whose plain range runs downwards (attack, release) as its
    // normalised value 0..1; our interface speaks plain values, so those are converted here.
    static bool publishesNormalised (const clap_param_info_t& info)
    {
        const auto id = parameterIdFor (info.id);
        const auto low = plainFromNormalised (id, 0.0f), high = plainFromNormalised (id, 1.0f);
        // A parameter counts as normalised when the plug-in lists it as 0..1 and our own plain
        // range is something else. For example, a plain range running from 200 down to 5 gives low
        // 200 and high 5, so it is converted. A plain range of exactly 0..1 is left alone, since
        // the two conventions coincide.
        return id.isNotEmpty() && info.min_value == 0.0 && info.max_value == 1.0 && ! (low == 0.0f && high == 1.0f);
    }

    float plainFromClap (clap_id id, double value) const
    {
        const auto v = static_cast<float> (value);
        // Converts only the ids found in normalisedIds; every other value passes through as a
        // float.
        return normalisedIds.count (id) != 0 ? plainFromNormalised (parameterIdFor (id), v) : v;
    }

    double clapFromPlain (clap_id id, float plain) const
    {
        return normalisedIds.count (id) != 0 ? static_cast<double> (normalisedFromPlain (parameterIdFor (id), plain)) : plain;
    }

    void readParameterList()
    {
        for (const auto& info : clapParameters())
        {
            // Every listed parameter gets its cookie stored. The bypass is recognised by its flag
            // and is never treated as normalised.
            cookies[info.id] = info.cookie;
            if ((info.flags & CLAP_PARAM_IS_BYPASS) != 0)
                bypassId = info.id;
            else if (publishesNormalised (info))
                normalisedIds.insert (info.id);
        }
        // held starts with the plug-in's current values.
        rereadValues();
    }

    void rereadValues()
    {
        // Only ids whose get_value succeeds are refreshed; the others keep their previous held
        // value.
        for (const auto& entry : cookies)
            if (double value = 0.0; params != nullptr && params->get_value (plugin, entry.first, &value))
                held[entry.first] = value;
    }

    void rereadValuesIfAsked()
    {
        // Any number of value rescans since the last check cause one reread.
        if (const auto rescans = host.valueRescans.load(); rescans != seenValueRescans)
        {
            seenValueRescans = rescans;
            rereadValues();
        }
    }

    void queueBypass (bool bypassed)
    {
        // Queues an event only on a change of bypass state, and only when the plug-in lists a
        // bypass parameter.
        if (bypassed == bypassOn || bypassId == CLAP_INVALID_ID)
            return;
        bypassOn = bypassed;
        // cookies has an entry for bypassId, since that id came from the same parameter list.
        pending.addParameterValue (0, bypassId, cookies[bypassId], bypassed ? 1.0 : 0.0);
    }

    // The main thread while the plug-in is not processing; the audio thread (between its process()
    // calls) while it is.
    void flushPending()
    {
        // Without the params extension the queued events are dropped unsent.
        if (params != nullptr)
            params->flush (plugin, pending.list(), received.list());
        pending.clear();
        recordEdits();
    }

    void serviceRequests()
    {
        // exchange clears each flag as it is read, so every request is serviced once.
        if (host.callbackRequested.exchange (false))
            plugin->on_main_thread (plugin);
        // While processing, the flush flag stays raised until process() clears it and takes the
        // queued events itself.
        if (! processing && host.flushRequested.exchange (false))
            flushPending();
        rereadValuesIfAsked();
        // A restart runs prepare again with the last settings; prepare releases the plug-in first.
        // The request is ignored when the plug-in is not active.
        if (host.restartRequested.exchange (false) && active)
            prepare (activeRate, activeBlockSize, activeOffline);
        // Any number of resize requests since the last check reach the embedder as one call, with
        // the most recent size.
        if (const auto requests = host.guiResizeRequests.load(); requests != seenResizeRequests)
        {
            seenResizeRequests = requests;
            if (resizeRequested != nullptr)
                resizeRequested ((int) host.lastRequestedWidth.load(), (int) host.lastRequestedHeight.load());
        }
    }

    void recordEdits()
    {
        // take() empties the output list, so each event is logged once.
        for (const auto& e : received.take())
        {
            const auto id = parameterIdFor (e.id);
            if (id.isEmpty())
                continue;
            if (e.type == CLAP_EVENT_PARAM_VALUE)
                held[e.id] = e.value;
            const auto kind = e.type == CLAP_EVENT_PARAM_VALUE         ? ParameterEdit::Kind::value
                              : e.type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? ParameterEdit::Kind::beginGesture
                                                                         : ParameterEdit::Kind::endGesture;
            // Every kind goes through plainFromClap, so a gesture's 0.0 is converted too.
            edits.add ({ id, kind, plainFromClap (e.id, e.value) });
        }
    }

    ClapHost host; // handed to the factory, so it exists before the plug-in
    std::shared_ptr<ClapModule> module;
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_params_t* params = nullptr;
    const clap_plugin_audio_ports_t* audioPorts = nullptr;
    const clap_plugin_audio_ports_config_t* portsConfig = nullptr;
    const clap_plugin_state_t* state = nullptr;
    const clap_plugin_latency_t* latency = nullptr;
    const clap_plugin_render_t* renderMode = nullptr;
    const clap_plugin_gui_t* gui = nullptr;
    bool guiCreated = false;
    std::unique_ptr<HostWindow> window;
    std::function<void (int, int)> resizeRequested; // the embedding host's, while embedded
    int seenResizeRequests = 0;

    std::map<clap_id, void*> cookies; // every parameter the plug-in lists
    std::map<clap_id, double> held;   // the host's own copy of each value, in CLAP's convention (see heldValue)
    int seenValueRescans = 0;
    std::set<clap_id> normalisedIds;  // parameters whose CLAP values are normalised, not plain
    clap_id bypassId = CLAP_INVALID_ID;
    clap_id selectedConfig = CLAP_INVALID_ID;
    bool bypassOn = false;

    bool active = false, processing = false, activeOffline = false;
    double activeRate = 48000.0;
    int activeBlockSize = 512;
    BusLayout currentLayout;
    juce::AudioBuffer<float> output, silence;
    // Advanced by the frame count of each processed block.
    int64_t steadyTime = 0;

    ClapInputEvents pending;
    ClapOutputEvents received;
    ParameterEditLog edits;
    // Per-call byte caps for the state streams; 0 means no cap.
    int maxReadBytes = 0, maxWriteBytes = 0;
};
} // namespace

std::unique_ptr<HostedPlugin> loadClap (const juce::File& file, juce::String& error, const juce::String& hostName)
{
    // ClapModule::open fills error when it fails. A module that opens but yields no plug-in gets
    // the message below instead.
    auto module = ClapModule::open (file, error);
    if (module == nullptr)
        return {};
    auto plugin = std::make_unique<ClapPlugin> (std::move (module), hostName);
    if (! plugin->isLoaded())
    {
        error = "the CLAP plug-in in " + file.getFullPathName() + " could not be created";
        return {};
    }
    return plugin;
}
} // namespace tarvo::host
