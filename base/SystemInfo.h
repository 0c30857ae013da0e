#pragma once

#include "engine/UnitSerials.h"

#include <JuceHeader.h>

// The report that the editor copies to the clipboard for support requests, and the plug-in format
// name it shares with the "load:" log line. Message thread.
namespace tarvo
{
// "VST3" for the VST3 build. Our CLAP adapter leaves JUCE's wrapper type undefined, so Undefined
// reads "CLAP"; the other JUCE wrapper kinds keep JUCE's own names ("AU", "Standalone", ...).
juce::String wrapperName (juce::AudioProcessor::WrapperType);

// What the report says about one instance.
struct InstanceDescription
{
    juce::String wrapperName;
    // The host as it says it is (HostIdentity); where it says nothing, JUCE's guess from the
    // executable's name (PluginHostType).
    juce::String host;
    double sampleRate = 0.0; // 0 before the host prepared the instance
    int blockSize = 0;
    int latencySamples = 0;
    bool offline = false;
    int inputChannels = 0;  // first input bus (0 when missing)
    int outputChannels = 0; // first output bus
    bool sidechainOn = false;
    float oversampling = 0.0f; // raw "os" value: 0 = 1x, 1 = 2x, 2 = 4x
    float tolerance = 0.0f;    // raw "tolerance" value: 0 = Off, 1 = Light, 2 = Vintage
    int unitSerial = unitSerials::lightDrift;
    int voicing = 5;
};

// Everything the processor itself can tell: format, host, audio settings, buses and the "os" and
// "tolerance" parameters (0 when the processor has no such parameter). The caller fills in
// unitSerial and voicing.
InstanceDescription describeInstance (const juce::AudioProcessor&);

// Nine lines joined with "\n": product and format, host, OS, CPU and memory, audio, layout, unit,
// settings folder and log file (both with the user's folders as placeholders).
juce::String systemInfoText (const InstanceDescription&);
} // namespace tarvo
