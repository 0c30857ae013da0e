/*
 * Puts the host window on the desktop when it is constructed and takes it off when destroyed; its
 * native id reads 0 while it has no peer.
 */
#include "tools/host/HostWindow.h"

namespace tarvo::host
{
HostWindow::HostWindow()
{
    setOpaque (true);
    setBounds (20, 20, 900, 405);
    addToDesktop (juce::ComponentPeer::windowIsResizable);
    setVisible (true);
}

HostWindow::~HostWindow() { removeFromDesktop(); }

juce::uint64 HostWindow::nativeWindowId() const
{
    auto* peer = getPeer();
    return peer != nullptr ? (juce::uint64) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}
} // namespace tarvo::host
