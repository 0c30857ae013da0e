// An editor component's gated timer, derived from privately as the editor's components derive from
// it: it ticks while the editor's window can be seen, none while it is hidden, and again once it is
// shown.
#include "editor/TarvoEditor.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/ViewGate.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::test::ui::pumpUntil;
using tarvo::test::ui::TickCounter;

constexpr int periodMs = 10;

class Blinker final : public juce::Component, private tarvo::ui::GatedTimer
{
public:
    Blinker() : GatedTimer (this) {}
    void start() { startTimer (periodMs); }
    int ticks = 0;

private:
    void timerCallback() override { ++ticks; }
};

TEST (GatedTimer, DerivedPrivatelyItTicksOnlyWhileTheEditorCanBeSeen)
{
    tarvo::settings::setValue ("checkForUpdates", false);
    tarvo::settings::setValue ("quickStartSeen", true);
    TarvoProcessor processor;
    auto editor = std::make_unique<TarvoEditor> (processor);
    tarvo::test::ui::DesktopWindow window (*editor);
    Blinker blinker;
    editor->addChildComponent (blinker);
    blinker.start();
    ASSERT_TRUE (pumpUntil ([&] { return blinker.ticks >= 3; }));

    editor->setVisible (false);
    const auto hidden = blinker.ticks;
    TickCounter periods;
    periods.startTimer (periodMs);
    ASSERT_TRUE (pumpUntil ([&] { return periods.ticks >= 10; }));
    EXPECT_EQ (blinker.ticks, hidden) << "ten periods hidden";

    editor->setVisible (true);
    EXPECT_TRUE (pumpUntil ([&] { return blinker.ticks > hidden; })) << "shown again, it ticks";
    editor->removeChildComponent (&blinker);
}
} // namespace
