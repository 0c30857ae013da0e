#pragma once

#include "processor/TarvoProcessor.h"

#include <vector>

// The audio road's private state, for the unit tests (declared a friend by the processor).
struct TarvoProcessorTestAccess
{
    static tarvo::Engine& engine (TarvoProcessor& p) { return p.engine; }
    static bool sleeping (const TarvoProcessor& p) { return p.silenceSleep.isSleeping(); }
    static juce::int64 silentRunSamples (const TarvoProcessor& p) { return p.silenceSleep.silentRunSamples; }
    static float bypassMix (const TarvoProcessor& p) { return p.bypassFade.mix; }
    static bool latencyCheckDue (const TarvoProcessor& p) { return p.latencyCheckDue.load(); }
    static void timerTick (TarvoProcessor& p) { p.timerCallback(); }
    static bool timerRunning (const TarvoProcessor& p) { return p.isTimerRunning(); }
    static bool liveViewWakeRequested (const TarvoProcessor& p) { return p.liveViewWake.isRequested(); }
    // Nothing left for the timer (a change it has to act on wakes it only through the message
    // loop, so "not running" alone may come before it started): no work, no tick to come.
    static bool timerAtRest (const TarvoProcessor& p) { return ! p.timerHasWork() && ! p.isTimerRunning(); }

    static void setUnit2Seeded (TarvoProcessor& p, bool seeded) { p.parameterLinks.unit2Seeded.store (seeded); }
    static void setSlotTrim (TarvoProcessor& p, int slot, float db) { p.comparisonSlots.trimDb[slot].store (db); }
    static void setActiveSlot (TarvoProcessor& p, int slot) { p.comparisonSlots.activeSlot.store (slot); }
    static float slotTrim (const TarvoProcessor& p, int slot) { return p.comparisonSlots.trimDb[slot].load(); }
    static double levelMatchDeadlineMs (const TarvoProcessor& p) { return p.comparisonSlots.levelMatchDeadlineMs.load(); }
    static juce::ValueTree slotTree (const TarvoProcessor& p, int slot)
    {
        const juce::ScopedLock sl (p.comparisonSlots.slotLock);
        return p.comparisonSlots.slotTrees[slot];
    }

    static void startLearn (TarvoProcessor& p, int parameterIndex) { p.midiLearn.learnTarget.store (parameterIndex); }
    static int learnTarget (const TarvoProcessor& p) { return p.midiLearn.learnTarget.load(); }
    static int ccTarget (const TarvoProcessor& p, int cc) { return p.midiLearn.ccTarget[cc].load(); }
    static float ccValue (const TarvoProcessor& p, int cc) { return p.midiLearn.ccValue[cc].load(); }
    static bool ccPending (const TarvoProcessor& p, int cc) { return p.midiLearn.ccPending[cc].load(); }
    static bool mapChanged (const TarvoProcessor& p) { return p.midiLearn.mapChanged.load(); }
};

namespace tarvo::test
{
using Access = TarvoProcessorTestAccess;

inline juce::AudioChannelSet channelSet (int channels)
{
    if (channels <= 0)
        return juce::AudioChannelSet::disabled();
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

inline bool setLayout (TarvoProcessor& p, int mainIn, int mainOut, int sidechain)
{
    auto layout = p.getBusesLayout();
    layout.inputBuses.getReference (0) = channelSet (mainIn);
    layout.outputBuses.getReference (0) = channelSet (mainOut);
    layout.inputBuses.getReference (1) = channelSet (sidechain);
    return p.setBusesLayout (layout);
}

// What a host does before playback.
inline void prepare (TarvoProcessor& p, double rate, int maxBlock)
{
    p.setRateAndBufferSizeDetails (rate, maxBlock);
    p.prepareToPlay (rate, maxBlock);
}

// Writes a parameter's raw (plain) value the way the audio thread reads it.
inline void setRaw (TarvoProcessor& p, const char* id, float plain) { p.parameters.getRawParameterValue (id)->store (plain); }

// A process buffer as the host lays it out: main input channels, then the side chain's.
inline juce::AudioBuffer<float> processBuffer (TarvoProcessor& p, int numSamples)
{
    juce::AudioBuffer<float> b (std::max (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), numSamples);
    b.clear();
    return b;
}

inline int sidechainChannel (TarvoProcessor& p, int ch) { return p.getChannelIndexInProcessBlockBuffer (true, 1, ch); }

// A signal whose every sample differs from its neighbours, so a misaligned read shows.
inline float ramp (juce::int64 t, float scale = 1.0e-5f) { return 0.1f + static_cast<float> (t % 50000) * scale; }
} // namespace tarvo::test
