/*
 * Reads numbers, ints and bools back from stored vars, whatever form a saved document gave them,
 * and gives an empty optional for anything unreadable or not finite; the typed readers build on
 * readStoredNumber, and storedValueStillHolds compares a stored plain value with a parameter's
 * current position.
 */
#include "processor/StateValues.h"

#include <cmath>
#include <limits>

namespace tarvo
{
namespace
{
// Decimal notation only: optional sign, digits with an optional point, optional exponent.
bool looksLikeDecimalNumber (juce::String::CharPointerType p)
{
    if (*p == '+' || *p == '-')
        ++p;

    int digits = 0;
    while (p.isDigit()) { ++p; ++digits; }
    if (*p == '.')
    {
        ++p;
        while (p.isDigit()) { ++p; ++digits; }
    }
    // At least one digit is needed before or after the point: "5." and ".5" pass, while "." and
    // "e5" fail.
    if (digits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (! p.isDigit())
            return false;
        while (p.isDigit())
            ++p;
    }
    // Any character left over fails the text, so "inf", "nan" and "0x10" are refused.
    return p.isEmpty();
}

// The text with an exponent of more significant digits than JUCE's reader can count in an int
// (it overflows) cut to "999", which reads alike: beyond every double, or zero for a negative one.
juce::String withReadableExponent (const juce::String& text)
{
    constexpr int longestExponent = 8; // significant digits; 10^8 is far beyond any double
    const auto start = text.getCharPointer();
    auto p = start.findEndOfWhitespace();
    if (*p == '+' || *p == '-')
        ++p;
    while (p.isDigit() || *p == '.')
        ++p;
    if (*p != 'e' && *p != 'E')
        return text;
    ++p;
    if (*p == '+' || *p == '-')
        ++p;
    while (*p == '0')
        ++p;
    const auto digitsStart = p;
    int digits = 0;
    while (p.isDigit()) { ++p; ++digits; }
    // Example: "1e-0001234567890" skips the zeros, counts 10 digits and becomes "1e-000999", which
    // reads as zero.
    if (digits <= longestExponent)
        return text;
    return juce::String (start, digitsStart) + "999" + juce::String (p);
}

std::optional<double> numberFromText (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (! looksLikeDecimalNumber (trimmed.getCharPointer()))
        return std::nullopt;

    const auto number = readDecimalText (trimmed); // "1e999" reads as infinity
    if (! std::isfinite (number))
        return std::nullopt;
    return number;
}
} // namespace

double readDecimalText (const juce::String& text)
{
    return withReadableExponent (text).getDoubleValue();
}

std::optional<double> readStoredNumber (const juce::var& v)
{
    if (v.isString())
        return numberFromText (v.toString());
    if (v.isInt() || v.isInt64() || v.isBool())
        return static_cast<double> (v);
    // A double that is infinite or NaN is refused, as are other kinds such as void.
    if (v.isDouble() && std::isfinite (static_cast<double> (v)))
        return static_cast<double> (v);
    return std::nullopt;
}

std::optional<float> readStoredFloat (const juce::var& v)
{
    const auto number = readStoredNumber (v);
    if (! number.has_value())
        return std::nullopt;
    constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());
    // Clamped first so the cast to float cannot overflow: 1e300 gives the largest float.
    return static_cast<float> (juce::jlimit (-largest, largest, *number));
}

std::optional<int> readStoredInt (const juce::var& v)
{
    const auto number = readStoredNumber (v);
    if (! number.has_value())
        return std::nullopt;
    // A double is clamped into the int range before the cast; other kinds go through var's own int
    // conversion, so true gives 1.
    if (v.isDouble())
        return static_cast<int> (juce::jlimit<double> (std::numeric_limits<int>::lowest(),
                                                       std::numeric_limits<int>::max(), *number));
    return static_cast<int> (v);
}

std::optional<bool> readStoredBool (const juce::var& v)
{
    if (v.isString())
    {
        const auto word = v.toString().trim();
        // Word forms are matched ignoring case and surrounding spaces; any other text must read as
        // a number.
        if (word.equalsIgnoreCase ("true") || word.equalsIgnoreCase ("yes"))
            return true;
        if (word.equalsIgnoreCase ("false") || word.equalsIgnoreCase ("no"))
            return false;
    }
    if (! readStoredNumber (v).has_value())
        return std::nullopt;
    return static_cast<bool> (v);
}

bool storedValueStillHolds (const juce::RangedAudioParameter& parameter, const juce::var& stored, float normalised)
{
    const auto plain = readStoredFloat (stored);
    // The tolerance is on the normalised 0 to 1 scale, not on the plain value.
    return plain.has_value() && std::abs (parameter.convertTo0to1 (*plain) - normalised) <= 1.0e-6f;
}
} // namespace tarvo
