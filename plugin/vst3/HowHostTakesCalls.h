#pragma once

#include "plugin/vst3/HostCallQueue.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>

#include <cctype>
#include <string>

namespace tarvo::vst3
{
// The name a host's application context says it has (IHostApplication::getName), in lower case
// ASCII (anything else as '?'); empty where it says none.
inline std::string hostNameOf (Steinberg::FUnknown* context)
{
    Steinberg::FUnknownPtr<Steinberg::Vst::IHostApplication> application (context);
    Steinberg::Vst::String128 name {};
    if (application == nullptr || application->getName (name) != Steinberg::kResultOk)
        return {};
    std::string text;
    for (int i = 0; i < 128 && name[i] != 0; ++i)
        text += name[i] < 128 ? (char) std::tolower ((int) name[i]) : '?';
    return text;
}

// Ardour, and the hosts built on its code under other names, by the program's name their
// application context answers.
inline bool saysItIsArdour (Steinberg::FUnknown* context)
{
    const auto name = hostNameOf (context);
    for (const auto* ardourBuilt : { "ardour", "mixbus", "livetrax" })
        if (name.find (ardourBuilt) != std::string::npos)
            return true;
    return false;
}

// How a host takes calls made on other threads than its own, by what it says it is and what its
// objects are: Ardour (by its name, or as a JUCE plug-in knows it, by its executable's) restarts;
// a JUCE host, which gives one object both roles, the application context the controller was made
// with and the component handler, edits; any other both.
inline HostCallQueue::Host howHostTakesCalls (Steinberg::FUnknown* controllerContext, Steinberg::FUnknown* factoryContext,
                                              Steinberg::Vst::IComponentHandler* handler, bool executableSaysArdour)
{
    using Host = HostCallQueue::Host;
    if (executableSaysArdour || saysItIsArdour (controllerContext) || saysItIsArdour (factoryContext))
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
