// The editor as a host that is no JUCE application embeds it: a plain X window made with
// XCreateWindow (ForeignWindow), the editor attached through the format's own call (VST3:
// IPlugView::attached with the window id; CLAP: gui.set_parent), clicks and keys sent through the
// X server (XTest), and the results read back from the plug-in.
#include "editor/TarvoEditor.h"
#include "base/SettingsStore.h"
#include "ui/Palette.h"
#include "tests/support/EventWait.h"
#include "tools/host/ForeignWindow.h"
#include "tools/host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include <dlfcn.h>

namespace
{
// The INPUT knob's centre on unit 1 (Faceplate places it at 122, 128 of the faceplate, which sits
// right below the toolbar), in the editor's logical pixels.
constexpr int inputKnobX = 122, inputKnobY = 128 + TarvoEditor::toolbarHeight;
// How long a host change of Dual Unit must stay before the editor resizes (EditorContent.cpp), less
// the grain of JUCE's timer clock, which counts whole milliseconds of its own.
constexpr int dualUnitSettleMs = 200, timerClockGrainMs = 2;
// The toolbar's Save As key and preset name (which opens the preset browser).
constexpr int saveAsX = 555, saveAsY = 19;
constexpr int presetNameX = 280, presetNameY = 19;
// The main-menu key, and the centre of the UI SIZE row in the main menu's window: the menu's border
// (10), then Init preset and Copy A > B (21 each), a separator (9), the three preset-file rows and a
// second separator; the row is 21 high. The first row of the UI SIZE submenu is 75 %, then 100 %.
constexpr int menuKeyX = 873, menuKeyY = 18;
constexpr int uiSizeRowY = 10 + 2 * 21 + 9 + 3 * 21 + 9 + 21 / 2;
constexpr int firstSubRowY = 10 + 21 / 2, secondSubRowY = firstSubRowY + 21;
// JUCE's menus ignore clicks on a menu window younger than 250 ms: a hand is never faster.
constexpr int menuDelayMs = 300;
// Keys at a typist's pace, each handled before the next.
constexpr int keyPaceMs = 60;
// The grip's corner, a few pixels inside the editor's bottom-right corner.
constexpr int gripInset = 5;

// Whether colour after is lighter than before by a hover highlight (a few steps in every channel).
bool lighter (std::uint32_t after, std::uint32_t before)
{
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8)
        sum += (int) ((after >> shift) & 0xff) - (int) ((before >> shift) & 0xff);
    return sum >= 9;
}

// Whether a pixel of a menu's row shows the row lit, against a pixel of an unlit row: lighter by the
// highlight, and still the menu's dark glass (no brighter window passing over it).
bool litRow (std::uint32_t row, std::uint32_t unlitRow)
{
    constexpr std::uint32_t darkest = 0x90; // every channel of the glass, lit or not, stays below
    return lighter (row, unlitRow) && ((row >> 16) & 0xff) < darkest && ((row >> 8) & 0xff) < darkest && (row & 0xff) < darkest;
}

// A value type-in opens with its value selected; the selection shows at full strength only while
// the field has the keyboard focus (at half strength without it). Its colour: the amber light at
// the selection's alpha of 0x73 over the field's ground.
const auto focusedSelection = tarvo::ui::colours::plate::bottom.overlaidWith (
    tarvo::ui::colours::amber::light.withAlpha ((juce::uint8) 0x73));
constexpr int selectionTolerance = 6;     // per channel, for the renderer's rounding
constexpr int selectedPixelsAtScale1 = 30; // the selected digits cover about 100 pixels

// The pixels that differ between two pictures of the same size.
int changedPixels (const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    if (a.size() != b.size())
        return (int) std::max (a.size(), b.size());
    int changed = 0;
    for (size_t i = 0; i < a.size(); ++i)
        changed += a[i] != b[i] ? 1 : 0;
    return changed;
}

// How crisp a picture is: the neighbouring pixel pairs along the rows whose colours differ by more
// than half the range in some channel, in all and at even x (inside the 2 x 2 blocks of a picture
// made twice as large by repeating its pixels). Scaling a bitmap up with filtering leaves no such
// step; repeating pixels leaves none inside the blocks.
struct Edges
{
    int all = 0, insideBlocks = 0;
};

Edges hardEdges (const std::vector<std::uint32_t>& pixels, int width, int height)
{
    Edges edges;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x + 1 < width; ++x)
        {
            const auto a = pixels[(size_t) (y * width + x)], b = pixels[(size_t) (y * width + x + 1)];
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs ((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff)) > 128)
                {
                    ++edges.all;
                    edges.insideBlocks += x % 2 == 0 ? 1 : 0;
                    break;
                }
        }
    return edges;
}

// Whether the window shows a painted editor: an unpainted (or covered) one is a single colour.
bool showsAnEditor (tarvo::host::ForeignWindow& window)
{
    tarvo::host::ForeignWindow::Box box;
    const auto pixels = window.capturePluginWindow (box);
    return ! box.isEmpty() && hardEdges (pixels, box.width, box.height).all > 1000;
}

class EmbeddedEditor : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        tarvo::settings::setValue ("checkForUpdates", false);
        tarvo::settings::setValue ("quickStartSeen", true);
        load();
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->closeEditor(); // before its host window goes, also after a failed assertion
        if (dpiSet && window != nullptr)
            tarvo::host::ForeignWindow::setXftDpi (window->display(), 0); // the server is shared
    }

    void load()
    {
        juce::String error;
        plugin = tarvo::host::loadPlugin (builtPlugin(), error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    juce::File builtPlugin() const
    {
        return juce::String (GetParam()) == "VST3" ? tarvo::host::builtVst3() : tarvo::host::builtClap();
    }

    // Embeds the editor; the host follows the plug-in's resize requests with its window. A desktop
    // dpi is set (as xrdb does) before the editor opens and removed again at TearDown.
    bool embed (double hostScale = 1.0, int desktopDpi = 0)
    {
        window = std::make_unique<tarvo::host::ForeignWindow> (900, 405);
        if (desktopDpi > 0)
            tarvo::host::ForeignWindow::setXftDpi (window->display(), desktopDpi);
        dpiSet = desktopDpi > 0;
        const auto ok = plugin->embedEditor (window->id(), hostScale, [this] (int w, int h)
        {
            ++resizeRequests;
            if (h > 405 && enlargingRequests++ == 0)
                firstEnlargingRequest = std::chrono::steady_clock::now();
            window->resize (w, h);
        });
        return ok && pumpUntil ([this] { return showsAnEditor (*window); });
    }

    void pump (int ms)
    {
        plugin->pumpMessages (ms);
        window->readEvents();
    }

    // A session saved at 200 % and reopened: a new instance gets the saved state and its editor opens
    // at 200 % in a new host window, which the window manager then places elsewhere on the screen
    // while the pointer rests inside it (no crossing event tells the plug-in). The session has its
    // tooltips off, so that no help balloon lies over the menus' pixels.
    void embedCreatedAt200Percent()
    {
        ASSERT_TRUE (embed());
        window->resize (1800, 810);
        plugin->resizeEditor (1800, 810);
        ASSERT_TRUE (pumpUntil ([&] { return plugin->editorSize() == juce::Rectangle<int> (1800, 810); }));
        auto state = plugin->getState();
        auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        ASSERT_NE (xml, nullptr);
        xml->setAttribute ("tooltips", 0);
        state.reset();
        juce::AudioProcessor::copyXmlToBinary (*xml, state);
        plugin->closeEditor();
        window.reset();
        plugin.reset();
        load();
        ASSERT_TRUE (plugin->setState (state));

        ASSERT_TRUE (embed());
        window->resize (plugin->editorSize().getWidth(), plugin->editorSize().getHeight());
        ASSERT_TRUE (pumpUntil ([&] { return window->pluginWindowSize().width == 1800; }));
        window->hover (900, 500);
        window->place (90, 160);
        pump (300);
        ASSERT_EQ (plugin->editorSize(), juce::Rectangle<int> (1800, 810));
    }

    // Clicks the main-menu key of an editor at scale and waits for the menu's window.
    tarvo::host::ForeignWindow::Box openMainMenu (int scale)
    {
        window->click (scale * menuKeyX, scale * menuKeyY);
        pumpUntil ([&] { return ! window->otherShownWindows().empty(); });
        const auto shown = window->otherShownWindows();
        return shown.empty() ? tarvo::host::ForeignWindow::Box {} : shown.back();
    }

    // The largest window shown beside menu: its submenu (a tooltip is smaller).
    tarvo::host::ForeignWindow::Box submenuOf (const tarvo::host::ForeignWindow::Box& menu)
    {
        tarvo::host::ForeignWindow::Box sub;
        for (const auto& shown : window->otherShownWindows())
            if ((shown.x != menu.x || shown.y != menu.y) && shown.width * shown.height > sub.width * sub.height)
                sub = shown;
        return sub;
    }

    // Pumps until the plug-in shows what was asked of it. The plug-in handles X events on its own
    // schedule, which a loaded machine stretches far past any fixed wait.
    bool pumpUntil (const std::function<bool()>& done)
    {
        return tarvo::test::waitFor (done, [this] { pump (50); });
    }

    // Pumps until a count stands still for quietMs: the editor has come to rest (or been hidden).
    bool pumpUntilStill (const std::function<unsigned long long()>& count, int quietMs)
    {
        return pumpUntil ([&]
        {
            const auto before = count();
            pump (quietMs);
            return count() == before;
        });
    }

    // The pixels of the window in the colour of a focused field's selection.
    int focusedSelectionPixels()
    {
        tarvo::host::ForeignWindow::Box box;
        const auto pixels = window->capturePluginWindow (box);
        const auto near = [] (std::uint32_t pixel, juce::uint8 expected, int shift)
        { return std::abs ((int) ((pixel >> shift) & 0xff) - (int) expected) <= selectionTolerance; };
        return (int) std::count_if (pixels.begin(), pixels.end(), [&] (std::uint32_t p)
        {
            return near (p, focusedSelection.getRed(), 16) && near (p, focusedSelection.getGreen(), 8)
                   && near (p, focusedSelection.getBlue(), 0);
        });
    }

    // Ctrl+click on the INPUT knob of an editor at the given scale opens its type-in; true once the
    // field shows with the keyboard focus, so that keys typed from then on reach it.
    bool openInputTypeIn (int scale)
    {
        window->click (scale * inputKnobX, scale * inputKnobY, true);
        return pumpUntil ([&] { return focusedSelectionPixels() >= selectedPixelsAtScale1 * scale * scale; });
    }

    // "7" and Return in the INPUT knob's type-in set the input to 7 dB.
    void typeSevenIntoTheInputKnob (int scale)
    {
        ASSERT_TRUE (openInputTypeIn (scale)) << "the type-in field opens with the keyboard focus";
        window->type ("7");
        window->pressKey ("Return");
        pumpUntil ([&] { return std::abs (plugin->getParameter ("input") - 7.0f) < 0.01f; });
        EXPECT_NEAR (plugin->getParameter ("input"), 7.0f, 0.01f) << plugin->parameterText ("input");
    }

    // The loaded binary's count of editor timer ticks and paints (tarvo_editor_activity).
    unsigned long long editorActivity() const { return editorCount ("tarvo_editor_activity"); }
    // The loaded binary's count of editor paints alone (tarvo_editor_paints).
    unsigned long long editorPaints() const { return editorCount ("tarvo_editor_paints"); }

    unsigned long long editorCount (const char* symbol) const
    {
        const auto file = juce::String (GetParam()) == "VST3"
                              ? tarvo::host::builtVst3().getChildFile ("Contents/x86_64-linux").findChildFiles (juce::File::findFiles, false, "*.so")[0]
                              : tarvo::host::builtClap();
        auto* handle = dlopen (file.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle == nullptr)
            return 0;
        using Count = unsigned long long (*)();
        const auto count = reinterpret_cast<Count> (dlsym (handle, symbol));
        const auto result = count != nullptr ? count() : 0;
        dlclose (handle);
        return result;
    }

    // Two instances in one process, each editor embedded in a host window of its own at the same
    // place (the second above the first; a VST3 host hands both views the same run loop). One
    // instance is deleted with its editor open, then its host window closes; the other's editor
    // must still paint (what the closed window covered too) and take clicks and keys.
    void deleteOneOfTwoWithItsEditorOpen (bool firstGoes)
    {
        ASSERT_TRUE (embed());
        ASSERT_TRUE (pumpUntil ([&] { return showsAnEditor (*window); }));
        auto secondWindow = std::make_unique<tarvo::host::ForeignWindow> (900, 405); // outlives its plug-in
        juce::String error;
        auto second = tarvo::host::loadPlugin (builtPlugin(), error);
        ASSERT_NE (second, nullptr) << error;
        ASSERT_TRUE (second->embedEditor (secondWindow->id(), 1.0, [w = secondWindow.get()] (int width, int height)
                                          { w->resize (width, height); }));
        ASSERT_TRUE (pumpUntil ([&] { second->pumpMessages (20); return showsAnEditor (*secondWindow); }));

        if (firstGoes)
        {
            plugin.reset();
            window.reset();
            plugin = std::move (second);
            window = std::move (secondWindow);
        }
        else
        {
            second.reset();
            secondWindow.reset();
        }

        EXPECT_TRUE (pumpUntil ([&] { return showsAnEditor (*window); })) << "the editor paints";
        tarvo::host::ForeignWindow::Box box;
        const auto before = window->capturePluginWindow (box);
        typeSevenIntoTheInputKnob (1);
        auto after = before;
        pumpUntil ([&] { after = window->capturePluginWindow (box); return changedPixels (before, after) > 500; });
        EXPECT_GT (changedPixels (before, after), 500) << "the knob shows its new value";
        plugin->closeEditor();
    }

    std::unique_ptr<tarvo::host::HostedPlugin> plugin;
    std::unique_ptr<tarvo::host::ForeignWindow> window;
    std::atomic<int> resizeRequests { 0 };
    int enlargingRequests = 0; // above the one-unit height of 405, as for a second unit
    std::chrono::steady_clock::time_point firstEnlargingRequest;
    bool dpiSet = false;
};
} // namespace

TEST_P (EmbeddedEditor, ShowsAtTheSizeItReports)
{
    ASSERT_TRUE (embed());
    pumpUntil ([&] { return window->pluginWindowSize().width == plugin->editorSize().getWidth(); });
    const auto reported = plugin->editorSize();
    const auto shown = window->pluginWindowSize();
    EXPECT_EQ (reported, juce::Rectangle<int> (900, 405));
    EXPECT_EQ (shown.width, reported.getWidth());
    EXPECT_EQ (shown.height, reported.getHeight());
    plugin->closeEditor();
}

// Ctrl+click opens the knob's type-in; the keys typed through the X server must reach it, Return
// commits, Escape cancels. The test host passes the X focus to the plug-in's window right after the
// button press, as toolkit hosts do, so the window's focus event comes after the click.
TEST_P (EmbeddedEditor, TypedKeysReachTheTypeInField)
{
    ASSERT_TRUE (embed());
    const auto before = plugin->getParameter ("input");

    ASSERT_TRUE (openInputTypeIn (1)) << "the type-in field opens with the keyboard focus";
    window->type ("3");
    window->pressKey ("Escape");

    typeSevenIntoTheInputKnob (1);
    // The X server keeps the order of the input: the Escape was handled before the 7 was committed,
    // and the host hears of the edits in the order they were made (a CLAP host with its next flush).
    std::vector<float> typedValues;
    const auto sevenHeard = [&] { return ! typedValues.empty() && std::abs (typedValues.back() - 7.0f) < 0.01f; };
    EXPECT_TRUE (pumpUntil ([&]
    {
        for (const auto& edit : plugin->takeParameterEdits())
            if (edit.id == "input" && edit.kind == tarvo::host::ParameterEdit::Kind::value)
                typedValues.push_back (edit.plainValue);
        return sevenHeard();
    })) << "the host hears of the typed value";
    for (const auto value : typedValues)
        EXPECT_TRUE (std::abs (value - 7.0f) < 0.01f || std::abs (value - before) < 0.01f)
            << value << ": Escape cancels the type-in";
    plugin->closeEditor();
}

// Save As opens its plate with the name field focused: a typed name and Return save the preset
// under that name, Escape closes the plate and saves nothing.
TEST_P (EmbeddedEditor, TypedKeysReachTheSaveAsNameField)
{
    ASSERT_TRUE (embed());
    auto savedAs = [] (const juce::String& name)
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
            .findChildFiles (juce::File::findFiles, true, name + ".*").size();
    };

    window->click (saveAsX, saveAsY);
    pump (300);
    window->type ("Dropped");
    window->pressKey ("Escape");
    pump (300);
    EXPECT_EQ (savedAs ("Dropped"), 0);

    window->click (saveAsX, saveAsY);
    pump (300);
    window->type ("Typed Name");
    window->pressKey ("Return");
    pumpUntil ([&] { return savedAs ("Typed Name") > 0; });
    EXPECT_EQ (savedAs ("Typed Name"), 1);
    EXPECT_EQ (savedAs ("Dropped"), 0);
    plugin->closeEditor();
}

// The preset browser opens with its search box focused: typed text shows in the box and filters
// the list (read back from the window's pixels: a blinking caret alone changes a few dozen), and
// Escape closes the browser.
TEST_P (EmbeddedEditor, TypedKeysReachThePresetBrowserSearch)
{
    ASSERT_TRUE (embed());
    tarvo::host::ForeignWindow::Box box;
    window->click (presetNameX, presetNameY);
    pump (400);
    const auto open = window->capturePluginWindow (box);
    window->type ("zzq");
    auto typed = open;
    pumpUntil ([&] { typed = window->capturePluginWindow (box); return changedPixels (open, typed) > 500; });
    EXPECT_GT (changedPixels (open, typed), 500) << "the search box shows the text and the list empties";

    window->pressKey ("Escape");
    auto closed = typed;
    pumpUntil ([&] { closed = window->capturePluginWindow (box); return changedPixels (typed, closed) > 20000; });
    EXPECT_GT (changedPixels (typed, closed), 20000) << "Escape closes the browser";
    plugin->closeEditor();
}

// Random automation of Dual Unit must not resize the host's window on every step: the size
// follows once the value has settled, and a pending resize dies with the editor. A busy machine can
// hold the automation thread or the message loop for longer than the settle time: after such a
// stall the value has settled as far as the editor can see, and one resize each is allowed.
TEST_P (EmbeddedEditor, DualUnitAutomationResizesNothingUntilItSettles)
{
    ASSERT_TRUE (plugin->prepare (48000.0, 256, false));
    ASSERT_TRUE (embed());
    const auto resizesBefore = window->childResizes();
    const auto requestsBefore = resizeRequests.load(); // the view's own size at attach

    using Clock = std::chrono::steady_clock;
    const auto settle = std::chrono::milliseconds (dualUnitSettleMs - timerClockGrainMs);
    std::atomic<int> stalls { 0 };
    std::atomic<bool> running { true };
    std::thread automation ([&]
    {
        juce::Random random (42);
        juce::AudioBuffer<float> audio (2, 256);
        const juce::MidiBuffer midi;
        auto last = Clock::now();
        while (running)
        {
            plugin->setParameter ("dualUnit", (float) random.nextInt (3));
            audio.clear();
            plugin->process (audio, nullptr, midi, false);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
            const auto now = Clock::now();
            stalls += now - last >= settle ? 1 : 0;
            last = now;
        }
    });
    const auto end = Clock::now() + std::chrono::seconds (10);
    for (auto last = Clock::now(); last < end;)
    {
        pump (50);
        const auto now = Clock::now();
        stalls += now - last >= settle + std::chrono::milliseconds (50) ? 1 : 0;
        last = now;
    }
    running = false;
    automation.join();

    const auto requests = resizeRequests.load() - requestsBefore;
    EXPECT_LE (requests, stalls.load()) << "resizes while the value kept changing";
    EXPECT_LE (window->childResizes() - resizesBefore, requests);

    plugin->closeEditor(); // at once, while a resize may still be pending
    const auto requestsAtClose = resizeRequests.load();
    pump (600);
    EXPECT_EQ (resizeRequests.load(), requestsAtClose) << "no resize after the editor is gone";
    EXPECT_EQ (window->eventsForDestroyedWindows(), 0);
    plugin->release();
}

// Settled automation still resizes, once, and only after the value has stayed for the settle time:
// the resize request comes no sooner than that after the change (a busy machine only makes it
// later), and no second request follows the editor to its new size.
TEST_P (EmbeddedEditor, SettledDualUnitResizesOnce)
{
    ASSERT_TRUE (embed());
    const auto changed = std::chrono::steady_clock::now();
    plugin->setParameter ("dualUnit", 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return enlargingRequests > 0; })) << "settled automation resizes";
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds> (firstEnlargingRequest - changed);
    EXPECT_GE (waited.count(), dualUnitSettleMs - timerClockGrainMs) << "not before the value settled";

    EXPECT_TRUE (pumpUntil ([&] { return window->pluginWindowSize().height == plugin->editorSize().getHeight(); }));
    EXPECT_GT (plugin->editorSize().getHeight(), 405);
    pump (300);
    EXPECT_EQ (enlargingRequests, 1);
    plugin->closeEditor();
}

// A host that keeps the editor alive and unmaps its window on close (as Ardour does): while audio
// plays, the hidden editor runs no timers and paints nothing, and it catches up once shown again.
TEST_P (EmbeddedEditor, HiddenEditorDoesNothingWhileAudioPlays)
{
    ASSERT_TRUE (plugin->prepare (48000.0, 256, false));
    ASSERT_TRUE (embed());

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        const juce::MidiBuffer midi;
        double phase = 0.0;
        while (running)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i, phase += 0.06)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, 0.5f * (float) std::sin (phase));
            plugin->process (buffer, nullptr, midi, false);
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    });

    const auto shownStart = editorActivity();
    EXPECT_TRUE (pumpUntil ([&] { return editorActivity() > shownStart; })) << "a shown editor follows the audio";

    window->setMapped (false);
    // The unmap reaches the editor on its own schedule: from then on it stands still. One that
    // keeps ticking never gets there and fails at the bound.
    EXPECT_TRUE (pumpUntilStill ([this] { return editorActivity(); }, 500)) << "a hidden editor ticks or paints";
    const auto hiddenStart = editorActivity();
    pump (1500);
    EXPECT_EQ (editorActivity(), hiddenStart) << "a hidden editor ticks or paints";

    window->setMapped (true);
    EXPECT_TRUE (pumpUntil ([&] { return editorActivity() > hiddenStart; })) << "shown again, it catches up";

    running = false;
    audio.join();
    plugin->closeEditor();
    plugin->release();
}

// At 200 % (the host's window and the editor twice the size): keys typed through the X server reach
// the type-in field at the knob's doubled place, and once the editor has settled with no audio it
// repaints nothing.
TEST_P (EmbeddedEditor, At200PercentKeysArriveAndAnEditorAtRestPaintsNothing)
{
    ASSERT_TRUE (embed());
    window->resize (1800, 810);
    plugin->resizeEditor (1800, 810);
    pumpUntil ([&] { return plugin->editorSize() == juce::Rectangle<int> (1800, 810); });
    ASSERT_EQ (plugin->editorSize(), juce::Rectangle<int> (1800, 810));

    typeSevenIntoTheInputKnob (2);

    // The knob, its value bubble and a tooltip come to rest; one that never does fails at the bound.
    EXPECT_TRUE (pumpUntilStill ([this] { return editorPaints(); }, 1000)) << "an editor at rest repaints";
    const auto paintsAtRest = editorPaints();
    ASSERT_GT (paintsAtRest, 0u) << "the plug-in's paint count is read";
    pump (1500);
    EXPECT_EQ (editorPaints(), paintsAtRest) << "an editor at rest repaints";
    plugin->closeEditor();
}

// A desktop at 200 % (Xft.dpi 192, a host that passes its scale of 2 to a CLAP): the window shows
// the editor 1:1 at the size the format reports, and the editor enlarges itself through its own
// UI scale (here a host resize to twice the size), drawn at the window's pixels, not scaled up
// from a smaller picture, and all over the enlarged window.
TEST_P (EmbeddedEditor, DesktopAt200PercentShowsTheReportedSizeSharply)
{
    ASSERT_TRUE (embed (2.0, 192));

    auto shownAsReported = [this]
    {
        const auto reported = plugin->editorSize();
        const auto shown = window->pluginWindowSize();
        EXPECT_EQ (shown.width, reported.getWidth());
        EXPECT_EQ (shown.height, reported.getHeight());
        return reported;
    };
    EXPECT_EQ (shownAsReported(), juce::Rectangle<int> (900, 405)) << "the window shows the editor 1:1";

    // The window's hard edges once there are enough of them (or as many as the event bound gives).
    auto paintedEdges = [this] (int width, int height, int enough)
    {
        Edges edges;
        pumpUntil ([&]
        {
            tarvo::host::ForeignWindow::Box box;
            const auto pixels = window->capturePluginWindow (box);
            if (box.width == width && box.height == height && pixels.size() == (size_t) (width * height))
                edges = hardEdges (pixels, width, height);
            return edges.all > enough;
        });
        return edges;
    };
    const auto smallEdges = paintedEdges (900, 405, 1000);
    ASSERT_GT (smallEdges.all, 1000);

    window->resize (1800, 810);
    plugin->resizeEditor (1800, 810);
    pumpUntil ([&] { return plugin->editorSize() == juce::Rectangle<int> (1800, 810)
                            && window->pluginWindowSize().height == 810; });
    EXPECT_EQ (shownAsReported(), juce::Rectangle<int> (1800, 810));
    const auto largeEdges = paintedEdges (1800, 810, smallEdges.all * 3 / 2);

    // Twice the rows, each with about the same hard steps; a quarter of them inside the blocks at
    // least (half of them for a picture drawn at this size).
    EXPECT_GT (largeEdges.all, smallEdges.all * 3 / 2);
    EXPECT_GT (largeEdges.insideBlocks, largeEdges.all / 4);

    plugin->closeEditor();
}

// Ardour's order: it builds editors it never shows and drops them again (it asks new views whether
// there is an editor at all), then attaches the one it shows to its window before that window is
// shown; the window manager puts the window into a frame of its own and maps it, the host resizes
// the editor while those events are still on their way, and the frame is mapped last. The first-run
// guide waits for that moment and then comes on the editor that is shown.
TEST_P (EmbeddedEditor, FirstRunGuideWaitsUntilTheWindowIsShown)
{
    plugin.reset();
    tarvo::settings::withSettings ([] (juce::PropertiesFile& s) { s.removeValue ("quickStartSeen"); s.saveIfNeeded(); });
    load();
    auto seen = [] { return tarvo::settings::file().loadFileAsString().contains ("quickStartSeen"); };
    window = std::make_unique<tarvo::host::ForeignWindow> (900, 405);
    window->setMapped (false);
    for (int dropped = 0; dropped < 2; ++dropped)
    {
        ASSERT_TRUE (plugin->embedEditor (window->id(), 1.0, [] (int, int) {}));
        pump (300);
        plugin->closeEditor();
    }

    ASSERT_TRUE (plugin->embedEditor (window->id(), 1.0, [] (int, int) {}));
    pump (1200);
    EXPECT_FALSE (seen()) << "not offered to a window nobody can see";

    window->reparentIntoFrame();
    window->setMapped (true);
    plugin->resizeEditor (1800, 810); // before the plug-in has read the reparent and the map
    pump (1200);
    EXPECT_FALSE (seen()) << "nor inside a frame nobody can see";

    window->setFrameMapped (true);
    EXPECT_TRUE (pumpUntil (seen));
    plugin->closeEditor();
}

TEST_P (EmbeddedEditor, AnEditorOutlivesTheSecondInstanceDeletedWithItsEditorOpen)
{
    deleteOneOfTwoWithItsEditorOpen (false);
}

TEST_P (EmbeddedEditor, AnEditorOutlivesTheFirstInstanceDeletedWithItsEditorOpen)
{
    deleteOneOfTwoWithItsEditorOpen (true);
}

// An editor created at 200 %: the UI SIZE row and the rows of its submenu light up under the
// pointer, and a click on 100 % makes the editor that size.
TEST_P (EmbeddedEditor, CreatedAt200PercentTheUiSizeSubmenuTakesThePointer)
{
    embedCreatedAt200Percent();
    const auto menu = openMainMenu (2);
    ASSERT_FALSE (menu.isEmpty());

    const int rowX = menu.x + menu.width / 2, rowY = menu.y + 2 * uiSizeRowY;
    const auto rowAtRest = window->screenPixel (rowX, rowY);
    window->hover (rowX - 4, rowY);
    window->hover (rowX, rowY);
    ASSERT_TRUE (pumpUntil ([&] { return window->otherShownWindows().size() == 2; })) << "the submenu opens";
    EXPECT_TRUE (lighter (window->screenPixel (rowX, rowY), rowAtRest)) << "the UI SIZE row shows its hover";

    // The submenu's rows light up under the pointer, each against the other.
    const auto sub = submenuOf (menu);
    const int subX = sub.x + sub.width / 2, firstY = sub.y + 2 * firstSubRowY, subY = sub.y + 2 * secondSubRowY;
    window->hover (subX - 4, firstY);
    window->hover (subX, firstY);
    EXPECT_TRUE (pumpUntil ([&] { return litRow (window->screenPixel (subX, firstY), window->screenPixel (subX, subY)); }))
        << "the 75 % row shows its hover";
    pump (menuDelayMs);
    window->hover (subX, subY);
    EXPECT_TRUE (pumpUntil ([&] { return litRow (window->screenPixel (subX, subY), window->screenPixel (subX, firstY)); }))
        << "the 100 % row shows its hover";
    pump (menuDelayMs);
    window->click (subX, subY);
    EXPECT_TRUE (pumpUntil ([&] { return plugin->editorSize() == juce::Rectangle<int> (900, 405); }))
        << plugin->editorSize().toString();
    plugin->closeEditor();
}

// The same by keys, with the pointer away from the menu: down to UI SIZE, right into the submenu,
// down to 100 %, Return.
TEST_P (EmbeddedEditor, CreatedAt200PercentTheUiSizeSubmenuTakesKeys)
{
    embedCreatedAt200Percent();
    // With the window at the top of the screen the menu fits below its key, so it does not open
    // under the pointer, whose row would then be where the keys start from.
    window->place (90, 0);
    window->hover (200, 700);
    const auto menu = openMainMenu (2);
    ASSERT_FALSE (menu.isEmpty());
    ASSERT_GT (menu.y, 2 * menuKeyY) << "the menu opens below its key";

    constexpr int rowsDownToUiSize = 6; // Init preset, Copy A > B, three preset-file rows, UI size
    auto press = [this] (const char* key)
    {
        window->pressKey (key);
        pump (keyPaceMs);
    };
    for (int i = 0; i < rowsDownToUiSize; ++i)
        press ("Down");
    press ("Right");
    ASSERT_TRUE (pumpUntil ([&] { return window->otherShownWindows().size() == 2; })) << "the submenu opens";
    press ("Down");
    press ("Return");
    EXPECT_TRUE (pumpUntil ([&] { return plugin->editorSize() == juce::Rectangle<int> (900, 405); }))
        << plugin->editorSize().toString();
    plugin->closeEditor();
}

// The grip of an editor created at 200 % resizes it.
TEST_P (EmbeddedEditor, CreatedAt200PercentTheGripResizes)
{
    embedCreatedAt200Percent();
    window->drag (1800 - gripInset, 810 - gripInset, 900, 405);
    EXPECT_TRUE (pumpUntil ([&] { return plugin->editorSize().getWidth() < 1000; })) << plugin->editorSize().toString();
    plugin->closeEditor();
}

// A menu opened inside a tall editor and dismissed by a click outside it leaves no picture: the
// window shows what it showed before the menu opened (the click itself may light a few pixels).
TEST_P (EmbeddedEditor, MenuDismissedByAClickOutsideLeavesNoPicture)
{
    ASSERT_TRUE (embed());
    plugin->setParameter ("dualUnit", 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return plugin->editorSize().getHeight() > 600; }));
    pump (300);
    tarvo::host::ForeignWindow::Box box;
    const auto before = window->capturePluginWindow (box);

    window->click (menuKeyX, menuKeyY);
    window->hover (100, 300);
    auto open = before;
    ASSERT_TRUE (pumpUntil ([&] { open = window->capturePluginWindow (box); return changedPixels (before, open) > 50000; }))
        << "the menu shows inside the editor";

    window->click (20, 300);
    auto after = open;
    EXPECT_TRUE (pumpUntil ([&] { after = window->capturePluginWindow (box); return changedPixels (before, after) < 2000; }))
        << changedPixels (before, after) << " pixels still differ";
    plugin->closeEditor();
}

// A menu too tall for a one-unit editor opens as a window of its own over the editor; a click on
// the host's own area beside the editor (a window of another program) closes it. The editor paints
// what the menu covered at once, with no further event of its own (the pointer stays outside).
TEST_P (EmbeddedEditor, MenuWindowClosedByAClickOnTheHostLeavesNoPicture)
{
    ASSERT_TRUE (embed());
    constexpr int hostAreaHeight = 300; // the host's own area below the editor
    window->resize (900, 405 + hostAreaHeight);
    ASSERT_TRUE (pumpUntil ([&] { return showsAnEditor (*window); }));
    pump (300);
    tarvo::host::ForeignWindow::Box box;
    const auto before = window->capturePluginWindow (box);

    ASSERT_FALSE (openMainMenu (1).isEmpty()) << "the menu opens as a window";
    ASSERT_TRUE (pumpUntil ([&] { return changedPixels (before, window->capturePluginWindow (box)) > 50000; }))
        << "the menu lies over the editor";
    pump (menuDelayMs);

    window->click (450, 405 + hostAreaHeight / 2);
    ASSERT_TRUE (pumpUntil ([&] { return window->otherShownWindows().empty(); })) << "the menu closes";
    auto after = before;
    EXPECT_TRUE (pumpUntil ([&] { after = window->capturePluginWindow (box); return changedPixels (before, after) < 2000; }))
        << changedPixels (before, after) << " pixels still differ";
    plugin->closeEditor();
}

INSTANTIATE_TEST_SUITE_P (BothFormats, EmbeddedEditor, testing::Values ("VST3", "CLAP"));
