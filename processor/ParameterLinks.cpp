// Parameter links: the rules that keep unit 2 and the R/S twins consistent when the user changes the
// structure of the processing. They act only through ordinary parameter gestures, so hosts record
// them like user edits. Everything here runs on the message thread (timer and editor).

#include "processor/TarvoProcessor.h"

namespace
{
// Choice indices of the parameters the links read.
constexpr int dualUnitOff = 0;
constexpr int dualUnitSerial = 1;
constexpr int stereoEditBoth = 1;
constexpr int stereoEditRightOrSide = 2;
constexpr int stereoModeLink = 0;
constexpr int stereoModeDualMono = 1;

// Unit 2 starts from a copy of unit 1 when the link is released. In Serial unit 2 is fed by unit 1's
// output, so its input drive is lowered by unit 1's output gain (not below 0 dB).
struct SeedRow
{
    const char* target;
    const char* source;
    const char* subtractedInSerial; // nullptr: plain copy
};

constexpr SeedRow unit2Seeds[] = {
    { "input2", "input", "output" },
    { "output2", "output", nullptr },
    { "attack2", "attack", nullptr },
    { "scHpf2", "scHpf", nullptr },
    { "release2", "release", nullptr },
    { "unit2Ratio1", "ratio1", nullptr },
    { "unit2Ratio2", "ratio2", nullptr },
    { "unit2Ratio3", "ratio3", nullptr },
    { "unit2Ratio4", "ratio4", nullptr },
    { "side2Input", "sideInput", "sideOutput" },
    { "side2Output", "sideOutput", nullptr },
    { "side2Attack", "sideAttack", nullptr },
    { "side2Release", "sideRelease", nullptr },
    { "side2Ratio1", "sideRatio1", nullptr },
    { "side2Ratio2", "sideRatio2", nullptr },
    { "side2Ratio3", "sideRatio3", nullptr },
    { "side2Ratio4", "sideRatio4", nullptr },
};

// Main parameter (left or mid channel once split) and its R/S twin (right or side channel). Both
// sides of every pair share one range.
struct StereoPair
{
    const char* main;
    const char* twin;
};

constexpr StereoPair stereoPairs[] = {
    { "input", "sideInput" },
    { "output", "sideOutput" },
    { "attack", "sideAttack" },
    { "release", "sideRelease" },
    { "ratio1", "sideRatio1" },
    { "ratio2", "sideRatio2" },
    { "ratio3", "sideRatio3" },
    { "ratio4", "sideRatio4" },
    { "mix", "sideMix" },
    { "input2", "side2Input" },
    { "output2", "side2Output" },
    { "attack2", "side2Attack" },
    { "release2", "side2Release" },
    { "unit2Ratio1", "side2Ratio1" },
    { "unit2Ratio2", "side2Ratio2" },
    { "unit2Ratio3", "side2Ratio3" },
    { "unit2Ratio4", "side2Ratio4" },
};

bool onMessageThread()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        return true;
    jassertfalse; // parameters are written on the message thread only
    return false;
}

// A structural switch the host must always see, even when it would not change the value.
void writeWholeGesture (juce::RangedAudioParameter& parameter, float plainValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
    parameter.endChangeGesture();
}
} // namespace

// One tracking step per timer tick. Dual Unit leaving Off releases Unit Link; a released link gives
// unit 2 a copy of unit 1 once, and the same tick seeds it, so the audio thread never runs unit 2
// unlinked on values it was not given (the snapshot treats the units as linked until unit2Seeded).
void TarvoProcessor::updateUnitLinkTracking()
{
    if (! onMessageThread())
        return;

    const auto dualUnit = juce::roundToInt (plainValueOf ("dualUnit"));
    if (lastDualUnit == dualUnitOff && dualUnit != dualUnitOff && plainValueOf ("unitLink") > 0.5f)
        writeWholeGesture (*parameters.getParameter ("unitLink"), 0.0f);
    lastDualUnit = dualUnit;

    if (plainValueOf ("unitLink") > 0.5f)
    {
        unit2Seeded.exchange (false);
        return;
    }

    if (! unit2Seeded.load())
    {
        seedUnit2FromUnit1();
        unit2Seeded.exchange (true); // only after the values are in place
    }
}

// Each row is its own gesture and so its own undo step, like a user's edit.
void TarvoProcessor::seedUnit2FromUnit1()
{
    const auto serial = juce::roundToInt (plainValueOf ("dualUnit")) == dualUnitSerial;
    for (const auto& row : unit2Seeds)
    {
        auto value = plainValueOf (row.source);
        if (serial && row.subtractedInSerial != nullptr)
            value -= plainValueOf (row.subtractedInSerial);
        setPlainValue (row.target, value); // clamps a negative difference to 0 dB
    }
}

// Editing a single side splits the settings: Link becomes Dual Mono (M-S stays), the twins start
// from the main values and Stereo Split goes on. Runs every tick, so a split switched off by the
// host or a preset while one side is shown is made again.
void TarvoProcessor::syncStereoEdit()
{
    if (! onMessageThread())
        return;

    if (juce::roundToInt (plainValueOf ("stereoEdit")) == stereoEditBoth || plainValueOf ("stereoSplit") > 0.5f)
        return;

    if (juce::roundToInt (plainValueOf ("stereoMode")) == stereoModeLink)
        writeWholeGesture (*parameters.getParameter ("stereoMode"), (float) stereoModeDualMono);

    for (const auto& pair : stereoPairs)
        copyPlainValue (pair.twin, pair.main);

    writeWholeGesture (*parameters.getParameter ("stereoSplit"), 1.0f);
}

// Back to Both from the editor: the side that was being edited becomes the setting of both sides.
// The whole merge is one undo step: its gesture ends open none of their own.
void TarvoProcessor::mergeStereoSplit (int keptSide)
{
    if (keptSide == stereoEditBoth || ! onMessageThread())
        return;

    beginUndoStep();
    {
        const juce::ScopedValueSetter<bool> quietGestureEnds (applyingState, true);

        // The main set already holds the left or mid settings; only R / Side has to be carried over.
        if (keptSide == stereoEditRightOrSide)
            for (const auto& pair : stereoPairs)
                copyPlainValue (pair.main, pair.twin);

        setPlainValue ("stereoSplit", 0.0f);
        if (juce::roundToInt (plainValueOf ("stereoMode")) == stereoModeDualMono)
            setPlainValue ("stereoMode", (float) stereoModeLink);
    }
    beginUndoStep();
}

// Both ids of a pair share one range, so the source's plain value is always legal for the target.
bool TarvoProcessor::copyPlainValue (const juce::String& targetId, const juce::String& sourceId)
{
    return setPlainValue (targetId, plainValueOf (sourceId));
}

// The plain value as the parameter itself reports it: the range's legal value at its normalised value.
float TarvoProcessor::plainValueOf (const juce::String& id) const
{
    auto* parameter = parameters.getParameter (id);
    jassert (parameter != nullptr);
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
}
