#pragma once

#include <JuceHeader.h>

#include <clap/events.h>
#include <clap/ext/params.h>

#include <atomic>
#include <vector>

namespace tarvo::clap
{
// The processor's parameters as CLAP sees them, plus the host bypass.
// Ids are the same hashes the VST3 publishes; values are plain (the parameter's own range: dB, ms,
// choice index, 0/1), stepped where the parameter is discrete. A parameter whose range runs
// downwards (attack and release: the knob's right end is the fastest time) is published with its
// normalised value 0..1 instead, so min <= max and a rising automation lane turns the knob the
// same way; its value texts still show microseconds and milliseconds.
class ClapParameters
{
public:
    // Outside the 31 bits of the hashed ids, so it can never collide with a processor parameter.
    static constexpr clap_id bypassId = 0x80000000u;

    explicit ClapParameters (juce::AudioProcessor&);

    uint32_t count() const { return static_cast<uint32_t> (entries.size()) + 1; }
    bool describe (uint32_t index, clap_param_info_t&) const;
    bool value (clap_id, double& plain) const;
    bool toText (clap_id, double plain, char* text, uint32_t size) const;
    bool fromText (clap_id, const char* text, double& plain) const;

    // A value sent by the host (process or flush). Lock-free except for JUCE's own listener lock,
    // which the listener call takes exactly as it does under JUCE's own format wrappers.
    void applyHostValue (const clap_event_param_value_t&);
    bool bypassed() const noexcept { return bypass.load (std::memory_order_relaxed); }

    // Changes the calling thread makes while it applies host values or a host state are not the
    // plug-in's own: they must not be echoed back to the host.
    bool isHostWriting() const noexcept;

    class StateLoadScope
    {
    public:
        explicit StateLoadScope (ClapParameters& p) : owner (p) { owner.stateLoader.store (juce::Thread::getCurrentThreadId()); }
        ~StateLoadScope() { owner.stateLoader.store (nullptr); }

    private:
        ClapParameters& owner;
    };

    // For reporting the processor's own changes (index = the processor's parameter index); the
    // value is in the parameter's CLAP convention, as above.
    clap_id idForIndex (int parameterIndex) const;
    double plainForIndex (int parameterIndex, float normalised) const;

private:
    struct Entry
    {
        clap_id id;
        juce::AudioProcessorParameter* parameter;
        const juce::RangedAudioParameter* ranged; // null for parameters without a range (plain = normalised)
        bool normalisedValues;                    // the range runs downwards: CLAP values are normalised
    };

    const Entry* find (clap_id, void* cookie = nullptr) const;
    static double plainFrom (const Entry&, float normalised);
    static float normalisedFrom (const Entry&, double plain);
    static bool isStepped (const Entry&);

    std::vector<Entry> entries;                        // processor order: the host's order
    std::vector<std::pair<clap_id, size_t>> byId;      // sorted, for lookups without allocation
    std::atomic<bool> bypass { false };
    std::atomic<juce::Thread::ThreadID> eventWriter { nullptr };
    std::atomic<juce::Thread::ThreadID> stateLoader { nullptr };
};
} // namespace tarvo::clap
