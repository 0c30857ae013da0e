/*
 * Shared setup and checks for the fuzz targets. initialise points HOME at a fresh temporary folder
 * and starts JUCE on the calling thread. shutDownAtExit then arranges for the target's release
 * callback to run before that JUCE scope is deleted. prepare and makePreparedProcessor give a
 * processor a stereo layout with the side chain on, at 48 kHz with 256-sample blocks.
 * checkProcessor runs one timer tick, checks the parameter ranges and renders two blocks of a
 * fixed signal, calling fail at the first bad value.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "tests/support/ProcessorHarness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tarvo::fuzz
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
// Two blocks of 256 give 512 samples per check; the signal's sample counter runs on across both
// blocks, so the second block continues the first one's phase.
constexpr int blocksPerCheck = 2;

// Set by initialise and read by removeHome at exit.
juce::File& homeFolder()
{
    static juce::File folder;
    return folder;
}

void removeHome() { homeFolder().deleteRecursively(); }

// A raw pointer rather than a static object, so shutDown decides when JUCE shuts down instead of
// static destruction order.
juce::ScopedJuceInitialiser_GUI*& juceScope()
{
    static juce::ScopedJuceInitialiser_GUI* scope = nullptr;
    return scope;
}

std::function<void()>& releaseTarget()
{
    static std::function<void()> release;
    return release;
}

void shutDown()
{
    // The release callback runs first, so the target's objects are gone before JUCE is torn down;
    // an empty callback, as some targets pass, is skipped.
    if (releaseTarget())
        releaseTarget()();
    delete juceScope();
    juceScope() = nullptr;
}

// A loud two-tone signal on the main input and a quieter one on the side chain, so every
// detector path has something to work on. Deterministic: the same input always renders the same.
void fillTestSignal (juce::AudioBuffer<float>& buffer, TarvoProcessor& processor, int64_t& t)
{
    // Clearing zeroes any channel below that is neither a main input nor a side-chain channel.
    buffer.clear();
    const auto mainChannels = processor.getMainBusNumInputChannels();
    for (int n = 0; n < buffer.getNumSamples(); ++n, ++t)
    {
        // t counts samples across calls, so x is in seconds: t = 48000 gives x = 1.0.
        const auto x = static_cast<double> (t) / sampleRate;
        // The two tones peak at no more than 0.5 + 0.3 = 0.8, and the side chain gets a quarter of
        // that, at most 0.2.
        const auto sample = static_cast<float> (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * x)
                                                + 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 3100.0 * x));
        for (int ch = 0; ch < mainChannels; ++ch)
            buffer.setSample (ch, n, sample);
        for (int ch = 0; ch < processor.getChannelCountOfBus (true, 1); ++ch)
            buffer.setSample (test::sidechainChannel (processor, ch), n, 0.25f * sample);
    }
}
} // namespace

// Never returns; std::abort skips atexit handlers, so the temporary HOME stays behind after a
// failure.
void fail (const juce::String& what)
{
    std::fprintf (stderr, "FUZZ CHECK FAILED: %s\n", what.toRawUTF8());
    std::abort();
}

void initialise()
{
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array, not a string
    // literal.
    char pattern[] = "/tmp/tarvo-fuzz-home-XXXXXX";
    if (mkdtemp (pattern) == nullptr)
        fail ("no temporary HOME");
    setenv ("HOME", pattern, 1);
    homeFolder() = juce::File (pattern);
    // atexit handlers run in reverse order, so the shutDown registered later by shutDownAtExit
    // runs before this folder is removed.
    std::atexit (removeHome);

    juceScope() = new juce::ScopedJuceInitialiser_GUI();
    // This makes message-thread work, such as the timer tick in checkProcessor, legal on the
    // fuzzing thread.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

void shutDownAtExit (std::function<void()> release)
{
    releaseTarget() = std::move (release);
    // The handler is registered after initialise's removeHome, so the objects and JUCE go first
    // and the folder goes last.
    std::atexit (shutDown);
}

void prepare (TarvoProcessor& processor)
{
    // The layout is set before prepare, so the preparation already sees the side chain.
    if (! test::setLayout (processor, 2, 2, 2))
        fail ("stereo with side chain refused");
    test::prepare (processor, sampleRate, blockSize);
}

std::unique_ptr<TarvoProcessor> makePreparedProcessor()
{
    auto processor = std::make_unique<TarvoProcessor>();
    prepare (*processor);
    return processor;
}

void checkParameterRanges (TarvoProcessor& processor)
{
    for (auto* p : processor.getParameters())
    {
        // Parameters without a range are skipped.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged == nullptr)
            continue;

        const auto normalised = ranged->getValue();
        if (! std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
            fail ("parameter " + ranged->paramID + " normalised " + juce::String (normalised));

        const auto& range = ranged->getNormalisableRange();
        // The plain value is read from the parameter state's raw atomic under the same ID. Both
        // bounds are inclusive: a range of 0..10 accepts exactly 10.
        const auto plain = processor.parameters.getRawParameterValue (ranged->paramID)->load();
        if (! std::isfinite (plain) || plain < range.start || plain > range.end)
            fail ("parameter " + ranged->paramID + " plain " + juce::String (plain) + " outside "
                  + juce::String (range.start) + ".." + juce::String (range.end));
    }
}

void checkProcessor (TarvoProcessor& processor)
{
    test::Access::timerTick (processor);
    checkParameterRanges (processor);

    // t restarts at zero, so every check feeds the same samples.
    int64_t t = 0;
    // One buffer serves both blocks; processBlock writes its output in place, and fillTestSignal
    // clears it again before each block.
    auto buffer = test::processBuffer (processor, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < blocksPerCheck; ++block)
    {
        fillTestSignal (buffer, processor, t);
        processor.processBlock (buffer, midi);
        for (int ch = 0; ch < processor.getMainBusNumOutputChannels(); ++ch)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                if (! std::isfinite (buffer.getSample (ch, n)))
                    fail ("output not finite: channel " + juce::String (ch) + " sample " + juce::String (n));
    }
}

juce::MemoryBlock stateOf (TarvoProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (TarvoProcessor& processor, const juce::MemoryBlock& chunk)
{
    processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
}

void writeBytes (const juce::File& file, const uint8_t* data, size_t size)
{
    file.getParentDirectory().createDirectory();
    // A write of zero bytes may report failure without being treated as one.
    if (! file.replaceWithData (data, size) && size > 0)
        fail ("could not write " + file.getFullPathName());
}
} // namespace tarvo::fuzz
