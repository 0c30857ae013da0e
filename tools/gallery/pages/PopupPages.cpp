// The popups as they ship: the real menu windows opened by the editor's own calls (the main menu at
// every UI size, the stereo-mode and unit menus, the control menu of a disabled control) and the
// notices and questions of the toolbar and the "Save preset" plate, each over the real editor at
// its UI scale. A menu on the desktop is drawn where it lies relative to the editor.
#include "tools/gallery/GalleryEditor.h"
#include "tools/gallery/GalleryHome.h"
#include "tools/gallery/GalleryPage.h"

#include "editor/EditorContent.h"
#include "editor/NoticePlate.h"
#include "editor/PresetSaveAs.h"
#include "editor/Strip.h"
#include "presets/PresetsFolder.h"
#include "processor/TarvoProcessor.h"
#include "ui/PresetMetaPlate.h"
#include "ui/ScaledMenu.h"

using tarvo::gallery::caption;

namespace
{
// An editor at a UI scale, one unit, drawer closed.
struct ScaledEditor
{
    explicit ScaledEditor (float scale)
    {
        tarvo::gallery::useOfflineEditorSettings();
        processor.uiScale = scale;
        processor.instanceSerial = 412; // the default unit, not this run's random one
        editor = std::make_unique<TarvoEditor> (processor);
    }

    ~ScaledEditor()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50); // closed menu windows go
    }

    TarvoEditor::Content& content() { return editor->getContent(); }
    float scale() const { return processor.uiScale.load(); }

    TarvoProcessor processor;
    std::unique_ptr<TarvoEditor> editor;
};

// The open menu windows that live on the desktop (not inside the editor).
std::vector<juce::Component*> desktopMenus()
{
    std::vector<juce::Component*> menus;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c->getName() == "menu" && c->isVisible())
            menus.push_back (c);
    return menus;
}

// The editor's area, in content coordinates (UI scale 1), drawn at the editor's scale with every
// menu window open on the desktop over it; the page's (0, 0) is area's top-left.
void paintEditorArea (juce::Graphics& g, ScaledEditor& e, juce::Rectangle<int> area)
{
    const float s = e.scale();
    tarvo::gallery::paintBackground (g, juce::roundToInt ((float) area.getWidth() * s),
                                     juce::roundToInt ((float) area.getHeight() * s));
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::translation (-s * (float) area.getX(), -s * (float) area.getY()));
    {
        juce::Graphics::ScopedSaveState editorOnly (g);
        g.reduceClipRegion (e.editor->getLocalBounds());
        e.editor->paintEntireComponent (g, true);
    }
    for (auto* menu : desktopMenus())
    {
        // The editor is no desktop window here: its screen space is its own coordinates.
        const auto at = menu->getScreenPosition() - e.editor->getScreenPosition();
        juce::Graphics::ScopedSaveState one (g);
        g.addTransform (juce::AffineTransform::scale (menu->getDesktopScaleFactor())
                            .translated ((float) at.x, (float) at.y));
        g.reduceClipRegion (menu->getLocalBounds()); // an opaque menu window fills all it is given
        menu->paintEntireComponent (g, true);
    }
}

//==============================================================================
// The main menu under the menu key: the 405-px window is too short for it, so it is a desktop
// window scaled like the editor, one column, reaching below the editor.
const juce::Rectangle<int> mainMenuArea { 480, 0, 760, 560 };

void paintMainMenu (juce::Graphics& g, float scale)
{
    ScaledEditor e (scale);
    e.content().getToolbar().showMenu();
    paintEditorArea (g, e, mainMenuArea);
}

#define TARVO_MAIN_MENU_PAGE(id, percent)                                                                    \
    TARVO_GALLERY_PAGE (id, "popup-main-menu-" #percent, mainMenuArea.getWidth() * percent / 100,            \
                        mainMenuArea.getHeight() * percent / 100)                                           \
    {                                                                                                        \
        paintMainMenu (g, (float) percent / 100.0f);                                                         \
    }
} // namespace

TARVO_MAIN_MENU_PAGE (popup_main_menu_75, 75)
TARVO_MAIN_MENU_PAGE (popup_main_menu_100, 100)
TARVO_MAIN_MENU_PAGE (popup_main_menu_125, 125)
TARVO_MAIN_MENU_PAGE (popup_main_menu_150, 150)
TARVO_MAIN_MENU_PAGE (popup_main_menu_200, 200)

namespace
{
// The strip's stereo-mode menu over the strip, and the unit menu over the faceplate, at 100 and
// 200 %: windows inside the editor's content.
const juce::Rectangle<int> stripArea { 0, 200, 900, 205 };
const juce::Rectangle<int> unitMenuArea { 0, 39, 900, 366 };
const juce::Rectangle<int> controlMenuArea { 0, 140, 900, 265 };

void paintStereoModeMenu (juce::Graphics& g, float scale)
{
    ScaledEditor e (scale);
    e.content().getStrip().showStereoModeMenu();
    paintEditorArea (g, e, stripArea);
}

void paintUnitMenu (juce::Graphics& g, float scale)
{
    ScaledEditor e (scale);
    e.content().unit1Faceplate()->showUnitMenu();
    paintEditorArea (g, e, unitMenuArea);
}

// Right-clicked at the UNIT LINK key, which a single unit cannot use: only learning and copying act.
void paintDisabledControlMenu (juce::Graphics& g, float scale)
{
    ScaledEditor e (scale);
    auto& content = e.content();
    juce::Component* key = nullptr;
    std::function<void (juce::Component&)> findKey = [&] (juce::Component& c) {
        if (c.getProperties()["paramId"].toString() == "unitLink")
            key = &c;
        for (auto* child : c.getChildren())
            findKey (*child);
    };
    findKey (content);
    if (key == nullptr || key->isEnabled())
        return caption (g, "no disabled UNIT LINK key", 10.0f, 10.0f);

    auto menu = content.buildControlMenu (*key, "unitLink");
    const auto at = key->getScreenBounds().getCentre();
    tarvo::ui::A1MenuLookAndFeel look;
    tarvo::ui::showScaledMenu (std::move (menu), look, *key,
                               juce::PopupMenu::Options().withTargetScreenArea ({ at.x, at.y, 1, 1 }).withMinimumWidth (262));
    paintEditorArea (g, e, controlMenuArea);
    juce::PopupMenu::dismissAllActiveMenus(); // before the look goes
}
} // namespace

TARVO_GALLERY_PAGE (popup_stereo_mode_100, "popup-stereo-mode-menu-100", 900, 205) { paintStereoModeMenu (g, 1.0f); }
TARVO_GALLERY_PAGE (popup_stereo_mode_200, "popup-stereo-mode-menu-200", 1800, 410) { paintStereoModeMenu (g, 2.0f); }
TARVO_GALLERY_PAGE (popup_unit_menu_100, "popup-unit-menu-100", 900, 366) { paintUnitMenu (g, 1.0f); }
TARVO_GALLERY_PAGE (popup_unit_menu_200, "popup-unit-menu-200", 1800, 732) { paintUnitMenu (g, 2.0f); }
TARVO_GALLERY_PAGE (popup_control_menu_disabled, "popup-control-menu-disabled-control", 900, 265)
{
    paintDisabledControlMenu (g, 1.0f);
}

namespace
{
//==============================================================================
// The notices of the toolbar and the "Save preset" plate's question and failure notice, opened by
// the editor's own calls, over the whole editor.
const juce::Rectangle<int> wholeEditor { 0, 0, 900, 405 };

void paintSystemInfoNotice (juce::Graphics& g, float scale)
{
    ScaledEditor e (scale);
    e.content().getToolbar().copySystemInfo();
    paintEditorArea (g, e, wholeEditor);
}

void paintManualNotice (juce::Graphics& g)
{
    ScaledEditor e (1.0f);
    e.content().getToolbar().showManualNotFound (juce::File ("/home/someone/Documents/Halvik DSP/TARVO-20"));
    paintEditorArea (g, e, wholeEditor);
}

// The "Save preset" plate, asked to save under a taken name (question) or into a folder it cannot
// write (notice). The files live in a throw-away HOME.
void paintSaveNotice (juce::Graphics& g, float scale, bool question)
{
    const tarvo::gallery::GalleryHome home ("tarvo-gallery-save-notice");
    {
        ScaledEditor e (scale);
        auto& toolbar = e.content().getToolbar();
        const juce::String name (question ? "Vocal glue" : "Drum bus");
        if (question)
            e.processor.presets().saveUserPreset (name);
        else
        {
            tarvo::presetsFolder().getParentDirectory().createDirectory();
            tarvo::presetsFolder().replaceWithText ("in the way"); // no folder can be made there
        }
        e.processor.presets().loadDefaultPreset();
        toolbar.askSaveAs();
        tarvo::ui::PresetMetaPlate* plate = nullptr;
        for (auto* child : e.content().getChildren())
            if (auto* p = dynamic_cast<tarvo::ui::PresetMetaPlate*> (child))
                plate = p;
        if (plate == nullptr)
            return caption (g, "no plate", 10.0f, 10.0f);
        plate->nameField().setText (name);
        plate->save();
        paintEditorArea (g, e, wholeEditor);
    }
}
} // namespace

TARVO_GALLERY_PAGE (notice_system_info, "notice-system-info", 900, 405) { paintSystemInfoNotice (g, 1.0f); }
TARVO_GALLERY_PAGE (notice_system_info_200, "notice-system-info-200", 1800, 810) { paintSystemInfoNotice (g, 2.0f); }
TARVO_GALLERY_PAGE (notice_manual_not_found, "notice-manual-not-found", 900, 405) { paintManualNotice (g); }
TARVO_GALLERY_PAGE (notice_save_replace, "notice-save-preset-replace", 900, 405) { paintSaveNotice (g, 1.0f, true); }
TARVO_GALLERY_PAGE (notice_save_replace_150, "notice-save-preset-replace-150", 1350, 608)
{
    paintSaveNotice (g, 1.5f, true);
}
TARVO_GALLERY_PAGE (notice_save_failed, "notice-save-preset-failed", 900, 405) { paintSaveNotice (g, 1.0f, false); }
