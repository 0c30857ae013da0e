/*
 * Checks a feed reply before it is used: isWithinFeedBounds scans the raw text for size, bracket
 * nesting and digit runs, then JUCE's parser reads it and verifySignature checks the object's
 * "sig". The signature text is read as a hexadecimal integer, raised with the key by applyToValue,
 * and compared with the SHA-256 integer of the object's text without "sig" as jsonWithoutSig
 * writes it.
 */
#include "online/SignedFeed.h"

#include "online/CanonicalJson.h"
#include "online/FeedKey.h"

namespace tarvo::online
{
namespace
{
const juce::Identifier kSigMember ("sig");

// Skips a string that starts at text[i] (a quote) the way JUCE's parser reads it: a backslash
// takes the next character along; the same quote character ends it. Returns the index after it.
size_t skipString (const char* text, size_t length, size_t i)
{
    const char quote = text[i++];
    while (i < length && text[i] != quote)
        i += (text[i] == '\\') ? 2 : 1;
    return i + 1;
}
} // namespace

bool isWithinFeedBounds (const juce::String& text)
{
    const auto bytes = text.getNumBytesAsUTF8();
    if (bytes > static_cast<size_t> (kMaxFeedTextBytes))
        return false;

    const char* utf8 = text.toRawUTF8();
    int depth = 0;
    int digitRun = 0;
    for (size_t i = 0; i < bytes;)
    {
        const char c = utf8[i];
        if (c == '"' || c == '\'')
        {
            i = skipString (utf8, bytes, i);
            digitRun = 0;
            continue;
        }
        // Only brackets outside strings count; the ninth opener still open fails the text.
        if (c == '{' || c == '[')
            if (++depth > kMaxFeedNesting)
                return false;
        if (c == '}' || c == ']')
            --depth;
        // A non-digit resets the run, so "1.5" counts as two runs; nineteen digits in a row fail.
        digitRun = juce::CharacterFunctions::isDigit (c) ? digitRun + 1 : 0;
        if (digitRun > kMaxNumberDigits)
            return false;
        ++i;
    }
    return true;
}

juce::var parseSignedJson (const juce::String& text, const juce::RSAKey& key)
{
    if (! isWithinFeedBounds (text))
        return {};

    juce::var parsed;
    if (juce::JSON::parse (text, parsed).failed() || parsed.getDynamicObject() == nullptr)
        return {};

    return verifySignature (parsed, key) ? parsed : juce::var();
}

bool verifySignature (const juce::var& object, const juce::RSAKey& key)
{
    if (object.getDynamicObject() == nullptr || ! isUsableFeedKey (key))
        return false;

    const auto& sigValue = object.getDynamicObject()->getProperty (kSigMember);
    if (! sigValue.isString())
        return false;
    const auto sigText = sigValue.toString();
    if (sigText.isEmpty() || sigText.length() > kMaxSignatureTextLength)
        return false;

    auto value = readSignatureInteger (sigText);
    const auto modulus = feedKeyModulus (key);
    // Only 1 .. n-1 is a signature; anything else would be reduced or zeroed by applyToValue.
    if (value.isNegative() || value.isZero() || value.compareAbsolute (modulus) >= 0)
        return false;

    // On success value holds the signature raised to the exponent modulo the modulus, ready to
    // compare with the digest.
    if (! key.applyToValue (value))
        return false;

    return value == sha256BigInteger (jsonWithoutSig (object));
}

std::string jsonWithoutSig (const juce::var& object)
{
    auto* source = object.getDynamicObject();
    if (source == nullptr)
        return {};

    // The var copied owns the new object, keeping it alive while members are set and releasing it
    // on return.
    auto* copy = new juce::DynamicObject();
    const juce::var copied (copy);
    for (const auto& member : source->getProperties())
        if (member.name != kSigMember)
            copy->setProperty (member.name, member.value);

    return writeCanonicalJson (copied);
}

juce::BigInteger sha256BigInteger (const std::string& utf8Text)
{
    const juce::SHA256 digest (utf8Text.data(), utf8Text.size());
    juce::BigInteger result;
    // A signer must build its integer from the digest in this same byte order, or no signature
    // matches.
    result.loadFromMemoryBlock (digest.getRawData()); // first byte least significant
    return result;
}

juce::BigInteger readSignatureInteger (const juce::String& text)
{
    juce::BigInteger result;
    result.parseString (text, 16);
    return result;
}
} // namespace tarvo::online
