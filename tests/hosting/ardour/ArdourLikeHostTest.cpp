// The editor in a host that keeps its window no smaller than the editor's size when the window was
// made, as Ardour does. The plug-in knows Ardour by the name of the process's executable, so these
// tests run in an executable of their own whose name says "ardour". Ardour 7 hosts VST3 only.
#include "tests/hosting/EmbeddedEditorFixture.h"

namespace
{
class ArdourLikeHost : public EmbeddedEditor
{
protected:
    void SetUp() override
    {
        hostKeepsOpeningSize = true;
        EmbeddedEditor::SetUp();
    }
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

INSTANTIATE_TEST_SUITE_P (Vst3, ArdourLikeHost, testing::Values ("VST3"));
