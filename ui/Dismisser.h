#pragma once

#include <JuceHeader.h>

#include <functional>

namespace tarvo::ui
{
// A transparent click catcher placed behind an open overlay: a click outside the overlay lands
// here and closes it.
class Dismisser : public juce::Component
{
public:
    std::function<void()> onClick; // may be empty: the click is then swallowed

    void mouseDown (const juce::MouseEvent& event) override;
};
} // namespace tarvo::ui
