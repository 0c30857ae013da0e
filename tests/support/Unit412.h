#pragma once

#include "processor/TarvoProcessor.h"
#include "tests/support/ScopedHome.h"

namespace tarvo::test
{
// While alive, new instances (processors and loaded plug-ins alike) model unit 412 instead of
// drawing a random unit: two different units differ in their part-to-part spread, so tests that
// compare two instances fed alike, or expect the defaults, need the same unit in each.
class NewInstancesAreUnit412
{
public:
    NewInstancesAreUnit412() { TarvoProcessor::setNewInstancesUseRandomSerial (false); }

private:
    ScopedHome home { "unit-412" };
};
} // namespace tarvo::test
