// tarvo-idle: what a loaded TARVO-20 costs its host's process while nothing happens, and while its
// editor shows music. Loads the built VST3 or CLAP as a host does and runs these cases one after
// the other (or those --cases names), each for --seconds:
//   closed   instance active, no editor, no audio
//   silence  audio blocks of silence in real time, no editor
//   open     editor open in a host window, no audio
//   hidden   editor open, its host window unmapped
//   playing  editor open and shown, the renderer's programme (drums over a tone) in real time
//   learn-open    editor open and shown, no audio, "MIDI Learn" chosen on the INPUT knob and no
//                 controller arriving (the learn waits; there is no cancel)
//   learn-hidden  the same, its host window unmapped
//   closed-again  no editor, no audio, after the editor was open
// and prints "idle <format> <case> wakeups/s=<n> cpu%=<x>", counted from /proc over every thread of
// the process (ours included: the message loop below sleeps until there is work) except the one
// playing audio. --ui-size opens the editor at that window size (the plug-in's own "UI size", in
// per cent). Needs an X display (tools/with-xvfb.sh).
#include "tools/host/HostWindow.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/TestSignals.h"
#include "tools/host/XScreen.h"
#include "tools/idle/ThreadCosts.h"

#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <set>
#include <thread>

namespace juce
{
// JUCE's Linux message dispatch (juce_linux_Messaging.cpp): with false it sleeps in poll() on the
// event loop's descriptors until one is readable, then runs what is ready.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double settleSeconds = 8.0; // after each case's set-up: first paints, and JUCE's parameter-state timer backing off to its idle 500 ms (about 6 s)

long currentThreadId() { return static_cast<long> (::syscall (SYS_gettid)); }

// The host's message loop, as a host's GUI thread runs it: asleep until the plug-in's or the
// window system's descriptors have work. A stopwatch thread posts one message at the end.
void runMessageLoopFor (double seconds)
{
    std::atomic<bool> done { false };
    std::thread stopwatch ([&]
    {
        std::this_thread::sleep_for (std::chrono::duration<double> (seconds));
        done = true;
        juce::MessageManager::callAsync ([] {});
    });
    while (! done)
        juce::dispatchNextMessageOnSystemQueue (false);
    stopwatch.join();
}

// Audio blocks at the pace a sound card asks for them: the programme looped, or silence when it
// is empty.
class BlockPlayer
{
public:
    BlockPlayer (tarvo::host::HostedPlugin& p, juce::AudioBuffer<float> programmeToLoop)
        : plugin (p), programme (std::move (programmeToLoop))
    {
        thread = std::thread ([this] { play(); });
        while (threadId.load() == 0)
            std::this_thread::yield();
    }

    ~BlockPlayer()
    {
        stop = true;
        thread.join();
    }

    long audioThreadId() const { return threadId.load(); }

private:
    void play()
    {
        threadId = currentThreadId();
        juce::AudioBuffer<float> buffer (2, blockSize);
        const juce::MidiBuffer midi;
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
            std::chrono::duration<double> (blockSize / sampleRate));
        auto next = std::chrono::steady_clock::now();
        int position = 0;
        while (! stop)
        {
            fillBlock (buffer, position);
            plugin.process (buffer, nullptr, midi, false);
            next += period;
            std::this_thread::sleep_until (next);
        }
    }

    void fillBlock (juce::AudioBuffer<float>& buffer, int& position) const
    {
        buffer.clear();
        const int length = programme.getNumSamples();
        if (length == 0)
            return;
        for (int done = 0; done < blockSize;)
        {
            const int n = std::min (blockSize - done, length - position);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.copyFrom (ch, done, programme, ch % programme.getNumChannels(), position, n);
            done += n;
            position = (position + n) % length;
        }
    }

    tarvo::host::HostedPlugin& plugin;
    const juce::AudioBuffer<float> programme;
    std::atomic<bool> stop { false };
    std::atomic<long> threadId { 0 };
    std::thread thread;
};

// Sizes the open editor as a user's drag of its corner does (the plug-in takes the width as its
// UI size). False when the editor did not take the size.
bool setUiSize (tarvo::host::HostedPlugin& plugin, int percent)
{
    plugin.pumpMessages (500);
    const auto natural = plugin.editorSize(); // the plug-in's state here is at 100 %
    const auto width = juce::roundToInt (natural.getWidth() * percent / 100.0);
    plugin.resizeEditor (width, juce::roundToInt (natural.getHeight() * percent / 100.0));
    plugin.pumpMessages (500);
    return std::abs (plugin.editorSize().getWidth() - width) <= 1;
}

tarvo::host::HostWindow* hostWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = dynamic_cast<tarvo::host::HostWindow*> (desktop.getComponent (i)))
            return window;
    return nullptr;
}

// Runs the message loop until done() holds, for at most a few seconds (a loaded machine is slow).
bool loopUntil (const std::function<bool()>& done)
{
    constexpr double sliceSeconds = 0.05, patienceSeconds = 10.0;
    for (double waited = 0.0; waited < patienceSeconds; waited += sliceSeconds)
    {
        if (done())
            return true;
        runMessageLoopFor (sliceSeconds);
    }
    return done();
}

// Shows or hides the host window as a host does that keeps the editor when it closes it, and waits
// until the X server shows or hides it. JUCE leaves the request in its connection's output buffer,
// which nothing sends while the process sleeps: a round trip on that connection (asking where the
// pointer is) sends it. False when the server did not follow.
bool setHostWindowShown (bool shown)
{
    auto* window = hostWindow();
    tarvo::host::XScreen screen;
    if (window == nullptr || ! screen.isOpen())
        return false;
    window->setVisible (shown);
    juce::Desktop::getMousePosition();
    return loopUntil ([&] { return screen.isViewable (window->nativeWindowId()) == shown; });
}

// The editor paints the loaded binary has counted (its exported tarvo_editor_paints), 0 when it
// has no such count.
unsigned long long editorPaints (const juce::File& plugin)
{
    const auto binary = plugin.isDirectory()
                            ? plugin.getChildFile ("Contents/x86_64-linux").findChildFiles (juce::File::findFiles, false, "*.so")[0]
                            : plugin;
    auto* handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr)
        return 0;
    using Count = unsigned long long (*)();
    const auto count = reinterpret_cast<Count> (dlsym (handle, "tarvo_editor_paints"));
    const auto result = count != nullptr ? count() : 0;
    dlclose (handle);
    return result;
}

// "MIDI Learn" chosen on the INPUT knob as a user chooses it: a right click on the knob, then the
// first row of its control menu by keys; the pointer then goes back where it rested. Empty once
// the editor paints on its own (the learn outline pulses), else the step the editor did not show.
juce::String startLearnOnInputKnob (tarvo::host::HostedPlugin& instance, const juce::File& plugin)
{
    // The INPUT knob's centre in the editor at 100 %: unit 1's faceplate lies below the 39-px toolbar.
    constexpr double knobX = 122.0, knobY = 128.0 + 39.0, naturalWidth = 900.0;
    constexpr unsigned long long pulsePaints = 10;
    tarvo::host::XScreen screen;
    auto* window = hostWindow();
    if (! screen.isOpen() || window == nullptr)
        return "no X display or no host window";
    const auto scale = instance.editorSize().getWidth() / naturalWidth;
    const auto origin = window->getScreenPosition();
    const auto rest = screen.pointer();
    screen.moveTo ({ origin.x + juce::roundToInt (knobX * scale), origin.y + juce::roundToInt (knobY * scale) });
    runMessageLoopFor (0.1);

    // Each step waits for the editor to paint what it shows: the menu, its first row lit, the
    // menu gone.
    const auto painted = [&plugin] (const std::function<void()>& step)
    {
        const auto before = editorPaints (plugin);
        step();
        return loopUntil ([&] { return editorPaints (plugin) > before; });
    };
    juce::String missing;
    if (! painted ([&] { screen.rightClick(); }))
        missing = "the control menu did not show";
    else if (! painted ([&] { screen.pressKey ("Down"); }))
        missing = "the menu's first row did not light";
    else if (! painted ([&] { screen.pressKey ("Return"); }))
        missing = "the menu did not close";
    screen.moveTo (rest);
    if (missing.isNotEmpty())
        return missing;
    const auto chosenAt = editorPaints (plugin);
    if (! loopUntil ([&] { return editorPaints (plugin) > chosenAt + pulsePaints; }))
        return "the learn outline does not pulse";
    return {};
}

// With --plugin-threads: the threads this host had before it loaded the plug-in (its message loop,
// JUCE's Timer thread of its own), left out so that only what the plug-in adds is counted.
std::set<long> hostThreads;

// JUCE starts its Timer thread with the first timer, one message later; a host-side timer started
// here makes the host's one exist before the plug-in loads, so that it is not taken for the
// plug-in's.
void rememberHostThreads()
{
    struct NoTick : juce::Timer
    {
        void timerCallback() override {}
    } timer;
    timer.startTimer (1000);
    runMessageLoopFor (0.1);
    timer.stopTimer();
    for (const auto& [tid, cost] : tarvo::idle::readThreadCosts())
        hostThreads.insert (tid);
}

void measure (const juce::String& format, const char* name, double seconds, long audioThread = 0)
{
    auto excluded = hostThreads;
    excluded.insert (audioThread);
    runMessageLoopFor (settleSeconds);
    const auto before = tarvo::idle::readThreadCosts();
    runMessageLoopFor (seconds);
    const auto cost = tarvo::idle::costBetween (before, tarvo::idle::readThreadCosts(), seconds, excluded);
    std::printf ("idle %s %s wakeups/s=%.1f cpu%%=%.2f\n", format.toRawUTF8(), name, cost.wakeupsPerSecond, cost.cpuPercent);
    std::fflush (stdout);
}

// A case with the host window hidden, shown again after it. False when the window did not hide
// or show.
bool measureHidden (const juce::String& format, const char* name, double seconds)
{
    if (! setHostWindowShown (false))
        return false;
    measure (format, name, seconds);
    return setHostWindowShown (true);
}

void printUsage()
{
    std::cout << "usage: tarvo-idle [--format vst3|clap | --plugin PATH] [--seconds N] [--plugin-threads]\n"
                 "                  [--ui-size PERCENT]\n"
                 "                  [--cases closed,silence,open,hidden,playing,learn-open,learn-hidden,closed-again]\n"
                 "Prints one line per case (all eight unless --cases names some):\n"
                 "  idle <format> <case> wakeups/s=<n> cpu%=<x>\n"
                 "counted over every thread but the audio one; with --plugin-threads only over the\n"
                 "threads started after the plug-in was loaded (the host's own left out).\n"
                 "--ui-size opens the editor at that window size (75 to 200 per cent).\n";
}

const juce::StringArray allCases { "closed",     "silence",      "open",        "hidden",
                                   "playing",    "learn-open",   "learn-hidden", "closed-again" };

bool isListOfCases (const juce::String& text)
{
    const auto names = juce::StringArray::fromTokens (text, ",", "");
    if (names.isEmpty())
        return false;
    for (const auto& name : names)
        if (! allCases.contains (name))
            return false;
    return true;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInit;

    auto plugin = tarvo::host::builtVst3();
    double seconds = 10.0;
    bool pluginThreadsOnly = false;
    int uiSizePercent = 0; // 0: as the editor opens
    auto cases = allCases;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const juce::String value (i + 1 < argc ? argv[i + 1] : "");
        if (arg == "--plugin-threads")
        {
            pluginThreadsOnly = true;
            continue;
        }
        if (arg == "--format" && (value == "vst3" || value == "clap"))
            plugin = value == "clap" ? tarvo::host::builtClap() : tarvo::host::builtVst3();
        else if (arg == "--plugin" && value.isNotEmpty())
            plugin = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (arg == "--seconds" && value.getDoubleValue() > 0.0)
            seconds = juce::jlimit (1.0, 3600.0, value.getDoubleValue());
        else if (arg == "--ui-size" && value.getIntValue() >= 75 && value.getIntValue() <= 200)
            uiSizePercent = value.getIntValue();
        else if (arg == "--cases" && isListOfCases (value))
            cases = juce::StringArray::fromTokens (value, ",", "");
        else
        {
            printUsage();
            return arg == "--help" ? 0 : 2;
        }
        ++i;
    }

    if (pluginThreadsOnly)
        rememberHostThreads();

    juce::String error;
    auto instance = tarvo::host::loadPlugin (plugin, error);
    if (instance == nullptr)
    {
        std::cerr << "tarvo-idle: " << error << "\n";
        return 1;
    }
    const auto format = instance->formatName().toLowerCase();
    if (! instance->prepare (sampleRate, blockSize, false))
    {
        std::cerr << "tarvo-idle: the plug-in refused to prepare\n";
        return 1;
    }

    if (cases.contains ("closed"))
        measure (format, "closed", seconds);
    if (cases.contains ("silence"))
    {
        const BlockPlayer player (*instance, {});
        measure (format, "silence", seconds, player.audioThreadId());
    }
    const bool learnCases = cases.contains ("learn-open") || cases.contains ("learn-hidden");
    const bool editorCases = cases.contains ("open") || cases.contains ("hidden") || cases.contains ("playing")
                             || learnCases || cases.contains ("closed-again");
    if (editorCases && ! instance->openEditor())
    {
        std::cerr << "tarvo-idle: the editor did not open\n";
        return 1;
    }
    if (editorCases && uiSizePercent != 0 && ! setUiSize (*instance, uiSizePercent))
    {
        std::cerr << "tarvo-idle: the editor did not take the UI size\n";
        return 1;
    }
    if (cases.contains ("open"))
        measure (format, "open", seconds);
    if (cases.contains ("hidden") && ! measureHidden (format, "hidden", seconds))
    {
        std::cerr << "tarvo-idle: the host window did not hide and show again\n";
        return 1;
    }
    if (cases.contains ("playing"))
    {
        const BlockPlayer player (*instance, tarvo::host::makeDefaultSignal (sampleRate));
        measure (format, "playing", seconds, player.audioThreadId());
    }
    if (const auto missing = learnCases ? startLearnOnInputKnob (*instance, plugin) : juce::String(); missing.isNotEmpty())
    {
        std::cerr << "tarvo-idle: the MIDI learn did not start: " << missing << "\n";
        return 1;
    }
    if (cases.contains ("learn-open"))
        measure (format, "learn-open", seconds);
    if (cases.contains ("learn-hidden") && ! measureHidden (format, "learn-hidden", seconds))
    {
        std::cerr << "tarvo-idle: the host window did not hide and show again\n";
        return 1;
    }

    if (editorCases)
        instance->closeEditor();
    if (cases.contains ("closed-again"))
        measure (format, "closed-again", seconds);
    instance->release();
    instance.reset();
    return 0;
}
