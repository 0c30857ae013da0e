/*
 * Checks how the processor maps host program numbers onto presets. Program 0 is the default and
 * programs 1 to 90 are the factory presets in list order, named "category - name". Selecting the
 * program that is already current reloads nothing, and a user preset reports as program 0. Program
 * changes made off the message thread are only recorded, then loaded when the posted messages are
 * drained, and the last one wins.
 */
#include "presets/FactoryPreset.h"
#include "tests/support/MessageQueue.h"
#include "tests/support/PresetFixture.h"

#include <thread>

namespace tarvo::test
{
class HostPrograms : public PresetFixture {};

TEST_F (HostPrograms, DefaultThenTheFactoryPresetsByCategoryAndName)
{
    // 91 programs are one default plus 90 factory presets, so any number outside 0 to 90 has an
    // empty name.
    ASSERT_EQ (processor.getNumPrograms(), 91);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getProgramName (1), "Drums - Kick Parallel Smack");
    for (int p = 1; p <= 90; ++p)
    {
        // Program p maps to factory preset p - 1, so program 1 is preset index 0.
        const auto& preset = factoryPresets()[static_cast<size_t> (p - 1)];
        EXPECT_EQ (processor.getProgramName (p), juce::String (preset.category) + " - " + preset.name) << p;
    }
    EXPECT_EQ (processor.getProgramName (-1), "");
    EXPECT_EQ (processor.getProgramName (91), "");
}

TEST_F (HostPrograms, ProgramNLoadsFactoryPresetNMinusOne)
{
    processor.setCurrentProgram (6);
    EXPECT_EQ (processor.presets().getCurrentPreset().index, 5);
    EXPECT_EQ (processor.presets().getCurrentPreset().name, factoryPresets()[5].name);
    EXPECT_EQ (processor.getCurrentProgram(), 6);

    processor.setCurrentProgram (0);
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "Default");
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // The out-of-range numbers -1, 92 and 91 must leave every value and the current program as
    // they were. Program 0 stays current from the selection above.
    const auto before = allValues();
    processor.setCurrentProgram (-1);
    processor.setCurrentProgram (92);
    processor.setCurrentProgram (91);
    EXPECT_EQ (allValues(), before);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
}

TEST_F (HostPrograms, ReselectingTheCurrentProgramKeepsTheEdits)
{
    processor.setCurrentProgram (3);
    set ("input", 47.0f);
    // Selecting program 3 while it is current does not reload it, so the edited input of 47
    // survives.
    processor.setCurrentProgram (3);
    EXPECT_FLOAT_EQ (plain ("input"), 47.0f);

    // A user preset shows as program 0 and selecting 0 then changes nothing.
    ASSERT_TRUE (processor.presets().saveUserPreset ("Mine"));
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    processor.setCurrentProgram (0);
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "Mine");
    EXPECT_FLOAT_EQ (plain ("input"), 47.0f);
}

TEST_F (HostPrograms, ChangesFromOtherThreadsAreLoadedOnTheMessageThreadLastOneWins)
{
    std::thread host ([this]
    {
        processor.setCurrentProgram (10);
        processor.setCurrentProgram (20);
    });
    host.join();
    // Both calls ran off the message thread, so the current preset must still be the one the
    // fixture started with.
    EXPECT_EQ (processor.presets().getCurrentPreset().index, -1) << "nothing is loaded off the message thread";

    ASSERT_TRUE (drainPostedMessages()); // the load the host's thread posted
    EXPECT_EQ (processor.getCurrentProgram(), 20);
    EXPECT_EQ (processor.presets().getCurrentPreset().index, 19);
    // pendingProgram is back at -1, so the drained load emptied the waiting slot.
    EXPECT_EQ (processor.presets().pendingProgram.load(), -1);
}
// JUCE's VST3 wrapper passes a host's program change on only when it differs from
// getCurrentProgram(). Going back to the loaded program while another still waits for the message
// thread must reach the processor, or the waiting one loads in its place.
TEST_F (HostPrograms, GoingBackBeforeTheMessageThreadLoadsIsNotLost)
{
    processor.setCurrentProgram (10);
    std::thread host ([this]
    {
        // This mimics the wrapper's check. 20 differs from the current 10, so it is passed on. For
        // 10 to be passed on as well, getCurrentProgram must already report the waiting 20. If it
        // still reported 10, that call would be skipped and 20 would load.
        for (const auto program : { 20, 10 })
            if (program != processor.getCurrentProgram())
                processor.setCurrentProgram (program);
    });
    host.join();

    ASSERT_TRUE (drainPostedMessages());
    EXPECT_EQ (processor.getCurrentProgram(), 10);
    EXPECT_EQ (processor.presets().getCurrentPreset().index, 9);
}
} // namespace tarvo::test
