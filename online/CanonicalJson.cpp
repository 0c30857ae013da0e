/*
 * Writes a juce::var as one line of JSON through a recursive descent. appendValue picks a form
 * from the var's type and hands off to the string, number, array and object writers, which call
 * back into it for nested values. Everything is appended to one std::string passed down by
 * reference, and object members come out in the order the properties are stored.
 */
#include "online/CanonicalJson.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tarvo::online
{
namespace
{
// Doubles carry at most this many decimal places in the signed text.
constexpr int kMaxDecimalPlaces = 15;

void appendString (std::string& out, const juce::String& text)
{
    out += '"';
    // Walks UTF-8 bytes, not characters; only quote, backslash and bytes below 32 are escaped.
    for (const char* p = text.toRawUTF8(); *p != 0; ++p)
    {
        const auto byte = static_cast<unsigned char> (*p);
        switch (byte)
        {
            case '"':  out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b";  break;
            case '\t': out += "\\t";  break;
            case '\n': out += "\\n";  break;
            case '\f': out += "\\f";  break;
            case '\r': out += "\\r";  break;
            default:
                if (byte < 32)
                {
                    static constexpr char hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[byte >> 4];
                    out += hex[byte & 15];
                }
                else
                {
                    out += static_cast<char> (byte); // multi-byte UTF-8 passes through unchanged
                }
        }
    }
    out += '"';
}

// Fixed notation with up to 15 decimals, trailing zeros removed but one decimal kept ("2.5",
// "2.0"); std::to_chars ignores the C locale, which a host may have changed.
void appendDouble (std::string& out, double value)
{
    // NaN and infinities have no JSON form.
    if (! std::isfinite (value))
    {
        out += "null";
        return;
    }
    std::array<char, 400> buffer {}; // DBL_MAX in fixed notation is 309 digits + 15 decimals
    const auto result = std::to_chars (buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed, kMaxDecimalPlaces);
    std::string text (buffer.data(), result.ptr);
    // Zeros are trimmed only while the point is not just before the last character, so
    // "2.500000000000000" becomes "2.5" and "2.000000000000000" becomes "2.0".
    while (text.size() > 2 && text.back() == '0' && text[text.size() - 2] != '.')
        text.pop_back();
    // A tiny negative such as -1e-20 rounds to "-0.0", which is written as "0.0" so that the sign
    // of a zero never changes the signed bytes.
    if (text == "-0.0")
        text = "0.0";
    out += text;
}

// Declared ahead because arrays and objects recurse into it.
void appendValue (std::string& out, const juce::var& value);

void appendArray (std::string& out, const juce::Array<juce::var>& array)
{
    out += '[';
    for (int i = 0; i < array.size(); ++i)
    {
        if (i > 0)
            out += ", ";
        appendValue (out, array.getReference (i));
    }
    out += ']';
}

void appendObject (std::string& out, juce::DynamicObject& object)
{
    out += '{';
    bool first = true;
    for (const auto& member : object.getProperties())
    {
        if (! first)
            out += ", ";
        first = false;
        appendString (out, member.name.toString());
        out += ": ";
        appendValue (out, member.value);
    }
    out += '}';
}

void appendValue (std::string& out, const juce::var& value)
{
    // Strings are tested first; whole numbers go through std::to_string, so int 3 gives "3" while
    // double 3.0 gives "3.0".
    if (value.isString())
        appendString (out, value.toString());
    else if (value.isBool())
        out += static_cast<bool> (value) ? "true" : "false";
    else if (value.isInt() || value.isInt64())
        out += std::to_string (static_cast<juce::int64> (value));
    else if (value.isDouble())
        appendDouble (out, static_cast<double> (value));
    else if (const auto* array = value.getArray())
        appendArray (out, *array);
    else if (auto* object = value.getDynamicObject())
        appendObject (out, *object);
    else
        out += "null";
}
} // namespace

std::string writeCanonicalJson (const juce::var& value)
{
    std::string out;
    appendValue (out, value);
    return out;
}
} // namespace tarvo::online
