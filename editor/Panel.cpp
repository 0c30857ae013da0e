/*
 * Serves as the common base of the hardware panels. A subclass calls knob, lamp and segmented with
 * panel coordinates. Each helper looks up the parameter by id in the processor's parameter tree,
 * builds the control bound to it with the processor's undo manager, makes it visible and keeps it
 * in a vector. Each knob's centre and labels are also recorded in scales. paintCachedBackground
 * hands these, the captions and the subclass's paintBackground to the shared panel cache, keyed by
 * name and the current era.
 */
#include "editor/Panel.h"

#include "editor/PanelQueries.h"
#include "processor/TarvoProcessor.h"
#include "ui/Juce8Compat.h"

namespace tarvo::editor
{
namespace
{
constexpr float panelKnobRadius = 13.0f;
} // namespace

Panel::Panel (TarvoProcessor& p, ui::ValueBubble& b, float y) : processor (p), bubble (b), layoutY (y) {}

Panel::~Panel()
{
    // The attachments drive the lamps: they go first.
    lampAttachments.clear();
}

juce::RangedAudioParameter& Panel::parameter (const char* paramId) const
{
    auto* p = processor.parameters.getParameter (paramId);
    jassert (p != nullptr); // every id the panels pass is in the layout
    return *p;
}

ui::Knob& Panel::knob (const char* paramId, float x, float y, juce::StringArray labels, const juce::String& tip)
{
    auto k = std::make_unique<ui::Knob> (parameter (paramId), &processor.undoManager, panelKnobRadius);
    // The centre is rounded to whole pixels (101.5 becomes 102), while the scale below keeps the
    // unrounded point.
    k->setCentrePosition (juce::roundToInt (x), juce::roundToInt (y));
    // The lighting point is moved by layoutY into editor-content coordinates; the era is read
    // through the lambda each time it is needed.
    k->setLook ({ x, y + layoutY }, -1, [this] { return panelEra (processor); });
    k->bubble = &bubble;
    k->setTooltip (tip);
    addAndMakeVisible (*k);
    scales.push_back ({ x, y, std::move (labels) });
    knobs.push_back (std::move (k));
    return *knobs.back();
}

ui::LampButton* Panel::lamp (const char* paramId, float x, float y, const juce::String& tip)
{
    auto l = std::make_unique<ui::LampButton>();
    // A fixed 38×30 box whose top-left lies 6 px up and left of (x, y).
    l->setBounds (juce::roundToInt (x - 6.0f), juce::roundToInt (y - 6.0f), 38, 30);
    l->setTooltip (tip);
    addAndMakeVisible (*l);
    if (paramId != nullptr)
    {
        l->setClickingTogglesState (true);
        // This property is how the MIDI-learn overlay finds the lamp as a mapped control.
        l->getProperties().set ("paramId", paramId);
        lampAttachments.push_back (
            std::make_unique<juce::ButtonParameterAttachment> (parameter (paramId), *l, &processor.undoManager));
    }
    lamps.push_back (std::move (l));
    return lamps.back().get();
}

void Panel::segmented (const char* paramId, float x, float y, juce::StringArray labels, std::vector<float> widths,
                       const juce::String& tip)
{
    auto s = std::make_unique<ui::SegmentedControl> (parameter (paramId), &processor.undoManager, std::move (labels),
                                                     std::move (widths));
    // Only moves the control: it keeps the size it took from its labels and widths.
    s->setBounds (juce::roundToInt (x), juce::roundToInt (y), s->getWidth(), s->getHeight());
    s->setTooltip (tip);
    addAndMakeVisible (*s);
    selectors.push_back (std::move (s));
}

void Panel::paintCachedBackground (juce::Graphics& g, const char* name)
{
    PanelArtwork artwork { name, [this] (juce::Graphics& cg, const ui::PanelStyle& style) { paintBackground (cg, style); },
                           captions, scales };
    paintCachedPanel (g, artwork, panelEra (processor), getWidth(), getHeight());
}
} // namespace tarvo::editor
