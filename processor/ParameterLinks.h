#pragma once

#include <JuceHeader.h>

#include <atomic>

struct TarvoProcessorTestAccess;

namespace tarvo
{
class ParameterWriter;

// Parameter links, a part of the processor: the rules that keep unit 2 and the R/S twins consistent
// when the user changes the structure of the processing. They write only through the processor's
// ParameterWriter, as ordinary gestures, so hosts record them like user edits; inside a whole set
// (a preset, a host's program) as part of it. Message thread (the timer and the editor) or the
// thread writing a whole set, apart from valuesReplaced and isUnit2Seeded.
class ParameterLinks
{
public:
    explicit ParameterLinks (ParameterWriter&);

    // The timer runs the unit-link tracking and the stereo-edit sync on every tick; the editor also
    // calls the sync at once when Stereo Edit goes to a single side, and the merge when its selector
    // goes back to Both with the side it showed before (0 L / Mid, 2 R / Side).
    void updateUnitLinkTracking();
    void syncStereoEdit();
    void mergeStereoSplit (int keptSide);

    // Any thread: a restore or a whole set of values was written. With the link off, unit 2 holds
    // values of its own; the tracking goes on from the dual-unit choice (plain values) found.
    void valuesReplaced (float unitLink, float dualUnit) noexcept;

    // Any thread, the audio thread included: until unit 2 has been given its own values it follows
    // unit 1, whatever Unit Link says.
    bool isUnit2Seeded() const noexcept { return unit2Seeded.load(); }

private:
    ParameterWriter& writer;
    std::atomic<bool> unit2Seeded { false };
    std::atomic<int> lastDualUnit { 0 }; // dualUnit index seen by the previous tick; a restore sets it too

    bool writesHere() const;
    void seedUnit2FromUnit1();
    bool copyPlainValue (const juce::String& targetId, const juce::String& sourceId);

    friend struct ::TarvoProcessorTestAccess; // the unit tests start from an unseeded unit 2
};
} // namespace tarvo
