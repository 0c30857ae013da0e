// The faceplate of unit 1 and unit 2 in each era, bound to a fresh processor, with its plain
// stand-in plate under the real controls.
#include "tools/gallery/GalleryPage.h"

#include "editor/Faceplate.h"
#include "processor/TarvoProcessor.h"
#include "ui/ValueBubble.h"

namespace
{
constexpr int plateWidth = 900;
constexpr int plateHeight = 293;

void paintAllEras (juce::Graphics& g, int unit)
{
    TarvoProcessor processor;
    processor.instanceSerial = 412; // the default unit, not this run's random one
    tarvo::ui::ValueBubble bubble;
    processor.setPlainValue ("ratio2", 1.0f); // a lit key beside a dark one
    for (int era = 0; era < 4; ++era)
    {
        processor.setPlainValue (unit == 1 ? "era" : "era2", (float) era);
        tarvo::ui::Faceplate plate (processor, bubble, unit, false, 0);
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, era * plateHeight, plateWidth, plateHeight);
        tarvo::gallery::paintComponent (g, plate, { 0, era * plateHeight, plateWidth, plateHeight });
    }
}
} // namespace

TARVO_GALLERY_PAGE (faceplate_unit1, "faceplate-unit1", plateWidth, 4 * plateHeight)
{
    paintAllEras (g, 1);
}

TARVO_GALLERY_PAGE (faceplate_unit2, "faceplate-unit2", plateWidth, 4 * plateHeight)
{
    paintAllEras (g, 2);
}
