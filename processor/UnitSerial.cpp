// The unit an instance models, and the machine-wide choice between a random unit and unit 412 for
// new instances.
#include "processor/TarvoProcessor.h"

#include "engine/UnitSerials.h"
#include "parameters/ParameterIds.h"
#include "presets/PresetsFolder.h"

namespace
{
constexpr int defaultSerial = tarvo::unitSerials::lightDrift;
constexpr int lowestSerial = 2, highestSerial = 9999;
constexpr const char* fixedSerialText = "0412";
constexpr const char* randomSerialText = "random";
} // namespace

int TarvoProcessor::currentUnitSerial() const
{
    const auto serial = unitChosen.load() ? juce::roundToInt (rawParameters.of<tarvo::paramIds::unitSerial>()->load())
                                          : instanceSerial.load();
    return tarvo::unitSerials::shown (serial);
}

juce::File TarvoProcessor::newInstanceFile()
{
    const auto presets = tarvo::presetsFolder();
    return presets == juce::File() ? juce::File() : presets.getParentDirectory().getChildFile ("new-instance.txt");
}

// Only the exact text "0412" (surrounding white space aside) fixes the unit; anything else,
// including no file at all, means random.
bool TarvoProcessor::newInstancesUseRandomSerial()
{
    const auto file = newInstanceFile();
    return ! (file.existsAsFile() && file.loadFileAsString().trim() == fixedSerialText);
}

void TarvoProcessor::setNewInstancesUseRandomSerial (bool random)
{
    const auto file = newInstanceFile();
    if (file == juce::File())
        return;
    file.getParentDirectory().createDirectory(); // a failure shows in the write below
    file.replaceWithText (random ? randomSerialText : fixedSerialText);
}

void TarvoProcessor::chooseInstanceSerial()
{
    auto serial = defaultSerial;
    if (newInstancesUseRandomSerial())
        serial = lowestSerial + juce::Random::getSystemRandom().nextInt (highestSerial - lowestSerial + 1);
    instanceSerial.store (serial);
}
