#pragma once

#include <public.sdk/source/vst/vsteditcontroller.h>

namespace tarvo::vst3
{
// A parameter of the edit controller, whose value (the SDK's) is the controller's copy of the
// processor's. The host's thread only: what a JUCE host writes back of the plug-in's own edits on
// another thread never reaches it (see OwnEditEchoes).
class ControllerCopy : public Steinberg::Vst::Parameter
{
public:
    // The copy alone, for a value the processor holds already. Returns whether it differed.
    bool show (Steinberg::Vst::ParamValue v)
    {
        if (! replaceCopy (v))
            return false;
        changed();
        return true;
    }

protected:
    // Returns whether the copy differed.
    bool replaceCopy (Steinberg::Vst::ParamValue v)
    {
        if (v == valueNormalized)
            return false;
        valueNormalized = v;
        return true;
    }
};

// The controller's copy of a value the processor holds already (host's thread). Returns whether it
// differed; false for a parameter the controller does not have.
inline bool showInController (Steinberg::Vst::EditController& controller, Steinberg::Vst::ParamID id,
                              Steinberg::Vst::ParamValue value)
{
    auto* parameter = dynamic_cast<ControllerCopy*> (controller.getParameterObject (id));
    return parameter != nullptr && parameter->show (value);
}
} // namespace tarvo::vst3
