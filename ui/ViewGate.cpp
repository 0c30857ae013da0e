#include "ui/ViewGate.h"

#include "ui/LiveClock.h"
#include "ui/XWindowWatch.h"

#include <atomic>
#include <vector>

namespace tarvo::ui
{
namespace
{
std::vector<ViewGate*>& allGates()
{
    static std::vector<ViewGate*> gates; // message thread only
    return gates;
}
} // namespace

// The X side of the gate: the watch, its connection read by the message loop when events come.
class ViewGate::WindowWatch
{
public:
    WindowWatch (std::uintptr_t window, std::function<void()> changedIn)
        : watch (std::make_shared<XWindowWatch> (window)), changed (std::move (changedIn))
    {
        if (! watch->isOpen())
            return;
        // The message loop may still run a callback it collected before this watch went (several
        // descriptors become ready at once): the callback holds the watch weakly.
        auto* owner = this;
        std::weak_ptr<XWindowWatch> weak = watch;
        juce::LinuxEventLoop::registerFdCallback (watch->fileDescriptor(), [weak, owner] (int)
        {
            if (auto w = weak.lock(); w != nullptr && w->readEvents())
                owner->changed();
        });
    }

    ~WindowWatch()
    {
        if (watch->isOpen())
            juce::LinuxEventLoop::unregisterFdCallback (watch->fileDescriptor());
    }

    std::uintptr_t watchedWindow() const noexcept { return watch->window(); }
    bool isViewable() { return watch->isViewable(); }

private:
    std::shared_ptr<XWindowWatch> watch;
    std::function<void()> changed;
};

ViewGate::ViewGate (juce::Component& e) : editor (e)
{
    allGates().push_back (this);
    editor.addComponentListener (this);
    clock = std::make_unique<LiveClock> (*this);
    watchWindow();
}

ViewGate::~ViewGate()
{
    clock.reset();
    editor.removeComponentListener (this);
    auto& gates = allGates();
    gates.erase (std::remove (gates.begin(), gates.end(), this), gates.end());
    for (auto* l : std::vector<Listener*> (listeners))
        l->gateDeleted();
}

void ViewGate::addListener (Listener* l) { listeners.push_back (l); }

void ViewGate::removeListener (Listener* l)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), l), listeners.end());
}

ViewGate* ViewGate::of (const juce::Component& c)
{
    for (auto* gate : allGates())
        if (&gate->editor == &c || gate->editor.isParentOf (&c))
            return gate;
    return nullptr;
}

void ViewGate::watchWindow()
{
    auto* peer = editor.getPeer();
    const auto window = peer != nullptr ? (std::uintptr_t) peer->getNativeHandle() : 0;
    if (watch == nullptr || watch->watchedWindow() != window)
        watch = window != 0 ? std::make_unique<WindowWatch> (window, [this] { update(); }) : nullptr;
    update();
}

void ViewGate::update()
{
    const auto now = watch != nullptr && editor.isVisible() && editor.getWidth() > 0 && editor.getHeight() > 0
                     && watch->isViewable();
    if (now == viewable)
        return;
    viewable = now;
    // A listener's tick may open or close components that add or remove listeners: a copy is walked.
    for (auto* l : std::vector<Listener*> (listeners))
        if (std::find (listeners.begin(), listeners.end(), l) != listeners.end())
            l->viewabilityChanged (now);
    if (now && onShown != nullptr)
        onShown();
}

GatedTimer::GatedTimer (juce::Component* owner) : component (*owner) {}

GatedTimer::~GatedTimer()
{
    clock.stopTimer();
    if (gate != nullptr)
        gate->removeListener (this);
}

bool GatedTimer::findGate()
{
    if (gate == nullptr && (gate = ViewGate::of (component)) != nullptr)
        gate->addListener (this);
    return gate != nullptr;
}

void GatedTimer::startTimer (int intervalMs)
{
    interval = juce::jmax (1, intervalMs);
    if (! findGate() || gate->isViewable())
        clock.startTimer (interval);
    else
        clock.stopTimer();
}

void GatedTimer::stopTimer()
{
    interval = 0;
    clock.stopTimer();
}

void GatedTimer::tick()
{
    if (findGate() && ! gate->isViewable())
    {
        clock.stopTimer(); // the gate starts it again when the editor is shown
        return;
    }
    noteEditorActivity();
    timerCallback();
}

void GatedTimer::viewabilityChanged (bool viewable)
{
    if (interval <= 0)
        return;
    if (! viewable)
    {
        clock.stopTimer();
        return;
    }
    clock.startTimer (interval);
    noteEditorActivity();
    timerCallback(); // catch up at once: the needle, lamps and keys show the present state
}

namespace
{
std::atomic<unsigned long long> editorActivity { 0 };
std::atomic<unsigned long long> editorPaints { 0 };
}

void noteEditorActivity() noexcept { editorActivity.fetch_add (1, std::memory_order_relaxed); }

void noteEditorPaint() noexcept
{
    editorPaints.fetch_add (1, std::memory_order_relaxed);
    noteEditorActivity();
}
} // namespace tarvo::ui

unsigned long long tarvo_editor_activity() noexcept { return tarvo::ui::editorActivity.load (std::memory_order_relaxed); }
unsigned long long tarvo_editor_paints() noexcept { return tarvo::ui::editorPaints.load (std::memory_order_relaxed); }
