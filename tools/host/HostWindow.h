#pragma once

#include <JuceHeader.h>

namespace tarvo::host
{
// The host's own top-level window into which a plug-in's editor is embedded.
class HostWindow final : public juce::Component
{
public:
    HostWindow();
    ~HostWindow() override;
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    // The X11 window id for a CLAP plug-in's set_parent.
    juce::uint64 nativeWindowId() const;
};
} // namespace tarvo::host
