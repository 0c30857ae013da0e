// The faceplate with its artwork, one page per era and unit, bound to a fresh processor: ratio
// keys 2 and 4 latched, the GR meter key lit and the signal lamp glowing at a steady -12 dB.
#include "tools/gallery/GalleryPage.h"

#include "editor/Faceplate.h"
#include "processor/TarvoProcessor.h"
#include "ui/ValueBubble.h"

namespace
{
constexpr int plateWidth = 900;
constexpr int plateHeight = 293;

// unit 2 is shown in Dual Unit Serial mode. switchOn false: unit 1's BYPASS lamp switch, or unit
// 2's UNIT 2 ON switch, is off.
void paintFaceplate (juce::Graphics& g, int unit, int era, bool switchOn = true)
{
    TarvoProcessor processor;
    processor.instanceSerial = 412; // the default unit, not this run's random one
    tarvo::ui::ValueBubble bubble;
    const juce::String prefix (unit == 1 ? "ratio" : "unit2Ratio");
    processor.setPlainValue (prefix + "1", 0.0f);
    processor.setPlainValue (prefix + "2", 1.0f);
    processor.setPlainValue (prefix + "4", 1.0f);
    processor.setPlainValue (unit == 1 ? "era" : "era2", (float) era);
    processor.rmsLevel.store (0.25f); // -12 dB: the lamp at 80 %
    if (unit == 2)
        processor.setPlainValue ("unit2On", switchOn ? 1.0f : 0.0f);

    tarvo::editor::Faceplate plate (processor, bubble, unit, false, 0);
    plate.setDualUnitMode (unit == 2 ? 1 : 0);
    if (unit == 1)
        plate.getBypassKey().setToggleState (switchOn, juce::sendNotificationSync);
    for (int tick = 0; tick < 60; ++tick) // let the lamp settle
        plate.timerCallback();
    tarvo::gallery::paintComponent (g, plate, { 0, 0, plateWidth, plateHeight });
}
} // namespace

#define TARVO_FACEPLATE_PAGE(id, name, unit, era)                                                      \
    TARVO_GALLERY_PAGE (id, name, plateWidth, plateHeight) { paintFaceplate (g, unit, era); }

TARVO_FACEPLATE_PAGE (faceplate_unit1_rev_a, "faceplate-unit1-era0-rev-a", 1, 0)
TARVO_FACEPLATE_PAGE (faceplate_unit1_rev_d, "faceplate-unit1-era1-rev-d", 1, 1)
TARVO_FACEPLATE_PAGE (faceplate_unit1_rev_f, "faceplate-unit1-era2-rev-f", 1, 2)
TARVO_FACEPLATE_PAGE (faceplate_unit1_ae, "faceplate-unit1-era3-ae", 1, 3)
TARVO_FACEPLATE_PAGE (faceplate_unit2_rev_a, "faceplate-unit2-era0-rev-a", 2, 0)
TARVO_FACEPLATE_PAGE (faceplate_unit2_rev_d, "faceplate-unit2-era1-rev-d", 2, 1)
TARVO_FACEPLATE_PAGE (faceplate_unit2_rev_f, "faceplate-unit2-era2-rev-f", 2, 2)
TARVO_FACEPLATE_PAGE (faceplate_unit2_ae, "faceplate-unit2-era3-ae", 2, 3)

TARVO_GALLERY_PAGE (faceplate_unit1_switch_off, "faceplate-unit1-switch-off", plateWidth, plateHeight)
{
    paintFaceplate (g, 1, 0, false);
}
TARVO_GALLERY_PAGE (faceplate_unit2_switch_off, "faceplate-unit2-switch-off", plateWidth, plateHeight)
{
    paintFaceplate (g, 2, 0, false);
}
