// The preset browser over a library of 2000 user presets with metadata: opening it (rescan,
// backdrop and first paint) with the metadata cache warm and cold, one repaint, and one pointer
// move over a row (the visible list worked out again).
#include "presets/PresetMeta.h"
#include "presets/PresetMetaCache.h"
#include "presets/PresetsFolder.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "ui/PresetBrowser.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
constexpr int libraryPresets = 2000;

// A temporary home folder, removed when the run ends.
struct BenchHome
{
    BenchHome() { folder.createDirectory(); }
    ~BenchHome() { folder.deleteRecursively(); }
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("tarvo-bench-browser", "", false);
};

// The library in a home folder of its own, made once per run.
void makeLibraryOnce()
{
    static const BenchHome home;
    static const bool made = []
    {
        tarvo::settings::release();
        setenv ("HOME", home.folder.getFullPathName().toRawUTF8(), 1);
        const auto folder = tarvo::presetsFolder();
        folder.createDirectory();
        const char* categories[] = { "Drums", "Vocals", "Keys", "Leads", "Bass", "User" };
        for (int i = 0; i < libraryPresets; ++i)
        {
            juce::XmlElement root ("TARVO20PRESET");
            root.setAttribute ("input", 30.0);
            root.setAttribute ("presetCategory", categories[i % 6]);
            root.setAttribute ("presetTags", "warm,glue,tag" + juce::String (i % 17));
            root.setAttribute ("presetDescription", "User preset number " + juce::String (i));
            root.writeTo (folder.getChildFile ("Preset " + juce::String (i) + ".tarvo20"));
        }
        return true;
    }();
    juce::ignoreUnused (made);
}

struct Rig
{
    Rig()
    {
        makeLibraryOnce();
        parent.setSize (900, 600);
        parent.addChildComponent (browser);
    }

    void paintOnce()
    {
        juce::Image frame (juce::Image::ARGB, browser.getWidth(), browser.getHeight(), false);
        juce::Graphics g (frame);
        browser.paintEntireComponent (g, true);
    }

    TarvoProcessor processor;
    juce::Component parent;
    tarvo::ui::PresetBrowser browser { processor.presets() };
};

// Argument: 1 = cold metadata cache (every file parsed), 0 = warm.
void BM_PresetBrowserOpen (benchmark::State& state)
{
    Rig rig;
    rig.browser.showBelow ({ 330, 6, 240, 27 });
    for (auto _ : state)
    {
        if (state.range (0) != 0)
        {
            state.PauseTiming();
            tarvo::keepPresetMetaOnlyFor ({});
            state.ResumeTiming();
        }
        rig.browser.showBelow ({ 330, 6, 240, 27 });
        rig.paintOnce();
    }
}
BENCHMARK (BM_PresetBrowserOpen)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

void BM_PresetBrowserRepaint (benchmark::State& state)
{
    Rig rig;
    rig.browser.showBelow ({ 330, 6, 240, 27 });
    for (auto _ : state)
        rig.paintOnce();
}
BENCHMARK (BM_PresetBrowserRepaint)->Unit (benchmark::kMillisecond);

// The list worked out as a click, a wheel step or a tooltip does.
void BM_PresetBrowserVisibleList (benchmark::State& state)
{
    Rig rig;
    rig.browser.showBelow ({ 330, 6, 240, 27 });
    if (state.range (0) != 0)
        rig.browser.getSearchBox().setText ("glue", false);
    for (auto _ : state)
        benchmark::DoNotOptimize (rig.browser.visibleEntries());
}
BENCHMARK (BM_PresetBrowserVisibleList)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
} // namespace
