#pragma once

#include "plugin/vst3/ControllerCopy.h"
#include "plugin/vst3/HostCallQueue.h"

#include <functional>
#include <utility>

namespace tarvo::vst3
{
// The calls a HostCallQueue hands on, made through the edit controller into the host's component
// handler. The controller's copies of the values are set on the host's thread only, and without
// writing the processor again: the processor may hold a newer value by now.
class ControllerOutlet final : public HostCallQueue::Outlet
{
public:
    // dirtyFlag: the restart flag that stands for the host's dirty state (setDirty). takeEveryValue
    // brings every copy level with the processor (host's thread).
    ControllerOutlet (Steinberg::Vst::EditController& c, Steinberg::int32 dirtyFlag, std::function<void()> takeEveryValue)
        : controller (c), dirty (dirtyFlag), takeEveryValueFromProcessor (std::move (takeEveryValue)) {}

    void restartHost (Steinberg::int32 flags, bool onHostThread) override
    {
        // The copies first: the host reads the values again now.
        if (onHostThread && (flags & Steinberg::Vst::kParamValuesChanged) != 0)
            takeEveryValueFromProcessor();

        if ((flags & dirty) != 0)
            controller.setDirty (true);

        if (auto* handler = controller.getComponentHandler())
            handler->restartComponent (flags & ~dirty);
    }

    void beginEditAtHost (Steinberg::Vst::ParamID id) override { controller.beginEdit (id); }
    void endEditAtHost (Steinberg::Vst::ParamID id) override { controller.endEdit (id); }

    void performEditAtHost (Steinberg::Vst::ParamID id, double value, bool onHostThread) override
    {
        if (onHostThread)
            showInController (controller, id, value);
        controller.performEdit (id, value);
    }

private:
    Steinberg::Vst::EditController& controller;
    const Steinberg::int32 dirty;
    const std::function<void()> takeEveryValueFromProcessor;
};
} // namespace tarvo::vst3
