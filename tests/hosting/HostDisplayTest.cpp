// The embedding host's questions about windows of other clients. A plug-in with a message thread
// of its own (the CLAP) creates and destroys its windows while the host's thread lists and asks
// about them, so a window may be gone by the time the host asks: the question fails, and the host
// runs on, as a toolkit host does (Xlib's default handler would end the process).
#include "tools/host/ForeignWindow.h"
#include "tools/host/XScreen.h"

#include <gtest/gtest.h>

#include <memory>

TEST (HostDisplay, AWindowOfAnotherClientThatWentAwayIsNotViewable)
{
    tarvo::host::XScreen screen;
    ASSERT_TRUE (screen.isOpen());
    auto other = std::make_unique<tarvo::host::ForeignWindow> (300, 200); // a connection of its own
    const auto id = other->id();
    ASSERT_TRUE (screen.isViewable (id));

    other.reset(); // the window goes with its connection
    EXPECT_FALSE (screen.isViewable (id));
    EXPECT_TRUE (screen.isViewable (tarvo::host::ForeignWindow (300, 200).id())) << "the host asks on";
}
