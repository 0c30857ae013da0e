// Details of the editor a user sees at every UI size: a preset name longer than the name field,
// and the corner grip over the strip (plain, touched, and under an open overlay).
#include "tools/gallery/GalleryEditor.h"
#include "tools/gallery/GalleryPage.h"

#include "editor/CornerResizer.h"
#include "editor/EditorContent.h"

namespace
{
constexpr int rowGap = 12;
const juce::Rectangle<int> cornerCrop { 720, 285, 180, 120 }; // the editor's bottom-right corner

// A name of 60 characters, a short one below it for comparison.
void paintToolbarWithName (juce::Graphics& g, int y, const juce::String& name)
{
    tarvo::gallery::GalleryEditor rig;
    rig.processor.presets().setCurrentPreset (-1, name);
    juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin ({ 0, y });
    rig.content().getToolbar().paintEntireComponent (g, true);
}

void paintCorner (juce::Graphics& g, juce::Point<int> at, bool guideOpen)
{
    tarvo::gallery::GalleryEditor rig;
    if (guideOpen)
        rig.content().showQuickGuide();
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (juce::Rectangle<int> (at.x, at.y, cornerCrop.getWidth(), cornerCrop.getHeight()));
    g.setOrigin (at - cornerCrop.getPosition());
    rig.paint (g);
}
} // namespace

TARVO_GALLERY_PAGE (toolbar_long_name, "toolbar-long-name", 900, 2 * 39 + rowGap)
{
    g.fillAll (tarvo::ui::colours::panel::background);
    paintToolbarWithName (g, 0, "Lead vocal glue for the long chorus with a slow release at 4");
    paintToolbarWithName (g, 39 + rowGap, "Vocal glue");
}

TARVO_GALLERY_PAGE (editor_corner_grip, "editor-corner-grip", 3 * 180 + 4 * 10, 120 + 30)
{
    tarvo::gallery::paintBackground (g, 3 * 180 + 4 * 10, 150);
    paintCorner (g, { 10, 10 }, false);
    tarvo::gallery::caption (g, "corner grip", 10.0f, 134.0f);

    // Touched: the ridges in amber, painted over the plain corner.
    paintCorner (g, { 200, 10 }, false);
    constexpr auto side = (float) tarvo::editor::CornerResizer::size;
    tarvo::editor::CornerResizer::paintGrip (g, { 200.0f + 180.0f - side, 10.0f + 120.0f - side, side, side }, true);
    tarvo::gallery::caption (g, "hovered / dragged", 200.0f, 134.0f);

    paintCorner (g, { 390, 10 }, true);
    tarvo::gallery::caption (g, "under the quick guide", 390.0f, 134.0f);
}
