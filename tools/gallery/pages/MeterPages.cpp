// Pages of the VU meter: both meter modes with the needle at rest, at 0 VU, pinned, in every era,
// with the lamp off and under heavy compression, and the two cached layers on their own.
#include "tools/gallery/GalleryPage.h"

#include "editor/ProcessorMeterSource.h"
#include "engine/EraTable.h"
#include "processor/TarvoProcessor.h"
#include "ui/VuMeter.h"
#include "ui/VuMeterLayers.h"

using namespace tarvo;
using tarvo::gallery::caption;
using tarvo::gallery::paintBackground;

namespace
{
struct MeterState
{
    const char* title;
    int mode = 0;
    float grDb = 0.0f;
    float rms = 0.0f;
    int era = 1;
    bool lampOn = true;
    bool bypassed = false;
};

// A meter settled on the state (enough ticks for needle and lamp to come to rest), painted at (x, y).
void paintMeter (juce::Graphics& g, TarvoProcessor& processor, const MeterState& state, int x, int y)
{
    processor.meterMode = state.mode;
    processor.grDb = state.grDb;
    processor.rmsLevel = state.rms;
    processor.bypassActive = state.bypassed;

    const editor::ProcessorMeterSource source (processor);
    ui::VuMeter meter (source);
    meter.setEra (state.era);
    const auto lampOn = state.lampOn;
    meter.isOn = [lampOn] { return lampOn; };
    for (int tick = 0; tick < 120; ++tick)
        meter.timerCallback();

    tarvo::gallery::paintComponent (g, meter, { x, y, 216, 196 });
    caption (g, state.title, (float) x + 10.0f, (float) y + 198.0f);
}

// A level whose reading in output mode 2 is vu dB at the default headroom and calibration.
float rmsForVu (const TarvoProcessor& processor, float vu)
{
    const auto reference = processor.headroomReferenceDb (1);
    return std::pow (10.0f, (vu + reference) / 20.0f);
}
} // namespace

TARVO_GALLERY_PAGE (vu_meter_readings, "vu-meter-readings", 920, 440)
{
    paintBackground (g, 920, 440);
    TarvoProcessor processor;
    const MeterState states[] = {
        { "GR 0 dB (rest, +16.3)", 0, 0.0f, 0.0f },
        { "GR 6 dB", 0, 6.0f, 0.1f },
        { "GR 25 dB: pinned left, flicker", 0, 25.0f, 0.1f },
        { "meter off (mode 3)", 3, 6.0f, 0.1f },
        { "output VU 0 (mode 2)", 2, 0.0f, rmsForVu (processor, 0.0f) },
        { "output +6: pinned right", 2, 0.0f, rmsForVu (processor, 6.0f) },
        { "output silence", 2, 0.0f, 0.0f },
        { "lamp switch off", 0, 3.0f, 0.1f, 1, false },
    };
    for (int i = 0; i < 8; ++i)
        paintMeter (g, processor, states[i], 10 + (i % 4) * 226, 10 + (i / 4) * 215);
}

TARVO_GALLERY_PAGE (vu_meter_eras, "vu-meter-eras", 920, 225)
{
    paintBackground (g, 920, 225);
    TarvoProcessor processor;
    for (int era = 0; era < 4; ++era)
        paintMeter (g, processor, { kEraNames[era], 0, 3.0f, 0.1f, era }, 10 + era * 226, 10);
}

TARVO_GALLERY_PAGE (vu_meter_layers, "vu-meter-layers", 700, 225)
{
    paintBackground (g, 700, 225);
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::translation (10.0f, 10.0f));
        ui::paintVuDial (g);
    }
    caption (g, "dial layer", 20.0f, 208.0f);
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::translation (236.0f, 10.0f));
        ui::paintVuGlass (g);
    }
    caption (g, "glass layer", 246.0f, 208.0f);
    TarvoProcessor processor;
    paintMeter (g, processor, { "bypassed: lamp out, dial dark", 0, 3.0f, 0.1f, 1, true, true }, 462, 10);
}
