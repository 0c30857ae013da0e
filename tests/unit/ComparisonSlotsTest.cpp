#include "tests/support/HostView.h"
#include "tests/support/PresetFixture.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/StateChunks.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace tarvo::test
{
namespace
{
void pumpMessages (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

// The level match is due half a second (wall clock) after a switch; once that has passed, the
// processor's next timer tick applies it. The tick is run here rather than waited for.
void runTheLevelMatch (TarvoProcessor& p)
{
    while (juce::Time::getMillisecondCounterHiRes() < Access::levelMatchDeadlineMs (p))
        juce::Thread::sleep (5);
    Access::timerTick (p);
}

void expectSameValues (const std::map<juce::String, float>& actual, const std::map<juce::String, float>& expected)
{
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (actual.at (id), value, 1.0e-6f) << id;
}
} // namespace

class ComparisonSlots : public PresetFixture
{
protected:
    int undoSteps() { return processor.undoManager.getUndoDescriptions().size(); }
    juce::ValueTree slot (int index) { return Access::slotTree (processor, index); }
    float trim (int index) { return Access::slotTrim (processor, index); }
    void setLoudness (float db) { Access::engine (processor).loudnessDb.store (db); }
};

TEST_F (ComparisonSlots, SelectingTheActiveSlotDoesNothing)
{
    processor.levelMatchAB = true;
    set ("input", 36.0f);
    const auto steps = undoSteps();

    for (const auto index : { 0, -3 }) // -3 is clamped to A
    {
        processor.selectSlot (index);
        EXPECT_EQ (processor.getActiveSlot(), 0);
        EXPECT_FALSE (slot (0).isValid()) << "nothing was captured";
        EXPECT_EQ (Access::levelMatchDeadlineMs (processor), 0.0) << "no level match armed";
        EXPECT_EQ (undoSteps(), steps);
    }
}

TEST_F (ComparisonSlots, AnEmptySlotStartsAsACopyAndTheRoundTripMovesNothing)
{
    set ("input", 36.0f);
    set ("attack", 123.0f); // on a logarithmic range: the copy must still come back unchanged
    set ("era", 0.0f);
    const auto before = allValues();
    const auto steps = undoSteps();

    HostView host (processor);
    processor.selectSlot (7); // clamped to D
    EXPECT_EQ (processor.getActiveSlot(), 3);
    EXPECT_TRUE (slot (0).isValid());
    EXPECT_TRUE (slot (3).isValid()) << "a slot used for the first time holds the live settings";
    EXPECT_FALSE (slot (1).isValid());

    processor.selectSlot (0);
    EXPECT_EQ (processor.getActiveSlot(), 0);
    EXPECT_TRUE (host.values.empty()) << "no parameter changed at any point";
    EXPECT_EQ (undoSteps(), steps);
    EXPECT_EQ (allValues(), before);
}

TEST_F (ComparisonSlots, EachSlotKeepsItsOwnSettingsIncludingThoseNoPresetCarries)
{
    set ("input", 36.0f);
    set ("attack", 100.0f);
    set ("era", 0.0f);
    moveExcludedParameters();
    processor.syncStereoEdit(); // the split the moved Stereo Edit asks for, as the timer makes it
    const auto settingsA = allValues();

    processor.selectSlot (1);
    set ("input", 10.0f);
    set ("era", 2.0f);
    set ("ratio3", 1.0f);
    for (const auto* id : { "os", "osRender", "tracking", "scExt", "scListen", "scale", "delta", "tolerance", "unitSerial", "stereoEdit" })
        set (id, defaultOf (processor, id));
    const auto settingsB = allValues();

    processor.selectSlot (0);
    expectSameValues (allValues(), settingsA);
    processor.selectSlot (1);
    expectSameValues (allValues(), settingsB);
    processor.selectSlot (2); // C starts as a copy of B
    expectSameValues (allValues(), settingsB);
    processor.selectSlot (0);
    expectSameValues (allValues(), settingsA);
}

// Undoing a switch gives the previous slot's values back but stays on the new slot, so the next
// switch stores those values into the new slot: its own settings are then gone.
TEST_F (ComparisonSlots, ASwitchIsOneUndoStepThatKeepsTheActiveSlot)
{
    set ("input", 36.0f);
    processor.selectSlot (1);
    set ("input", 10.0f);
    set ("era", 3.0f);

    const auto steps = undoSteps();
    processor.selectSlot (0);
    EXPECT_EQ (plain ("input"), 36.0f);
    EXPECT_EQ (plain ("era"), 1.0f);
    EXPECT_EQ (undoSteps(), steps + 1);

    processor.undoManager.undo();
    EXPECT_EQ (plain ("input"), 10.0f);
    EXPECT_EQ (plain ("era"), 3.0f);
    EXPECT_EQ (processor.getActiveSlot(), 0);

    processor.selectSlot (1);
    processor.selectSlot (0);
    EXPECT_EQ (plain ("input"), 10.0f) << "slot A took B's values when it was left after the undo";
    EXPECT_EQ (plain ("era"), 3.0f);
}

// A recalled slot is a whole set: the wrapper hears each recalled value and no other, with no
// gesture (a touch the host would record), and is told that the set was written as a whole.
TEST_F (ComparisonSlots, TheHostIsToldOfEveryRecalledValueAsOneWholeSet)
{
    set ("input", 36.0f);
    set ("era", 0.0f);
    set ("ratio2", 1.0f);
    processor.selectSlot (1);
    set ("input", 10.0f);
    set ("era", 2.0f);
    set ("ratio2", 0.0f);

    HostView host (processor);
    const auto wholeSetsBefore = processor.wholeSetsWritten();
    processor.selectSlot (0);

    EXPECT_EQ (host.changedIds(), (std::set<juce::String> { "input", "era", "ratio2" }));
    for (const auto& [index, value] : host.values)
        EXPECT_EQ (value, processor.getParameters()[index]->getValue()) << host.idOf (index);
    EXPECT_TRUE (host.begins.empty() && host.ends.empty()) << "a recalled value came as the user's touch";
    EXPECT_EQ (processor.wholeSetsWritten(), wholeSetsBefore + 1);
}

// The loudness before the switch against the loudness half a second after it.
TEST_F (ComparisonSlots, LevelMatchTrimsTheNewSlotTowardsTheLoudnessLeft)
{
    struct Case
    {
        bool levelMatch;
        float keptDb, afterDb, trimBefore, trimAfter;
    };
    const Case cases[] = {
        { true, -10.0f, -14.0f, 0.0f, 4.0f },
        { true, -14.0f, -10.0f, 0.0f, -4.0f },
        { true, -10.0f, -15.0f, 10.0f, 12.0f },   // stops at the limit
        { true, -10.0f, -5.0f, -10.0f, -12.0f },
        { true, -60.0f, -60.0f, 2.0f, 2.0f },
        { true, -70.0f, -14.0f, 3.0f, 3.0f },     // silence before: no match
        { true, -10.0f, -61.0f, 3.0f, 3.0f },     // silence after: no match
        { false, -10.0f, -14.0f, 3.0f, 3.0f },    // level match off: nothing armed
    };

    std::vector<std::unique_ptr<TarvoProcessor>> processors;
    const auto firstSwitchMs = juce::Time::getMillisecondCounterHiRes();
    for (const auto& c : cases)
    {
        auto& p = *processors.emplace_back (std::make_unique<TarvoProcessor>());
        p.levelMatchAB = c.levelMatch;
        Access::setSlotTrim (p, 1, c.trimBefore);
        Access::engine (p).loudnessDb.store (c.keptDb);
        p.selectSlot (1);
        Access::engine (p).loudnessDb.store (c.afterDb);
        EXPECT_EQ (Access::levelMatchDeadlineMs (p) > 0.0, c.levelMatch);
    }

    pumpMessages (300);
    if (juce::Time::getMillisecondCounterHiRes() < firstSwitchMs + 450.0) // a slow machine may be past it
    {
        EXPECT_EQ (Access::slotTrim (*processors.front(), 1), 0.0f) << "not before half a second";
    }

    for (auto& p : processors)
        runTheLevelMatch (*p);
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        SCOPED_TRACE ("kept " + std::to_string (cases[i].keptDb) + ", after " + std::to_string (cases[i].afterDb));
        EXPECT_FLOAT_EQ (Access::slotTrim (*processors[i], 1), cases[i].trimAfter);
        EXPECT_EQ (Access::slotTrim (*processors[i], 0), 0.0f);
        EXPECT_EQ (Access::levelMatchDeadlineMs (*processors[i]), 0.0);
    }
}

TEST_F (ComparisonSlots, TwoQuickSwitchesMatchOnceAgainstTheSecondKeptLoudness)
{
    processor.levelMatchAB = true;
    setLoudness (-10.0f);
    processor.selectSlot (1);
    const auto firstDeadline = Access::levelMatchDeadlineMs (processor);

    setLoudness (-20.0f);
    processor.selectSlot (2);
    EXPECT_GT (Access::levelMatchDeadlineMs (processor), firstDeadline);
    setLoudness (-26.0f);

    runTheLevelMatch (processor);
    EXPECT_EQ (trim (1), 0.0f);
    EXPECT_FLOAT_EQ (trim (2), 6.0f);
}

TEST_F (ComparisonSlots, CopyAToBWhileAIsEmptyGivesBTheLiveSettings)
{
    Access::setActiveSlot (processor, 2);
    Access::setSlotTrim (processor, 0, 2.5f);
    set ("input", 40.0f);
    const auto steps = undoSteps();

    HostView host (processor);
    processor.copySlotAToB();

    EXPECT_FALSE (slot (0).isValid()) << "A stays empty";
    ASSERT_TRUE (slot (2).isValid()) << "the active slot took the live settings";
    ASSERT_TRUE (slot (1).isValid());
    EXPECT_EQ (static_cast<float> (slot (1)["input"]), 40.0f);
    EXPECT_EQ (static_cast<float> (slot (2)["input"]), 40.0f);
    EXPECT_EQ (trim (1), 2.5f);
    EXPECT_TRUE (host.values.empty());
    EXPECT_EQ (undoSteps(), steps);
}

TEST_F (ComparisonSlots, CopyAToBTakesTheLiveSettingsOfAWhenAIsActive)
{
    set ("input", 36.0f);
    processor.selectSlot (1); // A holds 36
    processor.selectSlot (0);
    set ("input", 40.0f);     // live on A, not yet stored

    processor.copySlotAToB();
    EXPECT_EQ (plain ("input"), 40.0f);
    processor.selectSlot (1);
    EXPECT_EQ (plain ("input"), 40.0f);
}

TEST_F (ComparisonSlots, CopyAToBWhileBIsActiveAppliesItAsOneUndoStep)
{
    set ("input", 36.0f);
    Access::setSlotTrim (processor, 0, -1.5f);
    processor.selectSlot (1);
    set ("input", 10.0f);
    const auto steps = undoSteps();

    processor.copySlotAToB();
    EXPECT_EQ (plain ("input"), 36.0f);
    EXPECT_EQ (trim (1), -1.5f);
    EXPECT_EQ (undoSteps(), steps + 1);

    // B is a copy, not a second name for A's settings.
    set ("input", 20.0f);
    processor.selectSlot (0);
    EXPECT_EQ (plain ("input"), 36.0f);
    processor.selectSlot (1);
    EXPECT_EQ (plain ("input"), 20.0f);
}

// A slot written by a host state (or an older or damaged one) may lack parameters, name unknown
// ones or hold values that are no numbers: recalling it sets only what it validly holds.
TEST_F (ComparisonSlots, ADamagedSlotFromTheHostStateRecallsOnlyItsValidValues)
{
    auto document = documentOf (processor);
    auto* slots = document->getChildByName ("SLOTS");
    ASSERT_NE (slots, nullptr);
    auto* slotB = slots->createNewChildElement ("SLOT");
    slotB->setAttribute ("output", "-3");
    slotB->setAttribute ("attack", "nan");
    slotB->setAttribute ("release", "1e999");
    slotB->setAttribute ("mix", "loud");
    slotB->setAttribute ("input", "inf");
    slotB->setAttribute ("era", "3");
    slotB->setAttribute ("noSuchParameter", "5");
    slotB->setAttribute ("index", 1);
    slotB->setAttribute ("trimDb", "0");
    restore (processor, document->toString());

    set ("attack", 100.0f);
    set ("release", 700.0f);
    set ("input", 40.0f);
    auto expected = allValues();
    expected["output"] = processor.parameters.getParameter ("output")->convertTo0to1 (-3.0f);
    expected["era"] = processor.parameters.getParameter ("era")->convertTo0to1 (3.0f);

    processor.selectSlot (1);
    expectSameValues (allValues(), expected);

    processor.selectSlot (0);
    EXPECT_EQ (plain ("input"), 40.0f);
    EXPECT_EQ (plain ("era"), 1.0f);
}

// The whole road: the trim set by the level match reaches the engine and the slot that was louder
// is then heard at the loudness of the one left.
TEST_F (ComparisonSlots, TheLevelMatchedSlotSoundsAsLoudAsTheOneLeft)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;
    prepare (processor, rate, blockSize);

    juce::int64 t = 0;
    const auto play = [&] (double seconds)
    {
        juce::MidiBuffer midi;
        for (int b = 0; b < juce::roundToInt (seconds * rate / blockSize); ++b)
        {
            auto buffer = processBuffer (processor, blockSize);
            for (int i = 0; i < blockSize; ++i, ++t)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, 0.05f * std::sin (juce::MathConstants<float>::twoPi * 440.0f * static_cast<float> (t) / static_cast<float> (rate)));
            processor.processBlock (buffer, midi);
        }
        return Access::engine (processor).loudnessDb.load();
    };

    play (1.5);
    processor.selectSlot (1);
    set ("output", plain ("output") - 6.0f); // B is quieter by the output stage alone
    const auto quieterDb = play (2.0);
    ASSERT_GT (quieterDb, -50.0f);

    processor.levelMatchAB = true;
    processor.selectSlot (0);
    play (2.0);         // the timer cannot run meanwhile: this thread is its message thread
    runTheLevelMatch (processor); // on the settled loudness of A
    EXPECT_NEAR (trim (0), -6.0f, 0.5f);

    EXPECT_NEAR (play (2.0), quieterDb, 0.5f);
}
} // namespace tarvo::test
