#pragma once

// The whole compressor signal path of one plug-in instance. The processor owns one Engine and
// drives it from the audio thread only: prepare in prepareToPlay, then before every block update
// with a fresh EngineSettings snapshot, then process on the block. Nothing here allocates or locks
// after prepare; host blocks of any length are cut into sub-blocks of at most maxBlockSize.
//
// Twelve strips: six live roles (unit 1, unit 2 and the nuke layer for the first channel, the same
// three for the second channel when the stereo image is split) and a fade-out copy of each that
// carries the previous wiring through the 20 ms topology cross-fade.
//
// State is public: the processor reads the latency and the measurement atomics, the rest-state
// test compares it, and the tests look inside.

#include "engine/DeltaNormaliser.h"
#include "engine/EngineOversampling.h"
#include "engine/EngineSettings.h"
#include "engine/Lookahead.h"
#include "engine/LiveAutoGain.h"
#include "engine/Routing.h"
#include "engine/SwitchFade.h"
#include "engine/UnitModel.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace tarvo
{
struct RampTargets;

class Engine
{
public:
    using GainRamp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>;
    using BlendRamp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    Engine();
    ~Engine();

    // Rebuilds everything that depends on the rate and block size, applies the snapshot and snaps
    // the ramps. Rates outside 8 kHz..768 kHz are clamped; a non-finite or non-positive rate is
    // taken as 44.1 kHz.
    void prepare (double sampleRate, int maxBlockSize, const EngineSettings& snapshot);

    // Applies a snapshot: topology cross-fade, ramp targets, strip settings, oversampling and
    // lookahead choice (possibly a faded switch), hiss level. Cheap when nothing changed.
    void update (const EngineSettings& snapshot, bool nonRealtime);

    // Processes the first min(numChannels, buffer channels, 2) channels in place. sidechain is
    // used when the snapshot asks for it and it has at least one channel and enough samples.
    // Returns unit 1's peak gain reduction of the block in dB.
    float process (juce::AudioBuffer<float>& buffer, int numChannels, const juce::AudioBuffer<float>* sidechain);

    static Routing routingFor (const EngineSettings& s) noexcept { return tarvo::routingFor (s); }

    // Latency to report to the host, host-rate samples; valid after every update.
    int32_t getLatencySamples() const noexcept { return latencySamples; }

    // The latency update would report for this snapshot, render mode and rate (clamped as
    // prepare clamps it), without an engine: a host that changes a setting learns the new latency
    // before the audio thread has run a block with it. Any thread but the audio thread (the first
    // call builds the oversamplers once to learn their delays).
    static int32_t latencyFor (const EngineSettings& snapshot, bool nonRealtime, double sampleRate);

    //==============================================================================================
    // Sleep support for a silent processor, audio thread only. In a block that may start the sleep
    // the processor calls captureRestState before update, so isAtRest after update also sees what
    // update changed. While asleep: update, then isAtRest; on true skipBlock instead of process.

    // Snapshot of the six live strips and the moving scalars.
    void captureRestState() noexcept;
    // Nothing switching, ramping or measuring, and nothing moved since the snapshot.
    bool isAtRest() const noexcept;
    // Nothing switching, ramping or measuring (the first half of isAtRest).
    bool isSettled() const noexcept;
    // Advances strip counters, delay positions and the loudness follower as numSamples of
    // silence would; the rings already hold silence.
    void skipBlock (int numSamples) noexcept;
    // Zeroes vanishing filter and follower states of all twelve strips (after silent input).
    void flushAllTinyStates() noexcept;

    //==============================================================================================
    // Measurements of the automatic level set. The message thread asks, the audio thread measures
    // inside process, the message thread takes the results.
    //
    // Every new level set and every cancel starts a new generation; a run and its result carry the
    // generation of their request, so a result of a cancelled or superseded run is never handed
    // out, however quickly a cancel and a new request follow each other.

    // Message thread: starts a new level set with the input-level measurement (3 s). Drops
    // whatever an earlier set left waiting.
    void requestHeadroomMeasurement() noexcept;
    // Message thread: the loudness comparison of the current set (0.5 s settle, 2.5 s measured).
    void requestAutoGainMeasurement() noexcept;
    // Message thread: drops every request, run and waiting result; isMeasuring turns false at once.
    void cancelMeasurements() noexcept;
    // Message thread: the input peak level in dBFS (-100 for silence), once per finished run.
    bool takeHeadroomResult (float& levelDb) noexcept;
    // Message thread: the gain in dB (-18..18) that makes the output as loud as the input.
    bool takeAutoGainResult (float& offsetDb) noexcept;
    // Any thread: a level set is requested, running, or has a result not yet taken.
    bool isMeasuring() const noexcept;

    //==============================================================================================
    // Live strip roles in the order the rest copies keep them.
    enum Role { unit1Role, nukeRole, unit2Role, unit1SideRole, nukeSideRole, unit2SideRole, numRoles };

    double sampleRate = 48000.0;
    int32_t maxBlockSize = 512;
    EngineSettings settings;                 // last applied snapshot
    bool nonRealtime = false;
    int32_t oversamplingIndex = -1;          // factor 2^index; -1 before the first choice
    int32_t latencySamples = 0;
    int32_t padDelay = 0;                    // active extra wet delay, 0..2047

    UnitModel unit1, nuke, unit2, fadeUnit1, fadeUnit2, fadeNuke, unit1Side, nukeSide,
              fadeUnit1Side, fadeNukeSide, unit2Side, fadeUnit2Side;

    // Whether each role ran at the last sample; a role that starts to run again starts from a
    // reset strip instead of the gain reduction frozen when it stopped.
    std::array<bool, numRoles> liveRoleRunning {};
    std::array<bool, numRoles> fadeRoleRunning {};

    GainRamp sideUnit2InputGain, sideUnit2OutputGain, sideInputGain, sideOutputGain;
    BlendRamp sideMixRamp { 1.0f };

    Routing fadeRouting { false, false, false, true, false, false };   // wiring of the fade-out strips
    int32_t topologyFadeCount = 0;     // 0 idle, -1 requested, > 0 oversampled samples left
    int32_t topologyFadeLength = 1;
    bool settingsApplied = false;

    BlendRamp deltaRamp;

    SwitchFade switchFade;             // pending oversampling/lookahead change and its fades
    int32_t pendingPadDelay = 0;       // pad delay of the last choice
    int32_t activeLatency = 0;         // latency the dry path is aligned to now

    // Index 1..3: factors 2, 4, 8 (index 0 stays empty: 1x needs none).
    std::array<std::unique_ptr<Oversampler>, kNumOversamplingIndexes> oversamplers;
    std::array<std::unique_ptr<Oversampler>, kNumOversamplingIndexes> sidechainOversamplers;
    OversamplingLatencies oversamplingLatencies {};

    GainRamp inputGain, outputGain, unit2OutputGain;
    BlendRamp dryGain;
    BlendRamp mixRamp { 1.0f };
    BlendRamp nukeBlendRamp;
    BlendRamp unitBlendRamp { 0.5f };
    GainRamp slotTrimGain, unit2InputGain;

    Lookahead lookahead;

    // Measurement handshake with the message thread (automatic level set).
    std::atomic<bool> autoHeadroomRequested { false }, autoHeadroomRunning { false },
                      autoHeadroomReady { false }, autoSetCancelled { false },
                      autoGainRequested { false }, autoGainRunning { false }, autoGainReady { false };
    std::atomic<float> autoGainOffsetDb { 0.0f };
    double agInputEnergy = 0.0, agOutputEnergy = 0.0;
    int64_t agSampleCount = 0, agSettleSamples = 0, agWindowSamples = 0;
    std::atomic<float> measuredInputDb { -100.0f };
    std::atomic<float> loudnessDb { -100.0f };         // output loudness of the last block
    double headroomEnergy = 0.0;
    int64_t headroomCount = 0, headroomSamples = 0;
    // Generations: bumped by every new level set and cancel (message thread); the generation of
    // the latest request of each kind; the generation of each published result.
    std::atomic<uint32_t> measurementGeneration { 0 };
    std::atomic<uint32_t> headroomRequestGeneration { 0 }, autoGainRequestGeneration { 0 };
    std::atomic<uint32_t> headroomResultGeneration { 0 }, autoGainResultGeneration { 0 };
    uint32_t headroomRunGeneration = 0, autoGainRunGeneration = 0;   // audio thread
    float loudnessPower = 0.0f, loudnessCoef = 0.0f;

    juce::AudioBuffer<float> inputCopy;        // the sub-block before the input gain
    juce::AudioBuffer<float> sidechainCopy;    // the sub-block's external side chain
    juce::AudioBuffer<float> monoPartner;      // silent second channel for a mono block's oversampler
    juce::AudioBuffer<float> padRing, dryRing;
    int32_t padWritePos = 0, dryWritePos = 0;

    // Running-rate scratch of the steady wiring, up to 8x the block size: a mono block's second
    // lane, the input that unit 2 in parallel and the nuke layer hear, the side-chain listen
    // samples, the key as pairs, and the split nuke layer's and unit 2's channels.
    struct WiringScratch
    {
        std::vector<float> monoRight, inputLeft, inputRight, listenLeft, listenRight, keyPairs, nukeLeft, nukeRight,
                           unit2Left, unit2Right;
    };
    WiringScratch wiringScratch;
    PairRunScratch pairRunScratch;   // the split pairs' runs

    LiveAutoGain liveAutoGain;

    juce::Random noiseRandom;
    float noiseLevel = 0.0f;                   // hiss amplitude; 0 = off
    float noiseState[2] {};

    float gainReduction1Db = 0.0f, gainReduction2Db = 0.0f;
    std::atomic<float> gainReduction2MeterDb { 0.0f };

    // Snapshot for the sleep test of a silent processor.
    struct RestScalars
    {
        float lookaheadHeldDb = 0.0f, agDryPower = 0.0f, agOutPower = 0.0f, autoGainGain = 0.0f;
        int32_t lookaheadHoldCount = 0, lookaheadSamples = 0, lookaheadWindow = 0,
                oversamplingIndex = 0, padDelay = 0, activeLatency = 0, latencySamples = 0;
    };
    std::array<UnitModel, numRoles> restStrips;
    RestScalars restScalars;

private:
    // The strips of one wiring (live or fade-out) as the sample core sees them.
    struct StripSet
    {
        UnitModel& unit1;
        UnitModel& unit2;
        UnitModel& nuke;
        UnitModel& unit1Side;
        UnitModel& unit2Side;
        UnitModel& nukeSide;
        std::array<bool, numRoles>& running;
    };

    // Ramp values of one oversampled sample.
    struct SampleGains
    {
        float K, D, J, e, I, H, G, Fs, E;
    };

    // One wiring with the ramp values resolved to what each strip gets: per sample while a ramp
    // moves, once per sub-block while none does.
    struct Wiring
    {
        bool encoded;        // M-S on two channels: signal and key are encoded on the way in
        bool split;          // split stereo on two channels: each channel has its own strips
        bool serial, parallel, listen, nukeOn;
        float sideInput;     // second channel's input offset (split)
        float unit1Output, unit1SideOutput, unit2Input, unit2SideInput, unit2Output, unit2SideOutput;
        float unitBlend, nukeBlend, nukeOutput, nukeSideOutput;
    };

    // Peak gain reductions metered over a sub-block, dB.
    struct GainMeters
    {
        float unit1, unit2;
    };

    // A sub-block of the steady wiring at the running rate, run strip by strip.
    struct SteadyRun
    {
        float* left = nullptr;
        float* right = nullptr;              // the scratch copy of left on a mono block
        float* keyPairs = nullptr;           // key samples as pairs, or null for none
        const float* lookaheadDb = nullptr;  // one floor per host sample, or null for none
        int n = 0;
        int factorShift = 0;

        float lookaheadAt (int i) const noexcept { return lookaheadDb != nullptr ? lookaheadDb[i >> factorShift] : 0.0f; }
        const float* keyPairAt (int i) const noexcept { return keyPairs != nullptr ? keyPairs + 2 * i : nullptr; }
    };

    // The output stage's values while nothing moves.
    struct SteadyOutput
    {
        float mix, sideMix, dryAdd, sideDryAdd, trim;
        bool split, midSide;
    };

    // update
    void startTopologyFade() noexcept;
    void setRampTargets (const RampTargets& t) noexcept;
    void updateStrips() noexcept;
    void chooseOversamplingAndLookahead() noexcept;

    // switching
    void applyPendingSwitch() noexcept;
    void setOversamplingIndex (int index) noexcept;

    // process
    void processSubBlock (juce::AudioBuffer<float>& buffer, int numCh, int start, int n,
                          const juce::AudioBuffer<float>* sidechain) noexcept;
    void copyInput (juce::AudioBuffer<float>& buffer, int numCh, int start, int n) noexcept;
    void applyInputGain (float* const* channels, int numCh, int n) noexcept;
    void copySidechain (const juce::AudioBuffer<float>& sidechain, int start, int n) noexcept;
    void runStrips (float* const* channels, int numCh, int n, bool sidechainInUse) noexcept;
    void runOutputStage (float* const* channels, int numCh, int n) noexcept;
    bool outputStageIsSteady (bool splitOutput, bool hissOn) const noexcept;
    void runSteadyOutputStage (float* const* channels, int numCh, int n, bool dryFollowsMix, bool splitOutput,
                               bool midSideSplit) noexcept;
    static void mixSteadyRun (const SteadyOutput& o, const float* const* wet, const float* const* d, float* const* out,
                               int numCh, int n) noexcept;
    void updateLoudness() noexcept;
    WetPathGains currentWetPathGains() const noexcept;

    // sample core
    void processCore (float* const* channels, int numCh, int n, const float* const* key) noexcept;
    void processMovingWiring (float* const* channels, int numCh, int n, const float* const* key, const Routing& live) noexcept;
    bool wiringRampsAreSteady (bool sideRampsRun) const noexcept;
    void processSteadyWiring (float* const* channels, int numCh, int n, const float* const* key, const Routing& live) noexcept;
    void enterSteadyRun (SteadyRun& run, const Wiring& w, const float* const* key) noexcept;
    PairRun pairRunOf (const SteadyRun& run, float* left, float* right, float outputA, float outputB, bool keyed,
                       float& meter, float meterScale, bool meterLookahead) const noexcept;
    static bool runsPairRuns (const Wiring& w) noexcept;
    bool runSplitUnitOne (StripSet& s, const Wiring& w, const SteadyRun& run, GainMeters& meters) noexcept;
    void runUnitOne (StripSet& s, const Wiring& w, const SteadyRun& run, GainMeters& meters) noexcept;
    void runUnitTwo (StripSet& s, const Wiring& w, const SteadyRun& run, GainMeters& meters) noexcept;
    void runNuke (StripSet& s, const Wiring& w, const SteadyRun& run, GainMeters& meters) noexcept;
    SampleGains nextSampleGains (bool sideRampsRun) noexcept;
    bool runsUnitOneAlone (const Routing& live) const noexcept;
    void processUnitOneAlone (float* const* channels, int numCh, int n, const float* const* key, bool encoded) noexcept;
    static Wiring wiringFor (const Routing& q, const SampleGains& g, int numCh) noexcept;
    static void wakeRoles (StripSet& s, const Wiring& w) noexcept;
    // One sample through a wiring; meters null for the fade-out strips.
    static void runWiring (StripSet& s, const Wiring& w, float& left, float& right, const float* key,
                           float lookaheadDb, GainMeters* meters) noexcept;

    // Measurement taps of the automatic level set.
    void dropCancelledMeasurements() noexcept;
    void startAutoGainAndTapInput (int numCh, int n) noexcept;
    void tapInputLevel (int numCh, int n) noexcept;
    void finishAutoGain (const juce::AudioBuffer<float>& buffer, int numCh, int n) noexcept;

    // rest state
    std::array<const UnitModel*, numRoles> liveRoles() const noexcept;
    RestScalars currentRestScalars() const noexcept;

    StripSet liveStrips() noexcept;
    StripSet fadeStrips() noexcept;
    LookaheadCurve unit1Curve() const noexcept;

    JUCE_DECLARE_NON_COPYABLE (Engine)
};
} // namespace tarvo
