// The toolbar: one full paint with its background taken from the texture cache (warm) or
// rendered and shaded first (cold), at pixel scale 1 and 2, and one tick of its 33 ms timer
// when nothing changes (the running toolbar's standing cost).
#include "editor/EditorContent.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "ui/ImageCache.h"

#include <benchmark/benchmark.h>

namespace
{
struct Rig
{
    Rig()
    {
        tarvo::settings::setValue ("checkForUpdates", false);
        tarvo::settings::setValue ("quickStartSeen", true);
        processor.uiScale = 1.0f;
        editor = std::make_unique<TarvoEditor> (processor);
    }

    TarvoEditor::Toolbar& toolbar() { return editor->getContent().getToolbar(); }

    TarvoProcessor processor;
    std::unique_ptr<TarvoEditor> editor;
};

// Arguments: pixel scale, cold cache (1) or warm (0).
void BM_ToolbarPaint (benchmark::State& state)
{
    Rig rig;
    const auto scale = (float) state.range (0);
    const bool cold = state.range (1) != 0;
    juce::Image frame (juce::Image::ARGB, juce::roundToInt (900 * scale), juce::roundToInt (39 * scale), false);
    for (auto _ : state)
    {
        if (cold)
        {
            state.PauseTiming();
            tarvo::ui::clearImageCache();
            state.ResumeTiming();
        }
        juce::Graphics g (frame);
        g.addTransform (juce::AffineTransform::scale (scale));
        rig.toolbar().paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_ToolbarPaint)->Args ({ 1, 0 })->Args ({ 1, 1 })->Args ({ 2, 0 })->Args ({ 2, 1 })->Unit (benchmark::kMillisecond);

void BM_ToolbarTick (benchmark::State& state)
{
    Rig rig;
    auto& toolbar = rig.toolbar();
    for (auto _ : state)
        toolbar.timerCallback();
}
BENCHMARK (BM_ToolbarTick)->Unit (benchmark::kMicrosecond);
} // namespace
