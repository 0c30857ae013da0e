#pragma once

#include "ui/PlateQuestion.h"
#include "ui/WrappedTextLayout.h"

#include <JuceHeader.h>

#include <functional>
#include <memory>

// A short notice or a yes/no question over the frozen, blurred editor (an update-check result, a
// failed save, "replace it?"): a glass card with a title, the message wrapped to the card, and an
// OK key, or OK and CANCEL keys for a question. Return presses OK; Escape (without Shift, Ctrl
// and Alt) or a click outside the card closes it as CANCEL does; it swallows every key while up.
// A question may carry its own key labels and a one-line text field for a typed answer. A word
// wider than the card is broken across lines.
// It opens inside the editor's scaled overlay layer, in front of every plate open there, and
// deletes itself after dismissal. Message thread only.
class NoticePlate final : public juce::Component, private juce::ComponentListener, private juce::TextEditor::Listener
{
public:
    // The answer to a question: true for OK. It comes once, also when the plate goes with its parent.
    using Answer = std::function<void (bool ok)>;

    NoticePlate (juce::String title, juce::String message, Answer answer = {}, bool asks = false);
    ~NoticePlate() override;

    // Opens a notice over the overlay layer that holds parent (parent itself outside the editor),
    // with a snapshot of it; returns the plate, which belongs to no one and deletes itself when
    // dismissed. done, when set, runs once when the notice closes or goes (true for OK or Return).
    static NoticePlate& showOver (juce::Component& parent, const juce::String& title, const juce::String& message,
                                  Answer done = {});
    // The editor's own notices, titled with the product name.
    static NoticePlate& showNotice (juce::Component& parent, const juce::String& message);
    // A question with OK and CANCEL, opened as showOver opens a notice.
    static NoticePlate& ask (juce::Component& parent, const juce::String& title, const juce::String& question,
                             Answer answer);
    // A notice or question from a part below the editor, opened as showOver opens a notice; with a
    // field, that field has the keyboard focus and its text selected.
    static NoticePlate& pose (juce::Component& parent, tarvo::ui::PlateQuestion question);
    // What the editor hands such parts: pose.
    static tarvo::ui::PlateAsker asker();

    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getMessage() const noexcept { return message; }
    bool isQuestion() const noexcept { return asks; }
    juce::Rectangle<float> cardBounds() const;
    juce::Rectangle<float> okBounds() const;
    juce::Rectangle<float> cancelBounds() const; // empty for a notice
    juce::Rectangle<float> fieldBounds() const;  // the field's well; empty without one
    juce::TextEditor* getField() const noexcept { return field.get(); }
    const juce::String& getOkLabel() const noexcept { return okLabel; }
    const juce::String& getCancelLabel() const noexcept { return cancelLabel; }
    // How many times the message was laid out: once, whatever paints and mouse moves follow.
    int messageLayoutCount() const noexcept { return messageText.layoutCount(); }

    // Closes the plate with OK (true) or CANCEL (false); the first call answers, later ones do nothing.
    void dismiss (bool ok = false);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

private:
    enum Hover { none, overOk, overCancel };

    static NoticePlate& open (juce::Component& parent, const juce::String& title, const juce::String& message,
                              Answer answer, bool asks);

    void componentBeingDeleted (juce::Component& layer) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void addField (const juce::String& text);
    const juce::TextLayout& messageLayout() const;
    Hover hoverAt (juce::Point<float> position) const;

    juce::String title, message;
    mutable tarvo::ui::WrappedTextLayout messageText; // the message's layout, kept between paints
    Answer answer;
    bool asks = false;
    juce::String okLabel { "OK" }, cancelLabel { "Cancel" }; // painted in capitals
    bool okOnReturn = true;
    std::unique_ptr<juce::TextEditor> field;
    juce::Image background;
    Hover hover = none;
    juce::Component::SafePointer<juce::Component> layer;       // what the plate covers
    juce::Component::SafePointer<juce::Component> focusBefore; // gets the keyboard focus back

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoticePlate)
};
