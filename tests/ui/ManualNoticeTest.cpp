// The notice shown when no manual was found: an alert on the editor naming the folder, closed by
// its OK key (Return), after which it deletes itself.
#include "online/UserManualRequest.h"
#include "tests/support/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace rig = tarvo::test::ui;

juce::AlertWindow* alertOn (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (child))
            return alert;
    return nullptr;
}

TEST (ManualNoticeTest, NoticeNamesTheFolderAndClosesOnReturn)
{
    juce::Component editor;
    editor.setSize (900, 600);
    rig::DesktopWindow window (editor);

    const juce::File folder ("/home/user/Documents/Halvik DSP/TARVO-20");
    tarvo::online::showManualNotFound (editor, folder);
    rig::pumpMessages();

    auto* alert = alertOn (editor);
    ASSERT_NE (alert, nullptr);
    EXPECT_TRUE (alert->isVisible());
    EXPECT_TRUE (alert->isCurrentlyModal());
    EXPECT_EQ (alert->getName(), "User manual");
    EXPECT_EQ (alert->getNumButtons(), 1);
    EXPECT_EQ (alert->getBounds().getCentre(), editor.getLocalBounds().getCentre());
    EXPECT_EQ (tarvo::online::manualNotFoundMessage (folder),
               "The manual was not found. Put TARVO-20-User-Manual.pdf in:\n/home/user/Documents/Halvik DSP/TARVO-20");

    // Return presses OK; the alert then goes away by itself.
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    rig::pumpMessages (100);
    EXPECT_EQ (alertOn (editor), nullptr);
}
} // namespace
