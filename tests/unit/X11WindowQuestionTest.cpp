// JUCE's questions about the window tree (XQueryTree, with our mend) asked about a window that is
// gone, as a frame a window manager has just destroyed: the question's own BadWindow never reaches
// the process's error handler (in a plug-in the host's, which may end the host), while every other
// error still does, even one that arrives during the question.
#include <gtest/gtest.h>

#include <vector>

// Only the GUI module, after everything else: the X11 headers it pulls in define macros (None,
// Status, ...) that other headers do not survive.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1 // JUCE's X connection and the Xlib functions it loaded
#include <juce_gui_basics/juce_gui_basics.h>
#include <X11/Xproto.h> // the request codes

namespace
{
// The errors about one window handed to the process's handler. The handler runs on the thread that
// reads JUCE's connection: this one, the message thread.
::Window watchedWindow = 0;
std::vector<XErrorEvent> handedErrors;

int recordError (::Display*, XErrorEvent* e)
{
    if (e->resourceid == watchedWindow)
        handedErrors.push_back (*e);
    return 0;
}

// The process's handler as a host installs it, for the length of a test.
struct HostErrorHandler
{
    explicit HostErrorHandler (::Window watched)
    {
        watchedWindow = watched;
        handedErrors.clear();
        before = juce::X11Symbols::getInstance()->xSetErrorHandler (recordError);
    }
    ~HostErrorHandler() { juce::X11Symbols::getInstance()->xSetErrorHandler (before); }

    XErrorHandler before = nullptr;
};

::Window windowOf (juce::Component& c) { return (::Window) (juce::pointer_sized_uint) c.getWindowHandle(); }

// A window of JUCE's, then destroyed: its id names no window any more.
::Window goneWindow()
{
    juce::Component window;
    window.setBounds (0, 0, 40, 30);
    window.addToDesktop (0);
    const auto id = windowOf (window);
    window.removeFromDesktop();
    return id;
}

TEST (X11WindowQuestion, AGoneWindowsErrorStaysWithTheQuestionAndEveryOtherReachesTheHandler)
{
    auto* system = juce::XWindowSystem::getInstance();
    auto* x = juce::X11Symbols::getInstance();
    auto* display = system->getDisplay();
    ASSERT_NE (display, nullptr);
    const auto root = x->xRootWindow (display, x->xDefaultScreen (display));

    // A live question still answers: a window embedded in another is that one's child.
    {
        juce::Component parent, child;
        parent.setBounds (0, 0, 60, 40);
        parent.addToDesktop (0);
        child.setBounds (0, 0, 20, 20);
        child.addToDesktop (0, parent.getWindowHandle());
        EXPECT_TRUE (system->isParentWindowOf (windowOf (parent), windowOf (child)));
        EXPECT_FALSE (system->isParentWindowOf (windowOf (child), windowOf (parent)));
    }

    const auto gone = goneWindow();
    ASSERT_NE (gone, 0u);
    const HostErrorHandler host (gone);

    // The question about the gone window fails quietly: "no parent".
    EXPECT_FALSE (system->isParentWindowOf (root, gone));
    x->xSync (display, False);
    EXPECT_TRUE (handedErrors.empty()) << "the handler got the question's own error";

    // An error of an earlier request, read while the question waits for its answer, is the host's.
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        x->xMapWindow (display, gone);
        EXPECT_FALSE (system->isParentWindowOf (root, gone));
    }
    x->xSync (display, False);
    ASSERT_EQ (handedErrors.size(), 1u);
    EXPECT_EQ (handedErrors[0].request_code, X_MapWindow);
    EXPECT_EQ (handedErrors[0].error_code, BadWindow);

    // And so is the same request's error once the question is over.
    x->xMapWindow (display, gone);
    x->xSync (display, False);
    ASSERT_EQ (handedErrors.size(), 2u);
    EXPECT_EQ (handedErrors[1].request_code, X_MapWindow);
}
} // namespace
