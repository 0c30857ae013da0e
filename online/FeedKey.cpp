/*
 * Rebuilds the update feed's RSA public key from a masked hexadecimal constant and judges whether
 * a key is strong enough to verify feeds. loadFeedKey hands the compiled constants to unmaskKey,
 * which calls unmask: decodeHex turns the text into bytes, keystream derives equally many bytes
 * from SHA-256 of the seed, and their XOR gives the key text. mask runs the same XOR the other
 * way. feedKeyModulus and isUsableFeedKey read the key's numbers back through its text form with
 * partsOf.
 */
#include "online/FeedKey.h"

// A build with TARVO_FEED_TEST_KEY=ON compiles in its own throw-away key instead.
#ifdef TARVO_FEED_KEY_DATA
#include TARVO_FEED_KEY_DATA
#else
#include "online/FeedKeyData.h"
#endif

namespace tarvo::online
{
namespace
{
struct KeyParts
{
    juce::BigInteger exponent, modulus;
};

// juce::RSAKey keeps its numbers to itself; its text form "exponent,modulus" gives them back.
KeyParts partsOf (const juce::RSAKey& key)
{
    const auto text = key.toString();
    KeyParts parts;
    // With no comma the whole text becomes the exponent and the modulus text is empty, so the
    // modulus stays zero.
    parts.exponent.parseString (text.upToFirstOccurrenceOf (",", false, false), 16);
    parts.modulus.parseString (text.fromFirstOccurrenceOf (",", false, false), 16);
    return parts;
}

std::vector<juce::uint8> decodeHex (const juce::String& hex)
{
    std::vector<juce::uint8> bytes;
    // A trailing odd character is dropped (nine digits give four bytes), and a character that is
    // not a hex digit counts as 0.
    const auto length = hex.length() / 2;
    bytes.reserve (static_cast<size_t> (length));
    for (int i = 0; i < length; ++i)
    {
        const auto high = juce::CharacterFunctions::getHexDigitValue (hex[2 * i]);
        const auto low = juce::CharacterFunctions::getHexDigitValue (hex[2 * i + 1]);
        bytes.push_back (static_cast<juce::uint8> (((high < 0 ? 0 : high) << 4) | (low < 0 ? 0 : low)));
    }
    return bytes;
}
} // namespace

juce::RSAKey loadFeedKey()
{
    return unmaskKey (kMaskedFeedKey, kFeedKeySeed);
}

juce::RSAKey unmaskKey (const juce::String& maskedHex, const juce::String& seed)
{
    const auto text = unmask (maskedHex, seed);
    return text.containsChar (',') ? juce::RSAKey (text) : juce::RSAKey();
}

juce::String unmask (const juce::String& maskedHex, const juce::String& seed)
{
    const auto masked = decodeHex (maskedHex);
    const auto stream = keystream (seed, masked.size());
    juce::String text;
    // Zero bytes are the padding that mask adds; skipping them keeps the padding out of the key
    // text.
    for (size_t i = 0; i < masked.size(); ++i)
        if (const auto code = static_cast<juce::uint8> (masked[i] ^ stream[i]); code != 0)
            text += juce::String::charToString (static_cast<juce::juce_wchar> (code));
    return text;
}

juce::String mask (const juce::String& text, const juce::String& seed, size_t paddedLength)
{
    std::vector<juce::uint8> plain;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        plain.push_back (static_cast<juce::uint8> (*p)); // the key text is plain ASCII
    // A shorter text is padded with zero bytes up to paddedLength; a longer one is kept whole, not
    // cut.
    plain.resize (std::max (plain.size(), paddedLength), 0);

    const auto stream = keystream (seed, plain.size());
    juce::String hex;
    for (size_t i = 0; i < plain.size(); ++i)
        hex += juce::String::toHexString (static_cast<int> (plain[i] ^ stream[i])).paddedLeft ('0', 2);
    return hex;
}

std::vector<juce::uint8> keystream (const juce::String& seed, size_t length)
{
    std::vector<juce::uint8> bytes;
    // Each counter adds one 32-byte digest: 515 bytes take counters 0 to 16, giving 544 bytes,
    // which the resize cuts to 515.
    for (int counter = 0; bytes.size() < length; ++counter)
    {
        const auto block = juce::SHA256 ((seed + ":" + juce::String (counter)).toUTF8()).getRawData();
        const auto* data = static_cast<const juce::uint8*> (block.getData());
        bytes.insert (bytes.end(), data, data + block.getSize());
    }
    bytes.resize (length);
    return bytes;
}

juce::BigInteger feedKeyModulus (const juce::RSAKey& key)
{
    return partsOf (key).modulus;
}

bool isUsableFeedKey (const juce::RSAKey& key)
{
    if (! key.isValid())
        return false;
    const auto parts = partsOf (key);
    // getHighestBit counts from zero, so a 2048-bit modulus reports 2047; exponent[0] is the
    // lowest bit, so the exponent must be odd.
    return parts.modulus.getHighestBit() + 1 >= kMinFeedKeyBits
        && parts.exponent.compare (juce::BigInteger (3)) >= 0
        && parts.exponent[0]
        && parts.exponent.compareAbsolute (parts.modulus) < 0;
}
} // namespace tarvo::online
