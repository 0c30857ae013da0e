/*
 * Builds this instance's support report text, with its live unit serial and voicing, and names its
 * plug-in format.
 */
#include "base/SystemInfo.h"
#include "processor/TarvoProcessor.h"

juce::String TarvoProcessor::wrapperName() const { return tarvo::wrapperName (wrapperType); }

juce::String TarvoProcessor::systemInfoText() const
{
    auto d = tarvo::describeInstance (*this);
    // Set after describeInstance, so the report carries the unit serial and voicing this instance
    // has now.
    d.unitSerial = currentUnitSerial();
    d.voicing = voicing.load();
    return tarvo::systemInfoText (d);
}
