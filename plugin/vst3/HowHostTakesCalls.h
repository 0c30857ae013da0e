#pragma once

#include "base/HostIdentity.h"
#include "plugin/vst3/HostCallQueue.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>

#include <cstdint>
#include <string>

namespace tarvo::vst3
{
// The name a host's application context says it has (IHostApplication::getName), as it says it,
// in UTF-8 (a lone surrogate as U+FFFD); empty where it says none.
inline std::string hostNameOf (Steinberg::FUnknown* context)
{
    Steinberg::FUnknownPtr<Steinberg::Vst::IHostApplication> application (context);
    Steinberg::Vst::String128 name {};
    if (application == nullptr || application->getName (name) != Steinberg::kResultOk)
        return {};
    std::string text;
    const auto unit = [&name] (int i) { return (char32_t) (std::uint16_t) name[i]; };
    for (int i = 0; i < 128 && name[i] != 0; ++i)
    {
        auto c = unit (i);
        const auto high = c >= 0xd800 && c < 0xdc00, low = c >= 0xdc00 && c < 0xe000;
        if (high && i + 1 < 128 && unit (i + 1) >= 0xdc00 && unit (i + 1) < 0xe000)
            c = 0x10000 + ((c - 0xd800) << 10) + (unit (++i) - 0xdc00);
        else if (high || low)
            c = 0xfffd;
        const auto extra = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
        static constexpr unsigned char lead[] { 0x00, 0xc0, 0xe0, 0xf0 };
        text += (char) (lead[extra] | (c >> (6 * extra)));
        for (int shift = 6 * (extra - 1); shift >= 0; shift -= 6)
            text += (char) (0x80 | ((c >> shift) & 0x3f));
    }
    return text;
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
