#pragma once

#include "presets/PresetLibrary.h"
#include "presets/PresetMeta.h"
#include "ui/MenuLook.h"
#include "ui/PlateQuestion.h"

#include <JuceHeader.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvo::ui
{
// The twelve categories of the browser, in their order: "Favorites", "Recent", the nine factory
// categories under their browser names, "User".
juce::StringArray browserCategories();

// The browser's name of a stored category: "Vocals" -> "Vocal", "Keys" and "Leads" ->
// "Keys / Synth", "Guitar" -> "Guitar / Bass"; any other text unchanged (exact comparisons).
juce::String canonicalCategory (const juce::String& category);

// The drop-down in which the user finds, loads, stars, hides, renames, edits and deletes presets.
// It opens under the toolbar's preset name over a blurred picture of what lies behind it. Its lists
// are worked out afresh from the factory table, the user preset files and their metadata, the
// hidden and recent lists and the favourites whenever they are needed; only the metadata of
// unchanged files comes from a cache (presets/PresetMetaCache.h). Its own file is "favorites.txt".
// Message thread only.
class PresetBrowser : public juce::Component,
                      public juce::TooltipClient,
                      public juce::TextEditor::Listener
{
public:
    // One row of a list: the display name and the combined preset index.
    struct Entry
    {
        juce::String name;
        int index = -1;
    };

    explicit PresetBrowser (PresetLibrary&);
    ~PresetBrowser() override;

    // Opens under anchor (the preset name's bounds in the parent's coordinates); dismiss closes.
    void showBelow (juce::Rectangle<int> anchor);
    void dismiss();
    std::function<void()> onClose;
    // Shows the browser's questions and notices (rename, delete, a failure) on the editor's
    // notice plate; the editor fills it. Unset, every question is answered as CANCEL unseen.
    PlateAsker askOnPlate;

    void loadFavorites();
    void saveFavorites();

    std::vector<Entry> entriesFor (const juce::String& category) const;
    // The search result while the search box holds text, else the chosen category's entries.
    std::vector<Entry> visibleEntries() const;
    juce::String descriptionFor (int index) const;
    juce::StringArray tagsFor (int index) const;

    void showRowMenu (const Entry&);
    void editMeta (int index);
    void rename (int index);
    void confirmDelete (int index);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    juce::String getTooltip() override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override {}

    // State, for the owner and for tests.
    const juce::String& getSelectedCategory() const noexcept { return selectedCategory; }
    int getScrollOffset() const noexcept { return scrollOffset; }
    const juce::StringArray& getFavorites() const noexcept { return favorites; }
    juce::TextEditor& getSearchBox() noexcept { return searchBox; }
    bool hasBackdrop() const noexcept { return backdrop.isValid(); }

    static constexpr int browserWidth = 500;
    static constexpr int browserHeight = 328;
    static constexpr int rowHeight = 19;
    static constexpr int visibleRows = 12;
    static constexpr int listTop = 64;

    // Layout, in browser coordinates for a browser of width w.
    static juce::Rectangle<int> searchBoxArea (int w) { return { 10, 10, w - 138, 26 }; }
    static juce::Rectangle<int> loadDefaultArea (int w) { return { w - 122, 10, 112, 26 }; }
    static juce::Rectangle<int> categoryRowArea (int i) { return { 10, listTop + rowHeight * i, 150, rowHeight }; }
    static juce::Rectangle<int> listRowArea (int w, int r) { return { 172, listTop + rowHeight * r, w - 182, rowHeight }; }
    static bool inStar (int w, int x) { return x > w - 34; }

private:
    // The cached metadata of the user preset with this combined index; nothing for other indexes.
    std::optional<PresetMeta> userMetaFor (int index) const;
    struct Library;
    Library library() const;
    std::vector<Entry> entriesIn (const Library&, const juce::String& category) const;
    std::vector<Entry> visibleIn (const Library&) const;
    juce::String searchText() const;

    int categoryAt (juce::Point<int>) const;
    int rowAt (juce::Point<int>) const;
    void clearSearch();
    void toggleFavorite (const juce::String& name);
    void takeBackdrop (juce::Component& parent, juce::Rectangle<int> bounds);
    void applyRename (int index, const juce::String& oldName, const juce::String& typed);
    void applyDelete (int index, const juce::String& name);
    void offerDeleteForGood (int index, const juce::String& name);
    juce::String userPresetName (int index) const;
    void load (int index);

    // Asks through askOnPlate and keeps what it opened, to close it when the browser goes.
    void ask (PlateQuestion question);
    void showNotice (const juce::String& title, const juce::String& message);
    // The deletion's question; step runs when it is confirmed while the browser still exists.
    using DeleteStep = std::function<void (PresetBrowser&, int index, const juce::String& name)>;
    void askToDelete (int index, const juce::String& name, const juce::String& message, const juce::String& okLabel,
                      DeleteStep step);

    // Painting steps.
    void paintBackdrop (juce::Graphics&) const;
    void paintLoadDefault (juce::Graphics&) const;
    void paintCategories (juce::Graphics&, const Library&) const;
    void paintRows (juce::Graphics&, const Library&, const std::vector<Entry>&, int current) const;
    bool paintBubble (juce::Graphics&, const Library&, const std::vector<Entry>&, int& hovered) const;
    void paintDescriptionLine (juce::Graphics&, const Library&, int index) const;
    void paintScrollBar (juce::Graphics&, int count) const;

    A1MenuLookAndFeel menuLookAndFeel;
    bool hoverLoadDefault = false;
    PresetLibrary& presetLibrary;
    juce::TextEditor searchBox;
    juce::String selectedCategory { "Vocal" };
    juce::StringArray favorites;
    juce::Image backdrop;
    int scrollOffset = 0;
    int hoverCategory = -1;
    int hoverRow = -1;
    // Questions still open are closed (as CANCEL) when the browser goes, so none outlives it.
    juce::Array<juce::Component::SafePointer<juce::Component>> openDialogs;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetBrowser)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
} // namespace tarvo::ui
