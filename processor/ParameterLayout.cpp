#include "processor/TarvoProcessor.h"

#include "engine/EraTable.h"
#include "engine/UnitSerials.h"

#include <cmath>
#include <memory>

namespace tarvo
{
namespace
{
using Range = juce::NormalisableRange<float>;
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using TextFunction = std::function<juce::String (float)>;

// Filled when the library loads; only the two era choice lists read it.
const juce::StringArray eraNames (kEraNames, kNumEras);

constexpr int parameterVersion = 1;
constexpr float offTravel = 0.02f; // bottom 2 % of an off-or-log knob's travel reads Off

//==============================================================================
// Ranges with their own mapping. JUCE asserts when a position leaves 0..1, so every position is
// clamped here, and values outside the range land on its ends instead of producing NaN.

// Position 0 is the slowest time (hi), position 1 the fastest (lo): turning up makes the unit faster.
Range invertedLogRange (float lo, float hi)
{
    return Range (
        lo, hi,
        [] (float start, float end, float t) { return end * std::pow (start / end, t); },
        [] (float start, float end, float v)
        {
            const auto clamped = juce::jlimit (start, end, v);
            return juce::jlimit (0.0f, 1.0f, std::log (clamped / end) / std::log (start / end));
        },
        [] (float start, float end, float v) { return juce::jlimit (start, end, v); });
}

// 0 is Off; above the bottom 2 % of travel the value sweeps lo..hi logarithmically.
Range offOrLogRange (float lo, float hi)
{
    return Range (
        0.0f, hi,
        [lo] (float, float end, float t)
        {
            if (t < offTravel)
                return 0.0f;
            return lo * std::pow (end / lo, (t - offTravel) / (1.0f - offTravel));
        },
        [lo] (float, float end, float v)
        {
            if (! (v >= lo)) // also NaN
                return 0.0f;
            return juce::jlimit (0.0f, 1.0f, std::log (v / lo) * (1.0f - offTravel) / std::log (end / lo) + offTravel);
        },
        [lo] (float, float end, float v)
        {
            if (! (v >= lo))
                return v < lo * 0.5f ? 0.0f : lo;
            return juce::jmin (v, end);
        });
}

//==============================================================================
// Value texts. Every one returns the full text; hosts that want it shorter cut it themselves.

juce::String dbText (float x)
{
    if (std::abs (x) < 0.05f)
        x = 0.0f; // a value that reads as zero never carries a minus sign
    return juce::String (x, 1) + " dB";
}

juce::String percentText (float x) { return juce::String (juce::roundToInt (x)) + " %"; }

juce::String dbfsText (float x) { return juce::String (x, 1) + " dBFS"; }

juce::String hpfText (float x)
{
    if (x <= 0.0f)
        return "Off";
    return juce::String (juce::roundToInt (x)) + " Hz";
}

juce::String dryText (float x)
{
    if (x <= -48.0f)
        return "Off";
    return dbText (x);
}

juce::String catchText (float x)
{
    if (x <= 0.0f)
        return "Off";
    return juce::String (x, 2) + " ms";
}

juce::String serialText (int v) { return juce::String (tarvo::unitSerials::shown (v)); }

// Knob position on the panel's 1..7 scale with two decimals, then the time at that rounded position.
juce::String timeText (const Range& range, const juce::String& unit, float x)
{
    const auto t = range.convertTo0to1 (x);
    const auto p = std::round ((t * 6.0f + 1.0f) * 100.0f) / 100.0f;
    const auto atPosition = range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, (p - 1.0f) / 6.0f));
    return juce::String (p, 2) + " (" + juce::String (juce::roundToInt (atPosition)) + " " + unit + ")";
}

//==============================================================================
// Typed text back to values.

bool startsWithOff (const juce::String& text) { return text.trimStart().startsWithIgnoreCase ("off"); }

// Optional sign, then a digit, or a point followed by a digit.
bool startsWithNumber (const juce::String& text)
{
    auto s = text.trimStart();
    if (s.startsWithChar ('+') || s.startsWithChar ('-'))
        s = s.substring (1);
    if (s.startsWithChar ('.'))
        s = s.substring (1);
    return juce::CharacterFunctions::isDigit (s[0]);
}

float dryFromText (const juce::String& text)
{
    if (startsWithOff (text))
        return -48.0f;
    return juce::jlimit (-48.0f, 6.0f, text.getFloatValue());
}

// A text in timeText's form, or a bare number of 7 or less without the unit, is a knob position;
// anything else is a time in the range's unit.
float timeFromText (const Range& range, const juce::String& unit, const juce::String& text)
{
    const auto s = text.trim();
    const auto a = s.getFloatValue();

    auto isTime = false;
    if (! s.containsChar ('('))
        isTime = unit.isEmpty() || s.containsIgnoreCase (unit) || a > 7.0f;

    if (isTime)
        return range.snapToLegalValue (a);
    return range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, (a - 1.0f) / 6.0f));
}

//==============================================================================
// Typed text that names no value leaves a parameter where it is, instead of reading as 0.
// The parameter does not exist yet when its text function is made, so the function holds a cell
// that is filled right after construction.
template <typename Parameter>
using OwnerCell = std::shared_ptr<Parameter*>;

template <typename Parameter>
OwnerCell<Parameter> makeOwnerCell()
{
    return std::make_shared<Parameter*> (nullptr);
}

template <typename Parameter>
void addParameter (Layout& layout, OwnerCell<Parameter> cell, std::unique_ptr<Parameter> parameter)
{
    *cell = parameter.get();
    layout.add (std::move (parameter));
}

juce::AudioParameterFloatAttributes withText (TextFunction toText, const juce::String& label)
{
    return juce::AudioParameterFloatAttributes()
        .withStringFromValueFunction ([toText] (float v, int) { return toText (v); })
        .withLabel (label);
}

juce::AudioParameterFloatAttributes scaleTimeText (Range range, const juce::String& unit)
{
    return juce::AudioParameterFloatAttributes()
        .withLabel (unit)
        .withStringFromValueFunction ([range, unit] (float v, int) { return timeText (range, unit, v); })
        .withValueFromStringFunction ([range, unit] (const juce::String& s) { return timeFromText (range, unit, s); });
}

// Reads numbers with the attributes' own reader (JUCE's leading-number reading when there is none);
// a parameter that shows "Off" at its lowest value also reads "Off" back.
void floatParam (Layout& layout, const juce::String& id, const juce::String& name, Range range, float defaultValue,
                 const juce::AudioParameterFloatAttributes& attributes = {})
{
    auto read = attributes.getValueFromStringFunction();
    if (read == nullptr)
        read = [] (const juce::String& s) { return s.getFloatValue(); };

    const auto& toText = attributes.getStringFromValueFunction();
    const auto readsOff = toText != nullptr && toText (range.start, 0) == "Off";
    const auto offValue = range.start;

    auto cell = makeOwnerCell<juce::AudioParameterFloat>();
    auto reader = [cell, read, readsOff, offValue] (const juce::String& text)
    {
        if (readsOff && startsWithOff (text))
            return offValue;
        if (! startsWithNumber (text))
            return (*cell)->get();
        return read (text);
    };

    addParameter (layout, cell,
                  std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, parameterVersion }, name, range,
                                                               defaultValue,
                                                               attributes.withValueFromStringFunction (reader)));
}

void percentParam (Layout& layout, const juce::String& id, const juce::String& name, float defaultValue)
{
    floatParam (layout, id, name, Range (0.0f, 100.0f, 0.1f), defaultValue, withText (percentText, "%"));
}

// JUCE's own on/off words and numbers; anything else keeps the switch as it is.
void boolParam (Layout& layout, const juce::String& id, const juce::String& name, bool defaultValue)
{
    auto cell = makeOwnerCell<juce::AudioParameterBool>();
    auto reader = [cell] (const juce::String& text)
    {
        const auto word = text.trim().toLowerCase();
        for (auto on : { "on", "yes", "true" })
            if (word == TRANS (on))
                return true;
        for (auto off : { "off", "no", "false" })
            if (word == TRANS (off))
                return false;
        if (startsWithNumber (text))
            return text.getIntValue() != 0;
        return (*cell)->get();
    };

    addParameter (layout, cell,
                  std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, parameterVersion }, name, defaultValue,
                                                              juce::AudioParameterBoolAttributes()
                                                                  .withValueFromStringFunction (reader)));
}

juce::AudioParameterChoiceAttributes keepingUnknownChoices (const OwnerCell<juce::AudioParameterChoice>& cell,
                                                            const juce::StringArray& choices)
{
    return juce::AudioParameterChoiceAttributes().withValueFromStringFunction (
        [cell, choices] (const juce::String& text)
        {
            const auto index = choices.indexOf (text);
            return index >= 0 ? index : (*cell)->getIndex();
        });
}

void choiceParam (Layout& layout, const juce::String& id, const juce::String& name, const juce::StringArray& choices,
                  int defaultIndex)
{
    auto cell = makeOwnerCell<juce::AudioParameterChoice>();
    addParameter (layout, cell,
                  std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, parameterVersion }, name, choices,
                                                                defaultIndex, keepingUnknownChoices (cell, choices)));
}

// "scale" is the one parameter hosts are not offered for automation.
void addScale (Layout& layout)
{
    const juce::StringArray choices { "Classic", "Modern" };
    auto cell = makeOwnerCell<juce::AudioParameterChoice>();
    addParameter (layout, cell,
                  std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "scale", parameterVersion }, "Scale",
                                                                choices, 0,
                                                                keepingUnknownChoices (cell, choices)
                                                                    .withAutomatable (false)));
}

void addUnitSerial (Layout& layout)
{
    auto cell = makeOwnerCell<juce::AudioParameterInt>();
    auto reader = [cell] (const juce::String& text)
    {
        return startsWithNumber (text) ? text.getIntValue() : (*cell)->get();
    };
    addParameter (layout, cell,
                  std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "unitSerial", parameterVersion },
                                                             "Unit Serial", 1, 9999, unitSerials::lightDrift,
                                                             juce::AudioParameterIntAttributes()
                                                                 .withStringFromValueFunction ([] (int v, int)
                                                                                               { return serialText (v); })
                                                                 .withValueFromStringFunction (reader)));
}

//==============================================================================
// Families of parameters that share ranges and texts.

Range inputRange() { return Range (0.0f, 48.0f, 0.01f); }
Range outputRange() { return Range (-24.0f, 24.0f, 0.01f); }
Range attackRange() { return invertedLogRange (20.0f, 800.0f); }
Range releaseRange() { return invertedLogRange (50.0f, 1100.0f); }

void inputParam (Layout& layout, const juce::String& id, const juce::String& name)
{
    floatParam (layout, id, name, inputRange(), 28.0f, withText (dbText, "dB"));
}

void outputParam (Layout& layout, const juce::String& id, const juce::String& name, float defaultValue)
{
    floatParam (layout, id, name, outputRange(), defaultValue, withText (dbText, "dB"));
}

void attackParam (Layout& layout, const juce::String& id, const juce::String& name)
{
    floatParam (layout, id, name, attackRange(), 250.0f, scaleTimeText (attackRange(), "us"));
}

void releaseParam (Layout& layout, const juce::String& id, const juce::String& name)
{
    floatParam (layout, id, name, releaseRange(), 300.0f, scaleTimeText (releaseRange(), "ms"));
}

// Four ratio buttons; only the first is pressed by default.
void ratioParams (Layout& layout, const juce::String& idStem, const juce::String& namePrefix,
                  const juce::String& nameSuffix)
{
    for (int i = 1; i <= 4; ++i)
        boolParam (layout, idStem + juce::String (i), namePrefix + juce::String (i) + nameSuffix, i == 1);
}

void scHpfParam (Layout& layout, const juce::String& id, const juce::String& name)
{
    floatParam (layout, id, name, offOrLogRange (20.0f, 500.0f), 0.0f, withText (hpfText, "Hz"));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    Layout layout;

    inputParam (layout, "input", "Input");
    outputParam (layout, "output", "Output", 12.6f);
    attackParam (layout, "attack", "Attack");
    releaseParam (layout, "release", "Release");
    ratioParams (layout, "ratio", "Ratio ", {});
    choiceParam (layout, "era", "Era", eraNames, 1);
    choiceParam (layout, "dualUnit", "Dual Unit", { "Off", "Serial", "Parallel" }, 0);
    choiceParam (layout, "era2", "Era 2", eraNames, 2);
    percentParam (layout, "unitBlend", "Unit Blend", 50.0f);
    percentParam (layout, "fetDrive", "FET Drive", 30.0f);
    percentParam (layout, "xfmrDrive", "Transformer", 30.0f);
    floatParam (layout, "headroom", "Headroom", Range (-24.0f, 0.0f, 0.1f), -18.0f, withText (dbfsText, "dBFS"));
    scHpfParam (layout, "scHpf", "SC HPF");
    choiceParam (layout, "scHpfSlope", "SC HPF Slope", { "6 dB/oct", "12 dB/oct", "24 dB/oct" }, 1);
    floatParam (layout, "scTilt", "SC Tilt", Range (-6.0f, 6.0f, 0.01f), 0.0f, withText (dbText, "dB"));
    boolParam (layout, "scExt", "Ext SC", false);
    boolParam (layout, "scListen", "SC Listen", false);
    choiceParam (layout, "stereoMode", "Stereo", { "Link", "Dual Mono", "M-S" }, 0);
    percentParam (layout, "link", "Link %", 100.0f);
    percentParam (layout, "nukeBlend", "Nuke", 0.0f);
    percentParam (layout, "mix", "Mix", 100.0f);
    floatParam (layout, "dryGain", "Dry", Range (-48.0f, 6.0f, 0.01f, 2.0f), -48.0f,
                withText (dryText, "dB").withValueFromStringFunction (dryFromText));
    boolParam (layout, "delta", "Delta", false);
    boolParam (layout, "autoGain", "Auto Gain", false);
    boolParam (layout, "colorOnly", "Color", false);
    boolParam (layout, "noise", "Noise", false);
    floatParam (layout, "catch", "Catch", offOrLogRange (0.1f, 2.0f), 0.0f, withText (catchText, "ms"));
    choiceParam (layout, "os", "Oversampling", { "1x", "2x", "4x" }, 1);
    choiceParam (layout, "osRender", "Render OS", { "Same", "2x", "4x", "8x" }, 0);
    boolParam (layout, "tracking", "Tracking", false);
    addScale (layout);
    boolParam (layout, "unitLink", "Unit Link", true);

    inputParam (layout, "input2", "Input 2");
    outputParam (layout, "output2", "Output 2", 0.0f);
    attackParam (layout, "attack2", "Attack 2");
    releaseParam (layout, "release2", "Release 2");
    ratioParams (layout, "unit2Ratio", "Unit 2 Ratio ", {});
    boolParam (layout, "unit2On", "Unit 2 On", true);
    boolParam (layout, "headroomAuto", "Headroom Auto", true);
    choiceParam (layout, "tolerance", "Tolerance", { "Off", "Light", "Vintage" }, 1);
    addUnitSerial (layout);
    percentParam (layout, "punch", "Punch", 0.0f);
    scHpfParam (layout, "scHpf2", "SC HPF 2");

    inputParam (layout, "sideInput", "Input R/S");
    outputParam (layout, "sideOutput", "Output R/S", 12.6f);
    attackParam (layout, "sideAttack", "Attack R/S");
    releaseParam (layout, "sideRelease", "Release R/S");
    ratioParams (layout, "sideRatio", "Ratio ", " R/S");
    percentParam (layout, "sideMix", "Mix R/S", 100.0f);
    choiceParam (layout, "stereoEdit", "Stereo Edit", { "L / Mid", "Both", "R / Side" }, 1);
    boolParam (layout, "stereoSplit", "Stereo Split", false);

    inputParam (layout, "side2Input", "Input 2 R/S");
    outputParam (layout, "side2Output", "Output 2 R/S", 0.0f);
    attackParam (layout, "side2Attack", "Attack 2 R/S");
    releaseParam (layout, "side2Release", "Release 2 R/S");
    ratioParams (layout, "side2Ratio", "Unit 2 Ratio ", " R/S");

    return layout;
}
} // namespace tarvo
