#pragma once

#include "ui/ViewGate.h"

#include <JuceHeader.h>

#include <functional>
#include <vector>

namespace tarvo::ui
{
// The one clock of an editor's live parts (meters, lamps, keys that follow the processor, a waiting
// MIDI learn's outline): one 33 ms timer for all of them instead of one each, and only while there
// is something to show. It ticks while the editor is viewable and some part still moves; once a
// tick finds every part at rest it calls onRest (the owner re-arms the wake that reports live
// changes), looks once more and stops. wake() starts it again and ticks at once, so a part reacts
// without waiting for a tick. Each tick paints what its parts repainted before it returns, instead
// of leaving that to the window's frame timer: a 30 Hz step (a waiting MIDI learn's outline) then
// costs one timer callback per step, not two. The editor's gate owns it. Message thread only.
class LiveClock final : private juce::Timer, private ViewGate::Listener
{
public:
    static constexpr int tickMs = 33;

    // A component that shows live state: its 33 ms step, and whether it is at rest (a further step
    // would change nothing until something it shows changes). A part joins the clock of the editor
    // it is placed in, and leaves it when it goes.
    class Part
    {
    public:
        virtual ~Part();
        virtual void timerCallback() = 0;
        virtual bool isAtRest() const = 0;

        // Something this part shows may have changed (message thread).
        void wakeClock();

    protected:
        // From the owner's parentHierarchyChanged: follow the clock of the editor it is now in.
        void followClockOf (const juce::Component& self);

    private:
        friend class LiveClock;
        LiveClock* clock = nullptr;
    };

    explicit LiveClock (ViewGate&);
    ~LiveClock() override;

    // Something live may have changed: tick at once and go on until every part rests again.
    void wake();
    bool isTicking() const noexcept { return isTimerRunning(); }

    // Called when a tick found every part at rest, before the last look.
    std::function<void()> onRest;

    // The clock of the editor that holds c, null outside any gated editor.
    static LiveClock* of (const juce::Component& c);

private:
    void add (Part&);
    void remove (Part&);
    void timerCallback() override;
    bool tickParts();
    void paintAtOnce();
    void viewabilityChanged (bool viewable) override;
    void gateDeleted() override { gate = nullptr; }

    ViewGate* gate;
    std::vector<Part*> parts;
    bool restReported = false;
};
} // namespace tarvo::ui
