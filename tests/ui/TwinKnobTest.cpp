// Knobs that move a twin parameter (faceplate INPUT / OUTPUT / ATTACK / RELEASE with Both edited and
// the split on, the strip's MIX likewise, the drawer's side-chain filter with both units picked),
// driven mid-drag in a real editor on a real desktop, while the twin goes away in every way it can:
// every gesture a host sees opened is closed again, once, and the twin takes no change after it
// went away. At UI sizes 100, 150 and 200 %.
#include "editor/EditorContent.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/ui/ParameterGestureLog.h"
#include "tests/support/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace
{
using tarvo::test::ui::pumpUntil;
using tarvo::test::ui::runPostedMessages;
using Content = TarvoEditor::Content;

using HostView = tarvo::test::ui::ParameterGestureLog;

struct Setting
{
    const char* id;
    float value;
};

// A control with a twin: the settings under which it moves the twin, and where to find it.
struct Coupling
{
    const char* name;
    std::vector<Setting> settings;
    bool drawerOpen;
    std::function<tarvo::ui::Knob&(Content&)> knob;
    const char* twinId;
};

// A way the twin goes away mid-drag: settings a host (or another control) changes, or the editor
// closing (no settings).
struct Way
{
    const char* name;
    std::vector<Setting> settings;
};

class TwinKnobTest : public testing::Test
{
protected:
    TwinKnobTest()
    {
        tarvo::settings::setValue ("checkForUpdates", false); // tests never go online
        tarvo::settings::setValue ("quickStartSeen", true);
    }

    ~TwinKnobTest() override { juce::ModifierKeys::currentModifiers = {}; }

    void setPlain (const char* id, float value)
    {
        auto* p = processor.parameters.getParameter (id);
        p->beginChangeGesture();
        p->setValueNotifyingHost (p->convertTo0to1 (value));
        p->endChangeGesture();
        runPostedMessages();
    }

    void send (juce::Point<float> at, juce::ModifierKeys buttons) { window->sendMouse (at, buttons, 100); }

    // The knob's centre in the editor's (window's) coordinates, with the rack scrolled to it.
    juce::Point<float> showKnob (tarvo::ui::Knob& knob)
    {
        auto& content = editor->getContent();
        auto& viewport = content.getViewport();
        const auto inRack = viewport.getViewedComponent()->getLocalArea (&knob, knob.getLocalBounds());
        viewport.setViewPosition (0, juce::jmax (0, inRack.getCentreY() - viewport.getViewHeight() / 2));
        return editor->getLocalPoint (&knob, knob.getLocalBounds().getCentre().toFloat());
    }

    void open (float scale, const Coupling& coupling)
    {
        for (const auto& s : { Setting { "dualUnit", 0.0f }, Setting { "unitLink", 0.0f }, Setting { "stereoSplit", 0.0f } })
            setPlain (s.id, s.value);
        for (const auto& s : coupling.settings)
            setPlain (s.id, s.value);
        // The processor's timer seeds unit 2 and releases the link as these call for, then stops:
        // none of its writes may land in the drag.
        ASSERT_TRUE (pumpUntil ([this] { return tarvo::test::Access::timerAtRest (processor); }));
        processor.advancedOpen = coupling.drawerOpen;
        processor.uiScale = scale;
        editor = std::make_unique<TarvoEditor> (processor);
        window = std::make_unique<tarvo::test::ui::DesktopWindow> (*editor);
        runPostedMessages(); // the drawer's scroll into view
    }

    void close()
    {
        window.reset();
        editor.reset();
    }

    TarvoProcessor processor;
    std::unique_ptr<TarvoEditor> editor;
    std::unique_ptr<tarvo::test::ui::DesktopWindow> window;
};

const std::vector<Setting> bothSplit { { "stereoMode", 0.0f }, { "stereoSplit", 1.0f }, { "stereoEdit", 1.0f } };
std::vector<Setting> with (std::vector<Setting> base, std::initializer_list<Setting> more)
{
    base.insert (base.end(), more);
    return base;
}
} // namespace

TEST_F (TwinKnobTest, EveryTwinGestureClosesWhateverEndsTheCouplingMidDrag)
{
    const Way splitOff { "split off", { { "stereoSplit", 0.0f } } };
    const Way rightOnly { "right side edited", { { "stereoEdit", 2.0f } } };
    const Way leftOnly { "left side edited", { { "stereoEdit", 0.0f } } };
    const Way editorClosed { "editor closed", {} };
    const Way secondUnitOff { "second unit off", { { "dualUnit", 0.0f } } };
    const Way unitsLinked { "units linked", { { "unitLink", 1.0f } } };

    const std::vector<std::pair<Coupling, std::vector<Way>>> table {
        { { "unit 1 INPUT", bothSplit, false, [] (Content& c) -> tarvo::ui::Knob& { return c.unit1Faceplate()->getInputKnob(); }, "sideInput" },
          { splitOff, rightOnly, leftOnly, editorClosed } },
        { { "unit 1 RELEASE", bothSplit, false, [] (Content& c) -> tarvo::ui::Knob& { return c.unit1Faceplate()->getReleaseKnob(); }, "sideRelease" },
          { splitOff, editorClosed } },
        { { "unit 2 OUTPUT", with (bothSplit, { { "dualUnit", 1.0f }, { "unitLink", 0.0f } }), false,
            [] (Content& c) -> tarvo::ui::Knob& { return c.unit2Faceplate()->getOutputKnob(); }, "side2Output" },
          { splitOff, unitsLinked, secondUnitOff, editorClosed } },
        { { "strip MIX", with (bothSplit, { { "mix", 50.0f }, { "sideMix", 40.0f } }), false, [] (Content& c) -> tarvo::ui::Knob& { return *c.getStrip().mixKnob; }, "sideMix" },
          { splitOff, rightOnly, leftOnly, editorClosed } },
        { { "drawer SC HPF, both units", { { "dualUnit", 1.0f }, { "unitLink", 0.0f } }, true,
            [] (Content& c) -> tarvo::ui::Knob& {
                c.getDrawer().unitPicker.unit2 = true; // as a click on U2 picks it
                c.getDrawer().updateHints();
                return *c.getDrawer().scHpfKnob;
            },
            "scHpf2" },
          { secondUnitOff, unitsLinked, editorClosed } },
    };

    for (const float scale : { 1.0f, 1.5f, 2.0f })
        for (const auto& [coupling, ways] : table)
            for (const auto& way : ways)
            {
                SCOPED_TRACE (juce::String (coupling.name) + ", " + way.name + " at " + juce::String (scale));
                processor.presets().loadDefaultPreset();
                open (scale, coupling);
                auto& knob = coupling.knob (editor->getContent());
                const auto ownId = knob.getParameter().paramID;
                const auto from = showKnob (knob);
                const auto step = juce::Point<float> (0.0f, -4.0f * scale);

                HostView host (processor);
                send (from, {});
                send (from, juce::ModifierKeys::leftButtonModifier);
                for (int i = 1; i <= 4; ++i)
                    send (from + step * (float) i, juce::ModifierKeys::leftButtonModifier);
                ASSERT_EQ (host.begins (coupling.twinId), 1) << "the twin moves with the knob";
                ASSERT_GT (host.changes (coupling.twinId), 0);
                ASSERT_EQ (host.ends (coupling.twinId), 0);

                if (way.settings.empty())
                    close();
                for (const auto& s : way.settings)
                    setPlain (s.id, s.value);
                // A host's Dual Unit change settles before the rack follows.
                EXPECT_TRUE (pumpUntil ([&] { return host.ends (coupling.twinId) > 0; }));
                EXPECT_EQ (host.ends (coupling.twinId), 1) << "closed as the twin went away";
                const auto twinChanges = host.changes (coupling.twinId);

                if (window != nullptr)
                {
                    for (int i = 5; i <= 8; ++i)
                        send (from + step * (float) i, juce::ModifierKeys::leftButtonModifier);
                    send (from + step * 8.0f, {});
                    runPostedMessages();
                }
                EXPECT_EQ (host.begins (coupling.twinId), 1);
                EXPECT_EQ (host.ends (coupling.twinId), 1);
                EXPECT_EQ (host.changes (coupling.twinId), twinChanges) << "the twin is left alone once gone";
                EXPECT_EQ (host.begins (ownId), 1);
                EXPECT_EQ (host.ends (ownId), 1) << "the knob's own gesture closes too";
                close();
            }
}

// Changes made outside a drag (double-click to default, wheel) move the twin as one complete gesture
// each; a Shift-drag on INPUT moves OUTPUT and so OUTPUT's twin, inside a gesture that closes with
// the drag.
TEST_F (TwinKnobTest, ClicksWheelAndLinkedMovesReachTheTwinInsideGestures)
{
    const Coupling faceplate { "unit 1", with (bothSplit, { { "input", 20.0f }, { "output", 0.0f } }), false, {}, "" };
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        processor.presets().loadDefaultPreset();
        open (scale, faceplate);
        auto& plate = *editor->getContent().unit1Faceplate();
        const auto input = showKnob (plate.getInputKnob());

        HostView host (processor);
        window->doubleClick (input);
        window->wheel (input, 0.0f, 0.5f);
        // (each press of the double-click also touches the twin, as it touches the knob)
        EXPECT_GE (host.begins ("sideInput"), 2);
        EXPECT_EQ (host.ends ("sideInput"), host.begins ("sideInput"));
        EXPECT_GE (host.changes ("sideInput"), 2);

        const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
        window->drag (input, input + juce::Point<float> (0.0f, -16.0f * scale), 8, shift);
        EXPECT_GT (host.changes ("sideOutput"), 0) << "OUTPUT's twin follows the linked move";
        EXPECT_EQ (host.begins ("sideOutput"), 1);
        EXPECT_EQ (host.ends ("sideOutput"), 1);
        for (const auto* id : { "input", "output", "sideInput", "sideOutput" })
            EXPECT_EQ (host.changesOutsideGestures (id), 0) << id;
        close();
    }
}
