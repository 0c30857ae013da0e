// Parameter links: the link rules as tables of parameter ids, and the steps that apply them.

#include "processor/ParameterLinks.h"

#include "parameters/ParameterIds.h"
#include "processor/ParameterWriter.h"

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

} // namespace

namespace tarvo
{
ParameterLinks::ParameterLinks (ParameterWriter& writerToUse) : writer (writerToUse) {}

bool ParameterLinks::writesHere() const
{
    if (writer.writesOnThisThread())
        return true;
    jassertfalse; // parameters are written on the message thread, or as part of a whole set
    return false;
}

// One tracking step per timer tick. Dual Unit leaving Off releases Unit Link; a released link gives
// unit 2 a copy of unit 1 once, and the same tick seeds it, so the audio thread never runs unit 2
// unlinked on values it was not given (the snapshot treats the units as linked until unit2Seeded).
void ParameterLinks::updateUnitLinkTracking()
{
    if (! writesHere())
        return;

    const auto dualUnit = juce::roundToInt (writer.plainValueOf (ids::dualUnit));
    if (lastDualUnit == dualUnitOff && dualUnit != dualUnitOff && writer.plainValueOf (ids::unitLink) > 0.5f)
        writer.setPlainValue (ids::unitLink, 0.0f);
    lastDualUnit = dualUnit;

    if (writer.plainValueOf (ids::unitLink) > 0.5f)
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
void ParameterLinks::seedUnit2FromUnit1()
{
    const auto serial = juce::roundToInt (writer.plainValueOf (ids::dualUnit)) == dualUnitSerial;
    for (const auto& row : unit2Seeds)
    {
        auto value = writer.plainValueOf (row.source);
        if (serial && row.subtractedInSerial != nullptr)
            value -= writer.plainValueOf (row.subtractedInSerial);
        writer.setPlainValue (row.target, value); // clamps a negative difference to 0 dB
    }
}

// Editing a single side splits the settings: Link becomes Dual Mono (M-S stays), the twins start
// from the main values and Stereo Split goes on. Runs every tick, so a split switched off by the
// host or a preset while one side is shown is made again.
void ParameterLinks::syncStereoEdit()
{
    if (! writesHere())
        return;

    if (juce::roundToInt (writer.plainValueOf (ids::stereoEdit)) == stereoEditBoth || writer.plainValueOf (ids::stereoSplit) > 0.5f)
        return;

    if (juce::roundToInt (writer.plainValueOf (ids::stereoMode)) == stereoModeLink)
        writer.setPlainValue (ids::stereoMode, (float) stereoModeDualMono);

    for (const auto& pair : stereoPairs)
        copyPlainValue (pair.twin, pair.main);

    writer.setPlainValue (ids::stereoSplit, 1.0f);
}

// Back to Both from the editor: the side that was being edited becomes the setting of both sides.
// The whole merge is one undo step: its gesture ends open none of their own.
void ParameterLinks::mergeStereoSplit (int keptSide)
{
    if (keptSide == stereoEditBoth || ! writesHere())
        return;

    writer.writeAsOneUndoStep ([this, keptSide]
    {
        // The main set already holds the left or mid settings; only R / Side has to be carried over.
        if (keptSide == stereoEditRightOrSide)
            for (const auto& pair : stereoPairs)
                copyPlainValue (pair.main, pair.twin);

        writer.setPlainValue (ids::stereoSplit, 0.0f);
        if (juce::roundToInt (writer.plainValueOf (ids::stereoMode)) == stereoModeDualMono)
            writer.setPlainValue (ids::stereoMode, (float) stereoModeLink);
    });
}

// Both ids of a pair share one range, so the source's plain value is always legal for the target.
bool ParameterLinks::copyPlainValue (const juce::String& targetId, const juce::String& sourceId)
{
    return writer.setPlainValue (targetId, writer.plainValueOf (sourceId));
}

void ParameterLinks::valuesReplaced (float unitLink, float dualUnit) noexcept
{
    unit2Seeded.store (unitLink <= 0.5f);
    lastDualUnit.store (juce::roundToInt (dualUnit));
}
} // namespace tarvo
