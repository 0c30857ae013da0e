/*
 * Lets knobs drive a twin parameter by chaining onto their existing callbacks: couple wraps
 * onDragStart, onDragEnd and onChange, and every change passes through follow to the twin. Each
 * Twin holds a flag for an open host gesture, and open and close only act when that flag changes,
 * so begin and end come in pairs. A drag end and the destructor close every gesture, while watched
 * parameters call closeInactive to close those whose condition has lapsed.
 */
#include "editor/KnobTwins.h"

#include "processor/ApproxEqual.h"
#include "ui/Knob.h"

namespace tarvo::editor
{
// A panel destroyed mid-drag still ends its twin gestures, so the host never sees a begin without
// an end.
KnobTwins::~KnobTwins() { closeAll(); }

void KnobTwins::couple (ui::Knob& knob, juce::RangedAudioParameter& twinParameter, std::function<bool()> active,
                        Follow how)
{
    // Each Twin is held by unique_ptr so the reference taken next stays valid as the vector grows;
    // the lambdas capture that reference.
    twins.push_back (std::make_unique<Twin> (Twin { twinParameter, std::move (active), how }));
    auto& twin = *twins.back();

    auto previousStart = knob.onDragStart;
    auto previousEnd = knob.onDragEnd;
    auto previousChange = knob.onChange;
    // The earlier handlers are copied and run first, so coupling one knob twice chains both twins.
    knob.onDragStart = [this, &twin, previousStart] {
        if (previousStart)
            previousStart();
        if (twin.active())
            open (twin);
    };
    // One drag at a time: its end closes every twin gesture, also those a linked knob opened.
    knob.onDragEnd = [this, previousEnd] {
        if (previousEnd)
            previousEnd();
        closeAll();
    };
    knob.onChange = [this, &twin, previousChange] (float oldValue, float newValue, bool final) {
        if (previousChange)
            previousChange (oldValue, newValue, final);
        follow (twin, oldValue, newValue, final);
    };
}

void KnobTwins::follow (Twin& twin, float oldValue, float newValue, bool final)
{
    // The condition lapsed mid-drag: the twin's gesture closes and the twin stays where it is.
    if (! twin.active())
    {
        close (twin);
        return;
    }
    // A zero-size change opens no gesture and moves nothing.
    if (twin.follow == Follow::sameChange && approxEqual (oldValue, newValue))
        return;

    auto& parameter = twin.parameter;
    const auto& range = parameter.getNormalisableRange();
    // For sameChange, the twin's current plain value plus the knob's delta: twin at 2.0, knob
    // moving from 5.0 to 6.5, gives a target of 3.5, which is then clamped to the twin's range and
    // snapped.
    const auto target = twin.follow == Follow::sameValue
                            ? newValue
                            : range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue())) + (newValue - oldValue);
    const auto normalised = parameter.convertTo0to1 (range.snapToLegalValue (juce::jlimit (range.start, range.end, target)));

    // A change outside a drag (double-click, wheel, typed value) is a complete gesture of its own.
    const bool ownGesture = final && ! twin.gestureOpen;
    if (ownGesture)
        parameter.beginChangeGesture();
    else
        open (twin);
    parameter.setValueNotifyingHost (normalised);
    if (ownGesture)
        parameter.endChangeGesture();
}

void KnobTwins::open (Twin& twin)
{
    if (twin.gestureOpen)
        return;
    twin.gestureOpen = true;
    twin.parameter.beginChangeGesture();
}

void KnobTwins::close (Twin& twin)
{
    if (! twin.gestureOpen)
        return;
    twin.gestureOpen = false;
    twin.parameter.endChangeGesture();
}

void KnobTwins::closeWhenChanged (juce::RangedAudioParameter& parameter)
{
    // The attachments are kept for this object's lifetime; each change of parameter re-checks
    // every open twin.
    watches.push_back (std::make_unique<juce::ParameterAttachment> (parameter, [this] (float) { closeInactive(); }));
}

void KnobTwins::closeInactive()
{
    for (auto& twin : twins)
        if (twin->gestureOpen && ! twin->active())
            close (*twin);
}

void KnobTwins::closeAll()
{
    for (auto& twin : twins)
        close (*twin);
}
} // namespace tarvo::editor
