// Host state bytes through the CLAP adapter: state.load reads them from the host's stream (served
// a few bytes at a time) into a real processor; then the host processes audio, reads the
// parameters through the params extension, saves the state and loads it back.
#include "tests/fuzz/FuzzSupport.h"

#include "plugin/clap/ClapPluginInstance.h"
#include "tests/support/ProcessorHarness.h"
#include "tools/host/ClapHost.h"
#include "tools/host/ClapHostEvents.h"
#include "tools/host/ClapHostStreams.h"

#include <clap/ext/params.h>
#include <clap/ext/state.h>

#include <array>
#include <cmath>

namespace
{
using namespace tarvo::fuzz;

constexpr double sampleRate = 48000.0;
// Used both as the maximum frame count given to activate and as the frame count of every process
// call.
constexpr uint32_t blockFrames = 256;
constexpr int maxBytesPerRead = 700; // the host serves 1..700 bytes per read

// Holds one CLAP plug-in instance for the whole run. The constructor starts it, fetches its state
// and params extensions, and saves the state of a fresh instance; the destructor stops it.
struct Target
{
    Target()
    {
        auto owned = std::make_unique<TarvoProcessor>();
        // The raw pointer is taken before the unique_ptr is moved into the instance, so
        // checkProcessor can reach the very processor the CLAP adapter drives.
        processor = owned.get();
        instance = new tarvo::clap::ClapPluginInstance (host.clapHost(), std::move (owned));
        plugin = instance->clapPlugin();
        // CLAP needs init before activate; activate gets the sample rate and a frame range of
        // 1..blockFrames.
        if (! plugin->init (plugin) || ! plugin->activate (plugin, sampleRate, 1, blockFrames))
            fail ("the CLAP plug-in did not start");
        state = static_cast<const clap_plugin_state_t*> (plugin->get_extension (plugin, CLAP_EXT_STATE));
        params = static_cast<const clap_plugin_params_t*> (plugin->get_extension (plugin, CLAP_EXT_PARAMS));
        if (state == nullptr || params == nullptr)
            fail ("no state or params extension");
        // Saved once, right after activation; each input is loaded on top of this state.
        newInstanceState = save();
    }

    ~Target()
    {
        // Deactivate comes before destroy, since the plug-in was left active.
        plugin->deactivate (plugin);
        plugin->destroy (plugin);
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock block;
        const tarvo::host::ClapWriteStream stream (block, 0);
        if (! state->save (plugin, stream.stream()))
            fail ("state.save failed");
        return block;
    }

    void load (const juce::MemoryBlock& block, int bytesPerRead)
    {
        const tarvo::host::ClapReadStream stream (block, bytesPerRead);
        state->load (plugin, stream.stream()); // refusing the bytes is fine; what follows must hold
        // exchange both reads and clears the flag, so a main-thread callback the plug-in asked for
        // during load runs exactly once, on this thread, which initialise made the message thread.
        if (host.callbackRequested.exchange (false))
            plugin->on_main_thread (plugin);
    }

    tarvo::host::ClapHost host;
    TarvoProcessor* processor = nullptr;
    tarvo::clap::ClapPluginInstance* instance = nullptr;
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_state_t* state = nullptr;
    const clap_plugin_params_t* params = nullptr;
    juce::MemoryBlock newInstanceState;
};

// Created in LLVMFuzzerInitialize and reset by the release callback at exit.
std::unique_ptr<Target> fixture;
Target& target() { return *fixture; }

void processThroughClap (Target& t)
{
    // in holds four channels: 0 and 1 are the main input, 2 and 3 the side chain.
    juce::AudioBuffer<float> in (4, blockFrames), out (2, blockFrames);
    std::array<float*, 2> mainIn { in.getWritePointer (0), in.getWritePointer (1) };
    std::array<float*, 2> sideIn { in.getWritePointer (2), in.getWritePointer (3) };
    std::array<float*, 2> mainOut { out.getWritePointer (0), out.getWritePointer (1) };

    std::array<clap_audio_buffer_t, 2> inputs {};
    inputs[0].data32 = mainIn.data();
    inputs[1].data32 = sideIn.data();
    inputs[0].channel_count = inputs[1].channel_count = 2;
    clap_audio_buffer_t output {};
    output.data32 = mainOut.data();
    output.channel_count = 2;

    // Both event lists stay empty: the blocks carry audio only.
    tarvo::host::ClapInputEvents events;
    tarvo::host::ClapOutputEvents received;
    for (int block = 0; block < 2; ++block)
    {
        for (uint32_t n = 0; n < blockFrames; ++n)
        {
            // The time runs across both blocks: block 1, frame 0 is 256 / 48000 s, so the sine
            // does not jump between blocks.
            const auto x = static_cast<double> (block * static_cast<int> (blockFrames) + static_cast<int> (n)) / sampleRate;
            const auto s = static_cast<float> (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * x));
            for (int ch = 0; ch < 4; ++ch)
                in.setSample (ch, static_cast<int> (n), ch < 2 ? s : 0.25f * s);
        }

        clap_process_t p {};
        p.frames_count = blockFrames;
        p.audio_inputs = inputs.data();
        p.audio_inputs_count = 2;
        p.audio_outputs = &output;
        p.audio_outputs_count = 1;
        p.in_events = events.list();
        p.out_events = received.list();
        // Any status other than CONTINUE counts as a failure.
        if (t.plugin->process (t.plugin, &p) != CLAP_PROCESS_CONTINUE)
            fail ("process failed");

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < out.getNumSamples(); ++n)
                if (! std::isfinite (out.getSample (ch, n)))
                    fail ("CLAP output not finite");
    }
}

// What the host sees through the params extension: every value finite and inside its range.
void checkClapParameters (Target& t)
{
    for (uint32_t i = 0; i < t.params->count (t.plugin); ++i)
    {
        clap_param_info_t info {};
        double value = 0.0;
        // The info is read by index, the value by the id that info reports.
        if (! t.params->get_info (t.plugin, i, &info) || ! t.params->get_value (t.plugin, info.id, &value))
            fail ("parameter " + juce::String (i) + " unreadable");
        if (! std::isfinite (value) || value < info.min_value || value > info.max_value)
            fail ("CLAP parameter " + juce::String (info.name) + " = " + juce::String (value) + " outside "
                  + juce::String (info.min_value) + ".." + juce::String (info.max_value));
    }
}

// Checks first the processor directly, then the audio path through CLAP, then the values the host
// reads.
void checkAll (Target& t)
{
    checkProcessor (*t.processor);
    processThroughClap (t);
    checkClapParameters (t);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    initialise();
    // Built after initialise, so HOME and JUCE exist before the plug-in starts.
    fixture = std::make_unique<Target>();
    // The release resets the fixture, so the plug-in is deactivated and destroyed before JUCE
    // shuts down.
    shutDownAtExit ([] { fixture.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& t = target();
    // Reloading the fresh-instance state first keeps each input from depending on what the one
    // before it left behind.
    t.load (t.newInstanceState, 0);

    // The fuzzed bytes are served in reads of up to 700 bytes each.
    t.load (juce::MemoryBlock (data, size), maxBytesPerRead);
    checkAll (t);

    // The state the input led to is saved and loaded back, then the same checks run again.
    t.load (t.save(), maxBytesPerRead);
    checkAll (t);
    return 0;
}
