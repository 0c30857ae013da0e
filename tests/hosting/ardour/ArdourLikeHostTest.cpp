// The editor in a host that keeps its window no smaller than the editor's size when the window was
// made, as Ardour does. The plug-in knows Ardour, and the hosts built on its code, by the name the
// host says it has (here its application contexts answer it), whatever the executable is called.
// Ardour 7 hosts VST3 only.
#include "tests/hosting/EmbeddedEditorFixture.h"

namespace
{
// The parameter is the name the host answers.
class ArdourLikeHost : public EmbeddedEditor
{
protected:
    void SetUp() override
    {
        hostName = GetParam();
        hostKeepsOpeningSize = true;
        EmbeddedEditor::SetUp();
    }

    juce::String format() const override { return "VST3"; }
};
} // namespace

// A session saved at 200 % reopens at 200 % (embedCreatedAt200Percent checks the size), and from
// there the UI SIZE submenu and the grip still make the editor smaller.
TEST_P (ArdourLikeHost, ReopenedAt200PercentTheUiSizeSubmenuMakesItSmaller)
{
    embedCreatedAt200Percent();
    chooseHundredPercentByPointer();
    plugin->closeEditor();
}

TEST_P (ArdourLikeHost, ReopenedAt200PercentTheUiSizeSubmenuTakesKeys)
{
    embedCreatedAt200Percent();
    chooseHundredPercentByKeys();
    plugin->closeEditor();
}

TEST_P (ArdourLikeHost, ReopenedAt200PercentTheGripMakesItSmaller)
{
    embedCreatedAt200Percent();
    shrinkByTheGrip();
    plugin->closeEditor();
}

INSTANTIATE_TEST_SUITE_P (Vst3, ArdourLikeHost, testing::Values ("Ardour", "Mixbus"),
                          [] (const testing::TestParamInfo<const char*>& info) { return std::string (info.param); });
