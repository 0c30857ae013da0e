// The editor window: opening (construction to the first complete paint) with a cold and a warm
// texture cache at UI scale 1 and 2, a whole-window repaint, the live part of a 30 Hz frame, and
// closing the last editor while an online job is slow to end.
#include "editor/EditorContent.h"
#include "editor/OnlineJobHooks.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "ui/ImageCache.h"
#include "ui/ValueBubble.h"
#include "ui/VuDial.h"
#include "ui/VuMeter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace
{
void quietSettings()
{
    tarvo::settings::setValue ("checkForUpdates", false);
    tarvo::settings::setValue ("quickStartSeen", true);
}

// A software paint of the whole window, as its first frame on screen.
void paintOnce (TarvoEditor& editor)
{
    juce::Image frame (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), false);
    juce::Graphics g (frame);
    editor.paintEntireComponent (g, true);
}

// Arguments: UI scale in quarters, cold cache (1) or warm (0).
void BM_EditorOpen (benchmark::State& state)
{
    quietSettings();
    TarvoProcessor processor;
    processor.uiScale = (float) state.range (0) / 4.0f;
    const bool cold = state.range (1) != 0;
    {
        TarvoEditor warmUp (processor);
        paintOnce (warmUp);
    }
    for (auto _ : state)
    {
        if (cold)
        {
            state.PauseTiming();
            tarvo::ui::clearImageCache();
            state.ResumeTiming();
        }
        TarvoEditor editor (processor);
        paintOnce (editor);
    }
}
BENCHMARK (BM_EditorOpen)->Args ({ 4, 1 })->Args ({ 4, 0 })->Args ({ 8, 1 })->Args ({ 8, 0 })->Unit (benchmark::kMillisecond);

// One repaint of the whole window at a UI scale in quarters: an upper bound of a 30 Hz frame of its
// live parts.
void BM_EditorFrame (benchmark::State& state)
{
    quietSettings();
    TarvoProcessor processor;
    processor.uiScale = (float) state.range (0) / 4.0f;
    TarvoEditor editor (processor);
    juce::Image frame (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), false);
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        editor.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_EditorFrame)->Arg (4)->Arg (6)->Arg (8)->Unit (benchmark::kMillisecond);

// One 30 Hz frame of the live parts over the cached artwork: the window repainted only where unit
// 1's signal lamp and VU meter are dirty. Arguments: UI scale in quarters; what is dirty: 0 the lamp
// and the band a needle sweeps in one frame of music (3 degrees about 0 VU), 1 the lamp alone, 2 the
// needle's band alone, 3 the dial window (what a change of the lamp's light repaints).
void BM_EditorLiveFrame (benchmark::State& state)
{
    quietSettings();
    TarvoProcessor processor;
    processor.uiScale = (float) state.range (0) / 4.0f;
    TarvoEditor editor (processor);
    auto& plate = *editor.getContent().unit1Faceplate();
    auto& meter = plate.getMeter();
    const auto what = state.range (1);
    juce::RectangleList<int> dirty;
    if (what == 0 || what == 1)
        dirty.add (editor.getLocalArea (&plate, tarvo::editor::Faceplate::lampArea()));
    if (what == 0 || what == 2)
    {
        const auto zeroVu = tarvo::ui::vu::needleAngle (0.0f);
        for (const auto& r : tarvo::ui::VuMeter::needleSweep (zeroVu - 1.5f, zeroVu + 1.5f))
            dirty.add (editor.getLocalArea (&meter, r));
    }
    if (what == 3)
        dirty.add (editor.getLocalArea (&meter, tarvo::ui::VuMeter::windowBounds()));
    juce::Image frame (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), false);
    {
        juce::Graphics g (frame);
        editor.paintEntireComponent (g, true); // the first frame renders the artwork
    }
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        g.reduceClipRegion (dirty);
        editor.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_EditorLiveFrame)->ArgsProduct ({ { 4, 6, 8 }, { 0, 1, 2, 3 } })->Unit (benchmark::kMillisecond);

// The faceplate's three artwork layers rendered on a cache miss (what a cold open, an era change
// or a new window scale costs per panel), at a UI scale in quarters: the panel's own paint only.
void BM_FaceplateArtwork (benchmark::State& state)
{
    quietSettings();
    TarvoProcessor processor;
    tarvo::ui::ValueBubble bubble;
    tarvo::editor::Faceplate plate (processor, bubble, 2, false, 0);
    const auto scale = (float) state.range (0) / 4.0f;
    juce::Image frame (juce::Image::ARGB, juce::roundToInt (900.0f * scale), juce::roundToInt (293.0f * scale), false);
    int mode = 1;
    for (auto _ : state)
    {
        state.PauseTiming();
        tarvo::ui::clearImageCache();
        plate.setDualUnitMode (mode = 3 - mode); // a new panel identity: the layers are looked up again
        state.ResumeTiming();
        juce::Graphics g (frame);
        g.addTransform (juce::AffineTransform::scale (scale));
        plate.paint (g);
    }
}
BENCHMARK (BM_FaceplateArtwork)->Arg (4)->Arg (8)->Unit (benchmark::kMillisecond);

// Closing the last editor while the online job takes 3 s to end: the close must not wait for it.
void BM_EditorCloseWithSlowJob (benchmark::State& state)
{
    quietSettings();
    TarvoProcessor processor;
    auto& hooks = tarvo::editor::onlineJobHooks();
    hooks.requestStop = [] {};
    hooks.waitForStop = [] { std::this_thread::sleep_for (std::chrono::seconds (3)); };
    for (auto _ : state)
    {
        state.PauseTiming();
        auto editor = std::make_unique<TarvoEditor> (processor);
        state.ResumeTiming();
        editor.reset();
    }
    hooks = {};
}
BENCHMARK (BM_EditorCloseWithSlowJob)->Iterations (2)->Unit (benchmark::kMillisecond);
} // namespace
