#pragma once

#include <JuceHeader.h>

#include <string>

namespace tarvo::online
{
// The single-line JSON text that feed signatures cover, written by our own code so that the
// signed bytes never depend on how a JUCE version formats JSON: ", " between members and
// elements, ": " after names, strings escaped minimally and otherwise left in UTF-8, numbers in
// one fixed form. Returns UTF-8 bytes. Values that JSON cannot hold (functions, binary data) are
// written as null.
std::string writeCanonicalJson (const juce::var& value);
} // namespace tarvo::online
