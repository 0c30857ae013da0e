// The shown editor at rest (no signal, meters settled, lamp steady) paints nothing, and a moving
// VU needle repaints only inside its meter. Paints are counted by a transparent component laid over
// the whole editor: the window paints it wherever it repaints anything.
#include "editor/EditorContent.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::test::ui::pumpMessages;

class PaintProbe final : public juce::Component
{
public:
    PaintProbe() { setInterceptsMouseClicks (false, false); }

    void paint (juce::Graphics& g) override
    {
        ++paints;
        painted = painted.getUnion (g.getClipBounds());
    }

    void reset()
    {
        paints = 0;
        painted = {};
    }

    int paints = 0;
    juce::Rectangle<int> painted;
};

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
    pumpMessages (500); // the first frames, the probe's own included
    probe.reset();

    pumpMessages (1000); // about 30 ticks of every meter and lamp timer
    EXPECT_EQ (probe.paints, 0);

    processor.grDb = 6.0f; // the gain-reduction needle (and its peak) swing left
    pumpMessages (300);
    EXPECT_GT (probe.paints, 0);
    auto& meter = editor->getContent().unit1Faceplate()->getMeter();
    const auto meterArea = editor->getLocalArea (&meter, meter.getLocalBounds());
    EXPECT_TRUE (meterArea.contains (probe.painted)) << probe.painted.toString() << " outside " << meterArea.toString();
    EXPECT_LT (probe.painted.getWidth() * probe.painted.getHeight(), meterArea.getWidth() * meterArea.getHeight());

    editor->removeChildComponent (&probe);
}
} // namespace
