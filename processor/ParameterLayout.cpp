#include "processor/TarvoProcessor.h"
#include "processor/StateValues.h"

#include "engine/UnitSerials.h"
#include "parameters/ParameterTable.h"

#include <cmath>
#include <memory>

namespace tarvo
{
namespace
{
using Range = juce::NormalisableRange<float>;
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using TextFunction = std::function<juce::String (float)>;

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

// The leading number of a typed text, as getFloatValue reads it; an exponent too long for JUCE's
// reader reads as the limit it names (infinity, or zero for a negative one), which the callers
// hold to the range.
float typedNumber (const juce::String& text)
{
    return static_cast<float> (readDecimalText (text));
}

float dryFromText (const juce::String& text)
{
    if (startsWithOff (text))
        return -48.0f;
    return juce::jlimit (-48.0f, 6.0f, typedNumber (text));
}

// A text in timeText's form, or a bare number of 7 or less without the unit, is a knob position;
// anything else is a time in the range's unit.
float timeFromText (const Range& range, const juce::String& unit, const juce::String& text)
{
    const auto s = text.trim();
    const auto a = typedNumber (s);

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

juce::ParameterID parameterId (const ParameterRow& row) { return { row.id, parameterVersion }; }

Range makeRange (const ParameterRange& range)
{
    switch (range.shape)
    {
        case RangeShape::slowToFast: return invertedLogRange (range.start, range.end);
        case RangeShape::offThenLog: return offOrLogRange (range.firstOn, range.end);
        case RangeShape::linear: break;
    }
    return Range (range.start, range.end, range.interval, range.skew);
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

juce::AudioParameterFloatAttributes realAttributes (ValueText text, const Range& range)
{
    switch (text)
    {
        case ValueText::decibels: return withText (dbText, "dB");
        case ValueText::percent: return withText (percentText, "%");
        case ValueText::dbfs: return withText (dbfsText, "dBFS");
        case ValueText::hertzOrOff: return withText (hpfText, "Hz");
        case ValueText::dryGain: return withText (dryText, "dB").withValueFromStringFunction (dryFromText);
        case ValueText::catchTime: return withText (catchText, "ms");
        case ValueText::attackTime: return scaleTimeText (range, "us");
        case ValueText::releaseTime: return scaleTimeText (range, "ms");
        case ValueText::standard:
        case ValueText::unitSerial: break;
    }
    return {};
}

// Reads numbers with the attributes' own reader (JUCE's leading-number reading when there is none);
// a parameter that shows "Off" at its lowest value also reads "Off" back.
void addReal (Layout& layout, const ParameterRow& row)
{
    const auto range = makeRange (row.range);
    const auto attributes = realAttributes (row.text, range);

    auto read = attributes.getValueFromStringFunction();
    if (read == nullptr)
        read = [] (const juce::String& s) { return typedNumber (s); };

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
                  std::make_unique<juce::AudioParameterFloat> (parameterId (row), row.name, range, row.defaultValue,
                                                               attributes.withValueFromStringFunction (reader)
                                                                   .withAutomatable (row.automatable)));
}

// JUCE's own on/off words and numbers; anything else keeps the switch as it is.
void addToggle (Layout& layout, const ParameterRow& row)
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
                  std::make_unique<juce::AudioParameterBool> (parameterId (row), row.name, row.defaultValue > 0.5f,
                                                              juce::AudioParameterBoolAttributes()
                                                                  .withValueFromStringFunction (reader)
                                                                  .withAutomatable (row.automatable)));
}

// A text that is none of the choices keeps the choice as it is.
void addChoice (Layout& layout, const ParameterRow& row)
{
    juce::StringArray choices;
    for (int i = 0; i < row.choices.size; ++i)
        choices.add (row.choices.texts[i]);

    auto cell = makeOwnerCell<juce::AudioParameterChoice>();
    auto reader = [cell, choices] (const juce::String& text)
    {
        const auto index = choices.indexOf (text);
        return index >= 0 ? index : (*cell)->getIndex();
    };

    addParameter (layout, cell,
                  std::make_unique<juce::AudioParameterChoice> (parameterId (row), row.name, choices,
                                                                juce::roundToInt (row.defaultValue),
                                                                juce::AudioParameterChoiceAttributes()
                                                                    .withValueFromStringFunction (reader)
                                                                    .withAutomatable (row.automatable)));
}

void addInteger (Layout& layout, const ParameterRow& row)
{
    jassert (row.text == ValueText::unitSerial || row.text == ValueText::standard);
    auto cell = makeOwnerCell<juce::AudioParameterInt>();
    auto reader = [cell] (const juce::String& text)
    {
        return startsWithNumber (text) ? text.getIntValue() : (*cell)->get();
    };

    auto attributes = juce::AudioParameterIntAttributes()
                          .withValueFromStringFunction (reader)
                          .withAutomatable (row.automatable);
    if (row.text == ValueText::unitSerial)
        attributes = attributes.withStringFromValueFunction ([] (int v, int) { return serialText (v); });

    addParameter (layout, cell,
                  std::make_unique<juce::AudioParameterInt> (parameterId (row), row.name,
                                                             juce::roundToInt (row.range.start),
                                                             juce::roundToInt (row.range.end),
                                                             juce::roundToInt (row.defaultValue), attributes));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    Layout layout;
    for (const auto& row : parameterTable)
    {
        switch (row.kind)
        {
            case ParameterKind::real: addReal (layout, row); break;
            case ParameterKind::toggle: addToggle (layout, row); break;
            case ParameterKind::choice: addChoice (layout, row); break;
            case ParameterKind::integer: addInteger (layout, row); break;
        }
    }
    return layout;
}
} // namespace tarvo
