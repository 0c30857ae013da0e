#pragma once

#include <JuceHeader.h>

class TarvoProcessor;

// The plug-in window. It keeps a reference to its processor for its whole life.
class TarvoEditor : public juce::AudioProcessorEditor
{
public:
    explicit TarvoEditor (TarvoProcessor&);
    void paint (juce::Graphics&) override;

private:
    TarvoProcessor& processor;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvoEditor)
};
