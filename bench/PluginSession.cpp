/*
 * Builds the fixed list of benchmark set-ups once and plays any one of them through a loaded
 * plug-in. makeConfigurations assembles B1..B8, several entries copied from an earlier one and
 * then changed, and configurations() keeps the list in a function-local static, so
 * findConfiguration and the benchmarks hold stable pointers into it. A Session loads the CLAP or
 * VST3 build, sets its layout and parameters, prepares it, builds a looped programme and a shifted
 * side-chain copy, and then warms up by playing. Each processBlock toggles the ratio when due,
 * fills the block from the loop or with silence, and hands it to the plug-in.
 */
#include "bench/PluginSession.h"

#include "tools/host/TestSignals.h"

#include <cmath>
#include <cstdlib>

namespace tarvo::bench
{
namespace
{
// At 48 kHz the loop is 192000 samples long; fillBlock wraps to its start after that.
constexpr double kProgrammeSeconds = 4.0;   // looped

// Live worst case: every feature that costs something at once.
std::vector<std::pair<const char*, float>> liveWorstCase()
{
    return { { "os", 2.0f },            // 4x
             { "stereoMode", 2.0f },    // M-S ...
             { "stereoSplit", 1.0f },   // ... with its own settings per side
             { "dualUnit", 1.0f },      // serial ...
             { "unitLink", 0.0f },      // ... unlinked
             { "nukeBlend", 50.0f },
             { "scExt", 1.0f },
             { "catch", 2.0f },
             { "scHpf", 120.0f },
             { "scHpfSlope", 2.0f },    // 24 dB/oct
             { "scTilt", 3.0f },
             { "punch", 50.0f },
             { "tolerance", 2.0f },     // Vintage
             { "era", 2.0f } };         // Rev F
}

// Appends each extra pair to base with a fold expression; base is taken by value, so the caller's
// vector is left as it was.
template <typename... Extra>
std::vector<std::pair<const char*, float>> with (std::vector<std::pair<const char*, float>> base, Extra... extra)
{
    (base.push_back (extra), ...);
    return base;
}

std::vector<Configuration> makeConfigurations()
{
    std::vector<Configuration> all;

    Configuration b1;
    b1.name = "B1";
    b1.description = "defaults: 2x, Link, ratio 1, Rev D/LN";
    b1.alsoVst3 = true;
    all.push_back (b1);

    Configuration b2;
    b2.name = "B2";
    b2.description = "1x tracking";
    b2.parameters = { { "tracking", 1.0f } };
    all.push_back (b2);

    Configuration b3;
    b3.name = "B3";
    b3.description = "live worst case: 4x, M-S split, serial unlinked, nuke 50 %, ext SC, catch 2 ms, HPF 24 dB/oct + tilt, punch 50 %, Vintage, Rev F";
    b3.parameters = liveWorstCase();
    b3.sidechain = true;
    b3.alsoVst3 = true;
    all.push_back (b3);

    // B4 starts as a copy of B3, so it keeps B3's parameters and side chain, and alsoVst3 has to
    // be cleared because the copy carried B3's true.
    Configuration b4 = b3;
    b4.name = "B4";
    b4.description = "B3 with a ratio button toggled every 25 ms";
    b4.ratioToggleSeconds = 0.025;
    b4.alsoVst3 = false;
    all.push_back (b4);

    Configuration b5 = b3;
    b5.name = "B5";
    b5.description = "B3 offline, Render OS 8x";
    b5.parameters = with (liveWorstCase(), std::pair { "osRender", 3.0f });
    b5.offline = true;
    b5.alsoVst3 = false;
    all.push_back (b5);

    // B6 copies B5, keeping its offline flag and osRender, and changes only the rate.
    Configuration b6 = b5;
    b6.name = "B6";
    b6.description = "B5 at 192 kHz";
    b6.sampleRate = 192000.0;
    all.push_back (b6);

    Configuration b7;
    b7.name = "B7";
    b7.description = "asleep: defaults, digital silence after 30 s of it";
    b7.silence = true;
    b7.warmUpSeconds = 30.0;
    all.push_back (b7);

    // Each block size gets its own copy of B1, named B8/16, B8/512 and B8/8192, so only blockSize
    // differs.
    for (const int size : { 16, 512, 8192 })
    {
        Configuration b8 = b1;
        b8.name = "B8/" + std::to_string (size);
        b8.description = "B1 in blocks of " + std::to_string (size);
        b8.blockSize = size;
        b8.alsoVst3 = false;
        all.push_back (b8);
    }
    return all;
}
} // namespace

const std::vector<Configuration>& configurations()
{
    // Built on the first call and kept until the program ends, so the addresses handed out by
    // findConfiguration and by the benchmark registration stay valid.
    static const auto all = makeConfigurations();
    return all;
}

const Configuration* findConfiguration (const std::string& name)
{
    for (const auto& c : configurations())
        if (c.name == name)
            return &c;
    // No configuration has the exact name; the caller prints an error.
    return nullptr;
}

Session::Session (const Configuration& c, Format format) : config (c)
{
    plugin = format == Format::clap ? host::loadClap (host::builtClap(), loadError)
                                    : host::loadVst3 (host::builtVst3(), loadError);
    // A failed load leaves plugin null, so isReady is false and loadError holds the reason.
    if (plugin == nullptr)
        return;

    // Two inputs and two outputs, plus a two-channel side chain only when the configuration feeds
    // one; on refusal the plug-in is dropped so that isReady reports false.
    if (! plugin->setLayout ({ 2, 2, config.sidechain ? 2 : 0 }))
    {
        loadError = "layout refused";
        plugin.reset();
        return;
    }
    for (const auto& [id, value] : config.parameters)
        plugin->setParameter (id, value);
    // Read after the configuration's parameters, so its values win; "punch=20,os=1" sets punch to
    // 20 and then os to 1.
    if (const char* extra = std::getenv ("TARVO_BENCH_SET"))   // "id=value,id=value": what-if runs
        for (const auto& item : juce::StringArray::fromTokens (extra, ",", ""))
            plugin->setParameter (item.upToFirstOccurrenceOf ("=", false, false),
                                  item.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
    plugin->prepare (config.sampleRate, config.blockSize, config.offline);
    plugin->pumpMessages (50);   // the timer's unit-2 seeding and latency report

    programme = host::makeDefaultSignal (config.sampleRate, kProgrammeSeconds);
    // The side chain plays the same programme, channels swapped, half its length later.
    const int length = programme.getNumSamples();
    sidechainProgramme.setSize (2, length);
    for (int ch = 0; ch < 2; ++ch)
    {
        // Worked for a length of 192000: source samples 96000..191999 of the other channel go to
        // 0..95999, and 0..95999 go to 96000..191999. For an odd length of 5, source 2..4 goes to
        // 0..2 and 0..1 goes to 3..4.
        sidechainProgramme.copyFrom (ch, 0, programme, 1 - ch, length / 2, length - length / 2);
        sidechainProgramme.copyFrom (ch, length - length / 2, programme, 1 - ch, 0, length / 2);
    }
    block.setSize (2, config.blockSize);
    sidechainBlock.setSize (2, config.blockSize);
    // At 0.025 s and 48 kHz the first toggle is due at sample 1200; -1 turns toggling off.
    nextToggleAt = config.ratioToggleSeconds > 0.0 ? std::llround (config.ratioToggleSeconds * config.sampleRate) : -1;

    // The warm-up goes through processBlock, so position, samplesPlayed and the ratio toggles
    // advance before measuring starts.
    play (config.warmUpSeconds);
}

Session::~Session()
{
    // release runs only when loading and the layout succeeded.
    if (plugin != nullptr)
        plugin->release();
}

void Session::play (double seconds)
{
    // Rounded up to whole blocks: 1 s at 48 kHz in blocks of 512 is 93.75, so 94 blocks are
    // played.
    const auto blocks = (juce::int64) std::ceil (seconds * config.sampleRate / config.blockSize);
    for (juce::int64 b = 0; b < blocks; ++b)
        processBlock();
}

void Session::fillBlock()
{
    const int n = config.blockSize;
    const int length = programme.getNumSamples();
    if (config.silence)
    {
        block.clear();
        sidechainBlock.clear();
        return;
    }
    for (int done = 0; done < n;)
    {
        // A chunk stops at the end of the loop. With position 191800, a length of 192000 and a
        // block of 512, 200 samples are copied first, position wraps to 0, and 312 more follow.
        const int chunk = std::min (n - done, length - position);
        for (int ch = 0; ch < 2; ++ch)
        {
            block.copyFrom (ch, done, programme, ch, position, chunk);
            sidechainBlock.copyFrom (ch, done, sidechainProgramme, ch, position, chunk);
        }
        done += chunk;
        position = (position + chunk) % length;
    }
}

void Session::maybeToggleRatio()
{
    // Checked once per block, so a toggle lands on a block boundary: with blocks of 512 and a step
    // of 1200, the first flip comes before the block that starts at 1536 and the next before the
    // one at 2560.
    if (nextToggleAt < 0 || samplesPlayed < nextToggleAt)
        return;
    ratioPressed = ! ratioPressed;
    plugin->setParameter ("ratio2", ratioPressed ? 1.0f : 0.0f);
    nextToggleAt += std::llround (config.ratioToggleSeconds * config.sampleRate);
}

void Session::processBlock()
{
    maybeToggleRatio();
    fillBlock();
    // Without a side chain the plug-in gets a null side-chain pointer.
    plugin->process (block, config.sidechain ? &sidechainBlock : nullptr, noMidi, false);
    samplesPlayed += config.blockSize;
}
} // namespace tarvo::bench
