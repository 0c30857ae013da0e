#pragma once

#include "ui/MenuLook.h"

#include <JuceHeader.h>

#include <functional>
#include <memory>
#include <vector>

// The dialog in which a user preset gets its name, category, tags and one-line description: a glass
// card over a blurred, veiled picture of the editor. It only collects the values and hands them to
// its save callback; the callback's owner reads and writes the preset files. Message thread only.
namespace tarvo::ui
{
class PresetMetaPlate final : public juce::Component,
                              public juce::TextEditor::Listener,
                              public juce::ComponentListener
{
public:
    struct Values
    {
        juce::String name;
        juce::String category;
        juce::StringArray tags;
        juce::String description;
    };

    // The save callback's answer, given now or later (e.g. after asking the user): true closes the
    // plate, false keeps it open for another try (the owner has told the user why).
    using Reply = std::function<void (bool closePlate)>;

    // A save callback that answers through its Reply. The plain callback of showOver is one that
    // always answers true at once.
    struct AnsweredSave
    {
        std::function<void (const Values&, Reply)> call;
    };

    // Opens the plate over the editor's overlay layer that holds parent (parent itself outside the
    // editor), covering it whole, with the keyboard focus, and returns it. The plate deletes itself
    // when it closes, and at once when that layer is deleted.
    static PresetMetaPlate* showOver (juce::Component& parent, const juce::String& title, bool editName,
                                      const Values& initial, std::function<void (const Values&)> onSave);
    static PresetMetaPlate* showOver (juce::Component& parent, const juce::String& title, bool editName,
                                      const Values& initial, AnsweredSave onSave);

    PresetMetaPlate (juce::Image background, juce::String title, bool editName, const Values& initial,
                     std::function<void (const Values&)> onSave);
    PresetMetaPlate (juce::Image background, juce::String title, bool editName, const Values& initial,
                     AnsweredSave onSave);
    ~PresetMetaPlate() override;

    // Stored category names (what preset files hold) and the labels shown for them, index 0..9.
    static const juce::StringArray& categoryNames();
    static const juce::StringArray& categoryLabels();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    void componentBeingDeleted (juce::Component& component) override;

    // The values as they would be saved now (trimmed; text left in the tag input counts).
    Values currentValues() const;
    // Hands the values to the save callback (unless an editable name is empty), then closes as the
    // callback answers.
    void save();
    // Hides the plate and deletes it from a posted message, without saving. Once only.
    void close();
    void showCategoryMenu();
    void commitTagText();
    // The first factory tag that completes what is typed in the tag input and is not chosen yet.
    juce::String tagSuggestion() const;

    // The tags row: a slot per tag that fits, an overflow counter for the rest, and the add slot
    // (the "+ ADD TAG" chip, or the 120-px tag input while adding). Plate coordinates.
    struct ChipLayout
    {
        std::vector<juce::Rectangle<float>> chips; // chips[i] shows tags[i]
        juce::Rectangle<float> overflow;           // empty when every tag fits
        int hiddenTags = 0;
        juce::Rectangle<float> addSlot;
    };
    ChipLayout layoutChips() const;

    // Where things are, in plate coordinates (for the owner's tests and the gallery).
    juce::Rectangle<float> cardBounds() const;
    juce::Rectangle<float> saveKeyBounds() const;
    juce::Rectangle<float> cancelKeyBounds() const;
    juce::Rectangle<float> categoryFieldBounds() const;
    juce::Rectangle<float> tagsFieldBounds() const;

    const juce::StringArray& chosenTags() const { return tags; }
    int getCategoryIndex() const { return categoryIndex; }
    bool isAddingTag() const { return adding; }
    int getHover() const { return hover; }

    struct Box : juce::TextEditor
    {
        void focusGained (FocusChangeType cause) override;
        void focusLost (FocusChangeType cause) override;
    };

    Box& nameField() { return nameBox; }
    Box& descriptionField() { return descriptionBox; }
    Box& tagField() { return tagsBox; }

private:
    void styleBoxes();
    void takeSuggestion();
    void finishSave (bool closePlate);
    void relayout();
    int hoverAt (juce::Point<float> position) const;
    juce::Point<float> cardOrigin() const;

    void paintLabelsAndFields (juce::Graphics& g, juce::Point<float> c) const;
    void paintChips (juce::Graphics& g, const ChipLayout& layout) const;
    void paintAddSlot (juce::Graphics& g, juce::Rectangle<float> slot) const;

    juce::Component::SafePointer<juce::Component> watchedParent;
    juce::Image background;
    juce::String title;
    bool editName = true;
    std::function<void (const Values&, Reply)> onSave;
    std::unique_ptr<A1MenuLookAndFeel> menuLook;
    Box nameBox, descriptionBox, tagsBox;
    juce::StringArray tags;
    int categoryIndex = 0;
    bool adding = false;
    int hover = 0; // 0 nothing, 1 SAVE, 2 CANCEL, 3 the add chip, 4 CATEGORY, 10 + i chip i
    bool closing = false;
    bool awaitingReply = false; // the save callback has not answered yet
    bool menuOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetMetaPlate)
};
} // namespace tarvo::ui
