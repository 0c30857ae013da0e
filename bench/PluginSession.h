#pragma once

// The benchmark set-ups B1..B8, played through a built plug-in the way a host plays it: the
// plug-in is loaded, its parameters set, prepared, warmed up, and then fed one block at a time.

#include "tools/host/HostedPlugin.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::bench
{
enum class Format { clap, vst3 };

struct Configuration
{
    std::string name;                                   // "B1", "B8/16", ...
    std::string description;
    std::vector<std::pair<const char*, float>> parameters;   // plain values, applied in order
    double sampleRate = 48000.0;
    int blockSize = 512;
    bool offline = false;
    bool sidechain = false;            // a stereo external side chain is fed
    double ratioToggleSeconds = 0.0;   // > 0: unit 1's second ratio button flips this often
    bool silence = false;              // digital silence instead of programme
    double warmUpSeconds = 1.0;        // played before measuring (30 s of silence puts it to sleep)
    bool alsoVst3 = false;             // measured in both formats (the rest in CLAP only)
};

const std::vector<Configuration>& configurations();
const Configuration* findConfiguration (const std::string& name);

class Session
{
public:
    Session (const Configuration&, Format);
    ~Session();

    bool isReady() const noexcept { return plugin != nullptr; }
    const juce::String& error() const noexcept { return loadError; }

    // One host block of the configuration's programme (or silence), processed in place.
    void processBlock();
    void play (double seconds);

    int blockSize() const noexcept { return config.blockSize; }
    double sampleRate() const noexcept { return config.sampleRate; }

private:
    void fillBlock();
    void maybeToggleRatio();

    Configuration config;
    std::unique_ptr<host::HostedPlugin> plugin;
    juce::String loadError;
    juce::AudioBuffer<float> programme, sidechainProgramme, block, sidechainBlock;
    juce::MidiBuffer noMidi;
    int position = 0;                  // read position in the looped programme
    juce::int64 samplesPlayed = 0;
    juce::int64 nextToggleAt = 0;
    bool ratioPressed = false;
};
} // namespace tarvo::bench
