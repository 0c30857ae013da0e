/*
 * Connects the clap.gui calls to the processor's JUCE editor. create makes the editor through the
 * processor, setParent wraps it in a Holder that JUCE adds to the host's X11 window, show and hide
 * toggle that holder, and destroy removes the holder before the editor. Most host calls take a
 * MessageManagerLock because the editor belongs to JUCE's message thread. Calls must come in
 * order: create, then setParent, then show; before create every call that needs the editor returns
 * false. The Holder watches the editor's size and passes each new size to the host.
 */
#include "plugin/clap/ClapGui.h"

#include <cstring>

namespace tarvo::clap
{
// The component JUCE puts into the host's window; it keeps the editor's size and tells the host.
class ClapGui::Holder final : public juce::Component, private juce::ComponentListener
{
public:
    // The holder starts at the editor's size, so it matches the size that getSize reports to the
    // host.
    Holder (juce::AudioProcessorEditor& e, const ClapHostProxy& h) : editor (e), host (h)
    {
        setOpaque (true);
        setSize (editor.getWidth(), editor.getHeight());
    }

    ~Holder() override
    {
        // The editor outlives the holder until deleteEditor deletes it, so it is unhooked here and
        // keeps no listener or parent that points at a destroyed holder.
        editor.removeComponentListener (this);
        removeChildComponent (&editor);
    }

    // After the holder has its native window, so the editor finds one when its parents change.
    void adoptEditor()
    {
        addAndMakeVisible (editor);
        editor.setTopLeftPosition (0, 0);
        editor.addComponentListener (this);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff0a0a0b)); }

    // JUCE repaints a resized window before the window has its new size, which clips the repaint
    // to the old size: a larger window would keep its new area unpainted. Here it has the new size.
    void resized() override { repaint(); }

private:
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        // Moves are ignored, and so is any size the holder already has, so the host hears about
        // each new editor size once.
        if (! wasResized || (getWidth() == editor.getWidth() && getHeight() == editor.getHeight()))
            return;
        setSize (editor.getWidth(), editor.getHeight());
        host.requestGuiResize ((uint32_t) editor.getWidth(), (uint32_t) editor.getHeight());
    }

    juce::AudioProcessorEditor& editor;
    const ClapHostProxy& host;
};

ClapGui::ClapGui (juce::AudioProcessor& p, const ClapHostProxy& h) : processor (p), host (h) {}

ClapGui::~ClapGui() { deleteEditor(); }

bool ClapGui::isApiSupported (const char* api, bool floating) const
{
    // Only an embedded X11 window is accepted, and only when the processor has an editor.
    return api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0 && ! floating && processor.hasEditor();
}

bool ClapGui::preferredApi (const char** api, bool* floating) const
{
    if (api == nullptr || floating == nullptr || ! processor.hasEditor())
        return false;
    *api = CLAP_WINDOW_API_X11;
    *floating = false;
    return true;
}

bool ClapGui::create (const char* api, bool floating)
{
    if (! isApiSupported (api, floating))
        return false;
    const juce::MessageManagerLock lock;
    // A second create keeps the editor that exists and still succeeds.
    if (editor != nullptr)
        return true;
    editor = processor.createEditorIfNeeded();
    return editor != nullptr;
}

void ClapGui::destroy()
{
    const juce::MessageManagerLock lock;
    deleteEditor();
}

void ClapGui::deleteEditor()
{
    // The holder goes first because its destructor detaches the editor, and editorBeingDeleted
    // lets the processor drop its pointer before the delete.
    holder.reset();
    if (editor != nullptr)
    {
        processor.editorBeingDeleted (editor);
        delete editor;
        editor = nullptr;
    }
}

// Any positive scale is accepted, but the value is not stored.
bool ClapGui::setScale (double scale) { return scale > 0.0; }

bool ClapGui::getSize (uint32_t* width, uint32_t* height)
{
    const juce::MessageManagerLock lock;
    if (editor == nullptr || width == nullptr || height == nullptr)
        return false;
    *width = (uint32_t) editor->getWidth();
    *height = (uint32_t) editor->getHeight();
    return true;
}

bool ClapGui::canResize() const { return editor != nullptr && editor->isResizable(); }

bool ClapGui::getResizeHints (clap_gui_resize_hints_t* hints)
{
    const juce::MessageManagerLock lock;
    if (editor == nullptr || hints == nullptr)
        return false;
    hints->can_resize_horizontally = true;
    hints->can_resize_vertically = true;
    // The ratio is the editor's current size: at 800 by 500 the host keeps resizes at 8:5.
    hints->preserve_aspect_ratio = true;
    hints->aspect_ratio_width = (uint32_t) editor->getWidth();
    hints->aspect_ratio_height = (uint32_t) editor->getHeight();
    return true;
}

bool ClapGui::adjustSize (uint32_t* width, uint32_t* height)
{
    const juce::MessageManagerLock lock;
    if (editor == nullptr || width == nullptr || height == nullptr)
        return false;
    auto bounds = juce::Rectangle<int> ((int) *width, (int) *height);
    if (auto* limits = editor->getConstrainer())
    {
        // Without a constrainer the host's proposed size comes back unchanged. With one, the
        // top-left corner stays fixed and the bottom and right edges move to meet its limits.
        limits->checkBounds (bounds, editor->getBounds().withZeroOrigin(), {}, false, false, true, true);
    }
    *width = (uint32_t) bounds.getWidth();
    *height = (uint32_t) bounds.getHeight();
    return true;
}

bool ClapGui::setSize (uint32_t width, uint32_t height)
{
    const juce::MessageManagerLock lock;
    if (editor == nullptr)
        return false;
    // The Holder's listener then follows this size and tells the host.
    editor->setSize ((int) width, (int) height);
    return true;
}

bool ClapGui::setParent (const clap_window_t* window)
{
    // A null window or a zero X11 id is refused before the lock is taken.
    if (window == nullptr || window->x11 == 0)
        return false;
    const juce::MessageManagerLock lock;
    if (editor == nullptr)
        return false;
    // Any earlier holder is destroyed first, so a second setParent leaves a single holder.
    holder.reset();
    holder = std::make_unique<Holder> (*editor, host);
    holder->setVisible (true);
    // The host's X11 window is passed as the native parent, so the holder appears inside it.
    holder->addToDesktop (0, reinterpret_cast<void*> (window->x11));
    holder->adoptEditor();
    return true;
}

bool ClapGui::show()
{
    const juce::MessageManagerLock lock;
    // show and hide fail until setParent has made a holder.
    if (holder == nullptr)
        return false;
    holder->setVisible (true);
    return true;
}

bool ClapGui::hide()
{
    const juce::MessageManagerLock lock;
    if (holder == nullptr)
        return false;
    holder->setVisible (false);
    return true;
}
} // namespace tarvo::clap
