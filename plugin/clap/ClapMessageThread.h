#pragma once

namespace tarvo::clap
{
// Keeps JUCE alive while a host has the library initialised: the first call starts JUCE and its
// message thread, the last matching release stops them. Main thread only (clap_entry init/deinit).
void acquireJuce();
void releaseJuce();
} // namespace tarvo::clap
