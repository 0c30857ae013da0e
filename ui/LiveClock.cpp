#include "ui/LiveClock.h"

#include <algorithm>

namespace tarvo::ui
{
LiveClock::Part::~Part()
{
    if (clock != nullptr)
        clock->remove (*this);
}

void LiveClock::Part::wakeClock()
{
    if (clock != nullptr)
        clock->wake();
}

void LiveClock::Part::followClockOf (const juce::Component& self)
{
    auto* now = LiveClock::of (self);
    if (now == clock)
        return;
    if (clock != nullptr)
        clock->remove (*this);
    if (now != nullptr)
        now->add (*this);
}

LiveClock::LiveClock (ViewGate& g) : gate (&g)
{
    gate->addListener (this);
}

LiveClock::~LiveClock()
{
    stopTimer();
    for (auto* part : parts)
        part->clock = nullptr;
    if (gate != nullptr)
        gate->removeListener (this);
}

LiveClock* LiveClock::of (const juce::Component& c)
{
    auto* g = ViewGate::of (c);
    return g != nullptr ? &g->liveClock() : nullptr;
}

void LiveClock::add (Part& part)
{
    part.clock = this;
    parts.push_back (&part);
    wake(); // a new part shows the present state at once
}

void LiveClock::remove (Part& part)
{
    part.clock = nullptr;
    parts.erase (std::remove (parts.begin(), parts.end(), &part), parts.end());
}

void LiveClock::wake()
{
    restReported = false;
    if (gate == nullptr || ! gate->isViewable() || isTimerRunning())
        return; // a hidden editor catches up when it is shown
    startTimer (tickMs);
    tickParts();
}

void LiveClock::timerCallback()
{
    if (gate == nullptr || ! gate->isViewable())
    {
        stopTimer();
        return;
    }
    const bool moving = tickParts();
    paintAtOnce();
    if (moving)
    {
        restReported = false;
        return;
    }
    // A change made after this look but before onRest re-armed its wake would wake no one: one
    // more tick looks again before the clock stops.
    if (! restReported)
    {
        restReported = true;
        if (onRest != nullptr)
            onRest();
        return;
    }
    stopTimer();
}

// Whether any part still moves. A part's step may build or remove parts (a rebuilt panel): a copy
// is walked, and a part removed meanwhile is skipped.
bool LiveClock::tickParts()
{
    noteEditorActivity();
    bool moving = false;
    for (auto* part : std::vector<Part*> (parts))
    {
        if (std::find (parts.begin(), parts.end(), part) == parts.end())
            continue;
        part->timerCallback();
        moving = moving || ! part->isAtRest();
    }
    return moving;
}

// What the parts repainted goes to the screen now; a repaint the window holds back (its previous
// paint not yet on the screen) stays with its frame timer.
void LiveClock::paintAtOnce()
{
    if (auto* peer = gate != nullptr ? gate->peer() : nullptr)
        peer->performAnyPendingRepaintsNow();
}

void LiveClock::viewabilityChanged (bool viewable)
{
    if (viewable)
        wake(); // catch up at once: the needles, lamps and keys show the present state
    else
        stopTimer();
}
} // namespace tarvo::ui
