// The embedding test host's fixture: the editor of a built plug-in embedded in a plain X window
// of the test's own (ForeignWindow), events sent through the X server, pictures read back from it,
// and the menu and size helpers the tests share.
#pragma once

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
        plugin = tarvo::host::loadPlugin (builtPlugin(), error, hostName);
        ASSERT_NE (plugin, nullptr) << error;
        if (hostKeepsOpeningSize)
            plugin->keepOpeningSizeAsMinimum();
    }

    // "VST3" or "CLAP": the parameter, unless a suite's parameter is something else.
    virtual juce::String format() const { return GetParam(); }

    juce::File builtPlugin() const
    {
        return format() == "VST3" ? tarvo::host::builtVst3() : tarvo::host::builtClap();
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

    // The UI SIZE row and the rows of its submenu light up under the pointer; a click on 100 % makes
    // the editor that size.
    void chooseHundredPercentByPointer()
    {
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
        EXPECT_TRUE (pumpUntil ([&] { return plugin->editorSize() == juce::Rectangle<int> (900, 405) && windowsAgree(); }))
            << plugin->editorSize().toString();
    }

    // The same by keys, with the pointer away from the menu: down to UI SIZE, right into the
    // submenu, down to 100 %, Return.
    void chooseHundredPercentByKeys()
    {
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
        // Each key once the submenu shows the previous one's effect: a loaded machine may map the
        // submenu's window before the menu hands it the keys.
        const auto sub = submenuOf (menu);
        const int subX = sub.x + sub.width / 2, firstY = sub.y + 2 * firstSubRowY, secondY = sub.y + 2 * secondSubRowY;
        const auto lit = [&] (int y, int otherY) { return litRow (window->screenPixel (subX, y), window->screenPixel (subX, otherY)); };
        ASSERT_TRUE (pumpUntil ([&] { return lit (firstY, secondY); })) << "the submenu takes the keys at its first row";
        press ("Down");
        ASSERT_TRUE (pumpUntil ([&] { return lit (secondY, firstY); })) << "Down moves to 100 %";
        press ("Return");
        EXPECT_TRUE (pumpUntil ([&] { return plugin->editorSize() == juce::Rectangle<int> (900, 405) && windowsAgree(); }))
            << plugin->editorSize().toString();
    }

    // A drag of the grip from 200 % towards 100 % makes the editor smaller.
    void shrinkByTheGrip()
    {
        window->drag (1800 - gripInset, 810 - gripInset, 900, 405);
        EXPECT_TRUE (pumpUntil ([&] { return plugin->editorSize().getWidth() < 1000 && windowsAgree(); })) << plugin->editorSize().toString();
    }

    // Whether the host's window and the plug-in's window inside it both have the size the editor
    // reports: a resize the host refused is undone there, not only reported.
    bool windowsAgree()
    {
        const auto editor = plugin->editorSize();
        const auto host = window->size(), shown = window->pluginWindowSize();
        return host.width == editor.getWidth() && host.height == editor.getHeight() && shown.width == editor.getWidth()
               && shown.height == editor.getHeight();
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
        const auto file = format() == "VST3"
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
        auto second = tarvo::host::loadPlugin (builtPlugin(), error, hostName);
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
    bool hostKeepsOpeningSize = false; // set before SetUp: the host behaves as Ardour (HostedPlugin.h)
    juce::String hostName;             // set before SetUp: the name the host says (empty: its own)
};
} // namespace
