#pragma once

#include <JuceHeader.h>

#include <vector>

namespace tarvo::online
{
// A feed key's modulus must have at least this many bits; smaller keys verify nothing.
constexpr int kMinFeedKeyBits = 2048;

// The public key that verifies the maker's update feed, unmasked from the constants compiled
// into the library.
juce::RSAKey loadFeedKey();

// The key read from the unmasked text form "exponent,modulus" (both hexadecimal); an empty key
// when the unmasked text has no comma.
juce::RSAKey unmaskKey (const juce::String& maskedHex, const juce::String& seed);

// The masked hexadecimal text XOR-ed with keystream(seed); zero bytes are dropped.
juce::String unmask (const juce::String& maskedHex, const juce::String& seed);

// The inverse of unmask: the text's bytes XOR-ed with keystream(seed), padded with zero bytes to
// paddedLength bytes, as lower-case hexadecimal. The signing tool uses it to make the constants.
juce::String mask (const juce::String& text, const juce::String& seed, size_t paddedLength);

// SHA-256 of seed + ":" + counter for counter 0, 1, 2 ..., concatenated and cut to length bytes.
std::vector<juce::uint8> keystream (const juce::String& seed, size_t length);

// The key's modulus (zero for an empty key).
juce::BigInteger feedKeyModulus (const juce::RSAKey& key);

// True for a key that may verify feeds: modulus of at least kMinFeedKeyBits bits and an odd
// exponent from 3 up to below the modulus (an exponent of 1 would accept the digest itself).
bool isUsableFeedKey (const juce::RSAKey& key);
} // namespace tarvo::online
