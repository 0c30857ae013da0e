// The CLAP adapter driven directly, around a probe processor that records what reaches it: where
// blocks split, which path each sub-block takes, what the host hears back.
#include "plugin/NumericParameterId.h"
#include "plugin/clap/ClapPluginInstance.h"
#include "tools/host/ClapHost.h"
#include "tools/host/BareProcessor.h"
#include "tools/host/ClapHostEvents.h"

#include <clap/ext/params.h>

#include <gtest/gtest.h>

namespace tarvo::test
{
namespace
{
// The probe logs every processing call as a Block: its length, whether the bypassed path ran, the
// gain at that moment and the sample positions of its MIDI. Its buses are a stereo main input and
// output plus a stereo side chain that starts deactivated.
class ProbeProcessor final : public host::BareProcessor
{
public:
    struct Block
    {
        // Frames in this one call, which is a sub-block once the adapter has split the host's
        // block.
        int length;
        bool bypassed;
        float gainDb;
        // Positions are relative to the start of this sub-block, not of the host's block.
        std::vector<int> midiOffsets;
    };

    ProbeProcessor()
        : host::BareProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                    .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false))
    {
        // Gain runs from -24 to 24 with default 0, and mode has three choices with default index
        // 1; the parameter-info test checks exactly these numbers.
        addParameter (gain = new juce::AudioParameterFloat (juce::ParameterID { "gain", 1 }, "Gain",
                                                            juce::NormalisableRange<float> (-24.0f, 24.0f), 0.0f));
        addParameter (mode = new juce::AudioParameterChoice (juce::ParameterID { "mode", 1 }, "Mode",
                                                             juce::StringArray { "A", "B", "C" }, 1));
    }

    // Both paths go through record, and only the flag differs, so a test can tell which one the
    // adapter chose for each sub-block.
    void processBlock (juce::AudioBuffer<float>& b, juce::MidiBuffer& m) override { record (b, m, false); }
    void processBlockBypassed (juce::AudioBuffer<float>& b, juce::MidiBuffer& m) override { record (b, m, true); }

    // Accepts a main input equal to the output, or mono into stereo, with one or two output
    // channels and a side chain of up to two (zero when off). That gives three main layouts times
    // three side-chain states, the nine configurations counted further down.
    bool isBusesLayoutSupported (const BusesLayout& l) const override
    {
        const auto in = l.getMainInputChannelSet(), out = l.getMainOutputChannelSet();
        return (in == out || (in == juce::AudioChannelSet::mono() && out == juce::AudioChannelSet::stereo()))
               && out.size() <= 2 && out.size() >= 1 && l.getChannelSet (true, 1).size() <= 2;
    }

    bool acceptsMidi() const override { return true; }

    juce::AudioParameterFloat* gain;
    juce::AudioParameterChoice* mode;
    std::vector<Block> blocks;

private:
    void record (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed)
    {
        // The gain is read when the call starts, so it shows the value events applied before this
        // sub-block.
        Block b { buffer.getNumSamples(), bypassed, gain->get(), {} };
        for (const auto m : midi)
            b.midiOffsets.push_back (m.samplePosition);
        blocks.push_back (b);
    }
};

// The tests address parameters through the same numericParameterId mapping of the string IDs that
// the expected CLAP ids come from.
const auto gainId = tarvo::numericParameterId ("gain");
const auto modeId = tarvo::numericParameterId ("mode");
// The bypass is a CLAP parameter beyond the probe's two, which is why count reports 3.
constexpr clap_id bypassId = clap::ClapParameters::bypassId;
} // namespace

class ClapAdapter : public testing::Test
{
protected:
    void SetUp() override
    {
        // The instance receives ownership of the processor, and probe stays as a raw pointer only
        // for inspection.
        auto owned = std::make_unique<ProbeProcessor>();
        probe = owned.get();
        instance = new clap::ClapPluginInstance (host.clapHost(), std::move (owned));
        plugin = instance->clapPlugin();
        // init must succeed before extensions are queried; get_extension follows it.
        ASSERT_TRUE (plugin->init (plugin));
        params = static_cast<const clap_plugin_params_t*> (plugin->get_extension (plugin, CLAP_EXT_PARAMS));
        ASSERT_NE (params, nullptr);
    }

    void TearDown() override
    {
        // deactivate only after a successful activate, then destroy through the plugin rather than
        // deleting instance directly.
        if (active)
            plugin->deactivate (plugin);
        plugin->destroy (plugin);
    }

    void activate (int maxFrames = 256)
    {
        // 48 kHz, with a minimum of 1 frame and the given maximum; the flag tells TearDown to
        // deactivate.
        ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, static_cast<uint32_t> (maxFrames)));
        active = true;
    }

    void process (int frames)
    {
        audio.setSize (2, frames);
        audio.clear();
        // Input and output share the same two channel pointers, so processing happens in place on
        // a buffer cleared each call.
        std::array<float*, 2> channels { audio.getWritePointer (0), audio.getWritePointer (1) };
        clap_audio_buffer_t in {}, out {};
        in.data32 = out.data32 = channels.data();
        in.channel_count = out.channel_count = 2;

        clap_process_t p {};
        p.frames_count = static_cast<uint32_t> (frames);
        p.audio_inputs = &in;
        p.audio_inputs_count = 1;
        p.audio_outputs = &out;
        p.audio_outputs_count = 1;
        p.in_events = events.list();
        p.out_events = received.list();
        ASSERT_EQ (plugin->process (plugin, &p), CLAP_PROCESS_CONTINUE);
        // Input events are cleared after each call so the next one starts empty. Output events
        // stay in received until take().
        events.clear();
    }

    void addController (uint32_t time)
    {
        // A three-byte MIDI event queued at the given time.
        const uint8_t cc[] = { 0xb0, 7, 100 };
        events.addMidi (time, cc, 3);
    }

    host::ClapHost host;
    ProbeProcessor* probe = nullptr;
    clap::ClapPluginInstance* instance = nullptr;
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_params_t* params = nullptr;
    bool active = false;
    juce::AudioBuffer<float> audio;
    host::ClapInputEvents events;
    host::ClapOutputEvents received;
};

// Events at 0, 100, 150, 200 and 230 in 256 frames. The gain at 0 needs no split, the gain at 100
// and the bypass at 200 do, and MIDI does not. That gives [0,100) at -6 dB, [100,200) at 12 dB
// with MIDI at 150-100 = 50, and [200,256), 56 frames bypassed, with MIDI at 230-200 = 30.
TEST_F (ClapAdapter, SplitsTheBlockWhereParametersAndBypassChange)
{
    activate();
    events.addParameterValue (0, gainId, nullptr, -6.0);
    events.addParameterValue (100, gainId, nullptr, 12.0);
    addController (150);
    events.addParameterValue (200, bypassId, nullptr, 1.0);
    addController (230);
    process (256);

    ASSERT_EQ (probe->blocks.size(), 3u);
    const auto& b = probe->blocks;
    EXPECT_EQ (b[0].length, 100);
    EXPECT_FALSE (b[0].bypassed);
    EXPECT_FLOAT_EQ (b[0].gainDb, -6.0f);
    EXPECT_EQ (b[1].length, 100);
    EXPECT_FLOAT_EQ (b[1].gainDb, 12.0f);
    EXPECT_EQ (b[1].midiOffsets, std::vector<int> { 50 });
    EXPECT_EQ (b[2].length, 56);
    EXPECT_TRUE (b[2].bypassed);
    EXPECT_EQ (b[2].midiOffsets, std::vector<int> { 30 });
}

TEST_F (ClapAdapter, BypassHoldsAcrossBlocksUntilTheHostTurnsItOff)
{
    activate();
    events.addParameterValue (0, bypassId, nullptr, 1.0);
    process (64);
    process (64);
    events.addParameterValue (10, bypassId, nullptr, 0.0);
    process (64);

    // Two whole 64-frame calls bypassed, then the third split at 10: 10 frames bypassed and 54
    // not, four blocks in all.
    ASSERT_EQ (probe->blocks.size(), 4u);
    EXPECT_TRUE (probe->blocks[0].bypassed && probe->blocks[1].bypassed && probe->blocks[2].bypassed);
    EXPECT_EQ (probe->blocks[2].length, 10);
    EXPECT_FALSE (probe->blocks[3].bypassed);
}

// Events stamped at 500 in a 64-frame block cause no split. Their values are still applied, but
// the MIDI event is not passed on.
TEST_F (ClapAdapter, EventsStampedPastTheBlockStillSetTheirValue)
{
    activate();
    events.addParameterValue (0, modeId, nullptr, 2.0);
    events.addParameterValue (500, gainId, nullptr, 3.0);
    addController (500);
    process (64);

    ASSERT_EQ (probe->blocks.size(), 1u);
    EXPECT_TRUE (probe->blocks[0].midiOffsets.empty());
    EXPECT_EQ (probe->mode->getIndex(), 2);
    EXPECT_FLOAT_EQ (probe->gain->get(), 3.0f);
}

// Values the host sent produce no output events and no flush request. An edit the processor makes
// itself asks for a flush and comes out on the next process as begin, value in plain units, end.
TEST_F (ClapAdapter, ReportsTheProcessorsOwnEditsButNotTheHosts)
{
    activate();
    events.addParameterValue (0, gainId, nullptr, 6.0);
    process (32);
    EXPECT_TRUE (received.take().empty());
    EXPECT_FALSE (host.flushRequested.load());

    probe->gain->beginChangeGesture();
    probe->gain->setValueNotifyingHost (probe->gain->convertTo0to1 (-12.0f));
    probe->gain->endChangeGesture();
    EXPECT_TRUE (host.flushRequested.load());

    process (32);
    const auto out = received.take();
    ASSERT_EQ (out.size(), 3u);
    EXPECT_EQ (out[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ (out[1].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ (out[1].id, gainId);
    EXPECT_NEAR (out[1].value, -12.0, 1.0e-4);
    EXPECT_EQ (out[2].type, CLAP_EVENT_PARAM_GESTURE_END);
}

// No activate: flush applies the mode value without calling processBlock and sends nothing back.
TEST_F (ClapAdapter, FlushAppliesValuesWithoutAudio)
{
    events.addParameterValue (0, modeId, nullptr, 0.0);
    params->flush (plugin, events.list(), received.list());
    EXPECT_EQ (probe->mode->getIndex(), 0);
    EXPECT_TRUE (probe->blocks.empty());
    EXPECT_TRUE (received.take().empty());
}

// Info is indexed gain, mode, bypass, and index 3 is refused. Values are plain, so the mode's
// range is its choice index with maximum 2 and default 1.
TEST_F (ClapAdapter, DescribesPlainRangesStepsAndTheBypass)
{
    ASSERT_EQ (params->count (plugin), 3u);
    clap_param_info_t gainInfo {}, modeInfo {}, bypassInfo {};
    ASSERT_TRUE (params->get_info (plugin, 0, &gainInfo));
    ASSERT_TRUE (params->get_info (plugin, 1, &modeInfo));
    ASSERT_TRUE (params->get_info (plugin, 2, &bypassInfo));
    clap_param_info_t none {};
    EXPECT_FALSE (params->get_info (plugin, 3, &none));

    EXPECT_EQ (gainInfo.id, gainId);
    EXPECT_STREQ (gainInfo.name, "Gain");
    EXPECT_EQ (gainInfo.min_value, -24.0);
    EXPECT_EQ (gainInfo.max_value, 24.0);
    EXPECT_EQ (gainInfo.default_value, 0.0);
    EXPECT_EQ (gainInfo.flags & CLAP_PARAM_IS_STEPPED, 0u);
    EXPECT_NE (gainInfo.flags & CLAP_PARAM_IS_AUTOMATABLE, 0u);

    EXPECT_EQ (modeInfo.max_value, 2.0);
    EXPECT_EQ (modeInfo.default_value, 1.0);
    EXPECT_NE (modeInfo.flags & CLAP_PARAM_IS_STEPPED, 0u);

    EXPECT_EQ (bypassInfo.id, bypassId);
    EXPECT_NE (bypassInfo.flags & CLAP_PARAM_IS_BYPASS, 0u);
}

// Hosts clamp to [min_value, max_value]: a knob whose range runs downwards (like the attack times,
// position 0 = 800 us) is published as its position 0..1, so the minimum is below the maximum and
// a host's automation lane moves the way the knob does.
TEST (ClapParameterInfo, ARangeRunningDownwardsReportsItsLowerEndAsMinimum)
{
    // A range mapping position p to end - p * (end - start): p = 0 gives 800 and p = 1 gives 20.
    // The default 250 sits at (800 - 250) / 780, about 0.705.
    host::BareProcessor processor;
    const juce::NormalisableRange<float> downwards (
        20.0f, 800.0f, [] (float start, float end, float p) { return end - p * (end - start); },
        [] (float start, float end, float v) { return (end - v) / (end - start); });
    processor.addParameter (new juce::AudioParameterFloat (juce::ParameterID { "time", 1 }, "Time", downwards, 250.0f));

    // ClapParameters built straight on the processor, with no plug-in instance around it.
    clap::ClapParameters parameters (processor);
    clap_param_info_t info {};
    ASSERT_TRUE (parameters.describe (0, info));
    EXPECT_EQ (info.min_value, 0.0);
    EXPECT_EQ (info.max_value, 1.0);
    EXPECT_NEAR (info.default_value, downwards.convertTo0to1 (250.0f), 1.0e-6);
}

TEST_F (ClapAdapter, TextConversionsUseTheParametersOwnFunctions)
{
    char text[64] {};
    // Mode value 2 is choice index 2 of A, B, C, and the text B reads back as index 1.
    ASSERT_TRUE (params->value_to_text (plugin, modeId, 2.0, text, sizeof (text)));
    EXPECT_STREQ (text, "C");
    double value = -1.0;
    ASSERT_TRUE (params->text_to_value (plugin, modeId, "B", &value));
    EXPECT_EQ (value, 1.0);

    ASSERT_TRUE (params->value_to_text (plugin, gainId, -7.5, text, sizeof (text)));
    ASSERT_TRUE (params->text_to_value (plugin, gainId, text, &value));
    // The gain's text is rounded, so the round trip is only checked to within 0.01 dB.
    EXPECT_NEAR (value, -7.5, 0.01);

    // An unknown id fails, and so does empty text for a known one.
    EXPECT_FALSE (params->value_to_text (plugin, 12345u, 0.0, text, sizeof (text)));
    EXPECT_FALSE (params->text_to_value (plugin, gainId, "", &value));
}

TEST_F (ClapAdapter, LatencyChangesReachTheHostOnItsMainThread)
{
    // Setting latency only asks for a main-thread callback. The host hears the change when
    // on_main_thread runs.
    probe->setLatencySamples (64);
    EXPECT_TRUE (host.callbackRequested.exchange (false));
    EXPECT_EQ (host.latencyChanges.load(), 0); // only once the host calls back on its main thread
    plugin->on_main_thread (plugin);
    EXPECT_EQ (host.latencyChanges.load(), 1);

    activate();
    // Once active, the change is carried by a restart request instead, so the count of latency
    // changes stays at 1.
    probe->setLatencySamples (128);
    plugin->on_main_thread (plugin);
    EXPECT_TRUE (host.restartRequested.load()) << "a running plug-in changes latency through a restart";
    EXPECT_EQ (host.latencyChanges.load(), 1);
}

TEST_F (ClapAdapter, OfflineRenderingSwitchesTheProcessorToNonRealtime)
{
    // The render extension sets and clears the processor's non-realtime flag.
    const auto* render = static_cast<const clap_plugin_render_t*> (plugin->get_extension (plugin, CLAP_EXT_RENDER));
    ASSERT_NE (render, nullptr);
    ASSERT_TRUE (render->set (plugin, CLAP_RENDER_OFFLINE));
    EXPECT_TRUE (probe->isNonRealtime());
    ASSERT_TRUE (render->set (plugin, CLAP_RENDER_REALTIME));
    EXPECT_FALSE (probe->isNonRealtime());
}

TEST_F (ClapAdapter, OffersEveryAcceptedPortConfigurationAndAppliesTheChosenOne)
{
    const auto* configs = static_cast<const clap_plugin_audio_ports_config_t*> (
        plugin->get_extension (plugin, CLAP_EXT_AUDIO_PORTS_CONFIG));
    ASSERT_NE (configs, nullptr);
    // Three main layouts times three side-chain states (off, mono, stereo).
    ASSERT_EQ (configs->count (plugin), 9u); // stereo, mono and mono-to-stereo main buses, side chain off, mono or stereo

    clap_audio_ports_config_t first {};
    ASSERT_TRUE (configs->get (plugin, 0, &first));
    EXPECT_EQ (first.main_input_channel_count, 2u);
    EXPECT_EQ (first.input_port_count, 2u);
    EXPECT_EQ (probe->getChannelCountOfBus (true, 1), 2) << "the default configuration has the stereo side chain";

    // Picks the mono-into-stereo configuration that has one input port, that is, the side chain
    // off.
    for (uint32_t i = 0; i < configs->count (plugin); ++i)
    {
        clap_audio_ports_config_t c {};
        ASSERT_TRUE (configs->get (plugin, i, &c));
        if (c.main_input_channel_count == 1 && c.main_output_channel_count == 2 && c.input_port_count == 1)
        {
            ASSERT_TRUE (configs->select (plugin, c.id));
        }
    }
    EXPECT_EQ (probe->getMainBusNumInputChannels(), 1);
    EXPECT_EQ (probe->getMainBusNumOutputChannels(), 2);
    EXPECT_FALSE (probe->getBus (true, 1)->isEnabled());

    activate();
    // Selecting a configuration is refused while the plug-in is active.
    EXPECT_FALSE (configs->select (plugin, first.id)) << "no new ports while active";
}
} // namespace tarvo::test
