#pragma once

#include "engine/EngineSettings.h"

namespace tarvo::testing
{
// The record's defaults with the levels the engine tests, their golden renders and the engine
// benchmarks were written for: input 24 dB and output 0 dB on every unit and channel. Set here
// rather than taken from the record, whose levels follow the parameters' defaults.
inline EngineSettings settingsAtTestLevels()
{
    EngineSettings s;
    s.inputDb = s.input2Db = s.sideInputDb = s.side2InputDb = 24.0f;
    s.outputDb = s.output2Db = s.sideOutputDb = s.side2OutputDb = 0.0f;
    return s;
}
} // namespace tarvo::testing
