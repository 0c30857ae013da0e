/*
 * Forwards each meter query to the processor's atomics and accessors. Unit 2 selects the second
 * unit's values; any other unit number reads the first unit's. Loads are relaxed, so each value is
 * read on its own, with no ordering between them.
 */
#include "editor/ProcessorMeterSource.h"

#include "processor/TarvoProcessor.h"

namespace tarvo::editor
{
int ProcessorMeterSource::meterMode (int unit) const
{
    // The atomic is picked first, then loaded.
    return (unit == 2 ? processor.meterMode2 : processor.meterMode).load (std::memory_order_relaxed);
}

float ProcessorMeterSource::gainReductionDb (int unit) const
{
    return unit == 2 ? processor.unit2GainReductionDb() : processor.grDb.load (std::memory_order_relaxed);
}

float ProcessorMeterSource::outputRms() const
{
    return processor.rmsLevel.load (std::memory_order_relaxed);
}

int ProcessorMeterSource::vuCalibration() const
{
    return processor.vuCalibration.load (std::memory_order_relaxed);
}

float ProcessorMeterSource::headroomReferenceDb (int unit) const
{
    return processor.headroomReferenceDb (unit);
}

bool ProcessorMeterSource::hostBypassed() const
{
    return processor.bypassActive.load (std::memory_order_relaxed);
}
} // namespace tarvo::editor
