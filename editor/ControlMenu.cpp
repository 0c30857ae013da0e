// The right-click control menu of every control bound to a parameter: MIDI learn and forget,
// typing a value, reset, and copy and paste of the value through the system clipboard.
#include "editor/EditorContent.h"

#include "editor/MenuItems.h"
#include "processor/TarvoProcessor.h"
#include "ui/Juce8Compat.h"
#include "ui/Knob.h"
#include "ui/ScaledMenu.h"

#include <cmath>

namespace
{
const juce::Identifier paramIdKey { "paramId" };
constexpr int minimumMenuWidth = 262;
constexpr float unchangedBelow = 1.0e-6f; // of the normalised travel: a value read back, not a new one

juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// Sets a normalised value as one change gesture, so the host and the undo history see one edit.
void setAsOneGesture (juce::RangedAudioParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}

void pasteValue (juce::RangedAudioParameter& parameter)
{
    const auto text = juce::SystemClipboard::getTextFromClipboard().trim();
    if (text.isEmpty())
        return;
    const auto read = parameter.getValueForText (text);
    if (! std::isfinite (read))
        return;
    // A text the parameter cannot read comes back as its current value (give or take the range's
    // rounding): then there is nothing to change and no gesture to send.
    const auto value = juce::jlimit (0.0f, 1.0f, read);
    if (std::abs (value - parameter.getValue()) < unchangedBelow)
        return;
    setAsOneGesture (parameter, value);
}

// Where a value is typed: over a knob's face, else over the whole control.
juce::Rectangle<float> typeInArea (juce::Component& control)
{
    if (auto* knob = dynamic_cast<tarvo::ui::Knob*> (&control))
        return knob->faceBounds();
    return control.getLocalBounds().toFloat();
}
} // namespace

void TarvoEditor::Content::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        return;
    // The innermost control carrying a parameter id, from the clicked component up to the content.
    for (auto* c = e.eventComponent; c != nullptr && c != this; c = c->getParentComponent())
        if (const auto id = c->getProperties()[paramIdKey].toString(); id.isNotEmpty())
        {
            showControlMenu (*c, id);
            return;
        }
}

void TarvoEditor::Content::showControlMenu (juce::Component& control, const juce::String& id)
{
    if (processor.parameters.getParameter (id) == nullptr)
        return;
    auto menu = buildControlMenu (control, id);
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    tarvo::ui::showScaledMenu (std::move (menu), menuLookAndFeel, control,
                               juce::PopupMenu::Options()
                                   .withTargetScreenArea ({ mouse.x, mouse.y, 1, 1 })
                                   .withMinimumWidth (minimumMenuWidth));
}

juce::PopupMenu TarvoEditor::Content::buildControlMenu (juce::Component& control, const juce::String& id)
{
    juce::PopupMenu menu;
    auto* parameter = processor.parameters.getParameter (id);
    if (parameter == nullptr)
        return menu;

    const int cc = processor.findMidiCc (id);
    const bool mapped = cc >= 0;
    const bool enabled = control.isEnabled(); // false too when a parent is disabled
    juce::Component::SafePointer<Content> content (this);
    juce::Component::SafePointer<juce::Component> target (&control);

    const auto add = [&menu] (juce::PopupMenu::Item item) { menu.addItem (std::move (item)); };

    add (tarvo::editor::makeMenuItem ("MIDI Learn", mapped ? "CC " + juce::String (cc) : juce::String(),
                                      [content, id] { if (content != nullptr) content->startMidiLearn (id); }, true));
    add (tarvo::editor::makeMenuItem ("Clear MIDI", mapped ? juce::String() : utf8 ("\xe2\x80\x94"),
                                      [content, id] { if (content != nullptr) content->processor.clearMidiMapping (id); },
                                      mapped));
    menu.addSeparator();
    add (tarvo::editor::makeMenuItem (utf8 ("Type value\xe2\x80\xa6"), "Ctrl+click",
                                      [content, target, parameter]
                                      {
                                          if (content != nullptr && target != nullptr)
                                              content->bubble.typeIn (*target, typeInArea (*target), *parameter);
                                      },
                                      enabled));
    add (tarvo::editor::makeMenuItem ("Reset to default", "Dbl-click",
                                      [parameter] { setAsOneGesture (*parameter, parameter->getDefaultValue()); }, enabled));
    menu.addSeparator();
    add (tarvo::editor::makeMenuItem ("Copy value", {},
                                      [parameter] { juce::SystemClipboard::copyTextToClipboard (parameter->getCurrentValueAsText()); },
                                      true));
    add (tarvo::editor::makeMenuItem ("Paste value", {}, [parameter] { pasteValue (*parameter); }, enabled));
    tarvo::ui::compat::numberActionRows (menu);
    return menu;
}

void TarvoEditor::Content::startMidiLearn (const juce::String& id)
{
    processor.startMidiLearn (id);
    midiOverlay.learnStarted();
}
