#pragma once

#include "engine/UnitModel.h"

#include <cmath>
#include <memory>

namespace tarvo::testing
{
inline constexpr double kTestRate = 96000.0;

// Models are a few kilobytes; tests keep them on the heap.
inline std::unique_ptr<UnitModel> makeModel (const UnitSettings& s, double rate = kTestRate)
{
    auto m = std::make_unique<UnitModel>();
    m->setSampleRate (rate);
    m->update (s);
    return m;
}

inline UnitSettings settingsWith (int mask, int era, int voicing)
{
    UnitSettings s;
    s.ratioMask = mask;
    s.era = era;
    s.voicing = voicing;
    return s;
}

} // namespace tarvo::testing
