#pragma once

#include <JuceHeader.h>

#include <functional>
#include <memory>

namespace Steinberg::Vst
{
class IComponent;
class IEditController;
}

namespace tarvo::host
{
// A VST3 plug-in's editor view embedded the way a host that is no JUCE application embeds it:
// an edit controller of its own connected to the hosted component, its view attached to a plain
// X window by id (IPlugView::attached, "X11EmbedWindowID"), and the host's run loop offered to the
// plug-in through the frame (Linux::IRunLoop) and served by our message loop: one run loop for the
// process, handed to every view, as hosts such as Ardour do.
class Vst3EmbeddedView
{
public:
    // onResizeRequest gets the plug-in's wanted size (IPlugFrame::resizeView) in physical pixels;
    // the view is told its new size once the call returns. With openingSizeIsMinimum, as Ardour,
    // the view's size before it is attached is the least every later size is raised to. The
    // controller's application context answers hostName, as the component's does (empty: a name
    // of the embedding host's own).
    static std::unique_ptr<Vst3EmbeddedView> open (const juce::File& bundle, Steinberg::Vst::IComponent& component,
                                                   juce::uint64 xWindow,
                                                   std::function<void (int, int)> onResizeRequest,
                                                   bool openingSizeIsMinimum = false, const juce::String& hostName = {});
    virtual ~Vst3EmbeddedView() = default; // removes the view and lets the controller go

    virtual juce::Rectangle<int> size() = 0; // IPlugView::getSize
    virtual void resize (int width, int height) = 0; // a host resize: checkSizeConstraint, then onSize
    // The view's edit controller, connected to the component, for the host's own parameter calls.
    virtual Steinberg::Vst::IEditController& controller() = 0;
};
} // namespace tarvo::host
