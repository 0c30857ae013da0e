// Parameter links: the rules that keep unit 2 and the R/S twins consistent when the user changes the
// structure of the processing. They act only through ordinary parameter gestures, so hosts record
// them like user edits. Everything here runs on the message thread (timer and editor).

#include "processor/TarvoProcessor.h"

#include "parameters/ParameterIds.h"

namespace
{
namespace ids = tarvo::paramIds;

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
    { ids::input2, ids::input, ids::output },
    { ids::output2, ids::output, nullptr },
    { ids::attack2, ids::attack, nullptr },
    { ids::scHpf2, ids::scHpf, nullptr },
    { ids::release2, ids::release, nullptr },
    { ids::unit2Ratio1, ids::ratio1, nullptr },
    { ids::unit2Ratio2, ids::ratio2, nullptr },
    { ids::unit2Ratio3, ids::ratio3, nullptr },
    { ids::unit2Ratio4, ids::ratio4, nullptr },
    { ids::side2Input, ids::sideInput, ids::sideOutput },
    { ids::side2Output, ids::sideOutput, nullptr },
    { ids::side2Attack, ids::sideAttack, nullptr },
    { ids::side2Release, ids::sideRelease, nullptr },
    { ids::side2Ratio1, ids::sideRatio1, nullptr },
    { ids::side2Ratio2, ids::sideRatio2, nullptr },
    { ids::side2Ratio3, ids::sideRatio3, nullptr },
    { ids::side2Ratio4, ids::sideRatio4, nullptr },
};

// Main parameter (left or mid channel once split) and its R/S twin (right or side channel). Both
// sides of every pair share one range.
struct StereoPair
{
    const char* main;
    const char* twin;
};

constexpr StereoPair stereoPairs[] = {
    { ids::input, ids::sideInput },
    { ids::output, ids::sideOutput },
    { ids::attack, ids::sideAttack },
    { ids::release, ids::sideRelease },
    { ids::ratio1, ids::sideRatio1 },
    { ids::ratio2, ids::sideRatio2 },
    { ids::ratio3, ids::sideRatio3 },
    { ids::ratio4, ids::sideRatio4 },
    { ids::mix, ids::sideMix },
    { ids::input2, ids::side2Input },
    { ids::output2, ids::side2Output },
    { ids::attack2, ids::side2Attack },
    { ids::release2, ids::side2Release },
    { ids::unit2Ratio1, ids::side2Ratio1 },
    { ids::unit2Ratio2, ids::side2Ratio2 },
    { ids::unit2Ratio3, ids::side2Ratio3 },
    { ids::unit2Ratio4, ids::side2Ratio4 },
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

    const auto dualUnit = juce::roundToInt (plainValueOf (ids::dualUnit));
    if (lastDualUnit == dualUnitOff && dualUnit != dualUnitOff && plainValueOf (ids::unitLink) > 0.5f)
        writeWholeGesture (*parameters.getParameter (ids::unitLink), 0.0f);
    lastDualUnit = dualUnit;

    if (plainValueOf (ids::unitLink) > 0.5f)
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
    const auto serial = juce::roundToInt (plainValueOf (ids::dualUnit)) == dualUnitSerial;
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

    if (juce::roundToInt (plainValueOf (ids::stereoEdit)) == stereoEditBoth || plainValueOf (ids::stereoSplit) > 0.5f)
        return;

    if (juce::roundToInt (plainValueOf (ids::stereoMode)) == stereoModeLink)
        writeWholeGesture (*parameters.getParameter (ids::stereoMode), (float) stereoModeDualMono);

    for (const auto& pair : stereoPairs)
        copyPlainValue (pair.twin, pair.main);

    writeWholeGesture (*parameters.getParameter (ids::stereoSplit), 1.0f);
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

        setPlainValue (ids::stereoSplit, 0.0f);
        if (juce::roundToInt (plainValueOf (ids::stereoMode)) == stereoModeDualMono)
            setPlainValue (ids::stereoMode, (float) stereoModeLink);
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
