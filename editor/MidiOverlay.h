#pragma once

#include <JuceHeader.h>

#include "ui/LiveClock.h"

class TarvoProcessor;

namespace tarvo::editor
{
// A transparent layer over the whole editor content that marks MIDI learn: a pulsing amber outline
// around the control whose parameter waits for a control change, and a "CC n" badge at the top
// right of every mapped control. Controls are found through their "paramId" property. It takes no
// clicks and listens to the processor's MIDI-map changes. The pulse is a part of the editor's live
// clock from a learn start until the processor has captured a controller: each tick repaints only
// the outline's area (a learn may wait for as long as the window is open), and a window that
// cannot be seen gets no ticks. Message thread only.
class MidiOverlay final : public juce::Component, public tarvo::ui::LiveClock::Part, private juce::ChangeListener
{
public:
    // root: the tree whose controls are decorated (the content); decorations of controls inside
    // clipAncestor (the rack) are clipped to clipArea (the viewport), so controls scrolled out of
    // view do not draw over the toolbar.
    MidiOverlay (TarvoProcessor& processor, juce::Component& root, juce::Component& clipAncestor,
                 juce::Component& clipArea);
    ~MidiOverlay() override;

    void paint (juce::Graphics& g) override;

    // A learn target was just set: the outline pulses around it until it is learned.
    void learnStarted();
    // A learn waits, or its outline is still to be wiped.
    bool isAnimating() const { return ! isAtRest(); }

    // The pulse's step on the live clock: the outline's old and new areas are repainted.
    void timerCallback() override;
    bool isAtRest() const override;
    void parentHierarchyChanged() override { followClockOf (*this); }

    // The highlight's strength at a high-resolution millisecond time: 0.55 .. 1.0, about once a second.
    static float pulseAt (double milliseconds);
    // The learn outline around area (overlay coordinates): an ellipse for a knob, else a rounded box.
    static void paintLearnHighlight (juce::Graphics& g, juce::Rectangle<float> area, bool round, float pulse);
    // The "CC n" badge hanging over area's top right corner.
    static void paintBadge (juce::Graphics& g, juce::Rectangle<float> area, int controller);
    // The badge's box for that area and controller (its shadow lies 2 px lower).
    static juce::Rectangle<float> badgeBounds (juce::Rectangle<float> area, int controller);
    // The marked area of a control, in its own coordinates: a knob's face, a key's cap, a lamp's
    // face, or the whole control.
    static juce::Rectangle<int> markedArea (const juce::Component& control);

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    // Where the learn outline lies now, in overlay coordinates: the area its strokes may touch,
    // clipped as it is painted. Empty without a learn target or while its control is hidden.
    juce::RectangleList<int> learnOutlineAreas() const;

    struct Marks;
    void visit (juce::Graphics& g, const juce::Component& parent, const Marks& marks);
    void collectOutlines (const juce::Component& parent, const juce::String& learnId, juce::RectangleList<int>& areas) const;
    juce::Rectangle<int> visibleArea (const juce::Component& control, juce::Rectangle<int> area) const;
    void decorate (juce::Graphics& g, const juce::Component& control, const juce::String& id, const Marks& marks);
    bool isInsideClipAncestor (const juce::Component& control) const;

    TarvoProcessor& processor;
    juce::Component& root;
    juce::Component& clipAncestor;
    juce::Component& clipArea;
    float currentPulse = 1.0f;              // stepped by the clock, so every paint between two ticks agrees
    juce::RectangleList<int> shownOutlines; // repainted at the last tick

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiOverlay)
};
} // namespace tarvo::editor
