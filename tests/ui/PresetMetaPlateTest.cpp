// The preset metadata plate driven with real mouse and key events on a desktop window: naming,
// tags with completion, the category menu, the keys, closing, and Save As writing the preset file
// through the real processor (asking before replacing another preset, keeping the plate open with a
// notice when the write fails).
#include "editor/NoticePlate.h"
#include "editor/PresetSaveAs.h"
#include "presets/FactoryPresetTags.h"
#include "presets/PresetMeta.h"
#include "tests/support/PresetFixture.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/PresetMetaPlate.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
namespace rig = tarvo::test::ui;
using tarvo::ui::PresetMetaPlate;
using Values = PresetMetaPlate::Values;
using juce::KeyPress;

template <typename Type>
Type* childOf (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* found = dynamic_cast<Type*> (child))
            return found;
    return nullptr;
}

// What an editor is to the plate: the component it covers, with something to blur.
struct Host : juce::Component
{
    Host() { setSize (900, 600); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
};

// One plate over a host on the desktop, its save callback recording what it was given.
struct PlateRig
{
    explicit PlateRig (bool editName = true, Values initial = { "My preset", "User", {}, {} })
    {
        plate = PresetMetaPlate::showOver (host, editName ? "Save preset" : "Edit preset", editName, initial,
                                           [this] (const Values& v) { saved.push_back (v); });
        rig::runPostedMessages();
    }

    void click (juce::Rectangle<float> r) { window.click (r.getCentre()); rig::runPostedMessages(); }
    void key (const KeyPress& k) { window.pressKey (k); rig::runPostedMessages(); }
    void type (const juce::String& text) { window.typeText (text); rig::runPostedMessages(); }
    bool plateAlive() const { return plate != nullptr; }

    Host host;
    rig::DesktopWindow window { host };
    juce::Component::SafePointer<PresetMetaPlate> plate;
    std::vector<Values> saved;
};

const KeyPress returnKey (KeyPress::returnKey), escapeKey (KeyPress::escapeKey), tabKey (KeyPress::tabKey);

// The first factory tag that starts with prefix and is neither prefix itself nor excluded.
juce::String firstFactoryTag (const juce::String& prefix, const juce::StringArray& excluded = {})
{
    for (const auto& tag : tarvo::allFactoryTags())
        if (tag.startsWith (prefix) && tag != prefix && ! excluded.contains (tag))
            return tag;
    return {};
}

// The open menu is a child window of what the plate covers (the editor's scaled layer), its rows
// children of that window in item order; the row is chosen with a real click.
void chooseMenuItem (PlateRig& r, int index)
{
    rig::pumpMessages (300); // a menu ignores a release right after it opened
    for (auto* child : r.host.getChildren())
    {
        if (child->getName() != "menu" || ! child->isVisible())
            continue;
        ASSERT_GT (child->getNumChildComponents(), index);
        auto* row = child->getChildComponent (index);
        const auto at = r.host.getLocalArea (row, row->getLocalBounds()).toFloat().getCentre();
        r.window.moveTo (at);
        rig::pumpMessages (100);
        r.window.click (at);
        rig::runPostedMessages(); // the menu hands the chosen row on from a posted message
        return;
    }
    ADD_FAILURE() << "no menu open";
}

TEST (PresetMetaPlateTest, NameTagsCategoryAndDescriptionReachTheSaveCallback)
{
    PlateRig r;
    ASSERT_TRUE (r.plateAlive());
    EXPECT_TRUE (r.plate->nameField().hasKeyboardFocus (true));

    r.type ("Warm Bus"); // replaces the selected "My preset"

    // The tag input opens on a click in the TAGS field; a comma commits, Return commits the rest.
    r.click (r.plate->tagsFieldBounds().withTrimmedLeft (300));
    ASSERT_TRUE (r.plate->isAddingTag());
    ASSERT_TRUE (r.plate->tagField().hasKeyboardFocus (true));
    r.type ("Warm,");
    EXPECT_EQ (r.plate->chosenTags(), juce::StringArray ("warm"));
    EXPECT_TRUE (r.plate->tagField().isEmpty());
    r.type (" punchy;Glue");
    r.key (returnKey);
    EXPECT_EQ (r.plate->chosenTags(), juce::StringArray ("warm", "punchy", "glue"));

    // Completion: Tab takes the suggestion; once chosen, the next match is suggested.
    const auto first = firstFactoryTag ("s");
    ASSERT_TRUE (first.isNotEmpty());
    r.type ("s");
    EXPECT_EQ (r.plate->tagSuggestion(), first);
    r.key (tabKey);
    EXPECT_TRUE (r.plate->chosenTags().contains (first));
    r.type ("s");
    EXPECT_EQ (r.plate->tagSuggestion(), firstFactoryTag ("s", r.plate->chosenTags()));
    r.type (first.substring (1)); // the whole tag typed: nothing left to complete
    EXPECT_TRUE (r.plate->tagSuggestion().isEmpty());
    r.key (escapeKey); // clears the input, the plate stays
    ASSERT_TRUE (r.plateAlive());
    EXPECT_TRUE (r.plate->tagField().isEmpty());

    // One click anywhere on a chip removes its tag.
    const auto punchy = r.plate->layoutChips().chips[1];
    r.click (punchy.withTrimmedRight (punchy.getWidth() - 4));
    EXPECT_EQ (r.plate->chosenTags(), juce::StringArray ("warm", "glue", first));

    r.click (r.plate->categoryFieldBounds());
    chooseMenuItem (r, 3); // "Guitar / Bass"
    EXPECT_EQ (r.plate->getCategoryIndex(), 3);

    r.click (r.plate->descriptionField().getBounds().toFloat());
    EXPECT_FALSE (r.plate->isAddingTag()); // the input closed with the focus
    r.type ("  Glue for the whole mix  ");

    r.click (r.plate->saveKeyBounds());
    ASSERT_EQ (r.saved.size(), 1u);
    EXPECT_EQ (r.saved[0].name, "Warm Bus");
    EXPECT_EQ (r.saved[0].category, "Guitar");
    EXPECT_EQ (r.saved[0].tags, juce::StringArray ("warm", "glue", first));
    EXPECT_EQ (r.saved[0].description, "Glue for the whole mix");
    EXPECT_FALSE (r.plateAlive());
    EXPECT_EQ (childOf<PresetMetaPlate> (r.host), nullptr);
}

TEST (PresetMetaPlateTest, CancelEscapeAndAnEmptyNameSaveNothing)
{
    const std::function<void (PlateRig&)> closers[] = {
        [] (PlateRig& r) { r.click (r.plate->cancelKeyBounds()); },
        [] (PlateRig& r) { r.key (escapeKey); },
        [] (PlateRig& r) {
            // Escape in a non-empty tag input only clears it; the second one closes.
            r.click (r.plate->layoutChips().addSlot);
            r.type ("loud");
            r.key (escapeKey);
            ASSERT_TRUE (r.plateAlive());
            r.key (escapeKey);
        },
    };
    for (const auto& closeIt : closers)
    {
        PlateRig r;
        r.type ("Named");
        closeIt (r);
        rig::runPostedMessages();
        EXPECT_FALSE (r.plateAlive());
        EXPECT_TRUE (r.saved.empty());
    }

    // An empty editable name: SAVE and Return only put the focus back into the name field.
    PlateRig r;
    r.key (KeyPress (KeyPress::backspaceKey));
    r.click (r.plate->descriptionField().getBounds().toFloat());
    r.click (r.plate->saveKeyBounds());
    EXPECT_TRUE (r.plate->nameField().hasKeyboardFocus (true));
    r.key (returnKey);
    EXPECT_TRUE (r.plateAlive());
    EXPECT_TRUE (r.saved.empty());
}

TEST (PresetMetaPlateTest, EditingKeepsTheNameAndMapsCategories)
{
    // The stored name, the shown label, and what is saved without a change.
    const std::tuple<juce::String, int, juce::String> cases[] = {
        { "Vocals", 2, "Vocals" }, { "Mix Bus", 5, "Mix Bus" }, { "vocals", 0, "User" }, { "Punk", 0, "User" },
    };
    for (const auto& [category, index, savedAs] : cases)
    {
        PlateRig r (false, { "", category, { "Warm", "warm", "Air" }, "old" });
        EXPECT_EQ (r.plate->getCategoryIndex(), index) << category;
        EXPECT_EQ (r.plate->chosenTags(), juce::StringArray ("warm", "air"));
        EXPECT_TRUE (r.plate->descriptionField().hasKeyboardFocus (true));
        EXPECT_TRUE (r.plate->nameField().isReadOnly());

        r.key (returnKey); // the name is not editable: an empty one saves
        ASSERT_EQ (r.saved.size(), 1u);
        EXPECT_EQ (r.saved[0].category, savedAs);
        EXPECT_EQ (r.saved[0].description, "old");
    }
}

TEST (PresetMetaPlateTest, TextLeftInTheTagInputIsSaved)
{
    PlateRig r;
    r.click (r.plate->layoutChips().addSlot);
    r.type ("dark; Dark;air");
    r.click (r.plate->saveKeyBounds()); // the input closes, its text is committed
    ASSERT_EQ (r.saved.size(), 1u);
    EXPECT_EQ (r.saved[0].tags, juce::StringArray ("dark", "air"));
}

TEST (PresetMetaPlateTest, TagsThatDoNotFitAreCountedAndKept)
{
    juce::StringArray many;
    for (int i = 0; i < 12; ++i)
        many.add ("texture" + juce::String (i));
    PlateRig r (true, { "Many", "User", many, {} });

    const auto layout = r.plate->layoutChips();
    ASSERT_GT (layout.hiddenTags, 0);
    EXPECT_EQ ((int) layout.chips.size() + layout.hiddenTags, many.size());
    EXPECT_LE (layout.addSlot.getRight(), r.plate->tagsFieldBounds().getRight());

    r.click (layout.chips[0]);
    EXPECT_EQ (r.plate->chosenTags().size(), many.size() - 1);
    EXPECT_EQ (r.plate->layoutChips().hiddenTags, layout.hiddenTags - 1);

    r.key (returnKey);
    ASSERT_EQ (r.saved.size(), 1u);
    EXPECT_EQ (r.saved[0].tags.size(), many.size() - 1);
}

TEST (PresetMetaPlateTest, GoesAwayAtOnceWithTheComponentItCovers)
{
    juce::Component::SafePointer<PresetMetaPlate> plate;
    int saves = 0;
    {
        Host host;
        rig::DesktopWindow window (host);
        plate = PresetMetaPlate::showOver (host, "Save preset", true, { "X", "User", {}, {} },
                                           [&saves] (const Values&) { ++saves; });
        rig::runPostedMessages();
        ASSERT_NE (plate, nullptr);
    }
    EXPECT_EQ (plate, nullptr);
    rig::runPostedMessages();
    EXPECT_EQ (saves, 0);
}

TEST (PresetMetaPlateTest, VeilFocusRingAndSaveHover)
{
    PlateRig r;
    const auto card = r.plate->cardBounds();
    // The pointer off the keys first: an earlier test may have left it where SAVE now is.
    r.window.moveTo ({ 6.0f, 6.0f });
    r.window.moveTo ({ 5.0f, 5.0f });
    rig::runPostedMessages();
    ASSERT_EQ (r.plate->getHover(), 0);

    // Outside the card: the blurred white editor under a 60 % veil of 0xff0a0c0e.
    auto image = rig::renderComponent (r.host);
    EXPECT_TRUE (rig::pixelNear (image, 20, 20, juce::Colour (108, 109, 110), 3));

    // The name field has the focus: its outline is amber; the description's is not.
    const auto amberish = [] (juce::Colour c) { return c.getRed() > c.getBlue() + 40; };
    const int nameTop = (int) card.getY() + 81, descriptionTop = (int) card.getY() + 197;
    const int middle = (int) card.getX() + 140;
    EXPECT_TRUE (amberish (image.getPixelAt (middle, nameTop)));
    EXPECT_FALSE (amberish (image.getPixelAt (middle, descriptionTop)));

    // The pointer over SAVE lightens the key.
    const auto save = r.plate->saveKeyBounds();
    const juce::Point<int> probe ((int) save.getX() + 4, (int) save.getCentreY() + 6);
    const auto before = image.getPixelAt (probe.x, probe.y);
    r.window.moveTo (save.getCentre());
    rig::runPostedMessages();
    EXPECT_EQ (r.plate->getHover(), 1);
    const auto after = rig::renderComponent (r.host).getPixelAt (probe.x, probe.y);
    EXPECT_GT (after.getBrightness(), before.getBrightness());
}

//==============================================================================
// Save As through the real processor: the plate's values end up in the preset file.
class PresetSaveAsTest : public tarvo::test::PresetFixture
{
protected:
    PresetSaveAsTest() { openPlate(); }

    // The plate as the toolbar's Save As opens it.
    void openPlate (const Values& initial = { "My preset", "User", {}, {} })
    {
        plate = PresetMetaPlate::showOver (
            host, "Save preset", true, initial,
            PresetMetaPlate::AnsweredSave { [this] (const Values& values, PresetMetaPlate::Reply reply) {
                tarvo::editor::savePresetAs (processor.presets(), host, values, std::move (reply));
            } });
        rig::runPostedMessages();
    }

    void type (const juce::String& text) { window.typeText (text); rig::runPostedMessages(); }
    void key (const KeyPress& k) { window.pressKey (k); rig::runPostedMessages(); }
    NoticePlate* alert() { return childOf<NoticePlate> (host); }

    // Back in the plate after a notice, as the user would be: a click into the name field.
    void clickName()
    {
        window.click (plate->nameField().getBounds().toFloat().getCentre());
        rig::runPostedMessages();
    }

    // Names a preset and gives it one tag and a description, then presses Return.
    void fillAndSave (const juce::String& name, const juce::String& tag)
    {
        ASSERT_NE (plate, nullptr);
        plate->nameField().selectAll();
        type (name);
        window.click (plate->layoutChips().addSlot.getCentre());
        type (tag + ",");
        window.click (plate->descriptionField().getBounds().toFloat().getCentre());
        plate->descriptionField().selectAll();
        type ("about " + tag);
        key (returnKey);
    }

    Host host;
    rig::DesktopWindow window { host };
    juce::Component::SafePointer<PresetMetaPlate> plate;
};

TEST_F (PresetSaveAsTest, WritesThePresetWithItsMetadata)
{
    fillAndSave ("Big Room", "airy");
    EXPECT_EQ (alert(), nullptr);
    EXPECT_EQ (plate, nullptr);

    const auto file = presetFile ("Big Room");
    ASSERT_TRUE (file.existsAsFile());
    const auto meta = tarvo::readPresetMeta (file);
    EXPECT_EQ (meta.category, "User");
    EXPECT_EQ (meta.tags, juce::StringArray ("airy"));
    EXPECT_EQ (meta.description, "about airy");
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "Big Room");
}

TEST_F (PresetSaveAsTest, CancelWritesNothing)
{
    plate->nameField().selectAll();
    type ("Never");
    window.click (plate->cancelKeyBounds().getCentre());
    rig::runPostedMessages();
    EXPECT_EQ (plate, nullptr);
    EXPECT_TRUE (folder().findChildFiles (juce::File::findFiles, false).isEmpty());
}

TEST_F (PresetSaveAsTest, AnotherPresetsNameIsReplacedOnlyAfterOk)
{
    ASSERT_TRUE (processor.presets().saveUserPresetWithMeta ("Taken", { "Drums", { "old" }, "first" }));
    processor.presets().loadDefaultPreset(); // "Taken" now belongs to another preset than the current one

    fillAndSave ("Taken", "new");
    ASSERT_NE (alert(), nullptr);
    EXPECT_TRUE (alert()->isQuestion());
    EXPECT_EQ (alert()->getTitle(), "Save preset");
    EXPECT_EQ (alert()->getMessage(), tarvo::editor::replacePresetQuestion ("Taken"));

    key (escapeKey); // Cancel: nothing written, the plate stays for another name
    EXPECT_EQ (alert(), nullptr);
    ASSERT_NE (plate, nullptr);
    EXPECT_TRUE (plate->isVisible());
    EXPECT_EQ (tarvo::readPresetMeta (presetFile ("Taken")).description, "first");

    clickName();
    key (returnKey); // save again, then OK replaces
    ASSERT_NE (alert(), nullptr);
    key (returnKey);
    EXPECT_EQ (alert(), nullptr);
    EXPECT_EQ (plate, nullptr);
    const auto meta = tarvo::readPresetMeta (presetFile ("Taken"));
    EXPECT_EQ (meta.description, "about new");
    EXPECT_EQ (meta.tags, juce::StringArray ("new"));

    // Saving the current preset under its own name is a plain save: nothing to ask.
    openPlate ({ "Taken", "Hard", {}, {} });
    key (returnKey);
    EXPECT_EQ (alert(), nullptr);
    EXPECT_EQ (plate, nullptr);
    EXPECT_EQ (tarvo::readPresetMeta (presetFile ("Taken")).category, "Hard");
}

TEST_F (PresetSaveAsTest, AFailedWriteShowsANoticeAndKeepsThePlate)
{
    // A folder that cannot be written: read-only (which binds everybody but root), and a file
    // lying where the folder should be (which binds root as well).
    const std::function<void (bool)> blockers[] = {
        [] (bool block) {
            folder().createDirectory();
            folder().setReadOnly (block);
        },
        [] (bool block) {
            if (block)
            {
                folder().deleteRecursively();
                folder().getParentDirectory().createDirectory();
                ASSERT_TRUE (folder().replaceWithText ("in the way"));
            }
            else
            {
                folder().deleteFile();
            }
        },
    };
    for (int i = 0; i < 2; ++i)
    {
        if (i == 0 && geteuid() == 0)
            continue;
        SCOPED_TRACE (i);
        blockers[i] (true);

        fillAndSave ("Blocked", "tag" + juce::String (i));
        ASSERT_NE (alert(), nullptr);
        EXPECT_FALSE (alert()->isQuestion());
        EXPECT_EQ (alert()->getTitle(), "Save preset");
        EXPECT_EQ (alert()->getMessage(), tarvo::editor::presetSaveFailedNotice ("Blocked", folder()));
        ASSERT_NE (plate, nullptr);
        EXPECT_TRUE (plate->isVisible());
        EXPECT_FALSE (presetFile ("Blocked").existsAsFile());

        key (returnKey); // OK: the notice goes, the plate stays
        EXPECT_EQ (alert(), nullptr);
        ASSERT_NE (plate, nullptr);
        EXPECT_TRUE (plate->isVisible());

        blockers[i] (false);
        clickName();
        key (returnKey); // the same values once the folder can be written
        EXPECT_EQ (plate, nullptr);
        EXPECT_TRUE (presetFile ("Blocked").existsAsFile());

        presetFile ("Blocked").deleteFile();
        openPlate();
    }
}

// The ask goes away with the editor it sits on, answering "keep open" to nobody, and leaves no
// modal window behind that would block the next editor.
TEST_F (PresetSaveAsTest, TheAskGoesAwayWithItsEditor)
{
    ASSERT_TRUE (processor.presets().saveUserPreset ("Taken"));
    processor.presets().loadDefaultPreset();

    auto editor = std::make_unique<Host>();
    auto shown = std::make_unique<rig::DesktopWindow> (*editor);
    std::vector<bool> replies;
    tarvo::editor::savePresetAs (processor.presets(), *editor, { "Taken", "User", {}, {} },
                                 [&replies] (bool closePlate) { replies.push_back (closePlate); });
    rig::runPostedMessages();
    ASSERT_NE (childOf<NoticePlate> (*editor), nullptr);

    shown.reset();
    editor.reset();
    rig::runPostedMessages();
    EXPECT_EQ (replies, std::vector<bool> { false });
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (PresetSaveAsTexts, NoticesNameTheProblem)
{
    const juce::File folder ("/home/u/Documents/Halvik DSP/TARVO-20/Presets");
    EXPECT_EQ (tarvo::editor::presetSaveFailedNotice ("Warm", folder),
               "The preset \"Warm\" could not be saved. Check that this folder can be written to:\n"
               "/home/u/Documents/Halvik DSP/TARVO-20/Presets");
    EXPECT_EQ (tarvo::editor::presetSaveFailedNotice ("..", folder), "\"..\" cannot be used as a preset name.");
    EXPECT_EQ (tarvo::editor::replacePresetQuestion ("Warm"),
               "A user preset named \"Warm\" already exists. Replace it?");
}
} // namespace
