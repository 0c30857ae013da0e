#pragma once

#include <JuceHeader.h>

namespace tarvo::online
{
// Upper bounds on what is read from the network before the signature has been checked. A real
// feed is a few hundred bytes, two levels deep; the bounds keep a hostile reply from exhausting
// memory or the stack of JUCE's recursive parser, or from overflowing its integer reading.
constexpr int kMaxFeedTextBytes = 64 * 1024;
constexpr int kMaxFeedNesting = 8;
constexpr int kMaxNumberDigits = 18;            // fits int64 without overflow
constexpr int kMaxSignatureTextLength = 1024;   // a 2048-bit signature is 512 hex digits

// True when the text is within the bounds above (size, bracket nesting outside strings and runs
// of digits outside strings); only such texts are handed to the JSON parser.
bool isWithinFeedBounds (const juce::String& text);

// The parsed object when the text is a JSON object within the bounds and its "sig" verifies
// with the key; otherwise the void value.
juce::var parseSignedJson (const juce::String& text, const juce::RSAKey& key);

// True when the object's "sig", raised to the key's exponent modulo its modulus, equals the
// digest integer of the object's signed text. The signature must lie in 1 .. modulus - 1 and the
// key must pass isUsableFeedKey.
bool verifySignature (const juce::var& object, const juce::RSAKey& key);

// The signed text: the object without its "sig" member, as canonical single-line JSON (UTF-8).
// Empty when the value is not an object.
std::string jsonWithoutSig (const juce::var& object);

// SHA-256 of the text's bytes, read with the first digest byte as the least significant.
juce::BigInteger sha256BigInteger (const std::string& utf8Text);

// The "sig" text read as a hexadecimal number: leading white space skipped, a "-" there makes it
// negative, every other non-hex character skipped.
juce::BigInteger readSignatureInteger (const juce::String& text);
} // namespace tarvo::online
