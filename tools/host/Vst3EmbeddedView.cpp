#include "tools/host/Vst3EmbeddedView.h"

#include "tools/host/HostOwnedObject.h"
#include "tools/host/HostRunLoop.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <utility>

namespace tarvo::host
{
namespace
{
using namespace Steinberg;

class HostContext final : public Vst::IHostApplication
{
public:
    explicit HostContext (juce::String hostName) : name (std::move (hostName)) {}

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, Vst::IHostApplication::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
        {
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    TARVO_HOST_OWNED

    tresult PLUGIN_API getName (Vst::String128 text) override
    {
        name.copyToUTF16 (reinterpret_cast<juce::CharPointer_UTF16::CharType*> (text), 128 * sizeof (Vst::TChar));
        return kResultOk;
    }
    tresult PLUGIN_API createInstance (TUID, TUID, void** obj) override
    {
        *obj = nullptr;
        return kNotImplemented;
    }

private:
    const juce::String name;
};

// The application context that answers hostName (empty: the embedding host's own name). One for
// each name in the process, never destroyed: a controller lives on for as long as the component
// it was connected to keeps it, and lets its context go only then.
HostContext& contextNamed (const juce::String& hostName)
{
    static std::map<juce::String, HostContext*> contexts; // message thread
    auto& context = contexts[hostName];
    if (context == nullptr)
        context = new HostContext (hostName.isNotEmpty() ? hostName : "TARVO-20 embedding test host");
    return *context;
}

// The frame the view lives in; it offers the process's run loop.
class Frame final : public IPlugFrame
{
public:
    explicit Frame (std::function<void (IPlugView*, ViewRect&)> resizeIn) : onResize (std::move (resizeIn)) {}

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            return *obj = static_cast<IPlugFrame*> (this), kResultOk;
        if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            return *obj = &processRunLoop(), kResultOk;
        *obj = nullptr;
        return kNoInterface;
    }
    TARVO_HOST_OWNED

    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
    {
        if (view == nullptr || newSize == nullptr)
            return kInvalidArgument;
        onResize (view, *newSize);
        return kResultOk;
    }

private:
    std::function<void (IPlugView*, ViewRect&)> onResize;
};

class View final : public Vst3EmbeddedView
{
public:
    View (Vst::IEditController* c, Vst::IConnectionPoint* componentPoint, std::function<void (int, int)> resizeRequest,
          bool openingSizeIsMinimum)
        : editController (c), connectedTo (componentPoint), keepsOpeningSize (openingSizeIsMinimum),
          frame ([this, r = std::move (resizeRequest)] (IPlugView* v, ViewRect& wanted)
                 {
                     ++resizeRequests;
                     auto rect = raisedToMinimum (wanted.getWidth(), wanted.getHeight());
                     r (rect.getWidth(), rect.getHeight());
                     if (! keepsOpeningSize)
                     {
                         v->onSize (&rect); // as the VST3 protocol asks, after the host resized its window
                         return;
                     }
                     // Ardour tells the view once its toolkit has given the window its size: later,
                     // from its main loop, and at no less than the opening size.
                     juce::MessageManager::callAsync ([this, alive = std::weak_ptr<bool> (alive), rect]() mutable
                     {
                         if (! alive.expired() && view != nullptr)
                             view->onSize (&rect);
                     });
                 })
    {
    }

    ~View() override
    {
        if (view != nullptr)
        {
            view->removed();
            view->setFrame (nullptr);
            view->release();
        }
        if (auto* point = controllerPoint())
        {
            point->disconnect (connectedTo);
            point->release();
        }
        editController->terminate();
        editController->release();
    }

    bool attach (juce::uint64 xWindow)
    {
        if (auto* point = controllerPoint())
        {
            // The plug-in's controller finds its processor through the component it is connected to.
            const auto connected = point->connect (connectedTo) == kResultOk;
            point->release();
            if (! connected)
                return false;
        }
        view = editController->createView (Vst::ViewType::kEditor);
        if (view == nullptr || view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
            return false;
        ViewRect opening;
        if (keepsOpeningSize && view->getSize (&opening) == kResultOk)
            minimum = opening;
        view->setFrame (&frame);
        if (view->attached (reinterpret_cast<void*> (static_cast<juce::pointer_sized_uint> (xWindow)),
                            kPlatformTypeX11EmbedWindowID) != kResultOk)
            return false;
        if (keepsOpeningSize)
        {
            // Ardour's toolkit gives the new window a first allocation of 1 x 1 and then the
            // opening size, each told to the view as it comes.
            ViewRect first (0, 0, 1, 1), then = minimum;
            view->onSize (&first);
            view->onSize (&then);
        }
        return true;
    }

    juce::Rectangle<int> size() override
    {
        ViewRect r;
        if (view == nullptr || view->getSize (&r) != kResultOk)
            return {};
        return { r.getWidth(), r.getHeight() };
    }

    void resize (int width, int height) override
    {
        auto r = raisedToMinimum (width, height);
        if (view != nullptr && view->checkSizeConstraint (&r) == kResultOk)
        {
            r = raisedToMinimum (r.getWidth(), r.getHeight());
            view->onSize (&r);
        }
    }

    Vst::IEditController& controller() override { return *editController; }

    int resizeRequests = 0;

private:
    Vst::IConnectionPoint* controllerPoint()
    {
        Vst::IConnectionPoint* point = nullptr;
        editController->queryInterface (Vst::IConnectionPoint::iid, (void**) &point);
        return point;
    }

    ViewRect raisedToMinimum (int width, int height) const
    {
        return { 0, 0, std::max (width, minimum.getWidth()), std::max (height, minimum.getHeight()) };
    }

    Vst::IEditController* editController;
    Vst::IConnectionPoint* connectedTo;
    const bool keepsOpeningSize;
    const std::shared_ptr<bool> alive = std::make_shared<bool> (true); // for answers posted for later
    ViewRect minimum { 0, 0, 0, 0 }; // the opening size when it is kept as the least
    Frame frame;
    IPlugView* view = nullptr;
};
} // namespace

std::unique_ptr<Vst3EmbeddedView> Vst3EmbeddedView::open (const juce::File& bundle, Vst::IComponent& component,
                                                          juce::uint64 xWindow,
                                                          std::function<void (int, int)> onResizeRequest,
                                                          bool openingSizeIsMinimum, const juce::String& hostName)
{
    // The module is loaded already (the component lives in it): this only finds its factory.
    const auto library = bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    auto* handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr)
        return {};
    using GetFactory = IPluginFactory* (*)();
    auto* getFactory = reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory"));
    auto* factory = getFactory != nullptr ? getFactory() : nullptr;
    dlclose (handle);

    TUID controllerId {};
    Vst::IEditController* controller = nullptr;
    if (factory == nullptr || component.getControllerClassId (controllerId) != kResultTrue
        || factory->createInstance (controllerId, Vst::IEditController::iid, (void**) &controller) != kResultOk
        || controller == nullptr)
    {
        if (factory != nullptr)
            factory->release();
        return {};
    }
    factory->release();
    if (controller->initialize (&contextNamed (hostName)) != kResultOk)
    {
        controller->release();
        return {};
    }

    Vst::IConnectionPoint* componentPoint = nullptr;
    component.queryInterface (Vst::IConnectionPoint::iid, (void**) &componentPoint);
    if (componentPoint != nullptr)
        componentPoint->release(); // the hosted instance keeps the component alive
    auto view = std::make_unique<View> (controller, componentPoint, std::move (onResizeRequest), openingSizeIsMinimum);
    if (componentPoint == nullptr || ! view->attach (xWindow))
        return {};
    return view;
}
} // namespace tarvo::host
