#include "ui/PendingFocus.h"

namespace tarvo::ui::focus
{
namespace
{
// One component waits at a time: the user's last click or the field opened last.
class Pending final : private juce::FocusChangeListener, private juce::DeletedAtShutdown
{
public:
    static Pending& get()
    {
        static Pending* instance = new Pending();
        return *instance;
    }

    void remember (juce::Component& c)
    {
        target = &c;
        if (! listening)
            juce::Desktop::getInstance().addFocusChangeListener (this);
        listening = true;
    }

private:
    ~Pending() override
    {
        if (listening)
            juce::Desktop::getInstance().removeFocusChangeListener (this);
    }

    // Called after the window gained the focus (asynchronously, once JUCE has moved it).
    void globalFocusChanged (juce::Component* focused) override
    {
        auto* wanted = target.get();
        if (wanted == nullptr || ! wanted->isShowing())
        {
            forget();
            return;
        }
        auto* peer = wanted->getPeer();
        if (focused != wanted && (peer == nullptr || ! peer->isFocused()))
            return; // still waiting for the window's focus
        forget();
        if (focused == wanted)
            return;
        wanted->grabKeyboardFocus();
    }

public:
    void forget()
    {
        if (! listening)
            return;
        target = nullptr;
        juce::Desktop::getInstance().removeFocusChangeListener (this);
        listening = false;
    }

private:
    juce::WeakReference<juce::Component> target;
    bool listening = false;
};

void settle (juce::Component& c)
{
    if (c.isShowing() && ! c.hasKeyboardFocus (false))
        Pending::get().remember (c);
    else
        Pending::get().forget();
}
} // namespace

void take (juce::Component& c)
{
    c.grabKeyboardFocus();
    settle (c);
}

// As JUCE picks the component a click focuses: the clicked one, or its nearest enabled parent that
// wants the focus, unless the clicked one never takes the focus on a click.
void noteClick (const juce::MouseEvent& e)
{
    auto* c = e.eventComponent;
    if (c == nullptr || ! c->getMouseClickGrabsKeyboardFocus())
        return;
    for (; c != nullptr; c = c->getParentComponent())
        if (c->getWantsKeyboardFocus() && c->isEnabled())
            return settle (*c);
}
} // namespace tarvo::ui::focus
