#pragma once

#include "ui/MeterSource.h"

class TarvoProcessor;

namespace tarvo::editor
{
// The processor's meter atomics as the VU meter reads them. Holds a reference: it lives no longer
// than the panel that owns it, and the panel no longer than the processor's editor.
class ProcessorMeterSource final : public ui::MeterSource
{
public:
    explicit ProcessorMeterSource (const TarvoProcessor& p) : processor (p) {}

    int meterMode (int unit) const override;
    float gainReductionDb (int unit) const override;
    float outputRms() const override;
    int vuCalibration() const override;
    float headroomReferenceDb (int unit) const override;
    bool hostBypassed() const override;

private:
    const TarvoProcessor& processor;
};
} // namespace tarvo::editor
