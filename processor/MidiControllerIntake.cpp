#include "processor/TarvoProcessor.h"

// Audio thread: controller messages complete a waiting MIDI learn and leave their value for the
// timer, which writes the parameter on the message thread. Reads the raw bytes: no MidiMessage is
// built, so nothing is allocated here.
void TarvoProcessor::captureMidiControllers (const juce::MidiBuffer& midi)
{
    for (const auto event : midi)
    {
        const auto* data = event.data;
        if (event.numBytes < 3 || (data[0] & 0xf0) != 0xb0 || data[1] > 127)
            continue;

        const int controller = data[1];
        if (const auto learned = learnTarget.exchange (-1); learned >= 0)
        {
            for (auto& target : ccTarget) // the learned parameter leaves any controller it had
            {
                auto expected = learned;
                target.compare_exchange_strong (expected, -1);
            }
            ccTarget[controller].store (learned);
            mapChanged.store (true);
        }

        if (ccTarget[controller].load() >= 0)
        {
            ccValue[controller].store (static_cast<float> (std::min<int> (data[2], 127)) / 127.0f);
            ccPending[controller].store (true);
        }
    }
}
