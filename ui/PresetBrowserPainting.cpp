// The browser's picture: blurred backdrop, panel, search glyph, LOAD DEFAULT key, category column
// with counts, the list with stars, the summary bubble, the description line and the scroll bar.
#include "ui/PresetBrowserLibrary.h"

#include "presets/FactoryPreset.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/SystemSymbols.h"
#include "ui/TextLine.h"

namespace tarvo::ui
{
namespace
{
const juce::Colour amber { colours::amber::light };
const juce::Colour lightText { 0xffd8d2c0 };
const juce::Colour labelGrey { colours::text::caption };
const juce::Colour currentName { colours::amber::chosen };
const juce::Colour placeholderGrey { colours::text::placeholder };
const juce::Colour categoryDot { 0xff1f2427 };  // the dot of a category that is not selected
const juce::Colour bubbleTopEdge { 0x38ffffff }; // the light along the summary bubble's top
const juce::Colour descriptionRuleShade { 0x70000000 }; // the engraved rule over the description line
const juce::Colour descriptionRuleLight { 0x0fffffff };

constexpr float menuTextSize = 11.5f;
constexpr float headingSize = 9.0f;
constexpr float countSize = 9.5f;
constexpr int bubbleHeight = 19;
constexpr int bubbleGap = 21; // from the hovered row's top to the bubble's top (above) or back

const juce::String middleDot = juce::String::fromUTF8 (" \xc2\xb7 ");

juce::Rectangle<float> box (float x, float y, float w, float h) { return { x, y, w, h }; }

void fillRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour c)
{
    g.setColour (c);
    g.fillRoundedRectangle (r, corner);
}
} // namespace

// Gathers the library and the visible entries once and hands them to every step, so the whole
// picture comes from one snapshot. The bubble is drawn after the rows so it lies over them. While
// the bubble is up, the description line shows the hovered preset; otherwise it shows the current
// one.
void PresetBrowser::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto lib = library();
    const auto entries = visibleIn (lib);
    const int current = presetLibrary.getCurrentPreset().index;

    paintBackdrop (g);
    paintMenuBackground (g, box (0, 0, w, h));
    // The glyph's box at x 17 lies inside searchBoxArea, which starts at x 10, so it sits at the
    // left end of the search field.
    drawMenuText (g, juce::String::charToString ((juce::juce_wchar) 0x2315), box (17, 10, 14, 26),
                  juce::Justification::centredLeft, placeholderGrey, menuTextSize);
    paintLoadDefault (g);
    paintCategories (g, lib);

    // The column divider: a dark line with a faint light one beside it.
    g.setColour (juce::Colours::black.withAlpha (0.44f));
    // The divider starts at y 44 and ends at h − 36, which is exactly where the description line's
    // area begins.
    g.fillRect (box (168, 44, 1, h - 80));
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.fillRect (box (169, 44, 1, h - 80));

    // The heading shows the selected category, or "Search" while text is typed, joined by
    // middleDot to the number of entries being shown.
    const auto heading = (searchText().isEmpty() ? selectedCategory : juce::String ("Search")) + middleDot
                       + juce::String ((int) entries.size());
    drawMenuText (g, heading, box (181, 44, 300, 20), juce::Justification::centredLeft, labelGrey, headingSize);

    paintRows (g, lib, entries, current);
    int hovered = -1;
    const bool bubble = paintBubble (g, lib, entries, hovered);
    paintDescriptionLine (g, lib, bubble ? hovered : current);
    paintScrollBar (g, (int) entries.size());
}

// Clips to a rounded rectangle with 6-pixel corners and stretches the image over the whole
// component. With no backdrop, this step draws nothing.
void PresetBrowser::paintBackdrop (juce::Graphics& g) const
{
    if (! backdrop.isValid())
        return;
    juce::Graphics::ScopedSaveState saved (g);
    juce::Path clip;
    clip.addRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    g.reduceClipRegion (clip);
    g.drawImage (backdrop, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void PresetBrowser::paintLoadDefault (juce::Graphics& g) const
{
    const auto w = (float) getWidth();
    const auto key = loadDefaultArea (getWidth()).toFloat();
    fillRounded (g, key, 3.0f, hoverLoadDefault ? juce::Colours::white.withAlpha (0.06f)
                                                : juce::Colours::black.withAlpha (0.18f));
    g.setColour (juce::Colours::white.withAlpha (0.13333334f));
    // The outline is inset by half a pixel so that the one-pixel stroke falls on pixel centres.
    g.drawRoundedRectangle (box (w - 121.5f, 10.5f, 111, 25), 3.0f, 1.0f);
    drawSystemSymbol (g, anticlockwiseArrow, box (w - 118, 10, 24, 26), lightText);
    drawMenuText (g, "Load default", box (w - 96, 10, 86, 26), juce::Justification::centredLeft, lightText, menuTextSize);
}

// Each category row shows a dot, the name and a count. entriesIn recomputes every count on every
// paint, and the counts ignore the search text. No category is marked selected while searching,
// since the list then spans all of them.
void PresetBrowser::paintCategories (juce::Graphics& g, const Library& lib) const
{
    drawMenuText (g, "Category", box (19, 44, 150, 20), juce::Justification::centredLeft, labelGrey, headingSize);
    const bool searching = searchText().isNotEmpty();
    const auto names = browserCategories();
    for (int i = 0; i < names.size(); ++i)
    {
        const auto y = (float) (listTop + rowHeight * i);
        const bool selected = ! searching && names[i] == selectedCategory;
        if (i == hoverCategory)
        {
            g.setColour (juce::Colours::white.withAlpha (0.05f));
            g.fillRect (box (10, y, 150, (float) rowHeight));
        }
        if (selected)
        {
            g.setColour (amber.withAlpha (0.35f));
            g.fillEllipse (box (17, y + 5, 9, 9));
            g.setColour (amber);
        }
        else
        {
            g.setColour (categoryDot);
        }
        g.fillEllipse (box (19, y + 7, 5, 5));

        drawMenuText (g, names[i], box (31, y, 120, (float) rowHeight), juce::Justification::centredLeft,
                      selected ? juce::Colours::white : labelGrey.withAlpha (0.73f), menuTextSize);
        drawMenuText (g, juce::String ((int) entriesIn (lib, names[i]).size()), box (10, y, 141, (float) rowHeight),
                      juce::Justification::centredRight, labelGrey.withAlpha (0.5f), countSize);
    }
}

// Draws at most visibleRows rows, starting at scrollOffset. The current preset gets a shaded row
// and an amber bar in place of the hover shade, so hovering it changes nothing. An unreadable file
// keeps its row but has its name greyed, even when it is the current preset.
void PresetBrowser::paintRows (juce::Graphics& g, const Library& lib, const std::vector<Entry>& entries, int current) const
{
    const auto w = (float) getWidth();
    const auto rw = w - 182.0f;
    for (int r = 0; r < visibleRows && scrollOffset + r < (int) entries.size(); ++r)
    {
        const auto& e = entries[(size_t) (scrollOffset + r)];
        const auto y = (float) (listTop + rowHeight * r);
        auto nameColour = lightText;
        if (e.index == current)
        {
            g.setColour (colours::shadow::chosenRow);
            g.fillRect (box (172, y, rw, (float) rowHeight));
            g.setColour (amber);
            g.fillRect (box (172, y, 2, (float) rowHeight));
            nameColour = currentName;
        }
        else if (r == hoverRow)
        {
            g.setColour (juce::Colours::white.withAlpha (0.05f));
            g.fillRect (box (172, y, rw, (float) rowHeight));
        }
        if (lib.isUnreadable (e.index))
            nameColour = placeholderGrey; // listed, so the user sees the file, but it cannot be loaded
        // The name's width leaves room for the star. Example: at width 500, rw is 318, less 18 and
        // then 20, leaving 280 pixels; both steps are clamped at zero.
        const auto nameWidth = juce::jmax (0.0f, juce::jmax (0.0f, rw - 18.0f) - 20.0f);
        drawMenuText (g, e.name, box (181, y, nameWidth, (float) rowHeight), juce::Justification::centredLeft,
                      nameColour, menuTextSize);
        // The star's box starts at w − 32, inside the strip that inStar tests (x > w − 34).
        drawSystemSymbol (g, blackStar, box (w - 32, y, 22, (float) rowHeight),
                          favorites.contains (e.name) ? amber : colours::highlight::faint);
    }
}

// Draws only when the hovered row holds an entry, and passes that entry's index back through
// hovered. A factory preset shows its summary, and a user file shows a fixed label.
bool PresetBrowser::paintBubble (juce::Graphics& g, const Library& lib, const std::vector<Entry>& entries, int& hovered) const
{
    if (hoverRow < 0 || scrollOffset + hoverRow >= (int) entries.size())
        return false;
    hovered = entries[(size_t) (scrollOffset + hoverRow)].index;

    const auto text = hovered >= 0 && hovered < numFactoryPresets() ? factoryPresets()[(size_t) hovered].summary
                      : lib.isUnreadable (hovered)                                 ? juce::String ("Unreadable file")
                                                                                    : juce::String ("User preset");
    const auto f = font (Face::barlowCondensedBold, 11.0f, 0.06f);
    const auto bw = textLineWidth (f, text) + 18.0f;
    const auto bh = (float) bubbleHeight;
    const auto ry = (float) (listTop + rowHeight * hoverRow);
    // Keeps the bubble at x 196 unless it would come within 10 pixels of the right edge. Example:
    // at width 500, text 300 pixels wide gives bw 318 and bx = min(196, 172) = 172.
    const auto bx = juce::jmin (196.0f, (float) getWidth() - 10.0f - bw);
    // On the first row, a bubble placed above would start at y 43, over the list heading, so it
    // goes 21 pixels below that row's top instead.
    const auto by = hoverRow == 0 ? ry + (float) bubbleGap : ry - (float) bubbleGap;

    fillRounded (g, box (bx, by + 3, bw, bh), 4.0f, colours::shadow::soft);
    g.setGradientFill (juce::ColourGradient (colours::bubble::top.withAlpha ((juce::uint8) 0xf2), 0.0f, by, colours::bubble::bottom.withAlpha ((juce::uint8) 0xf7), 0.0f, by + bh, false));
    g.fillRoundedRectangle (box (bx, by, bw, bh), 4.0f);
    g.setColour (colours::bubble::rim);
    g.drawRoundedRectangle (box (bx + 0.5f, by + 0.5f, juce::jmax (0.0f, bw - 1.0f), 18), 4.0f, 1.0f);
    g.setColour (bubbleTopEdge);
    g.fillRect (box (bx + 4, by + 1, bw - 8, 1));

    // The text is drawn twice: a dark copy one pixel higher, then the ink copy, which gives it an
    // engraved edge.
    g.setColour (colours::shadow::deep);
    drawTextInBox (g, f, text, box (bx, by - 1, bw, bh), juce::Justification::centred, false);
    g.setColour (colours::amber::ink);
    drawTextInBox (g, f, text, box (bx, by, bw, bh), juce::Justification::centred, false);
    return true;
}

// The rule is always drawn, but the text only when there is a description. Index −1 gives an empty
// description, so only the rule shows.
void PresetBrowser::paintDescriptionLine (juce::Graphics& g, const Library& lib, int index) const
{
    const auto w = (float) getWidth();
    const auto fy = (float) getHeight() - 36.0f;
    g.setColour (descriptionRuleShade);
    g.fillRect (box (10, fy + 3, w - 20, 1));
    g.setColour (descriptionRuleLight);
    g.fillRect (box (10, fy + 4, w - 20, 1));

    const auto description = lib.descriptionOf (index);
    if (description.isEmpty())
        return;
    g.setColour (colours::text::body);
    drawTextInBox (g, font (Face::barlowRegular, 12.5f, 0.0f), description, box (19, fy + 5, w - 38, 21),
                   juce::Justification::centredLeft, true);
}

// The bar is hidden when every entry fits. The thumb's offset and length are proportional.
// Example: with 36 entries and scrollOffset 12, the thumb starts 228 × 12 / 36 = 76 pixels down
// and is 76 pixels long.
void PresetBrowser::paintScrollBar (juce::Graphics& g, int count) const
{
    if (count <= visibleRows)
        return;
    const auto listHeight = (float) (rowHeight * visibleRows); // 228
    g.setColour (colours::highlight::faint);
    g.fillRect (box ((float) getWidth() - 12.0f, (float) listTop + listHeight * (float) scrollOffset / (float) count, 2,
                     juce::jmax (0.0f, listHeight * (float) visibleRows / (float) count)));
}
} // namespace tarvo::ui
