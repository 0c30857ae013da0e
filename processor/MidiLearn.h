#pragma once

#include <JuceHeader.h>

#include <atomic>
#include <vector>

struct TarvoProcessorTestAccess;

namespace tarvo
{
// One entry of the MIDI-learn map: a controller and the parameter it drives.
struct MidiMapping
{
    juce::int32 number; // controller 0..127
    juce::String param; // parameter id
};

// The index of the parameter with this id in the processor's parameter list (host order), or -1.
int parameterIndexOf (const juce::AudioProcessor&, const juce::String& id);

// The MIDI-learn map of one instance, a part of its processor: which controller drives which
// parameter (by index in the processor's parameter list), the controller values the audio thread
// captured for the timer, and a learn request waiting for the next controller message. Every field
// is atomic: the audio thread captures, the message thread maps, applies, saves and restores.
class MidiLearn
{
public:
    static constexpr int numControllers = 128;

    explicit MidiLearn (const juce::AudioProcessor& owner);

    // Message thread. The next controller message binds the learned parameter.
    void startLearn (const juce::String& parameterId);
    juce::String learnParameterId() const;
    int findController (const juce::String& parameterId) const; // lowest controller, -1 = none
    bool clearMapping (const juce::String& parameterId);         // whether a mapping was removed
    void clearMappings();
    void applyTemplate (int firstCc); // eight main controls on firstCc .. firstCc + 7
    std::vector<MidiMapping> mappings() const;
    // A restored map entry: the parameter index a controller drives, -1 = none.
    void setController (int controller, int parameterIndex) noexcept;

    // Audio thread: stores the block's controller values and completes a waiting learn. Lock- and
    // allocation-free. True when a value now waits for applyPendingValues.
    bool capture (const juce::MidiBuffer&) noexcept;

    // Message thread (the processor's timer): writes the latest value of each controller since the
    // previous call as a complete gesture. True when a learn changed the map since the previous call.
    bool applyPendingValues();

    // A value waits or a learn changed the map: the timer has work.
    bool hasPendingWork() const noexcept;

private:
    const juce::AudioProcessor& processor;
    std::atomic<int> ccTarget[numControllers] {};  // parameter index per MIDI controller, -1 = none
    std::atomic<float> ccValue[numControllers] {}; // controller value / 127
    std::atomic<bool> ccPending[numControllers] {};
    std::atomic<int> learnTarget { -1 };
    std::atomic<bool> mapChanged { false };

    friend struct ::TarvoProcessorTestAccess; // the unit tests look at the captured values
};
} // namespace tarvo
