#pragma once

#include "base/HostIdentity.h"
#include "plugin/vst3/HostCallQueue.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>

#include <string>

namespace tarvo::vst3
{
// The name a host's application context says it has (IHostApplication::getName), as it says it,
// in UTF-8; empty where it says none.
inline std::string hostNameOf (Steinberg::FUnknown* context)
{
    Steinberg::FUnknownPtr<Steinberg::Vst::IHostApplication> application (context);
    Steinberg::Vst::String128 name {};
    if (application == nullptr || application->getName (name) != Steinberg::kResultOk)
        return {};
    name[127] = 0; // a host that fills every unit leaves no end
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))).toStdString();
}

// Ardour, and the hosts built on its code under other names, by the program's name their
// application context answers.
inline bool saysItIsArdour (Steinberg::FUnknown* context) { return nameSaysArdour (hostNameOf (context)); }

// How a host takes calls made on other threads than its own, by what it says it is and what its
// objects are: Ardour (by its name) restarts; a JUCE host, which gives one object both roles, the
// application context the controller was made with and the component handler, edits; any other
// both. Chosen when the host hands over its component handler, which Ardour and JUCE's hosts do
// before they connect the controller to the component, whose processor holds the name the
// component heard (HostIdentity): so the controller asks the same host's contexts itself.
inline HostCallQueue::Host howHostTakesCalls (Steinberg::FUnknown* controllerContext, Steinberg::FUnknown* factoryContext,
                                              Steinberg::Vst::IComponentHandler* handler)
{
    using Host = HostCallQueue::Host;
    if (saysItIsArdour (controllerContext) || saysItIsArdour (factoryContext))
        return Host::restartsFromAnyThread;

    const auto identityOf = [] (Steinberg::FUnknown* object) -> Steinberg::FUnknown*
    {
        Steinberg::FUnknown* identity = nullptr;
        if (object == nullptr || object->queryInterface (Steinberg::FUnknown::iid, (void**) &identity) != Steinberg::kResultOk
            || identity == nullptr)
            return nullptr;
        identity->release();
        return identity;
    };
    const Steinberg::FUnknownPtr<Steinberg::Vst::IHostApplication> application (handler);
    const auto handlerIsTheContext = application != nullptr && identityOf (handler) == identityOf (controllerContext);
    return handlerIsTheContext ? Host::editsFromAnyThread : Host::everythingFromAnyThread;
}
} // namespace tarvo::vst3
