// The MIDI-learn overlay: its marks on their own (the learn outline at both ends of its pulse,
// badges of one to three digits), the whole editor with mapped controls and a learn target, and
// the control menu of an unmapped and of a mapped control as the menu window lays it out.
#include "tools/gallery/GalleryEditor.h"
#include "tools/gallery/GalleryPage.h"

#include "editor/EditorContent.h"
#include "editor/MidiOverlay.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "ui/MenuLook.h"

using tarvo::editor::MidiOverlay;
using tarvo::gallery::caption;
using tarvo::gallery::paintBackground;

namespace
{
const juce::Colour standInControl { 0xff2a2d30 };

void paintStandInControl (juce::Graphics& g, juce::Rectangle<float> area, bool round)
{
    g.setColour (standInControl);
    if (round)
        g.fillEllipse (area);
    else
        g.fillRoundedRectangle (area, 3.0f);
}

// The menu as its window lays it out: the border, then each row at its ideal height.
void paintMenu (juce::Graphics& g, const juce::PopupMenu& menu, float x, float y, int width)
{
    tarvo::ui::A1MenuLookAndFeel look;
    const juce::PopupMenu::Options options;
    const auto border = look.getPopupMenuBorderSizeWithOptions (options);

    std::vector<std::pair<juce::PopupMenu::Item, int>> rows;
    int height = 2 * border;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        int w = 0, h = 0;
        look.getIdealPopupMenuItemSizeWithOptions (it.getItem().text, it.getItem().isSeparator, 0, w, h, options);
        rows.emplace_back (it.getItem(), h);
        height += h;
    }

    juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin (juce::Point<float> (x, y).toInt());
    look.drawPopupMenuBackgroundWithOptions (g, width, height, options);
    int top = border;
    for (const auto& [item, h] : rows)
    {
        look.drawPopupMenuItemWithOptions (g, { 0, top, width, h }, false, item, options);
        top += h;
    }
}

using EditorWithMarks = tarvo::gallery::GalleryEditor;
} // namespace

TARVO_GALLERY_PAGE (midi_overlay_marks, "midi-overlay-marks", 460, 200)
{
    paintBackground (g, 460, 200);
    // Learn outlines at the pulse's low and high ends, around a knob face and a key cap.
    const float pulses[] = { 0.55f, 1.0f };
    for (int i = 0; i < 2; ++i)
    {
        const auto x = 30.0f + 200.0f * (float) i;
        const juce::Rectangle<float> knob (x, 40.0f, 50.0f, 50.0f), key (x + 90.0f, 45.0f, 40.0f, 40.0f);
        paintStandInControl (g, knob, true);
        paintStandInControl (g, key, false);
        MidiOverlay::paintLearnHighlight (g, knob, true, pulses[i]);
        MidiOverlay::paintLearnHighlight (g, key, false, pulses[i]);
        caption (g, "pulse " + juce::String (pulses[i], 2), x, 105.0f);
    }

    // Badges of one, two and three digits over a control's top right corner.
    const int controllers[] = { 0, 74, 127 };
    for (int i = 0; i < 3; ++i)
    {
        const juce::Rectangle<float> area (30.0f + 140.0f * (float) i, 145.0f, 60.0f, 40.0f);
        paintStandInControl (g, area, false);
        MidiOverlay::paintBadge (g, area, controllers[i]);
    }
}

// Mapped through a template and learned controllers: INPUT (CC 74), OUTPUT, the era switch, a
// ratio key, AUTO GAIN and the stereo side selector; ATTACK waits for a controller.
TARVO_GALLERY_PAGE (midi_overlay_editor, "midi-overlay-editor", 900, 405)
{
    EditorWithMarks shown;
    auto& p = shown.processor;
    p.applyMidiTemplate (21); // OUTPUT on CC 22, the era switch on CC 26 ...
    p.prepareToPlay (48000.0, 32);
    const struct
    {
        int controller;
        const char* id;
    } mappings[] = { { 74, "input" }, { 5, "ratio2" }, { 112, "autoGain" }, { 100, "stereoEdit" } };
    for (const auto& m : mappings)
    {
        p.startMidiLearn (m.id);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, m.controller, 64), 0);
        juce::AudioBuffer<float> block (2, 32);
        block.clear();
        p.processBlock (block, midi);
    }
    p.startMidiLearn ("attack");
    shown.editor->paintEntireComponent (g, true);
}

TARVO_GALLERY_PAGE (control_menu, "control-menu", 600, 230)
{
    paintBackground (g, 600, 230);
    EditorWithMarks shown;
    auto& content = shown.editor->getContent();
    auto& output = shown.editor->getContent().unit1Faceplate()->getOutputKnob();
    auto& input = shown.editor->getContent().unit1Faceplate()->getInputKnob();
    paintMenu (g, content.buildControlMenu (output, "output"), 10.0f, 10.0f, 262);
    caption (g, "unmapped", 20.0f, 212.0f);
    shown.processor.applyMidiTemplate (70); // INPUT on CC 70
    paintMenu (g, content.buildControlMenu (input, "input"), 300.0f, 10.0f, 262);
    caption (g, "mapped to CC 70", 310.0f, 212.0f);
}
