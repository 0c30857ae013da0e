#pragma once

namespace Steinberg::Linux
{
class IRunLoop;
}

namespace tarvo::host
{
// The test hosts' run loop (VST3's Linux::IRunLoop), served by this process's message loop on its
// message thread: one for the process, handed to every plug-in object that asks, as hosts such as
// Ardour do. It lives as long as the process.
Steinberg::Linux::IRunLoop& processRunLoop();
} // namespace tarvo::host
