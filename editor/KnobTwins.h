#pragma once

#include <JuceHeader.h>

#include <functional>
#include <memory>
#include <vector>

namespace tarvo::ui
{
class Knob;
}

// Knobs that move a twin parameter (the R / Side twin of a Both edit, the other unit's filter):
// while a coupling's condition holds, every change made with its knob moves the twin too. The
// twin's changes come inside a gesture of its own, which a host sees open and close exactly once
// per drag: it opens with the drag (or with the first change made while the condition holds), and
// it closes when the drag ends, when the condition stops holding (split or link ended, the twin's
// unit gone), or with this object (the panel rebuilt or closed mid-drag). Message thread only.
namespace tarvo::editor
{
class KnobTwins
{
public:
    enum class Follow
    {
        sameChange, // the twin moves by the knob's change, limited to its range
        sameValue   // the twin takes the knob's value
    };

    KnobTwins() = default;
    ~KnobTwins();

    // Couples twin to knob while active() holds. The knob's earlier drag callbacks are kept and
    // run first; the knob must outlive this object's use of it, the twin this object.
    void couple (ui::Knob& knob, juce::RangedAudioParameter& twin, std::function<bool()> active, Follow follow);
    // Re-checks the conditions of the open gestures whenever parameter changes (the split, the
    // edited side, the dual-unit mode or the unit link), and closes those that no longer hold.
    void closeWhenChanged (juce::RangedAudioParameter& parameter);
    void closeInactive();
    // Closes every twin gesture still open.
    void closeAll();

private:
    struct Twin
    {
        juce::RangedAudioParameter& parameter;
        std::function<bool()> active;
        Follow follow;
        bool gestureOpen = false;
    };

    void open (Twin& twin);
    void close (Twin& twin);
    void follow (Twin& twin, float oldValue, float newValue, bool final);

    std::vector<std::unique_ptr<Twin>> twins;
    std::vector<std::unique_ptr<juce::ParameterAttachment>> watches;

    JUCE_DECLARE_NON_COPYABLE (KnobTwins)
};
} // namespace tarvo::editor
