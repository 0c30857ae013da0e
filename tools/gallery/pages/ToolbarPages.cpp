// The editor's toolbar in its states (plain, PEAK lit, with the update banner, slot B active) and
// its main menu with the sub-menus, each row drawn through the menu look as the menu window does.
#include "tools/gallery/GalleryPage.h"

#include "editor/EditorContent.h"
#include "presets/FactoryPreset.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "ui/MenuLook.h"
#include "ui/TipRow.h"

namespace
{
using Toolbar = TarvoEditor::Toolbar;

// Vertical space between the stacked toolbars on the toolbar-states page. With four bands of 39 px
// the page is 4 * 39 + 3 * 12 = 192 px tall.
constexpr int toolbarGap = 12;
// Space left under each sub-menu in the column at x 290, before the next caption starts.
constexpr int menuGap = 14;

// A processor and its editor, never online and without the first-run guide.
struct EditorRig
{
    // The settings and the scale are set before make_unique, so they are already in place when the
    // editor is constructed.
    EditorRig()
    {
        tarvo::settings::setValue ("checkForUpdates", false);
        tarvo::settings::setValue ("quickStartSeen", true);
        processor.uiScale = 1.0f;
        editor = std::make_unique<TarvoEditor> (processor);
    }

    Toolbar& toolbar() { return editor->getContent().getToolbar(); }

    // Declared before the editor, so it is destroyed after it. The editor is built from this
    // processor and must not outlive it.
    TarvoProcessor processor;
    std::unique_ptr<TarvoEditor> editor;
};

// The saved state keeps the origin shift inside this call, so each band is drawn relative to its
// own y. Passing true to paintEntireComponent paints the toolbar without its alpha level.
void paintToolbarAt (juce::Graphics& g, Toolbar& toolbar, int y, const juce::String& banner = {})
{
    juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin ({ 0, y });
    toolbar.paintEntireComponent (g, true);
    Toolbar::paintBannerFor (g, banner); // the banner shows the checker's news; drawn here from a text
}

// The rows of a menu as its window lays them out: border, rows of their ideal heights, at least
// minWidth wide. Returns the menu's height.
int paintMenu (juce::Graphics& g, tarvo::ui::A1MenuLookAndFeel& look, juce::Point<int> origin, const juce::PopupMenu& menu,
               int minWidth, int highlightedRow = -1)
{
    // One default Options object is passed to every sizing and drawing call, so the measured row
    // heights and the drawn rows agree.
    const juce::PopupMenu::Options options;
    std::vector<juce::PopupMenu::Item> rows;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // A TipRow's custom component is swapped for the item it shows, so the look draws it as an
        // ordinary text row.
        if (auto* tipRow = dynamic_cast<tarvo::ui::TipRow*> (item.customComponent.get()))
            rows.push_back (tipRow->shownItem());
        else
            rows.push_back (item);
    }

    const int border = look.getPopupMenuBorderSizeWithOptions (options);
    // The width grows from minWidth to the widest ideal row. The height is both borders plus every
    // row. For example, border 4 with rows of 20, 20 and 8 gives 8 + 48 = 56.
    int width = minWidth, height = 2 * border;
    std::vector<int> heights;
    for (const auto& item : rows)
    {
        int w = 0, h = 0;
        // A standard item height of 0 is passed, so each row gets the look's own ideal height.
        look.getIdealPopupMenuItemSizeWithOptions (item.text, item.isSeparator, 0, w, h, options);
        width = juce::jmax (width, w);
        heights.push_back (h);
        height += h;
    }

    juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin (origin);
    look.drawPopupMenuBackgroundWithOptions (g, width, height, options);
    int top = border;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // A row is lit only when its index equals highlightedRow and it is enabled. The default of
        // -1 lights no row, and disabled rows stay unlit even when chosen.
        look.drawPopupMenuItemWithOptions (g, { 0, top, width, heights[i] }, (int) i == highlightedRow && rows[i].isEnabled,
                                           rows[i], options);
        top += heights[i];
    }
    // The total includes both borders, so callers can stack menus by adding it to their y.
    return height;
}

// Returns the sub-menu of the first item whose text matches label exactly. It returns nullptr when
// no such item exists or it has no sub-menu, and callers then skip that label.
const juce::PopupMenu* subMenuOf (const juce::PopupMenu& menu, const juce::String& label)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.text == label && item.subMenu != nullptr)
            return item.subMenu.get();
    }
    return nullptr;
}
} // namespace

TARVO_GALLERY_PAGE (toolbar_states, "toolbar-states", 900, 4 * 39 + 3 * toolbarGap)
{
    g.fillAll (tarvo::ui::colours::panel::background);
    EditorRig rig;
    auto& toolbar = rig.toolbar();
    // Preset 0 is loaded before the first band is painted.
    toolbar.getProcessor().presets().loadPreset (0);
    paintToolbarAt (g, toolbar, 0);

    rig.processor.peakHold = 1.5f;
    // Nothing runs the toolbar's timer during a paint, so it is ticked by hand after peakHold
    // changes and before the lit band is drawn.
    toolbar.timerCallback();
    paintToolbarAt (g, toolbar, 39 + toolbarGap);
    rig.processor.peakHold = 0.0f;

    // A fresh rig with default state; this band differs from the plain one only by the banner text
    // passed to paintToolbarAt.
    EditorRig dark;
    paintToolbarAt (g, dark.toolbar(), 2 * (39 + toolbarGap), "UPDATE 1.1.0");

    EditorRig slotB;
    // The slot is selected and the toolbar ticked before the last factory preset is loaded into
    // that slot. numFactoryPresets() - 1 is the highest preset index.
    slotB.processor.selectSlot (1);
    slotB.toolbar().timerCallback();
    slotB.processor.presets().loadPreset (tarvo::numFactoryPresets() - 1);
    paintToolbarAt (g, slotB.toolbar(), 3 * (39 + toolbarGap));
}

TARVO_GALLERY_PAGE (toolbar_main_menu, "toolbar-main-menu", 820, 640)
{
    tarvo::gallery::paintBackground (g, 820, 640);
    EditorRig rig;
    // The MIDI template is applied and the "mix" mapping cleared so that the MIDI mappings
    // sub-menu has rows to draw.
    rig.processor.applyMidiTemplate (21);
    rig.processor.clearMidiMapping ("mix");
    tarvo::ui::A1MenuLookAndFeel look;
    const auto menu = rig.toolbar().buildMenu();
    // The main menu goes at (10, 10), at least 236 px wide, with row 1 drawn highlighted.
    paintMenu (g, look, { 10, 10 }, menu, 236, 1);

    // y is the top of the next caption in the column at x 290. Each sub-menu is drawn 14 px under
    // its caption, then y moves past it. For example, a 100 px menu moves y from 10 to 10 + 14 +
    // 100 + 14 = 138.
    int y = 10;
    for (const auto* label : { "UI size", "Oversampling", "Tolerance", "New instance" })
        if (const auto* sub = subMenuOf (menu, label))
        {
            tarvo::gallery::caption (g, label, 290.0f, (float) y);
            y += 14 + paintMenu (g, look, { 290, y + 14 }, *sub, 120) + menuGap;
        }
    // The MIDI sub-menu gets its own column at x 520, so its length does not push the column at x
    // 290 down.
    if (const auto* midi = subMenuOf (menu, juce::String::fromUTF8 ("MIDI mappings\xe2\x80\xa6")))
    {
        tarvo::gallery::caption (g, "MIDI mappings", 520.0f, 10.0f);
        paintMenu (g, look, { 520, 24 }, *midi, 120);
    }
}
