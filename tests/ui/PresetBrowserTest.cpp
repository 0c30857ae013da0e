// The preset browser bound to a real processor, with real preset files, favourites and settings in
// a temporary HOME, shown on a desktop window and driven with real mouse, wheel and key events: its
// lists and search, the stars and "favorites.txt", hiding, the row menu's rename and delete with
// their questions and notices on the editor's notice plate, placement, dismissal, tooltips and a few painted pixels.
#include "editor/NoticePlate.h"
#include "presets/FactoryPreset.h"
#include "presets/Favorites.h"
#include "presets/PresetLists.h"
#include "presets/PresetsFolder.h"
#include "presets/Trash.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/UnreadablePresets.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/PresetBrowser.h"
#include "ui/PresetMetaPlate.h"

#include <gtest/gtest.h>

using namespace tarvo;
using test::ui::DesktopWindow;
using test::ui::pixelNear;
using test::ui::pumpMessages;
using test::ui::runPostedMessages;
using Entries = std::vector<ui::PresetBrowser::Entry>;

namespace
{
const juce::Rectangle<int> presetNameArea { 330, 6, 240, 27 };

juce::StringArray namesOf (const Entries& entries)
{
    juce::StringArray names;
    for (const auto& e : entries)
        names.add (e.name);
    return names;
}

// The factory presets of one stored category, in table order.
juce::StringArray factoryNames (const char* category, const juce::StringArray& except = {})
{
    juce::StringArray names;
    for (const auto& p : factoryPresets())
        if (juce::String (p.category) == category && ! except.contains (p.name))
            names.add (p.name);
    return names;
}

int factoryIndex (const juce::String& name)
{
    const auto& table = factoryPresets();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name)
            return (int) i;
    return -1;
}

juce::StringArray operator+ (juce::StringArray a, const juce::StringArray& b)
{
    a.addArray (b);
    return a;
}

template <typename Type>
Type* findChild (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* found = dynamic_cast<Type*> (child))
            return found;
    return nullptr;
}

class PresetBrowserTest : public testing::Test
{
protected:
    PresetBrowserTest()
    {
        parent.setSize (900, 600);
        parent.addChildComponent (browser);
        browser.onClose = [this] { ++closes; };
        browser.askOnPlate = NoticePlate::asker(); // as the editor does
    }

    static juce::File writePreset (const juce::String& name, const juce::String& category, const juce::String& tags,
                                   const juce::String& description)
    {
        auto file = presetsFolder().getChildFile (name + ".tarvo20");
        file.getParentDirectory().createDirectory();
        juce::XmlElement root ("TARVO20PRESET");
        root.setAttribute ("input", 20.0);
        root.setAttribute ("presetCategory", category);
        root.setAttribute ("presetTags", tags);
        root.setAttribute ("presetDescription", description);
        EXPECT_TRUE (root.writeTo (file));
        return file;
    }

    // A small library: metadata categories that map onto a browser category ("Vocals", "Drums",
    // "Leads") or onto none ("Bass"), two recent loads and one hidden factory preset.
    void makeLibrary()
    {
        writePreset ("Vox Air", "Vocals", "zephyr,bright", "Airy lead");
        writePreset ("Kick Glue", "Drums", "kick", "Quokka drum bus");
        writePreset ("Synth Lead", "Leads", "", "");
        writePreset ("Bass Thing", "Bass", "", "");
        processor.presets().rescanUserPresets();
        processor.presets().loadPreset (userIndex ("Vox Air"));
        processor.presets().loadPreset (factoryIndex ("Kick Parallel Smack"));
        setPresetHidden ("Hi-Hat Control", true);
    }

    int userIndex (const juce::String& name) const
    {
        const auto files = processor.presets().getUserPresets();
        for (int i = 0; i < files.size(); ++i)
            if (files[i].getFileNameWithoutExtension() == name)
                return tarvo::numFactoryPresets() + i;
        return -1;
    }

    void open() { browser.showBelow (presetNameArea); }

    juce::Point<float> rowCentre (int r) const
    {
        return browser.getPosition().toFloat() + ui::PresetBrowser::listRowArea (browser.getWidth(), r).toFloat().getCentre();
    }
    juce::Point<float> starCentre (int r) const
    {
        return browser.getPosition().toFloat() + juce::Point<float> ((float) browser.getWidth() - 20.0f, (float) (64 + 19 * r) + 9.5f);
    }
    juce::Point<float> categoryCentre (int i) const
    {
        return browser.getPosition().toFloat() + ui::PresetBrowser::categoryRowArea (i).toFloat().getCentre();
    }

    int rowOf (const juce::String& name) const
    {
        const auto names = namesOf (browser.visibleEntries());
        return names.indexOf (name) - browser.getScrollOffset();
    }

    void selectCategory (DesktopWindow& window, const juce::String& name)
    {
        window.click (categoryCentre (ui::browserCategories().indexOf (name)));
        ASSERT_EQ (browser.getSelectedCategory(), name);
    }

    // The row menu's window, a child of the browser's parent.
    juce::Component* menuWindow()
    {
        for (auto* child : parent.getChildren())
            if (child->getName() == "menu" && child->isVisible())
                return child;
        return nullptr;
    }

    // Clicks the row of the open menu that reads text, with the pointer, as the user does.
    bool chooseMenuItem (DesktopWindow& window, const juce::String& text)
    {
        pumpMessages (300); // the menu ignores a release in its first 250 ms
        const int row = menuItems().indexOf (text);
        auto* menu = menuWindow();
        if (row < 0 || menu == nullptr)
            return false;
        auto* item = menu->getChildComponent (row);
        const auto at = parent.getLocalArea (item, item->getLocalBounds()).getCentre().toFloat();
        window.moveTo (at);
        pumpMessages (20);
        window.click (at);
        runPostedMessages(); // the menu runs the chosen item's action from a posted message
        return menuWindow() == nullptr;
    }

    juce::StringArray menuItems()
    {
        runPostedMessages();
        juce::StringArray items;
        if (auto* menu = menuWindow())
            for (auto* item : menu->getChildren())
                if (auto* handler = item->getAccessibilityHandler())
                    items.add (handler->getTitle());
        return items;
    }

    // The notice plate showing now (a closed one hides at once and goes later).
    NoticePlate* notice()
    {
        for (auto* child : parent.getChildren())
            if (auto* plate = dynamic_cast<NoticePlate*> (child); plate != nullptr && plate->isVisible())
                return plate;
        return nullptr;
    }

    // Clicks the notice's key that reads label, with the pointer, and lets its answer run.
    void pressPlateKey (DesktopWindow& window, const juce::String& label)
    {
        auto* plate = notice();
        ASSERT_NE (plate, nullptr) << label;
        const auto key = label == plate->getOkLabel() ? plate->okBounds()
                       : label == plate->getCancelLabel() ? plate->cancelBounds() : juce::Rectangle<float>();
        ASSERT_FALSE (key.isEmpty()) << label << " on " << plate->getTitle();
        window.click (plate->getPosition().toFloat() + key.getCentre());
        runPostedMessages();
    }

    test::ScopedHome home { "browser" };
    TarvoProcessor processor;
    juce::Component parent;
    ui::PresetBrowser browser { processor.presets() };
    int closes = 0;
};
} // namespace

TEST_F (PresetBrowserTest, CategoriesAndSearchListTheRightEntries)
{
    makeLibrary();
    open();
    const auto drums = factoryNames ("Drums", { "Hi-Hat Control" });
    struct Case
    {
        const char* category;
        const char* search;
        juce::StringArray expected;
    };
    const Case cases[] = {
        { "User", "", { "Bass Thing", "Kick Glue", "Synth Lead", "Vox Air" } },
        { "Recent", "", { "Kick Parallel Smack", "Vox Air" } },
        { "Drums", "", drums + juce::StringArray { "Kick Glue" } },
        { "Vocal", "", factoryNames ("Vocals") + juce::StringArray { "Vox Air" } },
        { "Keys / Synth", "", factoryNames ("Keys") + juce::StringArray { "Synth Lead" } },
        { "Guitar / Bass", "", factoryNames ("Guitar") },
        { "Favorites", "", {} },
        { "User", "   ", { "Bass Thing", "Kick Glue", "Synth Lead", "Vox Air" } }, // blanks are no search
        { "User", "zeph", { "Vox Air" } },                 // in Recent, Vocal and User, found once
        { "User", "kick parallel smack", { "Kick Parallel Smack" } }, // recent and in Drums, found once
        { "User", "ephyr", {} },                           // tags match at their start
        { "Drums", "QUOKKA", { "Kick Glue" } },            // description, any case
        { "Drums", "quokka glue", { "Kick Glue" } },       // every word somewhere
        { "Drums", "quokka drum", { "Kick Glue" } },       // the whole text
        { "Drums", "drum quokka", { "Kick Glue" } },       // the words
        { "Drums", "hi-hat", {} },                                                 // hidden everywhere
    };

    DesktopWindow window (parent);
    for (const auto& c : cases)
    {
        selectCategory (window, c.category);
        browser.getSearchBox().setText (c.search, true);
        EXPECT_EQ (namesOf (browser.visibleEntries()), c.expected) << c.category << " / \"" << c.search << "\"";
    }

    browser.getSearchBox().clear();
    EXPECT_EQ (namesOf (browser.entriesFor ("User")), juce::StringArray ({ "Bass Thing", "Kick Glue", "Synth Lead", "Vox Air" }));
    EXPECT_EQ (browser.descriptionFor (userIndex ("Vox Air")), "Airy lead");
    EXPECT_EQ (browser.tagsFor (userIndex ("Vox Air")), juce::StringArray ({ "zephyr", "bright" }));
    EXPECT_EQ (browser.descriptionFor (-1), juce::String());

    // With hidden presets shown, the hidden one is back in its category and in the search.
    setShowHiddenPresets (true);
    EXPECT_TRUE (namesOf (browser.entriesFor ("Drums")).contains ("Hi-Hat Control"));
    browser.getSearchBox().setText ("hi-hat", true);
    EXPECT_EQ (namesOf (browser.visibleEntries()), juce::StringArray ("Hi-Hat Control"));
}

// Unreadable files stay listed, greyed, so the user can tell; choosing one names the file in a
// notice, keeps the current preset and leaves the browser open.
TEST_F (PresetBrowserTest, UnreadablePresetsAreGreyedAndChoosingOneShowsANotice)
{
    writePreset ("Good", "User", "", "");
    processor.presets().rescanUserPresets();
    processor.presets().loadPreset (0); // a factory preset: no user row is drawn as the current one
    DesktopWindow window (parent);

    for (const auto& unreadable : test::unreadablePresets())
    {
        SCOPED_TRACE (unreadable.what);
        const auto file = presetsFolder().getChildFile ("Broken.tarvo20");
        ASSERT_TRUE (file.replaceWithData (unreadable.bytes.getData(), unreadable.bytes.getSize()));
        processor.presets().rescanUserPresets();
        open();
        selectCategory (window, "User");
        ASSERT_EQ (namesOf (browser.visibleEntries()), juce::StringArray ({ "Broken", "Good" }));

        // The brightest pixel of a row's name is the text's own colour.
        window.moveTo (browser.getPosition().toFloat() + juce::Point<float> (60.0f, 300.0f)); // no row hovered
        const auto picture = test::ui::renderComponent (browser);
        const auto inkOf = [&picture] (int row)
        {
            const auto y = ui::PresetBrowser::listRowArea (picture.getWidth(), row).getCentreY();
            float brightest = 0.0f;
            for (int x = 181; x < 260; ++x)
                for (int dy = -4; dy <= 4; ++dy)
                    brightest = juce::jmax (brightest, picture.getPixelAt (x, y + dy).getBrightness());
            return brightest;
        };
        EXPECT_LT (inkOf (0), 0.62f) << "the unreadable name is greyed";
        EXPECT_GT (inkOf (1), 0.75f) << "a readable name is not";

        window.moveTo (rowCentre (0));
        EXPECT_TRUE (browser.getTooltip().contains ("cannot be read")) << browser.getTooltip();

        const auto before = processor.presets().getCurrentPreset();
        window.click (rowCentre (0));
        EXPECT_TRUE (browser.isVisible()) << "the browser stays open";
        EXPECT_EQ (processor.presets().getCurrentPreset().index, before.index);
        EXPECT_EQ (processor.presets().getCurrentPreset().name, before.name);
        ASSERT_NE (notice(), nullptr);
        EXPECT_TRUE (notice()->getMessage().contains (file.getFullPathName())) << notice()->getMessage();
        pressPlateKey (window, "OK");
        EXPECT_EQ (notice(), nullptr);
        browser.dismiss();
    }
}

TEST_F (PresetBrowserTest, StarsAreWrittenToTheFavouritesFileInStarringOrder)
{
    writePreset ("Mix Glue", "User", "", ""); // a user preset with a factory preset's name
    processor.presets().rescanUserPresets();
    open();
    DesktopWindow window (parent);
    selectCategory (window, "Mix Bus");

    window.click (starCentre (rowOf ("New York Parallel")));
    window.click (starCentre (rowOf ("Mix Glue")));
    EXPECT_TRUE (browser.isVisible()) << "a star leaves the browser open";
    EXPECT_EQ (favoritesFile().loadFileAsString(), "New York Parallel\r\nMix Glue");
    EXPECT_EQ (namesOf (browser.entriesFor ("Favorites")), juce::StringArray ({ "Mix Glue", "New York Parallel", "Mix Glue" }))
        << "the factory and the user preset share the star";

    // A copy written by another instance: un-starring removes every copy of the name.
    saveFavorites ({ "Mix Glue", "New York Parallel", "Mix Glue" });
    browser.loadFavorites();
    window.click (starCentre (rowOf ("Mix Glue")));
    EXPECT_EQ (favoritesFile().loadFileAsString(), "New York Parallel");

    // Opening reads the file again; blank lines and a CR before LF are dropped, the rest kept as is.
    favoritesFile().replaceWithText ("  \r\nBus Glue\r\n\r\n Soft Glue\n");
    open();
    EXPECT_EQ (browser.getFavorites(), juce::StringArray ({ "Bus Glue", " Soft Glue" }));
}

TEST_F (PresetBrowserTest, RowMenuHidesAndUnhidesFactoryPresets)
{
    open();
    DesktopWindow window (parent);
    selectCategory (window, "Drums");
    const auto row = rowOf ("Snare Smack");
    window.click (rowCentre (row), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (menuItems(), juce::StringArray ("Hide"));
    ASSERT_TRUE (chooseMenuItem (window, "Hide"));
    EXPECT_EQ (hiddenPresets(), juce::StringArray ("Snare Smack"));
    EXPECT_FALSE (namesOf (browser.visibleEntries()).contains ("Snare Smack"));

    setShowHiddenPresets (true);
    window.click (rowCentre (rowOf ("Snare Smack")), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (menuItems(), juce::StringArray ("Unhide"));
    ASSERT_TRUE (chooseMenuItem (window, "Unhide"));
    EXPECT_TRUE (hiddenPresets().isEmpty());

    // A right-click on a row position without an entry opens nothing.
    writePreset ("Only", "User", "", "");
    open();
    selectCategory (window, "User");
    window.click (rowCentre (5), juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (menuItems().isEmpty());
}

TEST_F (PresetBrowserTest, RenameFromTheRowMenuCarriesStarAndRecentEntry)
{
    writePreset ("Old", "User", "", "");
    writePreset ("Taken", "User", "", "");
    processor.presets().rescanUserPresets();
    processor.presets().loadPreset (userIndex ("Old"));
    saveFavorites ({ "Old" });
    open();
    DesktopWindow window (parent);
    ASSERT_EQ (browser.getSelectedCategory(), "User") << "a user preset is current";

    window.click (rowCentre (rowOf ("Old")), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (menuItems(), juce::StringArray ({ "Edit category / tags...", "Rename...", "Delete..." }));
    ASSERT_TRUE (chooseMenuItem (window, "Rename..."));
    ASSERT_NE (notice(), nullptr);
    EXPECT_EQ (notice()->getTitle(), "Rename preset");
    EXPECT_EQ (notice()->getMessage(), "New name:");
    EXPECT_EQ (notice()->getOkLabel(), "Rename");
    EXPECT_EQ (notice()->getCancelLabel(), "Cancel");
    ASSERT_NE (notice()->getField(), nullptr);
    EXPECT_EQ (notice()->getField()->getText(), "Old");
    EXPECT_TRUE (notice()->getField()->hasKeyboardFocus (false)) << "typing replaces the selected name";

    // A taken name typed and confirmed with Return: nothing moves, a notice says why.
    window.typeText ("Taken");
    EXPECT_EQ (notice()->getField()->getText(), "Taken");
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    runPostedMessages(); // a text field hands Return on from a posted message
    ASSERT_NE (notice(), nullptr);
    EXPECT_EQ (notice()->getTitle(), "Rename preset");
    EXPECT_TRUE (notice()->getMessage().contains ("already exists")) << notice()->getMessage();
    EXPECT_TRUE (presetsFolder().getChildFile ("Old.tarvo20").existsAsFile());
    pressPlateKey (window, "OK");
    EXPECT_EQ (notice(), nullptr);

    // Control characters (pasted) become blanks; star, recent entry and the current preset follow.
    browser.rename (userIndex ("Old"));
    runPostedMessages();
    notice()->getField()->setText (juce::String ("New\tName\n"));
    pressPlateKey (window, "Rename");
    EXPECT_EQ (notice(), nullptr);
    EXPECT_TRUE (presetsFolder().getChildFile ("New Name.tarvo20").existsAsFile());
    EXPECT_EQ (favoritesFile().loadFileAsString(), "New Name");
    EXPECT_EQ (browser.getFavorites(), juce::StringArray ("New Name"));
    EXPECT_EQ (recentPresets()[0], "U:New Name");
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "New Name");
    EXPECT_EQ (namesOf (browser.visibleEntries()), juce::StringArray ({ "New Name", "Taken" }));

    // Cancel and Escape change nothing.
    browser.rename (userIndex ("Taken"));
    runPostedMessages();
    window.typeText ("Other");
    pressPlateKey (window, "Cancel");
    EXPECT_EQ (notice(), nullptr);
    browser.rename (userIndex ("Taken"));
    runPostedMessages();
    window.typeText ("Other");
    window.pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    runPostedMessages();
    EXPECT_EQ (notice(), nullptr);
    EXPECT_TRUE (presetsFolder().getChildFile ("Taken.tarvo20").existsAsFile());
    EXPECT_FALSE (presetsFolder().getChildFile ("Other.tarvo20").exists());
}

TEST_F (PresetBrowserTest, EditFromTheRowMenuWritesTheMetadata)
{
    writePreset ("Edited", "Vocals", "old", "Before");
    processor.presets().rescanUserPresets();
    open();
    DesktopWindow window (parent);
    selectCategory (window, "User");

    window.click (rowCentre (rowOf ("Edited")), juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (chooseMenuItem (window, "Edit category / tags..."));
    auto* plate = findChild<ui::PresetMetaPlate> (parent);
    ASSERT_NE (plate, nullptr);
    EXPECT_EQ (plate->nameField().getText(), "Edited");
    EXPECT_TRUE (plate->nameField().isReadOnly());
    EXPECT_EQ (plate->getCategoryIndex(), ui::PresetMetaPlate::categoryNames().indexOf ("Vocals"));

    plate->descriptionField().setText ("After");
    plate->save();
    runPostedMessages();
    EXPECT_EQ (browser.descriptionFor (userIndex ("Edited")), "After");
    EXPECT_EQ (browser.tagsFor (userIndex ("Edited")), juce::StringArray ("old"));
    EXPECT_TRUE (namesOf (browser.entriesFor ("Vocal")).contains ("Edited")) << "the category it kept";
}

TEST_F (PresetBrowserTest, DeleteGoesToTheTrashOrAsksBeforeDeletingForGood)
{
    writePreset ("Doomed", "User", "", "");
    writePreset ("Stubborn", "User", "", "");
    processor.presets().rescanUserPresets();
    open();
    DesktopWindow window (parent);
    selectCategory (window, "User");

    window.click (rowCentre (rowOf ("Doomed")), juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (chooseMenuItem (window, "Delete..."));
    ASSERT_NE (notice(), nullptr);
    EXPECT_EQ (notice()->getTitle(), "Delete preset");
    EXPECT_EQ (notice()->getMessage(), "Delete \"Doomed\"? It goes to the recycle bin.");
    EXPECT_EQ (notice()->getField(), nullptr);
    // Return does not delete: only the key does.
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    runPostedMessages();
    ASSERT_NE (notice(), nullptr);
    EXPECT_TRUE (presetsFolder().getChildFile ("Doomed.tarvo20").existsAsFile());
    pressPlateKey (window, "Delete");
    EXPECT_FALSE (presetsFolder().getChildFile ("Doomed.tarvo20").exists());
    EXPECT_TRUE (homeTrashFolder().getChildFile ("files/Doomed.tarvo20").existsAsFile());
    EXPECT_TRUE (homeTrashFolder().getChildFile ("info/Doomed.tarvo20.trashinfo").existsAsFile());
    EXPECT_EQ (namesOf (browser.visibleEntries()), juce::StringArray ("Stubborn"));

    // No trash to be had (its "files" folder is blocked by a file): the user is asked again.
    homeTrashFolder().getChildFile ("files").deleteRecursively();
    homeTrashFolder().getChildFile ("files").replaceWithText ("in the way");
    window.moveTo (rowCentre (rowOf ("Stubborn")));
    browser.grabKeyboardFocus();
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::deleteKey)));
    runPostedMessages();
    pressPlateKey (window, "Delete");
    ASSERT_NE (notice(), nullptr);
    EXPECT_TRUE (notice()->getMessage().contains ("could not be moved to the recycle bin")) << notice()->getMessage();
    EXPECT_TRUE (presetsFolder().getChildFile ("Stubborn.tarvo20").existsAsFile());
    pressPlateKey (window, "Delete for good");
    EXPECT_FALSE (presetsFolder().getChildFile ("Stubborn.tarvo20").exists());
    EXPECT_EQ (notice(), nullptr);
    EXPECT_TRUE (browser.visibleEntries().empty());
}

TEST_F (PresetBrowserTest, AFailedDeleteShowsANotice)
{
    writePreset ("Locked", "User", "", "");
    processor.presets().rescanUserPresets();
    open();
    DesktopWindow window (parent);
    // Listed as a file, then replaced by a folder with something in it: neither the trash nor a
    // plain delete takes it (whoever runs the test, root included).
    const auto locked = presetsFolder().getChildFile ("Locked.tarvo20");
    ASSERT_TRUE (locked.deleteFile() && locked.getChildFile ("inside").create());

    browser.confirmDelete (userIndex ("Locked"));
    runPostedMessages();
    pressPlateKey (window, "Delete");
    pressPlateKey (window, "Delete for good");
    ASSERT_NE (notice(), nullptr);
    EXPECT_EQ (notice()->getMessage(), "Could not delete \"Locked\".");
    pressPlateKey (window, "OK");
    EXPECT_TRUE (locked.getChildFile ("inside").existsAsFile());
}

TEST_F (PresetBrowserTest, OpensUnderTheNameInsideItsParentAndCloses)
{
    struct Case
    {
        juce::Rectangle<int> parentBounds, anchor, expected;
    };
    const Case cases[] = {
        { { 0, 0, 900, 600 }, presetNameArea, { 330, 39, 500, 328 } },
        { { 0, 0, 700, 600 }, presetNameArea, { 200, 39, 500, 328 } },  // kept inside on the right
        { { 0, 0, 420, 600 }, presetNameArea, { 0, 39, 420, 328 } },    // narrower than the browser
        { { 0, 0, 900, 350 }, { 10, 200, 100, 20 }, { 10, 22, 500, 328 } }, // moved up to end at the bottom
        { { 0, 0, 900, 600 }, { -5, -40, 50, 20 }, { 0, 0, 500, 328 } },
    };
    for (const auto& c : cases)
    {
        parent.setBounds (c.parentBounds);
        browser.showBelow (c.anchor);
        EXPECT_EQ (browser.getBounds(), c.expected);
        EXPECT_TRUE (browser.isVisible());
        EXPECT_TRUE (browser.hasBackdrop());
    }

    parent.setBounds (0, 0, 900, 600);
    processor.presets().loadDefaultPreset();
    DesktopWindow window (parent);
    open();
    selectCategory (window, "Dual");
    open();
    EXPECT_EQ (browser.getSelectedCategory(), "Dual") << "the Default preset keeps the last choice";
    processor.presets().loadPreset (factoryIndex ("Piano Natural"));
    open();
    EXPECT_EQ (browser.getSelectedCategory(), "Keys / Synth");

    // Escape in the search box closes; so does a load, and LOAD DEFAULT.
    runPostedMessages();
    browser.getSearchBox().grabKeyboardFocus();
    window.typeText ("pad");
    EXPECT_EQ (browser.getSearchBox().getText(), "pad");
    window.pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (browser.isVisible());
    EXPECT_FALSE (browser.hasBackdrop());
    EXPECT_EQ (closes, 1);

    open();
    EXPECT_TRUE (browser.getSearchBox().getText().isEmpty()) << "opening clears the search";
    window.click (rowCentre (rowOf ("Pad Breathe")));
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "Pad Breathe");
    EXPECT_EQ (recentPresets()[0], "F:Pad Breathe");

    open();
    window.click (browser.getPosition().toFloat() + ui::PresetBrowser::loadDefaultArea (500).toFloat().getCentre());
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (processor.presets().getCurrentPreset().index, -1);
    EXPECT_EQ (closes, 3);
}

TEST_F (PresetBrowserTest, WheelKeysAndTooltips)
{
    for (int i = 1; i <= 13; ++i)
        writePreset ("P" + juce::String (i), "User", i == 1 ? "warm,glue" : "", i == 1 ? "First one" : "");
    processor.presets().rescanUserPresets();
    open();
    DesktopWindow window (parent);
    selectCategory (window, "User");

    const auto list = rowCentre (3);
    window.wheel (list, 0.0f, 0.5f);
    EXPECT_EQ (browser.getScrollOffset(), 0) << "up at the top";
    window.wheel (list, 0.0f, -2.0f);
    EXPECT_EQ (browser.getScrollOffset(), 1) << "one entry per event";
    window.wheel (list, 0.0f, -0.1f);
    EXPECT_EQ (browser.getScrollOffset(), 1) << "13 entries end at offset 1";
    window.wheel (categoryCentre (2), 0.0f, 0.3f);
    EXPECT_EQ (browser.getScrollOffset(), 0) << "the wheel works anywhere over the browser";

    // Typing goes back to the top.
    window.wheel (list, 0.0f, -1.0f);
    browser.getSearchBox().setText ("p", true);
    runPostedMessages(); // the field tells of its change from a posted message
    EXPECT_EQ (browser.getScrollOffset(), 0);
    browser.getSearchBox().clear();

    window.moveTo (rowCentre (0));
    EXPECT_EQ (browser.getTooltip(), juce::String::fromUTF8 ("First one\nTAGS \xc2\xb7 warm \xc2\xb7 glue   (right-click: edit, rename, delete)"));
    window.moveTo (rowCentre (1));
    EXPECT_EQ (browser.getTooltip(), "No tags   (right-click: edit, rename, delete)");
    window.moveTo (browser.getPosition().toFloat() + ui::PresetBrowser::loadDefaultArea (500).toFloat().getCentre());
    EXPECT_EQ (browser.getTooltip(), juce::String::fromUTF8 ("LOAD DEFAULT \xc2\xb7 back to the default preset"));
    window.moveTo ({ 5.0f, 590.0f });
    EXPECT_EQ (browser.getTooltip(), juce::String());

    // Delete over a factory row or an empty position is swallowed and does nothing.
    selectCategory (window, "Favorites");
    window.moveTo (rowCentre (2));
    browser.grabKeyboardFocus();
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::deleteKey)));
    runPostedMessages();
    EXPECT_EQ (notice(), nullptr);
    selectCategory (window, "Drums");
    window.moveTo (rowCentre (0));
    browser.grabKeyboardFocus();
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_FALSE (window.pressKey (juce::KeyPress ('x')));
    runPostedMessages();
    EXPECT_EQ (notice(), nullptr);
}

TEST_F (PresetBrowserTest, PaintMarksTheCategoryTheCurrentRowStarsAndTheScrollBar)
{
    for (int i = 1; i <= 13; ++i)
        writePreset ("P" + juce::String (i), "User", "", "");
    processor.presets().rescanUserPresets();
    processor.presets().loadPreset (userIndex ("P2"));
    saveFavorites ({ "P3" });
    open();
    browser.setVisible (true);
    const auto amber = juce::Colour (0xffffb25a);

    auto image = test::ui::renderComponent (browser);
    const int userRow = 64 + 19 * 11;
    EXPECT_TRUE (pixelNear (image, 21, userRow + 9, amber, 8)) << "the selected category's marker";
    EXPECT_FALSE (pixelNear (image, 21, 64 + 19 * 3 + 9, amber, 60)) << "no marker on the others";
    EXPECT_TRUE (pixelNear (image, 172, 64 + 19 + 9, amber, 8)) << "the current preset's bar";
    EXPECT_FALSE (pixelNear (image, 172, 64 + 9, amber, 60));

    // The star of P3 (row 2) is amber at its centre; P1's is not.
    EXPECT_TRUE (pixelNear (image, 500 - 21, 64 + 19 * 2 + 9, amber, 40));
    EXPECT_FALSE (pixelNear (image, 500 - 21, 64 + 9, amber, 60));

    // The thumb, 228 x 12 / 13 = 210.5 px tall from y 64, lightens x w - 12; with five entries
    // (a search) there is none.
    browser.getSearchBox().setText ("p1", true);
    const auto withoutBar = test::ui::renderComponent (browser);
    const auto lift = [&] (int y) { return image.getPixelAt (500 - 12, y).getBrightness() - withoutBar.getPixelAt (500 - 12, y).getBrightness(); };
    EXPECT_GT (lift (70), 0.05f);
    EXPECT_GT (lift (272), 0.05f);
    EXPECT_NEAR (lift (277), 0.0f, 0.01f);

    // While searching no category is marked.
    browser.getSearchBox().setText ("p", true);
    image = test::ui::renderComponent (browser);
    EXPECT_FALSE (pixelNear (image, 21, userRow + 9, amber, 60));
}

TEST_F (PresetBrowserTest, AnOpenDialogGoesWithTheBrowser)
{
    writePreset ("Kept", "User", "", "");
    processor.presets().rescanUserPresets();
    juce::Component root;
    root.setSize (900, 600);
    {
        ui::PresetBrowser local (processor.presets());
        local.askOnPlate = NoticePlate::asker();
        root.addChildComponent (local);
        local.rename (userIndex ("Kept"));
        runPostedMessages();
        ASSERT_NE (findChild<NoticePlate> (root), nullptr);
    }
    runPostedMessages();
    EXPECT_EQ (findChild<NoticePlate> (root), nullptr);
    EXPECT_TRUE (presetsFolder().getChildFile ("Kept.tarvo20").existsAsFile());
}
