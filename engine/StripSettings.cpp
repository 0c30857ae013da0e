#include "engine/StripSettings.h"

namespace tarvo
{
namespace
{
constexpr int kStereoDualMono = 1;
constexpr int kAllRatioButtons = 15;

// The nuke layer always slams: all four buttons, never colour-only.
UnitSettings asNuke (UnitSettings s) noexcept
{
    s.ratioMask = kAllRatioButtons;
    s.colorOnly = false;
    return s;
}

UnitSettings withTimesAndButtonsOf (UnitSettings s, const UnitSettings& from) noexcept
{
    s.attackUs = from.attackUs;
    s.releaseMs = from.releaseMs;
    s.ratioMask = from.ratioMask;
    return s;
}
} // namespace

StripSettings stripSettingsFor (const EngineSettings& s) noexcept
{
    // The processor never sets dualMono; the stereo mode decides it.
    UnitSettings main = s.main;
    main.dualMono = s.stereoMode == kStereoDualMono;

    StripSettings out;
    out.unit1 = main;
    out.nuke = asNuke (main);

    out.unit2 = main;
    out.unit2.era = s.era2;
    if (! s.unitsLinked)
    {
        out.unit2 = withTimesAndButtonsOf (out.unit2, s.unit2);
        out.unit2.scHpfHz = s.unit2.scHpfHz;
    }

    out.unit1Side = withTimesAndButtonsOf (main, s.side);
    out.nukeSide = asNuke (out.unit1Side);
    out.unit2Side = withTimesAndButtonsOf (out.unit2, s.unitsLinked ? s.side : s.side2);
    return out;
}
} // namespace tarvo
