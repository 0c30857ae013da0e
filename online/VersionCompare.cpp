/*
 * Parses the numeric start of each version part and compares dotted versions part by part, padding
 * the shorter one with zero parts.
 */
#include "online/VersionCompare.h"

#include <limits>

namespace tarvo::online
{
juce::int64 leadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = (*p == '-');
    if (*p == '-' || *p == '+')
        ++p;

    constexpr auto limit = std::numeric_limits<juce::int64>::max();
    juce::int64 value = 0;
    for (; juce::CharacterFunctions::isDigit (*p); ++p)
    {
        const auto digit = static_cast<juce::int64> (*p - '0');
        // Clamps before multiplying so nothing overflows; once at the limit every further digit
        // keeps it there, and a negative saturated value becomes minus the maximum.
        value = (value > (limit - digit) / 10) ? limit : value * 10 + digit;
    }
    return negative ? -value : value;
}

int compareVersions (const juce::String& a, const juce::String& b)
{
    // An empty text has no parts; "1..2" has an empty middle part.
    const auto partsOf = [] (const juce::String& version)
    {
        const auto trimmed = version.trim();
        return trimmed.isEmpty() ? juce::StringArray() : juce::StringArray::fromTokens (trimmed, ".", {});
    };
    const auto partsA = partsOf (a);
    const auto partsB = partsOf (b);

    for (int i = 0; i < juce::jmax (partsA.size(), partsB.size()); ++i)
    {
        // For "1.0.8-beta" against "1.0.7", the third parts read 8 and 7, so the answer is 1.
        const auto valueA = leadingInteger (partsA[i]); // out of range gives "", i.e. 0
        const auto valueB = leadingInteger (partsB[i]);
        if (valueA != valueB)
            return valueA < valueB ? -1 : 1;
    }
    return 0;
}
} // namespace tarvo::online
