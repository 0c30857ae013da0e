/*
 * Builds the two preparation log lines from one instance description and writes them in order: the
 * audio set-up first, then the build and host.
 */
#include "processor/PreparationLog.h"

#include "base/LogWriter.h"

namespace tarvo
{
juce::String prepareLogLine (const InstanceDescription& d)
{
    return "prepare: " + juce::String (d.sampleRate) + " Hz, buffer " + juce::String (d.blockSize) + ", latency "
         + juce::String (d.latencySamples) + " samples, " + juce::String (d.inputChannels) + " in / "
         + juce::String (d.outputChannels) + " out" + (d.offline ? ", offline" : "");
}

juce::String loadLogLine (const InstanceDescription& d)
{
    return "load: TARVO-20 1.0.7 " + d.wrapperName + ", host " + d.host + ", " + juce::SystemStats::getOperatingSystemName()
         + " 64-bit";
}

void logPreparation (const juce::AudioProcessor& processor, double sampleRate, int maximumBlockSize)
{
    auto d = describeInstance (processor);
    // The rate and block size come from this call's arguments and overwrite the description's
    // fields, so both lines report the values being prepared.
    d.sampleRate = sampleRate;
    d.blockSize = maximumBlockSize;
    writeLog (prepareLogLine (d));
    writeLog (loadLogLine (d));
}
} // namespace tarvo
