#pragma once

// One modelled FET limiting amplifier working on a pair of lanes (left/right, mid/side, or one
// channel of a split pair). The engine keeps a dozen of these plus rest copies, copies them with
// plain assignment and compares them byte for byte, so the record is plain data: no virtual
// functions, no heap, every byte (padding included) defined from construction on. Audio thread
// only; nothing here allocates or locks.

#include "engine/CubicClipper.h"
#include "engine/EngineSettings.h"
#include "engine/KeyFilter.h"
#include "engine/RatioTables.h"
#include "engine/Vec4.h"

#include <cstdint>
#include <type_traits>

namespace tarvo
{
// Coefficients of the colour stage as four-lane vectors. The first eight carry one value per lane
// (lanes 2 and 3 zero); the rest carry one value in all lanes.
struct PackedCoefficients
{
    Float4 inputCouplingPole, splitPole, outputCouplingPole, toleranceGain, outputBias, biasClip,
           outputNorm, toleranceLevel;
    Float4 transformerIn, transformerOut, fetEven, fetOdd, invHeadroom, invHeadroomSq, fetClamp,
           lowFetPole, lowFetCoef, outputScale, headroomGain, softLimitK, outputCubic, lowpassCoef,
           presenceB0, presenceB1, presenceB2, presenceA1, presenceA2, fetCubicPole,
           outputCubicPole, evenDcPole;
    // Products of the above, so the FET stage on the feedback chain multiplies once.
    Float4 fetEvenScaled;    // fetEven x invHeadroom x toleranceGain
    Float4 fetOddScaled;     // fetOdd x invHeadroomSq x toleranceGain
    Float4 lowFetScaled;     // lowFetCoef x invHeadroom
};

// Which parts of the colour stage run.
namespace stage
{
inline constexpr int32_t voicing2 = 1 << 0;        // FET odd term, soft limit, output cubic...
inline constexpr int32_t antiAliasing = 1 << 1;
inline constexpr int32_t softLimit = 1 << 2;
inline constexpr int32_t outputCubic = 1 << 3;
inline constexpr int32_t lowpass = 1 << 4;
inline constexpr int32_t presence = 1 << 5;
inline constexpr int32_t fetCubic = 1 << 6;       // voicing 4 and above
inline constexpr int32_t evenDc = 1 << 7;         // voicing 5
} // namespace stage

// A value that glides to its target on the control tick.
struct RampedValue
{
    float current;
    float target;
};

// Colour-stage constants of one channel (channel 0 feeds lane 0, channel 1 lane 1).
struct ChannelBlock
{
    float inputCouplingPole, splitPole, outputCouplingPole, lowpassCoef, outputScale, outputBias,
          biasClip, outputNorm;
    float b0, b1, b2, a1, a2;   // presence peaking filter
    float lastFetOutput;        // the feedback detector's tap: FET-stage output of the previous sample
};

// Signal state of the colour stage, one vector per filter.
struct ColourStates
{
    Float4 inputCouplingState, splitState, outputCouplingState, lowpassState, lowFetState,
           previousStageInput, presenceZ1, presenceZ2, fetCubicState, outputCubicState, evenDcState,
           fetOutput;
    ClipperState transformerClip, outputClip;
};

inline constexpr int32_t kControlInterval = 16;   // samples per control tick (ramps, release)
inline constexpr int32_t kMaxIdleCount = 1 << 30;  // idle counters saturate here

struct PairRun;
struct PairRunScratch;

struct alignas(16) UnitModel
{
    UnitModel() noexcept;

    //==============================================================================================
    // Settings and housekeeping

    // Applies new settings; returns at once when nothing changed (called before every block).
    void update (const UnitSettings& newSettings) noexcept;
    // Running rate = host rate x oversampling factor. Redesigns and clears the signal state.
    void setSampleRate (double rate) noexcept;
    void reset() noexcept;
    // On exactly while the engine oversamples.
    void setAntiAliasing (bool shouldAntiAlias) noexcept;
    // Advances the counters as if n samples had passed (sleeping engine).
    void skipSamples (int n) noexcept;
    // Zeroes states that have decayed below their floors (after silent input).
    void flushTinyStates (float threshold) noexcept;
    // Byte-wise equality, ignoring the counters that skipSamples advances.
    static bool sameState (const UnitModel& a, const UnitModel& b) noexcept;

    //==============================================================================================
    // Read by the engine

    float gainReductionDb() const noexcept { return colourOnlyMode ? 0.0f : (laneGrDb[0] < laneGrDb[1] ? laneGrDb[1] : laneGrDb[0]); }
    bool compresses() const noexcept { return compressing; }
    bool colourOnly() const noexcept { return colourOnlyMode; }
    float listenLeft() const noexcept { return listen[0]; }
    float listenRight() const noexcept { return listen[1]; }
    float thresholdDb() const noexcept { return currentThresholdDb; }
    float ratio() const noexcept { return ratioRow.ratio; }
    float kneeDb() const noexcept { return ratioRow.kneeDb; }

    //==============================================================================================
    // Per sample

    // One sample of both lanes in place. keyPair: two key samples or null (feedback detector).
    // lookaheadGrDb: the engine's lookahead floor for the applied gain reduction (0 when none).
    void process (float& left, float& right, float outputGain, const float* keyPair, float lookaheadGrDb) noexcept;

    // process over a run of n samples of a channel pair, without key, at one output level. The
    // loop lives next to the sample code, so nothing is called per sample. lookaheadGrDb: one
    // floor per host sample (2^factorShift running samples each), or null for none. Returns the
    // larger of meter and the reductions metered in the run.
    float processRun (float* left, float* right, int n, float outputGain, const float* lookaheadGrDb, int factorShift,
                      float meter) noexcept;

    // a processes left as its lane 0, b processes right as its lane 1 (split stereo).
    static void processPair (UnitModel& a, UnitModel& b, float& left, float& right,
                             float outputGainA, float outputGainB,
                             const float* keyA, const float* keyB, float lookaheadGrDb) noexcept;

    // processPair over a run of samples, with the same result.
    static void processPairRun (UnitModel& a, UnitModel& b, const PairRun& run, PairRunScratch& scratch) noexcept;
    // Two independent pairs at once (a with b on the first run, c with d on the second), with the
    // same results as two processPairRun calls.
    static void processQuadRun (UnitModel& a, UnitModel& b, UnitModel& c, UnitModel& d, const PairRun& first,
                                const PairRun& second, PairRunScratch& scratch) noexcept;

    //==============================================================================================
    // Coefficient work (update, setSampleRate and the control tick)

    void designCoefficients() noexcept;
    void packCoefficients() noexcept;
    void applyRampedValues() noexcept;      // derived values from the ramps' current values
    void snapRamps() noexcept;
    void stepRamps() noexcept;              // one control-tick step of the glide, then apply

    //==============================================================================================
    // State. Public because the engine copies and compares the whole record.

    // 1-3. Colour-stage coefficients of this model.
    PackedCoefficients packed;
    int32_t stageFlags;
    int32_t coefficientVersion;

    // 4. Pair set for processPair: lane 0 from this model, lane 1 from the partner.
    PackedCoefficients pairPacked;
    int32_t pairStageFlags;
    UnitModel* partner;
    int32_t pairVersionOwn;
    int32_t pairVersionPartner;

    // 5-8.
    double sampleRate;
    UnitSettings settings;
    RatioRow ratioRow;
    float eraRow[16];

    // 9. Levels and drives.
    float currentThresholdDb;
    float headroomGain;          // b: linear gain of the headroom reference
    float invHeadroom;
    RampedValue headroomRamp;    // dB
    RampedValue fetEvenRamp;
    RampedValue fetOddRamp;
    RampedValue transformerRamp;
    float thresholdBaseDb;
    float rampCoef;
    bool rampActive;
    float fetEven;
    float fetOdd;
    float transformerDrive;
    float transformerIn;         // drive / b
    float transformerOut;        // b / drive
    bool settingsValid;
    bool firstUpdate;
    bool compressing;
    bool colourOnlyMode;

    // 10. Colour-only tracking.
    float laneGain[2];
    float inputPower;
    float outputPower;
    float averageGainSmoothed;
    float averageGain;
    float powerCoef;
    float averageCoef;

    // 11.
    bool antiAliasing;

    // 12. Time constants (one-pole coefficients per sample).
    float attackCoef;
    float releaseFastCoef;
    float releaseSlowCoef;
    float grAverageCoef;

    // 13. Gain state per lane.
    float laneGrDb[2];           // gain reduction, dB >= 0
    float grAverageDb[2];
    float releaseCoef[2];
    float listen[2];             // filtered key sample (side-chain listen)
    float stageA[2];
    float stageB[2];             // dB
    int32_t holdCount[2];
    int32_t holdLength;
    float stageBAttackCoef;
    float stageAAttackCoef;

    // 14. Colour constants.
    float lowFetCoef;
    float lowFetPole;
    float outputCubic;
    float fetCubicPole;
    float outputCubicPole;
    float evenDcPole;
    float softLimitK;
    float fetClamp;
    float toleranceGain[2];
    float toleranceLevel[2];

    // 15. Punch.
    float peakReleaseCoef;
    float peakAverageCoef;
    bool punchOn;
    float peak[2];
    float peakAverage[2];
    bool punchSmoothed;
    int32_t peakHoldLength;
    float punchAttackCoef;
    float punchReleaseCoef;
    int32_t peakHoldCount[2];
    float punchRelief[2];

    // 16. Counters, link and overshoot.
    int32_t idleCount[2];
    int32_t attackDelayCount[2];
    float linkCorrection[2];
    float overshootAmount;
    float overshootCoef;
    float overshootAverage[2];
    float overshootCorrection[2];
    int32_t controlCounter;      // 1..16 in use; 0 at construction so the first sample ticks
    int32_t attackDelayLength;
    int32_t idleThreshold;

    // 17-19.
    ChannelBlock channel[2];
    ColourStates colour;
    KeyFilter keyFilter[2];

private:
    // Per-sample steps.
    void punchFollowers (int lane, float magnitude) noexcept;
    void controlTick() noexcept;
    float releaseCoefFor (int lane) const noexcept;
    void processSample (float& left, float& right, float outputGain, const float* keyPair, float lookaheadGrDb) noexcept;
    void gainComputerStep (int lane, float levelDb, bool keyed) noexcept;
    void ballisticsStep (int lane, float targetDb) noexcept;
    float relievedByPunch (int lane, float grDb) noexcept;
    float overshootStep (int lane, float grDb) noexcept;
    float processLane (int lane, float sample, const float* key, float lookaheadGrDb, float& colourFactor) noexcept;
    // processPair's two lanes at once, when both models run the plain gain path.
    bool laneRunsPlain (int lane) const noexcept;
    float laneDetector (int lane, const float* key) noexcept;
    static Vec4 pairLaneGains (UnitModel& a, UnitModel& b, const float* keyA, const float* keyB, float lookaheadGrDb) noexcept;
    static void pairGains (UnitModel& a, UnitModel& b, float left, float right, const float* keyA, const float* keyB,
                           float lookaheadGrDb, Vec4& gains, Vec4& factors) noexcept;
    static bool pairStateFinite (const UnitModel& a, const UnitModel& b) noexcept;
    static void pairSampleByRun (UnitModel& a, UnitModel& b, const PairRun& run, int i) noexcept;
    static void meterPair (const UnitModel& a, const UnitModel& b, const PairRun& run, int i) noexcept;
    static bool pairRunsInPasses (const UnitModel& a, const UnitModel& b) noexcept;
    static void pairChunkInPasses (UnitModel& a, UnitModel& b, const PairRun& run, PairRunScratch& scratch) noexcept;
    static void quadChunkInPasses (UnitModel& a, UnitModel& b, UnitModel& c, UnitModel& d, const PairRun& first,
                                   const PairRun& second, PairRunScratch& scratch) noexcept;
    void processGainLinked (float d0, float d1, bool keyed, float link, float& left, float& right,
                            float outputGain, float lookaheadGrDb) noexcept;
    // The same for both lanes at once, when neither punch, overshoot, hold nor attack delay is in play.
    bool lanesRunTogether() const noexcept;
    void processGainLinkedLanes (float d0, float d1, bool keyed, float link, float& left, float& right,
                                 float outputGain, float lookaheadGrDb) noexcept;
    struct LaneGainConstants;
    LaneGainConstants laneGainConstants (float link) const noexcept;
    Vec4 linkedLaneGains (Vec4 magnitude, bool keyed, const LaneGainConstants& c, float lookaheadGrDb, bool guarded) noexcept;
    // processRun's paths: sample by sample, or chunks of at most kRunChunk samples with the output
    // stage kOutputLag samples behind the feedback chain.
    static constexpr int kRunChunk = 128;
    static constexpr int kOutputLag = 2;
    bool runsLinkedLanes() const noexcept;
    float processSamples (float* left, float* right, int n, float outputGain, const float* lookaheadGrDb, int first,
                          int factorShift, float meter) noexcept;
    float processLinkedChunk (float* left, float* right, int n, float outputGain, const float* lookaheadGrDb, int first,
                              int factorShift, float meter) noexcept;
    void processLevelLinked (float d0, float d1, bool keyed, float link, float& left, float& right,
                             float outputGain, float lookaheadGrDb) noexcept;
    // Rebuilds pairPacked when the partner or either model's coefficients changed.
    void refreshPairSet (const UnitModel& other) noexcept;
    void storeSettings (const UnitSettings& s) noexcept;
    void clearGainState() noexcept;
    void recoverFromNonFinite() noexcept;
};

static_assert (std::is_trivially_copyable_v<UnitModel>, "the engine copies strips with plain assignment");

// One run of processPairRun: the channel pair (in place), the output levels, the interleaved key
// pairs (or null: feedback detectors), the lookahead floors, and the meter the run raises to its
// strips' reductions (times meterScale) and, when meterLookahead, to the lookahead floors.
struct PairRun
{
    int n = 0;
    float* left = nullptr;
    float* right = nullptr;
    float outputA = 1.0f;
    float outputB = 1.0f;
    const float* keys = nullptr;
    const float* lookaheadDb = nullptr;   // one floor per host sample, or null for none
    int lookaheadStart = 0;               // running-rate index of sample 0
    int factorShift = 0;                  // running samples per host sample = 2^factorShift
    float* meter = nullptr;
    float meterScale = 1.0f;
    bool meterLookahead = false;

    float lookaheadAt (int i) const noexcept
    {
        return lookaheadDb != nullptr ? lookaheadDb[(lookaheadStart + i) >> factorShift] : 0.0f;
    }
    const float* keyA (int i) const noexcept { return keys != nullptr ? keys + 2 * i : nullptr; }
    const float* keyB (int i) const noexcept { return keys != nullptr ? keys + 2 * i + 1 : nullptr; }
    PairRun slice (int start, int count) const noexcept;
};

// The runs' working space: the strips as a run found them (a broken sample makes it run again
// sample by sample), the input, each sample's FET-stage output for the second pass, and the
// four-lane coefficients and states of two pairs run together.
struct PairRunScratch
{
    static constexpr int size = 256;
    UnitModel saved[4];
    float meterAtStart[2];
    Float4 stageOutput[size], factors[size];   // FET-stage output less the even DC; colour-only level factors
    float input[4][size];
    PackedCoefficients quadPacked;   // two pairs' sets in one (processQuadRun)
    ColourStates quadColour;

    // Slot 0 or 1: a run's pair, meter and input as the run found them, and back.
    void keep (int slot, const UnitModel& a, const UnitModel& b, const PairRun& run) noexcept;
    void restore (int slot, UnitModel& a, UnitModel& b, const PairRun& run) const noexcept;
};
static_assert (alignof (UnitModel) == 16);
} // namespace tarvo
