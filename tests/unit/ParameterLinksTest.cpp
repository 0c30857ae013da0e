/*
 * Tests the processor's parameter links. Unit-link tracking releases the unit link and seeds unit
 * 2 from unit 1 as dual-unit mode starts. Stereo-edit sync splits the sides and copies each main
 * parameter to its R/S twin. The merge copies one side back. Values are written either as host
 * automation without a gesture or as one editor gesture, and AllGestures counts each parameter's
 * gesture begins and ends, so tests can check that every value the processor writes reaches the
 * host as a gesture and an undo step. Most steps are called directly; one test relies on the
 * processor's timer and one on another thread.
 */
#include "processor/TarvoProcessor.h"
#include "tests/support/EventWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace tarvo::test
{
namespace
{
// Main parameter and its R/S twin, written out here on their own so a slip in the processor's
// table shows up as a failure.
const std::pair<const char*, const char*> stereoPairs[] = {
    { "input", "sideInput" },       { "output", "sideOutput" },       { "attack", "sideAttack" },
    { "release", "sideRelease" },   { "ratio1", "sideRatio1" },       { "ratio2", "sideRatio2" },
    { "ratio3", "sideRatio3" },     { "ratio4", "sideRatio4" },       { "mix", "sideMix" },
    { "input2", "side2Input" },     { "output2", "side2Output" },     { "attack2", "side2Attack" },
    { "release2", "side2Release" }, { "unit2Ratio1", "side2Ratio1" }, { "unit2Ratio2", "side2Ratio2" },
    { "unit2Ratio3", "side2Ratio3" }, { "unit2Ratio4", "side2Ratio4" },
};

// Choice indices of the three choice parameters named at the line ends, written as plain values.
constexpr int off = 0, serial = 1, parallel = 2;        // dualUnit
constexpr int leftOrMid = 0, both = 1, rightOrSide = 2; // stereoEdit
constexpr int linked = 0, dualMono = 1, midSide = 2;    // stereoMode

// Host automation: a value without a gesture.
void automateValue (TarvoProcessor& p, const char* id, float value)
{
    // Normalises through the parameter's range and writes with no gesture around it, the way host
    // automation arrives; the ID must be one the processor publishes.
    auto* parameter = p.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

float plainOf (TarvoProcessor& p, const char* id)
{
    auto* parameter = p.parameters.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

// A copy goes through the plain value, so the logarithmic time ranges may move a value by a few
// float steps on the way.
float copyTolerance (float value) { return 1.0e-5f * std::max (1.0f, std::abs (value)); }

// What a host sees of the processor's writes, per parameter.
struct GestureCounter final : juce::AudioProcessorParameter::Listener
{
    // Value changes are ignored; only gesture begins and ends are counted.
    void parameterValueChanged (int, float) override {}
    // starting true counts a begin and false counts an end, so one complete gesture raises each by
    // 1.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
    int begins = 0, ends = 0;
};

class Links : public testing::Test
{
protected:
    // Dereferences the lookup, so every ID a test passes must exist.
    juce::RangedAudioParameter& param (const char* id) { return *processor.parameters.getParameter (id); }
    float plain (const char* id) { return plainOf (processor, id); }
    void automate (const char* id, float value) { automateValue (processor, id, value); }

    // A control in the editor: one complete gesture.
    void userGesture (const char* id, float value)
    {
        auto& p = param (id);
        // The begin and end around the write make it one gesture, which tests compare with the
        // undo steps it produces.
        p.beginChangeGesture();
        p.setValueNotifyingHost (p.convertTo0to1 (value));
        p.endChangeGesture();
    }

    // Runs the unit-link tracking step directly, so results can be checked at once without pumping
    // the message loop.
    void tick() { processor.updateUnitLinkTracking(); }
    // Counts the undo manager's descriptions, so each recorded undo step adds one.
    int undoSteps() { return processor.undoManager.getUndoDescriptions().size(); }

    // Exact comparison of normalised values, with no tolerance.
    bool isDefault (const char* id) { return param (id).getValue() == param (id).getDefaultValue(); }

    TarvoProcessor processor;
};

// Listens to every parameter for as long as it lives.
class AllGestures
{
public:
    // Registers one counter per parameter at the parameter's index, so the counts stay separate
    // for each parameter.
    explicit AllGestures (TarvoProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (&counters[(size_t) parameter->getParameterIndex()]);
    }
    // Removes every listener it added, so no parameter is left holding a pointer into the
    // destroyed counters; an AllGestures must therefore end before its processor.
    ~AllGestures()
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (&counters[(size_t) parameter->getParameterIndex()]);
    }
    // Looks the ID up in the tree and returns the counter at that parameter's index.
    const GestureCounter& of (const char* id) const
    {
        return counters[(size_t) processor.parameters.getParameter (id)->getParameterIndex()];
    }
    // Sum of gesture ends over all parameters, which is the number of complete gestures seen.
    int totalEnds() const
    {
        int total = 0;
        for (const auto& c : counters)
            total += c.ends;
        return total;
    }

private:
    TarvoProcessor& processor;
    // Sized from processor, which is declared before counters and so is already bound when this
    // initialiser runs, since members are initialised in declaration order.
    std::vector<GestureCounter> counters = std::vector<GestureCounter> (processor.getParameters().size());
};
} // namespace

// Each case starts a fresh processor, so a link state left by one case cannot reach the next.
TEST_F (Links, UnitLinkTrackingAndSeeding)
{
    struct Case
    {
        const char* what;
        int dualUnitBefore;
        bool linkBefore;
        float input, output;
        int dualUnitAfter;
        bool relinkAndRelease;
        bool linkAfter;
        float input2, output2; // unit 2's own values before the change: 40 and -5
    };
    // "Off to Serial" seeds input2 with 28 - 12.6 = 15.4 dB and output2 with 12.6, while Parallel
    // copies the input unchanged as 28. The serial difference is held to the input range: 0 - 12.6
    // goes to 0, and 48 - (-24) = 72 goes to 48. With the link already off nothing is seeded and
    // unit 2 keeps 40 and -5. In the last case, linking and releasing again re-seeds 30 - 10 = 20.
    const Case cases[] = {
        { "Off to Serial releases and seeds", off, true, 28.0f, 12.6f, serial, false, false, 15.4f, 12.6f },
        { "Off to Parallel seeds the input as is", off, true, 28.0f, 12.6f, parallel, false, false, 28.0f, 12.6f },
        { "Serial difference below 0 dB", off, true, 0.0f, 12.6f, serial, false, false, 0.0f, 12.6f },
        { "Serial difference above the range", off, true, 48.0f, -24.0f, serial, false, false, 48.0f, -24.0f },
        { "Serial to Parallel leaves the link", serial, true, 28.0f, 12.6f, parallel, false, true, 40.0f, -5.0f },
        { "Serial to Off leaves the link", serial, true, 28.0f, 12.6f, off, false, true, 40.0f, -5.0f },
        { "already released and seeded", off, false, 28.0f, 12.6f, serial, false, false, 40.0f, -5.0f },
        { "Serial to Parallel keeps seeded values", serial, false, 28.0f, 12.6f, parallel, false, false, 40.0f, -5.0f },
        { "link on and off again re-seeds", serial, false, 30.0f, 10.0f, serial, true, false, 20.0f, 10.0f },
    };

    for (const auto& c : cases)
    {
        TarvoProcessor p;
        auto set = [&p] (const char* id, float v) { automateValue (p, id, v); };
        auto get = [&p] (const char* id) { return plainOf (p, id); };

        set ("input", c.input);
        set ("output", c.output);
        set ("dualUnit", (float) c.dualUnitBefore);
        // Ticks after each setup write, so the tracker has seen dualUnit and unitLink before the
        // change under test.
        p.updateUnitLinkTracking();
        set ("unitLink", c.linkBefore ? 1.0f : 0.0f);
        p.updateUnitLinkTracking();
        // Unit 2's own values are written after those ticks, so a seed shows as a change away from
        // 40 and -5.
        set ("input2", 40.0f);
        set ("output2", -5.0f);

        set ("dualUnit", (float) c.dualUnitAfter);
        // Turns the link on, lets one tick see it, then releases it before the final tick.
        if (c.relinkAndRelease)
        {
            set ("unitLink", 1.0f);
            p.updateUnitLinkTracking();
            set ("unitLink", 0.0f);
        }
        p.updateUnitLinkTracking();

        // unitLink is a toggle, read as on above 0.5.
        EXPECT_EQ (get ("unitLink") > 0.5f, c.linkAfter) << c.what;
        EXPECT_NEAR (get ("input2"), c.input2, 1.0e-3f) << c.what;
        EXPECT_NEAR (get ("output2"), c.output2, 1.0e-3f) << c.what;

        // A later tick changes nothing more.
        set ("input2", 33.0f);
        // Seeding happens once per change: writing 33 and ticking again must leave 33 in place.
        p.updateUnitLinkTracking();
        EXPECT_NEAR (get ("input2"), 33.0f, 1.0e-3f) << c.what;
    }
}

// Every row of the seed, with the R/S rows; rows already equal write nothing, and each written value
// is one undo step of its own, like a user's edit.
TEST_F (Links, SeedingCopiesUnitOneRowByRow)
{
    // Unit 1's values, written as automation before the seed so that none of them counts as a
    // gesture below.
    const std::pair<const char*, float> unitOne[] = {
        { "input", 30.0f }, { "output", 6.0f }, { "attack", 100.0f }, { "scHpf", 120.0f }, { "release", 500.0f },
        { "ratio1", 0.0f }, { "ratio2", 1.0f }, { "ratio3", 0.0f }, { "ratio4", 1.0f },
        { "sideInput", 20.0f }, { "sideOutput", 22.0f }, { "sideAttack", 60.0f }, { "sideRelease", 800.0f },
        { "sideRatio1", 1.0f }, { "sideRatio2", 1.0f }, { "sideRatio3", 0.0f }, { "sideRatio4", 1.0f },
        { "era", 3.0f }, { "mix", 40.0f },
    };
    for (const auto& [id, value] : unitOne)
        automate (id, value);

    struct Row
    {
        const char* id;
        float expected;
        bool written;
    };
    // input2 is 30 - 6 = 24, and side2Input is 20 - 22 held to 0; times, ratios and scHpf2 are
    // copied as they stand. Rows marked not written either already held the expected value or are
    // left alone, as era2 stays 2 although era is 3, so they get no gesture.
    const Row rows[] = {
        { "input2", 24.0f, true },     { "output2", 6.0f, true },      { "attack2", 100.0f, true },
        { "scHpf2", 120.0f, true },    { "release2", 500.0f, true },   { "unit2Ratio1", 0.0f, true },
        { "unit2Ratio2", 1.0f, true }, { "unit2Ratio3", 0.0f, false }, { "unit2Ratio4", 1.0f, true },
        { "side2Input", 0.0f, true },  // 20 - 22 dB, not below 0
        { "side2Output", 22.0f, true },
        { "side2Attack", 60.0f, true }, { "side2Release", 800.0f, true }, { "side2Ratio1", 1.0f, false },
        { "side2Ratio2", 1.0f, true },  { "side2Ratio3", 0.0f, false },   { "side2Ratio4", 1.0f, true },
        { "era2", 2.0f, false },        { "unitBlend", 50.0f, false },    { "unit2On", 1.0f, false },
        { "sideMix", 100.0f, false },
    };

    // Counting starts after beginUndoStep, and every gesture after that point must add exactly one
    // undo step.
    processor.beginUndoStep();
    const auto stepsBefore = undoSteps();
    {
        // Created after the setup writes and ended before the undo below, so it counts only what
        // the seed writes.
        AllGestures gestures (processor);
        automate ("dualUnit", (float) serial);
        tick();

        EXPECT_EQ (gestures.of ("unitLink").ends, 1);
        // Starts at 1 for the unitLink release, which ends one gesture of its own.
        int written = 1;
        for (const auto& row : rows)
        {
            EXPECT_NEAR (plain (row.id), row.expected, 1.0e-3f) << row.id;
            EXPECT_EQ (gestures.of (row.id).begins, row.written ? 1 : 0) << row.id;
            EXPECT_EQ (gestures.of (row.id).ends, row.written ? 1 : 0) << row.id;
            written += row.written ? 1 : 0;
        }
        // No parameter outside these rows and unitLink ended a gesture.
        EXPECT_EQ (gestures.totalEnds(), written);
        EXPECT_EQ (undoSteps(), stepsBefore + written);
    }

    // The last seeded row is the newest undo step; the link release is the oldest.
    processor.undoManager.undo();
    EXPECT_FLOAT_EQ (plain ("side2Ratio4"), 0.0f);
    EXPECT_NEAR (plain ("input2"), 24.0f, 1.0e-3f);
}

TEST_F (Links, TimerTracksAndSplitsWithoutAnEditor)
{
    // Pumps the message loop 10 ms at a time until the condition holds, so the processor's own
    // timer can run the link steps.
    auto waitFor = [] (const std::function<bool()>& condition)
    {
        return tarvo::test::waitFor (condition, [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (10); });
    };

    // No editor exists, so whatever runs the steps here belongs to the processor itself.
    ASSERT_EQ (processor.getActiveEditor(), nullptr);
    automate ("dualUnit", (float) serial);
    // Waits for output2 to pass 12, which the seed's 12.6 does.
    ASSERT_TRUE (waitFor ([this] { return plain ("output2") > 12.0f; }));
    EXPECT_FLOAT_EQ (plain ("unitLink"), 0.0f);
    // 28 - 12.6, from unit 1's starting values.
    EXPECT_NEAR (plain ("input2"), 15.4f, 1.0e-3f);

    automate ("input", 35.0f);
    // input is raised to 35 before the split, so the twin copy below must carry the new value.
    automate ("stereoEdit", (float) rightOrSide);
    ASSERT_TRUE (waitFor ([this] { return plain ("stereoSplit") > 0.5f; }));
    EXPECT_NEAR (plain ("sideInput"), 35.0f, 1.0e-3f);
    // The split moves stereoMode from Link to Dual Mono, as in StereoEditSync.
    EXPECT_EQ (juce::roundToInt (plain ("stereoMode")), dualMono);
}

TEST_F (Links, StereoEditSync)
{
    struct Case
    {
        const char* what;
        int edit, modeBefore;
        bool splitBefore;
        int modeAfter;
        bool splits;
    };
    // Choosing one side from Link splits and moves to Dual Mono. M-S and Dual Mono are kept. Both
    // changes nothing, and a processor already split is left as it is, even on Link.
    const Case cases[] = {
        { "L / Mid from Link", leftOrMid, linked, false, dualMono, true },
        { "R / Side from Link", rightOrSide, linked, false, dualMono, true },
        { "R / Side keeps M-S", rightOrSide, midSide, false, midSide, true },
        { "L / Mid keeps Dual Mono", leftOrMid, dualMono, false, dualMono, true },
        { "Both does nothing", both, linked, false, linked, false },
        { "already split, even on Link", leftOrMid, linked, true, linked, false },
    };
    // Main values written before the sync, so each twin's copy can be compared with them.
    const std::pair<const char*, float> mainValues[] = {
        { "input", 40.0f },    { "output", 3.0f },       { "attack", 100.0f }, { "release", 600.0f },
        { "ratio1", 0.0f },    { "ratio3", 1.0f },       { "mix", 70.0f },     { "input2", 10.0f },
        { "output2", -6.0f },  { "attack2", 50.0f },     { "release2", 900.0f }, { "unit2Ratio2", 1.0f },
        { "unit2Ratio4", 1.0f },
    };

    for (const auto& c : cases)
    {
        TarvoProcessor p;
        auto set = [&p] (const char* id, float v) { automateValue (p, id, v); };
        auto get = [&p] (const char* id) { return plainOf (p, id); };
        for (const auto& [id, value] : mainValues)
            set (id, value);
        set ("stereoMode", (float) c.modeBefore);
        set ("stereoSplit", c.splitBefore ? 1.0f : 0.0f);
        set ("stereoEdit", (float) c.edit);

        p.beginUndoStep();
        const auto stepsBefore = p.undoManager.getUndoDescriptions().size();
        // Created after the setup writes, so only what syncStereoEdit writes is counted.
        AllGestures gestures (p);
        p.syncStereoEdit();

        EXPECT_EQ (juce::roundToInt (get ("stereoMode")), c.modeAfter) << c.what;
        EXPECT_EQ (get ("stereoSplit") > 0.5f, c.splitBefore || c.splits) << c.what;
        // stereoMode gets a gesture only when its value actually changes.
        EXPECT_EQ (gestures.of ("stereoMode").ends, c.modeBefore != c.modeAfter ? 1 : 0) << c.what;
        EXPECT_EQ (gestures.of ("stereoSplit").ends, c.splits ? 1 : 0) << c.what;
        for (const auto& [main, twin] : stereoPairs)
        {
            auto* twinParameter = p.parameters.getParameter (twin);
            // Copies go through plain values, so a twin is matched to its main within
            // copyTolerance; without a split, every twin keeps its default exactly.
            if (c.splits)
                EXPECT_NEAR (get (twin), get (main), copyTolerance (get (main))) << c.what << ": " << twin;
            else
                EXPECT_EQ (twinParameter->getValue(), twinParameter->getDefaultValue()) << c.what << ": " << twin;
        }
        // Not a quiet write: every gesture is an undo step of its own.
        EXPECT_EQ (p.undoManager.getUndoDescriptions().size(), stepsBefore + gestures.totalEnds()) << c.what;
    }
}

// The editor's path: one side chosen and split at once, the twins edited, back to Both.
TEST_F (Links, SplitThenMergeIsUndoneInOneStep)
{
    // Editor order: the side is chosen by a gesture, and the sync that follows splits and copies
    // the mains to their twins.
    userGesture ("stereoEdit", (float) rightOrSide);
    processor.syncStereoEdit();
    userGesture ("sideInput", 20.0f);
    userGesture ("side2Output", 5.0f);
    userGesture ("sideRatio3", 1.0f);
    userGesture ("sideMix", 40.0f);
    // Returning to Both changes which side the editor shows; the split itself stays until a merge.
    userGesture ("stereoEdit", (float) both);
    EXPECT_FLOAT_EQ (plain ("stereoSplit"), 1.0f); // Both alone does not join the sides

    const auto stepsBefore = undoSteps();
    // Copies the R/S twins onto the mains, clears the split and returns stereoMode to Link, all
    // within one undo step.
    processor.mergeStereoSplit (rightOrSide);

    EXPECT_EQ (undoSteps(), stepsBefore + 1);
    // applyingState is false again once the merge returns.
    EXPECT_FALSE (processor.applyingState);
    for (const auto& [main, twin] : stereoPairs)
        EXPECT_NEAR (plain (main), plain (twin), copyTolerance (plain (twin))) << main;
    EXPECT_FLOAT_EQ (plain ("input"), 20.0f);
    EXPECT_FLOAT_EQ (plain ("output2"), 5.0f);
    EXPECT_FLOAT_EQ (plain ("ratio3"), 1.0f);
    EXPECT_FLOAT_EQ (plain ("mix"), 40.0f);
    EXPECT_FLOAT_EQ (plain ("stereoSplit"), 0.0f);
    EXPECT_EQ (juce::roundToInt (plain ("stereoMode")), linked);

    // One undo brings back every main value from before the merge, together with the split, Dual
    // Mono and the Both edit; the twins keep their edits, as sideInput's 20 shows.
    processor.undoManager.undo();
    EXPECT_FLOAT_EQ (plain ("input"), 28.0f);
    EXPECT_FLOAT_EQ (plain ("output2"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("ratio3"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("mix"), 100.0f);
    EXPECT_FLOAT_EQ (plain ("sideInput"), 20.0f);
    EXPECT_FLOAT_EQ (plain ("stereoSplit"), 1.0f);
    EXPECT_EQ (juce::roundToInt (plain ("stereoMode")), dualMono);
    EXPECT_EQ (juce::roundToInt (plain ("stereoEdit")), both);

    // A user's gesture after the merge is an undo step again.
    const auto stepsAfterUndo = undoSteps();
    userGesture ("output", 0.0f);
    EXPECT_EQ (undoSteps(), stepsAfterUndo + 1);
}

TEST_F (Links, MergeKeepsTheEditedSide)
{
    struct Case
    {
        const char* what;
        int modeChosen, keptSide;
        int modeAfter;
        float input;
        bool splitAfter;
    };
    // Keeping L / Mid leaves input at 28 and drops the twin's 20, while keeping R / Side carries
    // 20 over. Dual Mono returns to Link and M-S stays. With Both as the kept side nothing
    // changes: the split remains and no undo step is added.
    const Case cases[] = {
        { "R / Side carried over", linked, rightOrSide, linked, 20.0f, false },
        { "L / Mid keeps the main set", linked, leftOrMid, linked, 28.0f, false },
        { "Dual Mono chosen before still returns to Link", dualMono, rightOrSide, linked, 20.0f, false },
        { "M-S stays", midSide, rightOrSide, midSide, 20.0f, false },
        { "Both selected before does nothing", linked, both, dualMono, 28.0f, true },
    };
    for (const auto& c : cases)
    {
        TarvoProcessor p;
        auto set = [&p] (const char* id, float v) { automateValue (p, id, v); };
        auto get = [&p] (const char* id) { return plainOf (p, id); };
        // The mode is written before the sync, so Dual Mono and M-S are the chosen states the
        // split starts from.
        set ("stereoMode", (float) c.modeChosen);
        set ("stereoEdit", (float) leftOrMid);
        // leftOrMid splits and copies the mains to the twins, and sideInput is then edited on the
        // split side; from Link the sync moves to Dual Mono, which the Both case keeps.
        p.syncStereoEdit();
        set ("sideInput", 20.0f);

        p.beginUndoStep();
        const auto stepsBefore = p.undoManager.getUndoDescriptions().size();
        p.mergeStereoSplit (c.keptSide);

        EXPECT_EQ (juce::roundToInt (get ("stereoMode")), c.modeAfter) << c.what;
        EXPECT_FLOAT_EQ (get ("input"), c.input) << c.what;
        EXPECT_EQ (get ("stereoSplit") > 0.5f, c.splitAfter) << c.what;
        EXPECT_EQ (p.undoManager.getUndoDescriptions().size(), stepsBefore + (c.splitAfter ? 0 : 1)) << c.what;
    }
}

// A merge started while the processor applies a whole set leaves that flag as it found it.
TEST_F (Links, MergeRestoresApplyingState)
{
    automate ("stereoEdit", (float) rightOrSide);
    processor.syncStereoEdit();
    // The flag is set by hand as if a whole set were being applied; the merge must find it true
    // and leave it true.
    processor.applyingState = true;
    processor.mergeStereoSplit (rightOrSide);
    EXPECT_TRUE (processor.applyingState);
    // Reset by hand, so the test ends with the flag false, as it began.
    processor.applyingState = false;
}

TEST_F (Links, NothingIsWrittenOffTheMessageThread)
{
    // Automation that, on the message thread, would split the sides (L / Mid) and release and seed
    // the unit link (Serial).
    automate ("stereoEdit", (float) leftOrMid);
    automate ("dualUnit", (float) serial);
    automate ("input", 40.0f);
    std::thread other ([this]
    {
        processor.updateUnitLinkTracking();
        processor.syncStereoEdit();
    });
    // Joined before any check, so both calls have returned.
    other.join();
    // The link is still on, no split happened, the mode is still Link and sideInput was never
    // copied into, so neither step wrote from the other thread.
    EXPECT_FLOAT_EQ (plain ("unitLink"), 1.0f);
    EXPECT_FLOAT_EQ (plain ("stereoSplit"), 0.0f);
    EXPECT_EQ (juce::roundToInt (plain ("stereoMode")), linked);
    EXPECT_TRUE (isDefault ("sideInput"));
}
} // namespace tarvo::test
