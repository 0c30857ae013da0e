/*
 * Tests applyPresetTree on the PresetFixture processor: it writes only the parameters a SLOT tree
 * names, reading text values and snapping choices, skipping NaN and unknown names, all as one undo
 * step. It also checks that Dual Unit and Unit Link applied together stay linked after the
 * processor's timer runs, while a later user switch of Dual Unit clears the link.
 */
#include "tests/support/MessageQueue.h"
#include "tests/support/PresetFixture.h"
#include "tests/support/ProcessorHarness.h"

#include <limits>

namespace tarvo::test
{
class ApplyPresetTree : public PresetFixture {};

TEST_F (ApplyPresetTree, WritesNamedParametersOnlyAsOneUndoStep)
{
    set ("output", 3.0f);
    // Closes the earlier output change into its own step, so the count taken next shows that
    // applyPresetTree adds exactly one step.
    processor.beginUndoStep();
    const auto steps = processor.undoManager.getUndoDescriptions().size();

    juce::ValueTree tree ("SLOT");
    tree.setProperty ("input", 36.0, nullptr);
    tree.setProperty ("attack", "120", nullptr); // text, as a host state document carries it
    // 2.6 snaps to the choice 3; the undo below returns it to 1.
    tree.setProperty ("era", 2.6, nullptr);      // snapped to a choice
    // NaN must be skipped, leaving mix at 100.
    tree.setProperty ("mix", std::numeric_limits<double>::quiet_NaN(), nullptr);
    tree.setProperty ("noSuchParameter", 1.0, nullptr);
    processor.applyPresetTree (tree);

    EXPECT_FLOAT_EQ (plain ("input"), 36.0f);
    EXPECT_NEAR (plain ("attack"), 120.0f, 0.01f);
    EXPECT_EQ (plain ("era"), 3.0f);
    EXPECT_EQ (plain ("mix"), 100.0f) << "a value that is not a number leaves the parameter alone";
    EXPECT_FLOAT_EQ (plain ("output"), 3.0f) << "parameters the tree does not name keep their values";
    EXPECT_EQ (processor.undoManager.getUndoDescriptions().size(), steps + 1);
    // The flag is cleared again once the apply returns.
    EXPECT_FALSE (processor.applyingState);

    // One undo reverts every written parameter at once: input goes back to 28 and era to 1.
    processor.undoManager.undo();
    EXPECT_FLOAT_EQ (plain ("input"), 28.0f);
    EXPECT_EQ (plain ("era"), 1.0f);
}

TEST_F (ApplyPresetTree, AppliedDualUnitDoesNotReleaseTheUnitLinkItBrings)
{
    juce::ValueTree tree ("SLOT");
    tree.setProperty ("dualUnit", 1.0, nullptr);
    tree.setProperty ("unitLink", 1.0, nullptr);
    // The processor's timer, run here rather than waited for, then what it posted.
    const auto timerTicks = [this]
    {
        // Three ticks give the processor's unit-link tracking time to act; the ASSERT inside the
        // lambda leaves only the lambda.
        for (int tick = 0; tick < 3; ++tick)
            TarvoProcessorTestAccess::timerTick (processor);
        ASSERT_TRUE (drainPostedMessages());
    };

    processor.applyPresetTree (tree);

    timerTicks();
    EXPECT_EQ (plain ("unitLink"), 1.0f);

    // A user switching Dual Unit on does release it.
    processor.setPlainValue ("dualUnit", 0.0f);
    timerTicks();
    processor.setPlainValue ("unitLink", 1.0f);
    processor.setPlainValue ("dualUnit", 2.0f);
    timerTicks();
    EXPECT_EQ (plain ("unitLink"), 0.0f);
}
} // namespace tarvo::test
