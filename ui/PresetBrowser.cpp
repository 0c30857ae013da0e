// The browser's life: opening and closing, the pointer, the wheel, keys and tooltips.
#include "ui/PresetBrowserLibrary.h"

#include "presets/Favorites.h"
#include "presets/FactoryPreset.h"
#include "presets/PresetMetaCache.h"
#include "presets/UserPresetLibrary.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace tarvo::ui
{
namespace
{
const juce::Colour placeholderColour { colours::text::placeholder };
const juce::Colour searchBackground { 0xcc0d1114 };
const juce::Colour searchTextColour { colours::text::row };

constexpr int anchorGap = 6;       // between the preset name and the browser's top
constexpr int blurKernelSize = 15; // the backdrop's Gaussian blur
constexpr float blurRadius = 5.0f;

// True when none of Shift, Ctrl and Alt is held; other modifiers are not tested.
bool plainKey (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
}

// The browser's place under the anchor, kept inside a parent of size (W, H).
juce::Rectangle<int> placement (juce::Rectangle<int> anchor, juce::Component* parent)
{
    const int top = anchor.getBottom() + anchorGap;
    if (parent == nullptr)
        return { anchor.getX(), top, PresetBrowser::browserWidth, PresetBrowser::browserHeight };

    const int W = parent->getWidth(), H = parent->getHeight();
    // A negative x goes to 0, otherwise x is pulled left to keep the right edge inside W. For a
    // browser 300 wide in a parent 900 wide, an anchor at x 700 gives 600; a parent narrower than
    // the browser gives 0.
    const int x = anchor.getX() < 0 ? 0 : juce::jmin (anchor.getX(), juce::jmax (0, W - PresetBrowser::browserWidth));
    const int y = top < 0 ? 0 : juce::jmin (top, juce::jmax (0, H - PresetBrowser::browserHeight));
    // In a parent smaller than the browser, the browser shrinks to the parent's size.
    return { x, y, juce::jmin (W, PresetBrowser::browserWidth), juce::jmin (H, PresetBrowser::browserHeight) };
}
} // namespace

PresetBrowser::PresetBrowser (PresetLibrary& library) : presetLibrary (library)
{
    // Lets keyPressed receive Escape and Delete while the search box does not have the focus.
    setWantsKeyboardFocus (true);

    searchBox.setTextToShowWhenEmpty (juce::String::fromUTF8 ("SEARCH PRESETS OR TAGS\xe2\x80\xa6"), placeholderColour);
    searchBox.setFont (font (Face::barlowCondensedBold, 11.5f, 0.12f));
    searchBox.setColour (juce::TextEditor::backgroundColourId, searchBackground);
    searchBox.setColour (juce::TextEditor::textColourId, searchTextColour);
    searchBox.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    searchBox.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    searchBox.setIndents (22, 5); // room for the search glyph that paint draws
    // The browser hears the box's edits, which reset the scroll, and its Escape, which closes the
    // browser.
    searchBox.addListener (this);
    addAndMakeVisible (searchBox);

    loadFavorites();
}

PresetBrowser::~PresetBrowser()
{
    searchBox.removeListener (this);
    // Dialogs still open when the browser goes are deleted with it.
    for (auto& dialog : openDialogs)
        delete dialog.getComponent();
}

void PresetBrowser::resized() { searchBox.setBounds (searchBoxArea (getWidth())); }

void PresetBrowser::loadFavorites() { favorites = tarvo::loadFavorites(); }

void PresetBrowser::saveFavorites() { tarvo::saveFavorites (favorites); }

void PresetBrowser::clearSearch()
{
    searchBox.clear(); // text and undo history
    searchBox.repaint();
}

void PresetBrowser::showBelow (juce::Rectangle<int> anchor)
{
    // Each opening rescans the user presets, keeps the meta cache only for the files found and
    // rereads the favourites, so the list reflects changes made outside the browser.
    presetLibrary.rescanUserPresets();
    keepPresetMetaOnlyFor (presetLibrary.getUserPresets());
    loadFavorites();
    scrollOffset = 0;
    clearSearch();

    const int current = presetLibrary.getCurrentPreset().index;
    const int numFactory = numFactoryPresets();
    // A factory preset selects its canonical category and a user preset selects "User"; a negative
    // index leaves the category chosen before.
    if (current >= 0 && current < numFactory)
        selectedCategory = canonicalCategory (factoryPresets()[(size_t) current].category);
    else if (current >= numFactory)
        selectedCategory = "User";

    auto* parent = getParentComponent();
    const auto bounds = placement (anchor, parent);
    // The backdrop is taken before the browser is placed and shown, because the snapshot has to
    // capture what lies under it.
    if (parent != nullptr)
        takeBackdrop (*parent, bounds);

    setBounds (bounds);
    setVisible (true);
    toFront (true);
    // The search box takes the focus, so typing filters at once.
    searchBox.grabKeyboardFocus();
    repaint();
}

void PresetBrowser::takeBackdrop (juce::Component& parent, juce::Rectangle<int> bounds)
{
    // Hidden first so the snapshot holds only what lies under the browser.
    setVisible (false);
    const auto area = bounds.getIntersection (parent.getLocalBounds());
    // An area outside the parent leaves no backdrop.
    if (area.isEmpty())
    {
        backdrop = {};
        return;
    }
    backdrop = parent.createComponentSnapshot (area, true, 1.0f);
    juce::ImageConvolutionKernel kernel (blurKernelSize);
    kernel.createGaussianBlur (blurRadius);
    // The blur runs in place, with the snapshot as both source and destination.
    kernel.applyToImage (backdrop, backdrop, backdrop.getBounds());
}

void PresetBrowser::dismiss()
{
    // Closing only hides the browser and frees the backdrop; the search text stays until the next
    // showBelow clears it.
    setVisible (false);
    backdrop = {};
    if (onClose)
        onClose();
}

int PresetBrowser::categoryAt (juce::Point<int> p) const
{
    for (int i = 0; i < visibleRows; ++i)
        if (categoryRowArea (i).contains (p))
            return i;
    return -1;
}

// Returns an on-screen row, not an entry index; callers add scrollOffset to it.
int PresetBrowser::rowAt (juce::Point<int> p) const
{
    for (int r = 0; r < visibleRows; ++r)
        if (listRowArea (getWidth(), r).contains (p))
            return r;
    return -1;
}

void PresetBrowser::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    const bool overKey = loadDefaultArea (getWidth()).contains (p);
    const int category = categoryAt (p), row = rowAt (p);
    // Repaints only when the hovered key, category or row changes, not on every move inside one
    // row.
    if (overKey == hoverLoadDefault && category == hoverCategory && row == hoverRow)
        return;
    hoverLoadDefault = overKey;
    hoverCategory = category;
    hoverRow = row;
    repaint();
}

void PresetBrowser::mouseExit (const juce::MouseEvent&)
{
    hoverLoadDefault = false;
    hoverCategory = hoverRow = -1;
    repaint();
}

void PresetBrowser::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // A right click only opens the row's menu and never loads; a row past the end of the list does
    // nothing.
    if (e.mods.isRightButtonDown())
    {
        const int row = rowAt (p);
        const auto entries = visibleEntries();
        if (row >= 0 && scrollOffset + row < (int) entries.size())
            showRowMenu (entries[(size_t) (scrollOffset + row)]);
        return;
    }

    // Checks run in order: the load-default key, then the category rows, then the list rows.
    if (loadDefaultArea (getWidth()).contains (p))
    {
        presetLibrary.loadDefaultPreset();
        dismiss();
        return;
    }
    if (const int category = categoryAt (p); category >= 0)
    {
        // A new category starts with an empty search, scrolled to the top.
        selectedCategory = browserCategories()[category];
        clearSearch();
        scrollOffset = 0;
        repaint();
        return;
    }
    const int row = rowAt (p);
    if (row < 0)
        return;
    const auto entries = visibleEntries();
    if (scrollOffset + row >= (int) entries.size())
        return;
    const auto& entry = entries[(size_t) (scrollOffset + row)];
    // A click on the star toggles the favourite instead of loading the preset.
    if (inStar (getWidth(), p.x))
    {
        toggleFavorite (entry.name);
        return;
    }
    load (entry.index);
}

// A file that cannot be read keeps the browser open with a notice that names it; the current
// preset stays.
void PresetBrowser::load (int index)
{
    // On success the browser closes; on failure it stays open with the current preset unchanged.
    if (presetLibrary.loadPreset (index))
    {
        dismiss();
        return;
    }
    const auto files = presetLibrary.getUserPresets();
    // User presets are indexed after the factory ones: with 40 factory presets, index 42 is user
    // file 2.
    const auto position = index - numFactoryPresets();
    // A notice appears only for a user file; a factory preset that fails just repaints.
    if (position >= 0 && position < files.size())
        showNotice ("Load preset", presetNotLoadedMessage (files[position]));
    repaint();
}

void PresetBrowser::toggleFavorite (const juce::String& name)
{
    if (favorites.contains (name))
        favorites.removeString (name);
    else
        favorites.add (name);
    // Every toggle is saved at once.
    saveFavorites();
    repaint();
}

void PresetBrowser::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const int count = (int) visibleEntries().size();
    // One row per wheel event whatever the delta; scrolling down moves forward in the list.
    const int step = wheel.deltaY < 0.0f ? 1 : -1;
    // With 25 entries and 10 visible rows, the offset stays within 0 to 15; with fewer entries
    // than rows it stays at 0.
    scrollOffset = juce::jlimit (0, juce::jmax (0, count - visibleRows), scrollOffset + step);
    repaint();
}

void PresetBrowser::textEditorTextChanged (juce::TextEditor&)
{
    // Every edit jumps back to the top, since the filtered list may now be shorter.
    scrollOffset = 0;
    repaint();
}

void PresetBrowser::textEditorEscapeKeyPressed (juce::TextEditor&) { dismiss(); }

bool PresetBrowser::keyPressed (const juce::KeyPress& key)
{
    // Escape with a modifier falls through, so other handlers can take it.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && plainKey (key))
    {
        dismiss();
        return true;
    }
    // Delete acts only on the hovered row, and it is consumed even when that row is empty or a
    // factory preset.
    if (key.getKeyCode() == juce::KeyPress::deleteKey && plainKey (key) && hoverRow >= 0)
    {
        const auto entries = visibleEntries();
        if (scrollOffset + hoverRow < (int) entries.size())
        {
            const int index = entries[(size_t) (scrollOffset + hoverRow)].index;
            if (presetLibrary.isUserPresetIndex (index))
                confirmDelete (index);
        }
        return true;
    }
    return false;
}

juce::String PresetBrowser::getTooltip()
{
    // The tooltip is the description line, then the tags joined by dots (or "No tags"), then the
    // right-click hint for the kind of preset.
    if (hoverRow >= 0)
    {
        const auto entries = visibleEntries();
        if (scrollOffset + hoverRow < (int) entries.size())
        {
            const int index = entries[(size_t) (scrollOffset + hoverRow)].index;
            const auto description = descriptionFor (index);
            const auto tags = tagsFor (index);
            const juce::String dot = juce::String::fromUTF8 (" \xc2\xb7 ");
            juce::String text = description.isNotEmpty() ? description + "\n" : juce::String();
            text << (tags.isEmpty() ? juce::String ("No tags") : "TAGS" + dot + tags.joinIntoString (dot));
            text << (presetLibrary.isUserPresetIndex (index) ? "   (right-click: edit, rename, delete)"
                                                         : "   (right-click: hide)");
            const auto files = presetLibrary.getUserPresets();
            const auto position = index - numFactoryPresets();
            // An unreadable user file replaces the whole text, since it has no description or tags
            // to show.
            if (position >= 0 && position < files.size() && ! isReadablePresetFile (files[position]))
                text = "This file cannot be read as a TARVO-20 preset   (right-click: rename, delete)";
            return text;
        }
    }
    if (hoverLoadDefault)
        return juce::String::fromUTF8 ("LOAD DEFAULT \xc2\xb7 back to the default preset");
    // An empty string shows no tooltip.
    return {};
}
} // namespace tarvo::ui
