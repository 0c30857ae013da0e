// The editor window and its content, bound to a real processor: sizes at every UI scale and
// layout, host and corner resizes, the rack following "dualUnit", "unitLink" and "stereoEdit",
// and the undo, redo and slot keys sent as real key presses.
#include "editor/EditorContent.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/EventWait.h"
#include "tests/support/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::test::ui::pumpMessages;
using tarvo::test::ui::pumpUntil;
using tarvo::test::ui::runPostedMessages;

class EditorWindow : public testing::Test
{
protected:
    EditorWindow()
    {
        // A fresh HOME would ask for an update check at once; tests never touch the network.
        tarvo::settings::setValue ("checkForUpdates", false);
        tarvo::settings::setValue ("quickStartSeen", true);
    }

    float plain (const char* id)
    {
        auto* p = processor.parameters.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    void setPlain (const char* id, float value)
    {
        auto* p = processor.parameters.getParameter (id);
        p->beginChangeGesture();
        p->setValueNotifyingHost (p->convertTo0to1 (value));
        p->endChangeGesture();
    }

    std::unique_ptr<TarvoEditor> openEditor() { return std::make_unique<TarvoEditor> (processor); }

    TarvoProcessor processor;
};

// The content height the window may show: the layout's own height, cut to the screen (less 140
// px, never below the single-unit height 405) at this scale.
int expectedContentHeight (int natural, float scale)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr)
        return natural;
    const int limit = juce::jmax (juce::roundToInt ((float) (display->userArea.getHeight() - 140) / scale), 405);
    return juce::jmin (natural, limit);
}
} // namespace

TEST_F (EditorWindow, SizeFollowsScaleLayoutAndScreen)
{
    struct Layout
    {
        int dualUnit;
        bool drawerOpen;
        int naturalHeight;
    };
    const Layout layouts[] = { { 0, false, 405 }, { 0, true, 599 }, { 1, false, 703 }, { 2, true, 897 } };

    for (const auto& layout : layouts)
        for (const float scale : { 0.75f, 1.0f, 1.25f, 1.5f, 2.0f })
        {
            setPlain ("dualUnit", (float) layout.dualUnit);
            processor.advancedOpen = layout.drawerOpen;
            processor.uiScale = scale;
            const auto editor = openEditor();
            auto& content = editor->getContent();
            EXPECT_EQ (content.rackHeight() + 39, layout.naturalHeight);
            const int h = expectedContentHeight (layout.naturalHeight, scale);
            EXPECT_EQ (content.getHeight(), h) << scale;
            EXPECT_EQ (editor->getWidth(), juce::roundToInt (900.0f * scale)) << scale;
            EXPECT_EQ (editor->getHeight(), juce::roundToInt ((float) h * scale)) << scale << " dualUnit " << layout.dualUnit;
        }

    // The single-unit layout is never cut: its three sizes at the ends and the middle.
    setPlain ("dualUnit", 0.0f);
    processor.advancedOpen = false;
    for (const auto& [scale, w, h] : { std::tuple { 0.75f, 675, 304 }, std::tuple { 1.0f, 900, 405 }, std::tuple { 2.0f, 1800, 810 } })
    {
        processor.uiScale = scale;
        const auto editor = openEditor();
        EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (w, h));
    }
}

TEST_F (EditorWindow, HostAndCornerResizesSetTheScaleOrShortenTheContent)
{
    const auto editor = openEditor();
    editor->setSize (600, 270);
    EXPECT_FLOAT_EQ (processor.uiScale.load(), 0.75f);
    EXPECT_EQ (editor->getWidth(), 675);

    editor->setSize (2400, 1000);
    EXPECT_FLOAT_EQ (processor.uiScale.load(), 2.0f);
    EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (1800, 810));

    // Same width: the scale stays, the content gets shorter (never below 79) but never taller.
    editor->setSize (1800, 400);
    EXPECT_FLOAT_EQ (processor.uiScale.load(), 2.0f);
    EXPECT_EQ (editor->getContent().getHeight(), 200);
    editor->setSize (1800, 20);
    EXPECT_EQ (editor->getContent().getHeight(), 79);
    editor->setSize (1800, 2000);
    EXPECT_EQ (editor->getContent().getHeight(), 405);

    editor->setUiScale (5.0f);
    EXPECT_FLOAT_EQ (processor.uiScale.load(), 2.0f);
}

// The corner grip at the window's corner at every UI size: drawn in the panel's look (no light
// framework lines), a drag on it resizes the window and so the UI size, and under an open overlay
// it takes no click.
TEST_F (EditorWindow, CornerGripResizesTheWindowAndIsInertUnderAnOverlay)
{
    for (const float scale : { 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        processor.uiScale = scale;
        const auto editor = openEditor();
        tarvo::test::ui::DesktopWindow window (*editor);
        auto& content = editor->getContent();
        auto& grip = content.getResizer();
        const auto gripArea = [&] { return editor->getLocalArea (&grip, grip.getLocalBounds().toFloat()); };
        EXPECT_NEAR (gripArea().getRight(), (float) editor->getWidth(), 1.0f);
        EXPECT_NEAR (gripArea().getBottom(), (float) editor->getHeight(), 1.0f);
        EXPECT_NEAR (gripArea().getWidth(), 16.0f * scale, 0.5f);

        const auto image = tarvo::test::ui::renderComponent (*editor);
        const auto area = gripArea().toNearestInt().getIntersection (image.getBounds());
        float brightest = 0.0f;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                brightest = std::max (brightest, image.getPixelAt (x, y).getBrightness());
        EXPECT_LT (brightest, 0.45f) << "engraved ridges, no light lines";

        // Dragged up-left along the window's diagonal by a tenth of the 900-px width.
        const auto from = gripArea().getBottomRight() - juce::Point<float> (4.0f, 4.0f) * scale;
        const auto by = juce::Point<float> (-90.0f, -90.0f * (float) editor->getHeight() / (float) editor->getWidth());
        EXPECT_EQ (editor->getComponentAt (from.toInt()), &grip);
        window.drag (from, from + by);
        EXPECT_NEAR (processor.uiScale.load(), scale - 0.1f, 0.011f);

        content.showQuickGuide();
        runPostedMessages();
        ASSERT_NE (content.openQuickGuide(), nullptr);
        const auto resized = processor.uiScale.load();
        const auto corner = gripArea().getBottomRight() - juce::Point<float> (4.0f, 4.0f) * resized;
        EXPECT_NE (editor->getComponentAt (corner.toInt()), &grip) << "the overlay lies over it";
        EXPECT_FALSE (grip.hitTest (grip.getWidth() - 2, grip.getHeight() - 2));
        window.drag (corner, corner + by);
        EXPECT_FLOAT_EQ (processor.uiScale.load(), resized);
    }
}

TEST_F (EditorWindow, RackFollowsDualUnitLinkAndStereoSide)
{
    const auto editor = openEditor();
    tarvo::test::ui::DesktopWindow window (*editor); // the settling timer runs while it is shown
    auto& content = editor->getContent();
    // A change that comes from the host settles for a moment before the rack follows: wait for it.
    auto setDualUnit = [&] (float value)
    {
        setPlain ("dualUnit", value);
        tarvo::test::waitFor ([&]
        {
            auto* second = content.unit2Faceplate();
            if (value < 0.5f)
                return second == nullptr; // Off removes unit 2
            return second != nullptr && second->getDualUnitMode() == (int) value;
        }, [] { pumpMessages (20); });
    };
    EXPECT_EQ (content.unit2Faceplate(), nullptr);
    EXPECT_EQ (content.getStrip().getY(), 293);

    setDualUnit (1.0f);
    auto* unit2 = content.unit2Faceplate();
    ASSERT_NE (unit2, nullptr);
    EXPECT_EQ (unit2->getY(), 298);
    EXPECT_EQ (unit2->getDualUnitMode(), 1);
    EXPECT_EQ (content.getStrip().getY(), 591);
    EXPECT_EQ (editor->getHeight(), 703);

    setDualUnit (2.0f);
    EXPECT_EQ (content.unit2Faceplate(), unit2) << "Serial to Parallel keeps the faceplate";
    EXPECT_EQ (unit2->getDualUnitMode(), 2);

    const bool wasLinked = unit2->isLinked();
    setPlain ("unitLink", wasLinked ? 0.0f : 1.0f);
    ASSERT_NE (content.unit2Faceplate(), nullptr);
    EXPECT_NE (content.unit2Faceplate()->isLinked(), wasLinked) << "a link change rebuilds unit 2";

    // Editing one side prepares the split first, then both faceplates are rebuilt for it.
    ASSERT_LT (plain ("stereoSplit"), 0.5f);
    setPlain ("stereoEdit", 2.0f);
    EXPECT_GT (plain ("stereoSplit"), 0.5f);
    EXPECT_EQ (content.unit1Faceplate()->getStereoEditSide(), 2);
    EXPECT_EQ (content.unit2Faceplate()->getStereoEditSide(), 2);

    setDualUnit (0.0f);
    EXPECT_EQ (content.unit2Faceplate(), nullptr);
    EXPECT_EQ (content.getStrip().getY(), 293);
    EXPECT_EQ (editor->getHeight(), 405);
}

TEST_F (EditorWindow, DrawerOpensIntoViewAndIsRemembered)
{
    processor.uiScale = 1.0f;
    setPlain ("dualUnit", 1.0f);
    {
        const auto editor = openEditor();
        tarvo::test::ui::DesktopWindow window (*editor);
        editor->setAdvancedOpen (true);
        EXPECT_TRUE (editor->getContent().getDrawer().isVisible());
        EXPECT_TRUE (editor->getContent().getStrip().advancedKey.getButtonText().endsWith (juce::String::fromUTF8 ("\xe2\x96\xb4")));
        runPostedMessages(); // the scroll into view is posted
        const auto& viewport = editor->getContent().getViewport();
        const auto& drawer = editor->getContent().getDrawer();
        EXPECT_GE (viewport.getViewPositionY() + viewport.getViewHeight(), drawer.getBottom()) << "the drawer scrolled into view";
    }
    EXPECT_TRUE (processor.advancedOpen.load());
    const auto reopened = openEditor();
    EXPECT_TRUE (reopened->getContent().isAdvancedOpen());
}

TEST_F (EditorWindow, PresetNameOpensAndClosesTheBrowser)
{
    const auto editor = openEditor();
    tarvo::test::ui::DesktopWindow window (*editor);
    auto& content = editor->getContent();
    const auto name = content.getToolbar().nameArea.getCentre();

    window.click (name);
    EXPECT_TRUE (content.getBrowser().isVisible());
    EXPECT_TRUE (content.getDismisser().isVisible());

    window.click ({ 800.0f, 380.0f }); // outside the browser
    EXPECT_FALSE (content.getBrowser().isVisible());
    EXPECT_FALSE (content.getDismisser().isVisible());
}

TEST_F (EditorWindow, UndoRedoAndSlotKeysActOnTheProcessor)
{
    const auto editor = openEditor();
    tarvo::test::ui::DesktopWindow window (*editor);
    const float before = plain ("output");
    setPlain ("output", before + 3.0f);
    // The parameter state records the change with its next flush.
    ASSERT_TRUE (pumpUntil ([this] { return processor.undoManager.canUndo(); }));

    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    EXPECT_FALSE (window.pressKey (juce::KeyPress ('Z', {}, 'z'))) << "no Ctrl: the host gets the key";
    EXPECT_NEAR (plain ("output"), before + 3.0f, 1.0e-3f);

    EXPECT_TRUE (window.pressKey (juce::KeyPress ('Z', ctrl, 'z')));
    EXPECT_NEAR (plain ("output"), before, 1.0e-3f);
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('Z', ctrl | shift, 'Z')));
    EXPECT_NEAR (plain ("output"), before + 3.0f, 1.0e-3f);
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('Z', ctrl | juce::ModifierKeys::altModifier, 'z')));
    EXPECT_NEAR (plain ("output"), before, 1.0e-3f);
    EXPECT_FALSE (window.pressKey (juce::KeyPress ('Y', ctrl | shift, 'Y')));
    EXPECT_NEAR (plain ("output"), before, 1.0e-3f);
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('Y', ctrl, 'y')));
    EXPECT_NEAR (plain ("output"), before + 3.0f, 1.0e-3f);
    EXPECT_FALSE (window.pressKey (juce::KeyPress ('C', ctrl, 'c')));

    // Ctrl+Shift+C copies slot A into B: B then recalls A's settings.
    setPlain ("input", 36.0f);
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('C', ctrl | shift, 'C')));
    setPlain ("input", 10.0f);
    processor.selectSlot (1);
    EXPECT_NEAR (plain ("input"), 36.0f, 1.0e-3f);
}

TEST_F (EditorWindow, TooltipsAndFirstRunDecision)
{
    // JUCE's tooltip window polls the pointer for as long as it exists: only while tooltips are on
    // and the pointer is over the shown editor.
    // The pointer is the X server's own, moved there: its crossings come as real window events.
    processor.tooltips = false;
    {
        const auto editor = openEditor();
        tarvo::test::ui::DesktopWindow window (*editor);
        const auto pointTo = [&editor] (juce::Point<int> p) { juce::Desktop::setMousePosition (editor->localPointToGlobal (p)); };
        const auto tooltipWindowIs = [&editor] (bool there) { return pumpUntil ([&] { return editor->hasTooltipWindow() == there; }); };
        pointTo ({ 450, 20 });
        ASSERT_TRUE (pumpUntil ([&] { return editor->isMouseOver (true); }));
        EXPECT_FALSE (editor->hasTooltipWindow()) << "tooltips off";
        editor->setTooltipsEnabled (true);
        EXPECT_TRUE (editor->hasTooltipWindow());
        // From the toolbar into the rack: one component left, but still over the editor.
        const auto underPointer = [] { return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(); };
        const auto* overToolbar = underPointer();
        pointTo ({ 600, 200 });
        ASSERT_TRUE (pumpUntil ([&] { return underPointer() != overToolbar && editor->isParentOf (underPointer()); }));
        EXPECT_TRUE (editor->hasTooltipWindow());
        pointTo ({ -30, -30 });
        EXPECT_TRUE (tooltipWindowIs (false));
        pointTo ({ 450, 20 });
        EXPECT_TRUE (tooltipWindowIs (true));
        editor->setVisible (false); // hidden under a resting pointer
        EXPECT_TRUE (tooltipWindowIs (false));
    }
    EXPECT_TRUE (processor.tooltips.load());

    // Settings of an older version: the guide was done, so it is seen and not shown at start-up.
    tarvo::settings::removeValue ("quickStartSeen");
    tarvo::settings::setValue ("firstRunGuideDone", true);
    {
        const auto editor = openEditor();
        EXPECT_FALSE (editor->maybeShowFirstRunGuide());
    }
    EXPECT_TRUE (tarvo::settings::get().getBoolValue ("quickStartSeen", false));
    EXPECT_FALSE (tarvo::settings::get().getBoolValue ("quickStartAtStartup", true));

    // Shown at every start-up when asked for: the guide opens 500 ms after a showing editor.
    tarvo::settings::setValue ("quickStartAtStartup", true);
    const auto editor = openEditor();
    tarvo::test::ui::DesktopWindow window (*editor);
    tarvo::test::waitFor ([&] { return editor->getContent().quickGuideRequests() > 0; }, [] { pumpMessages (50); });
    EXPECT_GE (editor->getContent().quickGuideRequests(), 1);
    tarvo::settings::setValue ("quickStartAtStartup", false);
}

// Off screen: the many real windows are opened by the hosting tests, on an X server of their own.
TEST_F (EditorWindow, OpensAndClosesManyTimesWithoutLeftovers)
{
    for (int i = 0; i < 50; ++i)
    {
        const auto editor = openEditor();
        setPlain ("dualUnit", (float) (i % 3));
        pumpMessages (1);
    }
    EXPECT_EQ (TarvoEditor::openEditorCount(), 0);
}
