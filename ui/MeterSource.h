#pragma once

namespace tarvo::ui
{
// What a unit's VU meter reads, and nothing more: the widget never sees the processor or the
// engine. Implementations read atomics the audio thread publishes; every call is cheap and safe on
// the message thread, where the meter's 33 ms timer asks.
class MeterSource
{
public:
    virtual ~MeterSource() = default;

    // The unit's meter mode: 0 gain reduction, 1 output +8, 2 output +4, 3 off. unit is 1 or 2.
    virtual int meterMode (int unit) const = 0;
    // The unit's gain reduction, positive dB, as the audio thread last published it.
    virtual float gainReductionDb (int unit) const = 0;
    // The last block's output RMS, linear.
    virtual float outputRms() const = 0;
    // The VU calibration choice 0..4 (the meter clamps it).
    virtual int vuCalibration() const = 0;
    // The level, dBFS, that reads 0 VU before the calibration offset, for the unit.
    virtual float headroomReferenceDb (int unit) const = 0;
    // Whether the host bypasses the plug-in (the dial's lamp then goes dark).
    virtual bool hostBypassed() const = 0;
};
} // namespace tarvo::ui
