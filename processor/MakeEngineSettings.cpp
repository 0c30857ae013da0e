#include "processor/TarvoProcessor.h"

#include "engine/UnitSerials.h"
#include "parameters/ParameterIds.h"

#include <cmath>

namespace
{
namespace ids = tarvo::paramIds;
} // namespace

tarvo::EngineSettings TarvoProcessor::makeEngineSettings() const
{
    // One relaxed load per parameter; a concurrent host change may land in the next block instead.
    tarvo::ParameterValues p;
    for (std::size_t i = 0; i < tarvo::numParameters; ++i)
    {
        const auto value = rawParameters[i]->load (std::memory_order_relaxed);
        p[i] = std::isfinite (value) ? value : parameterDefaults[i];
    }

    // Each parameter the engine reads goes where its row in the parameter table says.
    tarvo::EngineSettings s;
    for (std::size_t i = 0; i < tarvo::numParameters; ++i)
        if (const auto toEngine = tarvo::parameterTable[i].toEngine)
            toEngine (s, p[i]);

    // What the processor decides beyond the parameters' own values.
    const auto chosenSerial = static_cast<int32_t> (std::nearbyint (p.of<ids::unitSerial>()));
    const auto serial = unitChosen.load() ? chosenSerial : instanceSerial.load();
    s.main.serial = s.side.serial = tarvo::unitSerials::shown (serial);
    s.main.voicing = s.side.voicing = voicing.load();

    // Until unit 2 has been given its own values it follows unit 1, whatever Unit Link says.
    s.unitsLinked = s.unitsLinked || ! parameterLinks.isUnit2Seeded();

    if (levelMatchAB.load())
        s.slotTrimDb = comparisonSlots.activeTrimDb();

    s.stereoSplit = s.stereoMode != 0 && s.stereoSplit;
    return s; // dualMono stays false: the engine derives it from the stereo mode
}
