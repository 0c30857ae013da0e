// Menus and notices of a real editor at the UI scales 100, 150 and 200 %: every popup window is
// drawn at the editor's scale (its size on the screen is the scale times the size the menu look's
// row calls give), the main menu stays one column in the default window, and the notices and the
// replace question open in the product's own plate over the scaled content, in front of the
// "Save preset" plate, answering Return and Escape.
#include "editor/EditorContent.h"
#include "editor/NoticePlate.h"
#include "online/UserManualRequest.h"
#include "presets/PresetsFolder.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/MenuLook.h"
#include "ui/PresetMetaPlate.h"
#include "ui/ScaledMenu.h"
#include "ui/TipRow.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using tarvo::test::ui::pumpMessages;
using tarvo::test::ui::runPostedMessages;
using Content = TarvoEditor::Content;
using Look = tarvo::ui::A1MenuLookAndFeel;

constexpr float scales[] = { 1.0f, 1.5f, 2.0f };

using tarvo::test::ui::findControl;

using tarvo::test::ui::find;

// The toolbar's menu key (the popup menu's window shares its name, but is no tool button).
juce::Component& menuKeyOf (juce::Component& toolbar)
{
    for (auto* child : toolbar.getChildren())
        if (child->getName() == "menu" && dynamic_cast<tarvo::ui::ToolButton*> (child) != nullptr)
            return *child;
    ADD_FAILURE() << "the toolbar has no menu key";
    return toolbar;
}

// The top-level menu window that is open: inside the content or on the desktop.
juce::Component* openMenuWindow (juce::Component& content)
{
    for (auto* child : content.getChildren())
        if (child->getName() == "menu" && child->isVisible())
            return child;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c->getName() == "menu" && c->isVisible())
            return c;
    return nullptr;
}

// What the menu look's row calls make of a window's rows: one column, every row as high as the
// look says (a section header half as high again), the border above and below, nothing scrolled
// away.
void expectOneColumnOfTheLook (juce::Component& window, int expectedRows)
{
    Look look;
    ASSERT_EQ (window.getNumChildComponents(), expectedRows);
    int rowsHeight = 0;
    for (auto* row : window.getChildren())
    {
        EXPECT_EQ (row->getX(), window.getChildComponent (0)->getX()) << "one column";
        const int h = row->getHeight();
        EXPECT_TRUE (h == Look::rowHeight || h == Look::separatorHeight || h == Look::rowHeight * 3 / 2) << h;
        rowsHeight += row->getHeight();
    }
    EXPECT_EQ (window.getHeight(), rowsHeight + 2 * Look::borderSize) << "every row shows, none scrolls";
}

// The window's size on the screen is its own size times the editor's scale.
void expectDrawnAtScale (juce::Component& window, float scale)
{
    const auto onScreen = window.getScreenBounds();
    EXPECT_NEAR (onScreen.getWidth(), scale * (float) window.getWidth(), 1.5f);
    EXPECT_NEAR (onScreen.getHeight(), scale * (float) window.getHeight(), 1.5f);
}

// The menu opens against its target: its top on the target's bottom edge, or its bottom on the
// target's top edge (screen pixels; the menu window rounds its position to its own units).
void expectAttachedTo (juce::Component& window, juce::Rectangle<int> target, float scale)
{
    const auto menu = window.getScreenBounds();
    const bool below = std::abs (menu.getY() - target.getBottom()) <= scale + 1.0f;
    const bool above = std::abs (menu.getBottom() - target.getY()) <= scale + 1.0f;
    EXPECT_TRUE (below || above) << menu.toString() << " against " << target.toString();
    EXPECT_LE (menu.getX(), target.getX() + juce::roundToInt (scale)) << "starts at the target, or left of it at the screen's edge";
}

int rowCount (const juce::PopupMenu& menu)
{
    int rows = 0, trailing = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        ++rows;
        trailing = it.getItem().isSeparator ? 1 : 0;
    }
    return rows - trailing;
}

class EditorScale : public testing::Test
{
protected:
    EditorScale()
    {
        tarvo::settings::setValue ("checkForUpdates", false); // never online in tests
        tarvo::settings::setValue ("quickStartSeen", true);
    }

    ~EditorScale() override { close(); }

    void open (float scale, bool tall = false)
    {
        close();
        processor = std::make_unique<TarvoProcessor>();
        processor->uiScale = scale;
        if (tall)
        {
            setPlain ("dualUnit", 1.0f);
            processor->advancedOpen = true;
        }
        editor = std::make_unique<TarvoEditor> (*processor);
        window = std::make_unique<tarvo::test::ui::DesktopWindow> (*editor, juce::Point<int> { 0, 0 });
        pumpMessages (20);
    }

    void close()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (20);
        window.reset();
        editor.reset();
        processor.reset();
        pumpMessages (20);
    }

    void setPlain (const char* id, float plain)
    {
        auto* p = processor->parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    Content& content() { return editor->getContent(); }
    TarvoEditor::Toolbar& toolbar() { return content().getToolbar(); }

    // Checks the menu window that opened for one column at the editor's scale (and, when given,
    // against its target's screen area), then closes it; true when it was inside the content.
    bool expectScaledMenu (float scale, int rows, std::optional<juce::Rectangle<int>> target = {})
    {
        runPostedMessages();
        auto* menu = openMenuWindow (content());
        EXPECT_NE (menu, nullptr);
        const bool inside = menu != nullptr && menu->getParentComponent() == &content();
        if (menu != nullptr)
        {
            expectOneColumnOfTheLook (*menu, rows);
            expectDrawnAtScale (*menu, scale);
            if (target.has_value())
                expectAttachedTo (*menu, *target, scale);
        }
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (20);
        return inside;
    }

    tarvo::test::ScopedHome home { "editor-scale" };
    std::unique_ptr<TarvoProcessor> processor;
    std::unique_ptr<TarvoEditor> editor;
    std::unique_ptr<tarvo::test::ui::DesktopWindow> window;
};

//==============================================================================
// Every popup of the editor at 100, 150 and 200 %.
TEST_F (EditorScale, EveryPopupIsDrawnAtTheEditorsScale)
{
    for (const auto scale : scales)
    {
        SCOPED_TRACE (scale);
        open (scale);

        // The control menu, the stereo-mode menu (L/R, M/S) and the unit menu open inside the
        // scaled content.
        auto* input = findControl (content(), "input");
        ASSERT_NE (input, nullptr);
        content().showControlMenu (*input, "input");
        EXPECT_TRUE (expectScaledMenu (scale, 8));

        // A window inside the content leaves what lies under its rounded corners as it was.
        const auto before = tarvo::test::ui::renderComponent (content());
        content().getStrip().showStereoModeMenu();
        if (auto* menu = openMenuWindow (content()))
        {
            const auto corner = menu->getPosition();
            EXPECT_TRUE (tarvo::test::ui::pixelNear (tarvo::test::ui::renderComponent (content()), corner.x, corner.y,
                                                     before.getPixelAt (corner.x, corner.y), 6));
        }
        EXPECT_TRUE (expectScaledMenu (scale, 2, content().getStrip().modeLabel.getScreenBounds()));

        auto* faceplate = content().unit1Faceplate();
        ASSERT_NE (faceplate, nullptr);
        const int unitRows = rowCount (faceplate->buildUnitMenu());
        faceplate->showUnitMenu();
        expectScaledMenu (scale, unitRows);

        // The browser's row menu: Favourite, Hide for a factory preset.
        ASSERT_TRUE (toolbar().onPresetNameClick != nullptr);
        toolbar().onPresetNameClick (toolbar().nameArea.toNearestInt());
        auto& browser = content().getBrowser();
        ASSERT_TRUE (browser.isVisible());
        browser.showRowMenu ({ processor->presets().getCurrentPreset().name, 0 });
        auto* rowMenu = openMenuWindow (content());
        ASSERT_NE (rowMenu, nullptr);
        expectScaledMenu (scale, rowMenu->getNumChildComponents());
        browser.dismiss();

        // The "Save preset" plate's category menu, and the plate itself (tag suggestions and all),
        // at the editor's scale.
        toolbar().askSaveAs();
        auto* plate = find<tarvo::ui::PresetMetaPlate> (content());
        ASSERT_NE (plate, nullptr);
        EXPECT_EQ (plate->getParentComponent(), &content());
        EXPECT_NEAR ((float) plate->getScreenBounds().getWidth(), scale * 900.0f, 1.5f);
        plate->showCategoryMenu();
        expectScaledMenu (scale, tarvo::ui::PresetMetaPlate::categoryLabels().size());
        plate->close();
        pumpMessages();
    }
}

// The main menu (22 rows with an update known) in the default 900 x 405 window: one column, on the
// desktop past the window's bottom, scaled like the editor; its sub-menus follow its scale. In a
// window tall enough for it, it opens inside the content.
TEST_F (EditorScale, MainMenuIsOneColumnAtEveryScale)
{
    for (const auto scale : scales)
    {
        SCOPED_TRACE (scale);
        open (scale);
        ASSERT_EQ (editor->getHeight(), juce::roundToInt (405.0f * scale));

        const int rows = rowCount (toolbar().buildMenu());
        toolbar().showMenu();
        runPostedMessages();
        auto* menu = openMenuWindow (content());
        ASSERT_NE (menu, nullptr);
        EXPECT_TRUE (menu->isOnDesktop()) << "405 is too short for it";
        expectOneColumnOfTheLook (*menu, rows);
        expectDrawnAtScale (*menu, scale);
        expectAttachedTo (*menu, menuKeyOf (toolbar()).getScreenBounds(), scale);
        EXPECT_GT (menu->getScreenBounds().getBottom(), editor->getScreenBounds().getBottom()) << "past the editor";
        Look look;
        EXPECT_EQ (menu->getWidth(), tarvo::ui::oneColumnWidth (toolbar().buildMenu(), look, 236));
        EXPECT_NEAR (menu->getScreenBounds().getRight(), editor->getScreenBounds().getRight(), scale + 1.0f)
            << "ends at the editor's right edge, not past it";

        // The UI size sub-menu, opened from its row as the pointer would: the same scale.
        juce::Component* sizeRow = nullptr;
        for (auto* row : menu->getChildren())
            for (auto* inner : row->getChildren())
                if (auto* tip = dynamic_cast<tarvo::ui::TipRow*> (inner); tip != nullptr && tip->shownItem().text == "UI size")
                    sizeRow = row;
        ASSERT_NE (sizeRow, nullptr);
        if (auto* handler = sizeRow->getAccessibilityHandler())
            handler->getActions().invoke (juce::AccessibilityActionType::showMenu);
        runPostedMessages();
        juce::Component* subMenu = nullptr;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != menu && c->getName() == "menu" && c->isVisible())
                subMenu = c;
        ASSERT_NE (subMenu, nullptr);
        expectOneColumnOfTheLook (*subMenu, 5);
        expectDrawnAtScale (*subMenu, scale);

        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (20);
    }

    // Two units and the drawer at 100 %: the window is 897 high and holds the menu.
    open (1.0f, true);
    ASSERT_GT (content().getHeight(), 800);
    toolbar().showMenu();
    runPostedMessages();
    auto* menu = openMenuWindow (content());
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menu->getParentComponent(), &content());
    expectOneColumnOfTheLook (*menu, rowCount (toolbar().buildMenu()));
}

TEST (ScaledMenu, OneColumnHeightAndFitFollowTheLook)
{
    Look look;
    juce::PopupMenu menu;
    menu.addItem (1, "One");
    menu.addSeparator();
    menu.addSectionHeader ("Header");
    menu.addItem (2, "Two");
    menu.addSeparator(); // a trailing separator is not shown
    // The menu window makes a section header half as high again as a row.
    const int height = 2 * Look::rowHeight + Look::rowHeight * 3 / 2 + Look::separatorHeight + 2 * Look::borderSize;
    EXPECT_EQ (tarvo::ui::oneColumnHeight (menu, look), height);

    // The menu window keeps the border all round and 24 px of its parent's height free.
    juce::Component layer;
    layer.setSize (300, height + 2 * Look::borderSize + 24);
    tarvo::test::ui::DesktopWindow shown (layer, { 0, 0 });
    EXPECT_TRUE (tarvo::ui::fitsInside (layer, height, look));
    EXPECT_FALSE (tarvo::ui::fitsInside (layer, height + 1, look));
}

//==============================================================================
// The notices and the question in the product's plate, at the editor's scale.
class EditorNotices : public EditorScale
{
protected:
    NoticePlate* notice() { return find<NoticePlate> (content()); }

    // The notice that opened: over the whole content, in front of everything, its card drawn at
    // the editor's scale, with the keyboard focus.
    NoticePlate* expectNotice (float scale, const juce::String& title, bool question)
    {
        runPostedMessages();
        auto* plate = notice();
        EXPECT_NE (plate, nullptr);
        if (plate == nullptr)
            return nullptr;
        EXPECT_EQ (plate->getParentComponent(), &content());
        EXPECT_EQ (plate->getBounds(), content().getLocalBounds());
        EXPECT_EQ (content().getComponentAt (plate->cardBounds().getCentre().toInt()), plate) << "in front";
        EXPECT_EQ (content().getComponentAt (juce::Point<int> { 1, 1 }), plate) << "over all of it";
        EXPECT_EQ (plate->getTitle(), title);
        EXPECT_EQ (plate->isQuestion(), question);
        EXPECT_EQ (plate->cancelBounds().isEmpty(), ! question);
        EXPECT_TRUE (plate->hasKeyboardFocus (true));
        const auto card = content().localAreaToGlobal (plate->cardBounds().toNearestInt());
        EXPECT_NEAR ((float) card.getWidth(), scale * plate->cardBounds().getWidth(), 1.5f);
        return plate;
    }

    bool closesOn (const juce::KeyPress& key)
    {
        juce::Component::SafePointer<NoticePlate> plate (notice());
        window->pressKey (key);
        runPostedMessages(); // a closed plate is deleted from a posted message
        return plate == nullptr && notice() == nullptr;
    }

    const juce::KeyPress returnKey { juce::KeyPress::returnKey }, escapeKey { juce::KeyPress::escapeKey };
};

TEST_F (EditorNotices, SystemInfoAndManualNoticesAtEveryScale)
{
    const juce::File folder ("/home/user/Documents/Halvik DSP/TARVO-20");
    EXPECT_EQ (tarvo::online::manualNotFoundMessage (folder),
               "The manual was not found. Put TARVO-20-User-Manual.pdf in:\n/home/user/Documents/Halvik DSP/TARVO-20");
    for (const auto scale : scales)
    {
        SCOPED_TRACE (scale);
        open (scale);

        toolbar().copySystemInfo();
        auto* info = expectNotice (scale, "TARVO-20", false);
        ASSERT_NE (info, nullptr);
        EXPECT_EQ (info->getMessage(), "System info copied. Paste it into your support e-mail.");
        EXPECT_TRUE (closesOn (returnKey));

        toolbar().showManualNotFound (folder);
        auto* manual = expectNotice (scale, "User manual", false);
        ASSERT_NE (manual, nullptr);
        EXPECT_EQ (manual->getMessage(), tarvo::online::manualNotFoundMessage (folder));
        EXPECT_FALSE (closesOn (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_TRUE (closesOn (escapeKey));
    }
}

// "Save preset" over another user preset's name asks in front of the plate: Escape (CANCEL) keeps
// the plate for another name, Return (OK) replaces. A save that fails tells so in front of the
// plate, which stays open.
TEST_F (EditorNotices, SavePresetQuestionAndFailureShowInFrontOfThePlate)
{
    for (const auto scale : scales)
    {
        SCOPED_TRACE (scale);
        open (scale);
        ASSERT_TRUE (processor->presets().saveUserPresetWithMeta ("Taken", { "Drums", {}, "first" }));
        processor->presets().loadDefaultPreset();

        toolbar().askSaveAs();
        juce::Component::SafePointer<tarvo::ui::PresetMetaPlate> plate (find<tarvo::ui::PresetMetaPlate> (content()));
        ASSERT_NE (plate, nullptr);
        plate->nameField().setText ("Taken");
        plate->descriptionField().setText ("second");
        plate->save();

        auto* question = expectNotice (scale, "Save preset", true);
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (content().getComponentAt (question->cardBounds().getCentre().toInt()), question) << "above the plate";
        EXPECT_TRUE (closesOn (escapeKey));
        ASSERT_NE (plate, nullptr);
        EXPECT_TRUE (plate->isVisible());
        EXPECT_TRUE (plate->nameField().hasKeyboardFocus (false)) << "back to the name";
        EXPECT_EQ (tarvo::readPresetMeta (tarvo::presetsFolder().getChildFile ("Taken.tarvo20")).description, "first");

        plate->save();
        ASSERT_NE (expectNotice (scale, "Save preset", true), nullptr);
        EXPECT_TRUE (closesOn (returnKey));
        EXPECT_EQ (plate, nullptr) << "replaced and closed";
        EXPECT_EQ (tarvo::readPresetMeta (tarvo::presetsFolder().getChildFile ("Taken.tarvo20")).description, "second");

        // A file where the presets folder should be: no write succeeds (also as root).
        const auto folder = tarvo::presetsFolder();
        ASSERT_TRUE (folder.deleteRecursively());
        ASSERT_TRUE (folder.replaceWithText ("not a folder"));
        toolbar().askSaveAs();
        plate = find<tarvo::ui::PresetMetaPlate> (content());
        ASSERT_NE (plate, nullptr);
        plate->nameField().setText ("Blocked");
        plate->save();
        auto* failed = expectNotice (scale, "Save preset", false);
        ASSERT_NE (failed, nullptr);
        EXPECT_TRUE (failed->getMessage().contains ("\"Blocked\" could not be saved")) << failed->getMessage();
        EXPECT_TRUE (closesOn (returnKey));
        ASSERT_NE (plate, nullptr) << "the plate stays for another try";
        EXPECT_TRUE (plate->isVisible());
        plate->close();
        ASSERT_TRUE (folder.deleteFile());
        runPostedMessages();
    }
}

// A question answers once: OK or CANCEL by the keys, CANCEL by a click outside the card, and CANCEL
// when it goes with what it covers before anyone answered.
TEST (NoticePlateQuestion, AnswersOnceEveryWay)
{
    juce::Component parent;
    parent.setSize (900, 405);
    tarvo::test::ui::DesktopWindow window (parent);
    std::vector<bool> answers;
    const auto record = [&answers] (bool ok) { answers.push_back (ok); };

    auto* plate = &NoticePlate::ask (parent, "Save preset", "Replace it?", record);
    EXPECT_GT (plate->okBounds().getX(), plate->cancelBounds().getRight()) << "OK right of CANCEL";
    window.click (plate->cancelBounds().getCentre());
    plate = &NoticePlate::ask (parent, "Save preset", "Replace it?", record);
    window.click (plate->okBounds().getCentre());
    plate = &NoticePlate::ask (parent, "Save preset", "Replace it?", record);
    window.click ({ 450.0f, plate->cardBounds().getY() - 3.0f });
    runPostedMessages();
    EXPECT_EQ (answers, (std::vector<bool> { false, true, false }));

    auto gone = std::make_unique<juce::Component>();
    gone->setSize (900, 405);
    auto* shown = new tarvo::test::ui::DesktopWindow (*gone);
    juce::Component::SafePointer<NoticePlate> left (&NoticePlate::ask (*gone, "Save preset", "Replace it?", record));
    delete shown;
    gone.reset();
    EXPECT_EQ (left, nullptr) << "deleted with what it covered";
    EXPECT_EQ (answers, (std::vector<bool> { false, true, false, false }));
}
} // namespace
