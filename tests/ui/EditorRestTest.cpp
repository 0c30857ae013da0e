// The shown editor at rest (no signal, meters settled, lamp steady) paints nothing, and a moving
// VU needle repaints only inside its meter. Paints are counted by a transparent component laid over
// the whole editor: the window paints it wherever it repaints anything. At rest the live parts'
// clock does not tick at all; audio starts it at once, and it stops when the meters rest again.
#include "editor/EditorContent.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/LiveClock.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::test::ui::PaintProbe;
using tarvo::test::ui::pumpUntil;
using tarvo::test::ui::runPostedMessages;
using tarvo::test::ui::TickCounter;

TEST (EditorAtRest, PaintsNothingUntilTheNeedleMovesAndThenOnlyInsideTheMeter)
{
    tarvo::settings::setValue ("checkForUpdates", false);
    tarvo::settings::setValue ("quickStartSeen", true);
    TarvoProcessor processor;
    auto editor = std::make_unique<TarvoEditor> (processor);
    tarvo::test::ui::DesktopWindow window (*editor);

    PaintProbe probe;
    editor->addAndMakeVisible (probe);
    probe.setBounds (editor->getLocalBounds());
    // The first frames: the probe's own first paint, the live parts at rest, every pending paint done.
    auto* clock = tarvo::ui::LiveClock::of (*editor);
    ASSERT_NE (clock, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return probe.paints > 0 && ! clock->isTicking(); }));
    runPostedMessages();
    window.peer().performAnyPendingRepaintsNow();
    probe.reset();

    TickCounter counter; // about 30 periods of the live parts' clock
    counter.startTimer (tarvo::ui::LiveClock::tickMs);
    ASSERT_TRUE (pumpUntil ([&] { return counter.ticks >= 30; }));
    window.peer().performAnyPendingRepaintsNow();
    EXPECT_EQ (probe.paints, 0);

    processor.grDb = 6.0f; // the gain-reduction needle (and its peak) swing left
    processor.wakeLiveView(); // as the audio thread does for a block whose meters read above rest
    EXPECT_TRUE (pumpUntil ([&] { return probe.paints > 0; }));
    auto& meter = editor->getContent().unit1Faceplate()->getMeter();
    const auto meterArea = editor->getLocalArea (&meter, meter.getLocalBounds());
    EXPECT_TRUE (meterArea.contains (probe.painted)) << probe.painted.toString() << " outside " << meterArea.toString();
    EXPECT_LT (probe.painted.getWidth() * probe.painted.getHeight(), meterArea.getWidth() * meterArea.getHeight());

    editor->removeChildComponent (&probe);
}

void processBlocks (TarvoProcessor& processor, float amplitude, int blocks)
{
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (ch, i, amplitude * std::sin (0.06f * (float) (b * 512 + i)));
        processor.processBlock (block, midi);
    }
}

TEST (EditorAtRest, RunsNoClockTicksUntilAudioMovesTheMetersAndStopsOnceTheyRest)
{
    tarvo::settings::setValue ("checkForUpdates", false);
    tarvo::settings::setValue ("quickStartSeen", true);
    TarvoProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    auto editor = std::make_unique<TarvoEditor> (processor);
    tarvo::test::ui::DesktopWindow window (*editor);
    auto* clock = tarvo::ui::LiveClock::of (*editor);
    ASSERT_NE (clock, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return ! clock->isTicking(); })) << "the first look shows the rest state and stops";

    const auto before = tarvo_editor_activity(); // clock ticks and editor paints
    TickCounter counter;
    counter.startTimer (tarvo::ui::LiveClock::tickMs);
    ASSERT_TRUE (pumpUntil ([&] { return counter.ticks >= 10; }));
    EXPECT_EQ (tarvo_editor_activity(), before) << "ten clock periods at rest";

    // A loud block wakes the clock from the audio thread's side: the meters and lamps follow it.
    auto& plate = *editor->getContent().unit1Faceplate();
    const auto restNeedle = plate.getMeter().needleDegrees();
    const auto restLamp = plate.getLampLevel();
    processBlocks (processor, 0.9f, 4);
    EXPECT_TRUE (pumpUntil ([&] { return clock->isTicking(); }));
    EXPECT_TRUE (pumpUntil ([&] { return plate.getMeter().needleDegrees() != restNeedle || plate.getLampLevel() != restLamp; }));

    // Silence long enough for the gain reduction to recover: everything falls back and the clock stops.
    processBlocks (processor, 0.0f, 400);
    EXPECT_TRUE (pumpUntil ([&] { return ! clock->isTicking(); }));
    EXPECT_TRUE (plate.getMeter().isAtRest());
    EXPECT_TRUE (plate.isAtRest());
}
} // namespace
