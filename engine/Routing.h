#pragma once

#include "engine/EngineSettings.h"

namespace tarvo
{
// How the strips are wired for one snapshot. Serial and parallel exclude each other; both are off
// when unit 2 is switched out, so unit 2 then does not run at all.
struct Routing
{
    bool midSide = false;
    bool serial = false;
    bool parallel = false;
    bool unitsLinked = false;
    bool sidechainListen = false;
    bool splitStereo = false;   // the second channel (R or Side) runs its own strips

    bool operator== (const Routing& other) const noexcept
    {
        return midSide == other.midSide && serial == other.serial && parallel == other.parallel
            && unitsLinked == other.unitsLinked && sidechainListen == other.sidechainListen
            && splitStereo == other.splitStereo;
    }
    bool operator!= (const Routing& other) const noexcept { return ! (*this == other); }
};

Routing routingFor (const EngineSettings& s) noexcept;
} // namespace tarvo
