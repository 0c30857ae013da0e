// The JUCE message loop in a CLAP host: a private message thread.
//
// The processor needs JUCE's message thread with or without an editor (its 33 ms timer reports
// latency and releases Unit Link; async updates load programs). A CLAP host has no notion of it, so
// the library runs its own, exactly as JUCE's Linux VST3 wrapper does when the host offers no run
// loop: JUCE is initialised for the library's lifetime and JUCE's MessageThread becomes the message
// thread, dispatching timers and async messages by itself. The host's main thread is therefore NOT
// JUCE's message thread: the adapter takes a juce::MessageManagerLock around the main-thread calls
// that touch the processor (creation, destruction, activation, layout, state), and everything the
// processor reports from the message thread reaches the host through thread-safe requests
// (request_flush, request_callback, request_restart).
// Only the GUI module here: the X11 headers it pulls in for the message thread define macros
// (None, Status ...) that the other modules' headers do not survive.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1 // juce_LinuxMessageThread.h opens the X connection
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

#include "plugin/clap/ClapMessageThread.h"

#include <memory>

namespace tarvo::clap
{
namespace
{
struct JuceLibrary
{
    juce::ScopedJuceInitialiser_GUI initialiser;                  // first: the message manager
    juce::SharedResourcePointer<juce::MessageThread> messageThread; // then the thread that becomes its message thread
};

std::unique_ptr<JuceLibrary> library;
int users = 0;
} // namespace

void acquireJuce()
{
    if (users++ == 0)
        library = std::make_unique<JuceLibrary>();
}

void releaseJuce()
{
    if (users > 0 && --users == 0)
        library.reset();
}
} // namespace tarvo::clap
