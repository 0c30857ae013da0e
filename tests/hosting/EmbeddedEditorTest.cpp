// The editor as a host that is no JUCE application embeds it: a plain X window made with
// XCreateWindow (ForeignWindow), the editor attached through the format's own call (VST3:
// IPlugView::attached with the window id; CLAP: gui.set_parent), clicks and keys sent through the
// X server (XTest), and the results read back from the plug-in.
#include "tests/hosting/EmbeddedEditorFixture.h"
#include "tests/support/HostStateDocument.h"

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

// A preset the user picks in the plug-in's own window (Init preset, from the main menu) is a whole
// set of values: the host reads them all again, and hears of no gesture (which it would record as
// the user's touch), nor, in CLAP, of a value one by one. JUCE's VST3 host tells a value it reads
// again from one the plug-in reports to no listener, so only the gestures count there; and as the
// editor here has a controller of its own, that host hears of the set with its next call (its
// display asking for a text).
TEST_P (EmbeddedEditor, APresetPickedInTheWindowReachesTheHostAsAWholeSet)
{
    ASSERT_TRUE (embed());
    const auto format = juce::String (GetParam()) == "CLAP" ? tarvo::test::Format::clap : tarvo::test::Format::vst3;
    for (const auto& [id, plain] : { std::pair { "input", 12.0f }, { "attack", 400.0f }, { "ratio3", 1.0f } })
        ASSERT_TRUE (plugin->setParameter (id, plain));
    const auto heldDiffers = [&]
    {
        juce::StringArray wrong;
        if (const auto document = tarvo::test::processorDocumentOf (format, plugin->getState()))
            for (auto* param : document->getChildWithTagNameIterator ("PARAM"))
                if (std::abs (plugin->heldValue (param->getStringAttribute ("id")) - (float) param->getDoubleAttribute ("value")) > 1.0e-3f)
                    wrong.add (param->getStringAttribute ("id"));
        return wrong.joinIntoString (", ");
    };
    ASSERT_TRUE (pumpUntil ([&] { return heldDiffers().isEmpty(); })) << heldDiffers();
    plugin->takeParameterEdits();

    const auto menu = openMainMenu (1);
    ASSERT_FALSE (menu.isEmpty());
    pump (menuDelayMs);
    window->click (menu.x + menu.width / 2, menu.y + 10 + 21 / 2); // the first row: Init preset
    EXPECT_TRUE (pumpUntil ([&] { plugin->textAtKnobPosition ("input", 0.5f); return plugin->heldValue ("input") != 12.0f && heldDiffers().isEmpty(); }))
        << "the host holds other values than the plug-in: " << heldDiffers();
    pump (100); // time for a stray edit to show
    for (const auto& edit : plugin->takeParameterEdits())
        EXPECT_TRUE (format == tarvo::test::Format::vst3 && edit.kind == tarvo::host::ParameterEdit::Kind::value)
            << edit.id << (edit.kind == tarvo::host::ParameterEdit::Kind::value ? " value" : " gesture") << " reached the host one by one";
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
    chooseHundredPercentByPointer();
    plugin->closeEditor();
}

// The same by keys, with the pointer away from the menu: down to UI SIZE, right into the submenu,
// down to 100 %, Return.
TEST_P (EmbeddedEditor, CreatedAt200PercentTheUiSizeSubmenuTakesKeys)
{
    embedCreatedAt200Percent();
    chooseHundredPercentByKeys();
    plugin->closeEditor();
}

// The grip of an editor created at 200 % resizes it.
TEST_P (EmbeddedEditor, CreatedAt200PercentTheGripResizes)
{
    embedCreatedAt200Percent();
    shrinkByTheGrip();
    plugin->closeEditor();
}

namespace
{
// Whether the window shows the editor's second unit: below the one-unit editor's height the picture
// is painted (a window that has grown but not yet been painted there is a single colour).
bool showsTheSecondUnit (tarvo::host::ForeignWindow& window)
{
    constexpr int oneUnitHeight = 405;
    tarvo::host::ForeignWindow::Box box;
    const auto pixels = window.capturePluginWindow (box);
    if (box.height <= oneUnitHeight)
        return false;
    const std::vector<std::uint32_t> below (pixels.begin() + oneUnitHeight * box.width, pixels.end());
    return hardEdges (below, box.width, box.height - oneUnitHeight).all > 1000;
}
} // namespace

// A menu opened inside a tall editor and dismissed by a click outside it leaves no picture: the
// window shows what it showed before the menu opened (the click itself may light a few pixels).
// That picture is the grown editor at rest: a loaded machine paints the second unit well after
// the window has grown.
TEST_P (EmbeddedEditor, MenuDismissedByAClickOutsideLeavesNoPicture)
{
    ASSERT_TRUE (embed());
    plugin->setParameter ("dualUnit", 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return plugin->editorSize().getHeight() > 600; }));
    ASSERT_TRUE (pumpUntil ([&] { return showsTheSecondUnit (*window); })) << "the editor paints its second unit";
    ASSERT_TRUE (pumpUntilStill ([this] { return editorPaints(); }, 300)) << "the grown editor comes to rest";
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
