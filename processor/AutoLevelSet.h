#pragma once

#include <JuceHeader.h>

#include "processor/ParameterHandles.h"

namespace tarvo
{
class Engine;
class ParameterWriter;

// The automatic level set behind the AUTO button, a part of the processor: the engine measures the
// input level (3 s), the processor's timer sets "input" from it, then the engine measures the
// loudness change (3 s) and the timer moves the output level(s) by it. The levels are written
// through the processor's ParameterWriter as ordinary gestures, so hosts record them like user
// edits. Message thread, apart from headroomReferenceDb.
class AutoLevelSet
{
public:
    AutoLevelSet (ParameterWriter&, Engine&, const ParameterHandles&);

    void begin();
    // Puts the three levels back as they were before begin.
    void cancel();
    // A level set is waiting for the engine (the AUTO button then cancels instead of starting).
    bool isMeasuring() const;

    // Any thread. The level, dBFS, that the input is set to reach: the headroom parameter, or the
    // era's own reference when Headroom Auto is on. unit 2 reads era2, any other value unit 1's era.
    float headroomReferenceDb (int unit) const;

    // Timer steps, in this order.
    bool applyHeadroomResult(); // true when a measured level was taken and used
    bool applyGainResult();     // true when a loudness offset was taken

private:
    ParameterWriter& writer;
    Engine& engine;
    const ParameterHandles& values;
    float saved[3] {}; // input, output, output2 before the level set
};
} // namespace tarvo
