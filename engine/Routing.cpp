/*
 * Derives the strip wiring from one snapshot: unit 2 runs serial or parallel only when it is
 * switched on, and split stereo needs a stereo mode other than link.
 */
#include "engine/Routing.h"

namespace tarvo
{
namespace
{
constexpr int kStereoLink = 0;
constexpr int kStereoMidSide = 2;
constexpr int kDualUnitSerial = 1;
constexpr int kDualUnitParallel = 2;
} // namespace

Routing routingFor (const EngineSettings& s) noexcept
{
    Routing r;
    r.midSide = s.stereoMode == kStereoMidSide;
    r.serial = s.dualUnit == kDualUnitSerial && s.unit2On;
    r.parallel = s.dualUnit == kDualUnitParallel && s.unit2On;
    r.unitsLinked = s.unitsLinked;
    r.sidechainListen = s.sidechainListen;
    r.splitStereo = s.stereoSplit && s.stereoMode != kStereoLink;
    return r;
}
} // namespace tarvo
