// The whole editor window in its four layouts (one or two units, drawer closed or open), drawn at
// UI scale 1 and so scaled by the gallery's own scale.
#include "tools/gallery/GalleryEditor.h"
#include "tools/gallery/GalleryPage.h"

#include "editor/EditorContent.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"

namespace
{
void paintEditor (juce::Graphics& g, int dualUnit, bool drawerOpen)
{
    tarvo::gallery::useOfflineEditorSettings();
    TarvoProcessor processor;
    auto* mode = processor.parameters.getParameter ("dualUnit");
    mode->setValueNotifyingHost (mode->convertTo0to1 ((float) dualUnit));
    processor.advancedOpen = drawerOpen;
    processor.uiScale = 1.0f;
    TarvoEditor editor (processor);
    editor.paintEntireComponent (g, true);
}
} // namespace

TARVO_GALLERY_PAGE (editor_one_unit, "editor-one-unit", 900, 405) { paintEditor (g, 0, false); }
TARVO_GALLERY_PAGE (editor_one_unit_drawer, "editor-one-unit-drawer", 900, 599) { paintEditor (g, 0, true); }
TARVO_GALLERY_PAGE (editor_two_units, "editor-two-units", 900, 703) { paintEditor (g, 1, false); }
TARVO_GALLERY_PAGE (editor_two_units_drawer, "editor-two-units-drawer", 900, 897) { paintEditor (g, 2, true); }
