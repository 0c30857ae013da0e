// The toolbar's actions in a real editor bound to a real processor, with real files in a temporary
// HOME: Save As through the "Save preset" plate, Save over a user preset, the preset-file
// completion, the notices of every failed save or load, the system information, the manual
// search, the about box and its update check, and the handling of update-check results against a
// local feed server (127.0.0.1 only) with feeds signed by a throw-away test key.
#include "editor/AboutPlate.h"
#include "editor/EditorContent.h"
#include "editor/NoticePlate.h"
#include "editor/UpdatePlate.h"
#include "online/BuildAddresses.h"
#include "online/OnlineJobs.h"
#include "online/UpdateChecker.h"
#include "online/UserManualLocator.h"
#include "online/UserManualRequest.h"
#include "presets/PresetMeta.h"
#include "presets/PresetsFolder.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/EventWait.h"
#include "tests/support/FeedSigning.h"
#include "tests/support/LocalFeedServer.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/PresetMetaPlate.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::test::ui::pumpMessages;
using tarvo::test::ui::pumpUntil;
using tarvo::test::ui::runPostedMessages;
using tarvo::online::UpdateChecker;
using Toolbar = TarvoEditor::Toolbar;
using Values = tarvo::ui::PresetMetaPlate::Values;

using tarvo::test::ui::find;

template <typename T>
int countOf (juce::Component& parent)
{
    int count = 0;
    for (auto* child : parent.getChildren())
        count += (dynamic_cast<T*> (child) != nullptr ? 1 : 0) + countOf<T> (*child);
    return count;
}

std::string signedFeed (const juce::String& latest, bool critical)
{
    const auto json = R"({ "product": "TARVO-20", "latest": ")" + latest + R"(", "released": "2027-01-10", "critical": )"
                      + (critical ? "true" : "false")
                      + R"(, "download": { "win": "https://halvikdsp.example/TARVO-20.exe" }, "notes": [ "A note" ] })";
    return tarvo::test::signFeed (json).toStdString();
}

tarvo::test::FeedReply reply (std::string body, int status = 200)
{
    tarvo::test::FeedReply r;
    r.status = status;
    r.body = std::move (body);
    return r;
}

class ToolbarActionsTest : public testing::Test
{
protected:
    ToolbarActionsTest()
    {
        tarvo::settings::setValue ("checkForUpdates", false);
        tarvo::settings::setValue ("quickStartSeen", true);
        processor = std::make_unique<TarvoProcessor>();
        processor->uiScale = 1.0f;
        editor = std::make_unique<TarvoEditor> (*processor);
        window = std::make_unique<tarvo::test::ui::DesktopWindow> (*editor);
    }

    ~ToolbarActionsTest() override
    {
        // Modal alerts and plates go with the editor; no check outlives the test.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        pumpMessages();
        window.reset();
        editor.reset();
        forgetFoundUpdate();
        tarvo::online::stopAllJobs();
        UpdateChecker::getInstance().useRequestTimeout (UpdateChecker::kRequestTimeoutMs);
        pumpMessages();
    }

    Toolbar& toolbar() { return editor->getContent().getToolbar(); }
    juce::Component& content() { return editor->getContent(); }

    // The process's checker, pointed at the local server and verifying with the test key. A reply
    // the test holds back is waited for as long as the test waits for any event: on a slow machine
    // the checker's own time-out could end it before the test has done what it does meanwhile.
    UpdateChecker& checkerOnServer()
    {
        tarvo::settings::setValue ("updateUrl", server.feedUrl());
        auto& checker = UpdateChecker::getInstance();
        checker.useFeedKey (tarvo::test::testFeedKey().key());
        checker.useRequestTimeout (tarvo::test::eventTimeoutMs);
        return checker;
    }

    // The checker lives as long as the process: an update one test found would show as a banner
    // and a menu row in the next test run in the same process, so a check that finds none ends it.
    void forgetFoundUpdate()
    {
        auto& checker = UpdateChecker::getInstance();
        if (! checker.isUpdateAvailable())
            return;
        checkerOnServer();
        server.setReply (reply (signedFeed ("1.0.7", false)));
        checker.checkNow();
        EXPECT_TRUE (pumpUntil ([&checker] { return ! checker.isUpdateAvailable(); }));
    }

    void chooseCheckNow()
    {
        toolbar().manualCheckPending = true; // what the menu's "Check now" row does
        UpdateChecker::getInstance().checkNow();
    }

    NoticePlate* waitForNotice()
    {
        pumpUntil ([this] { return find<NoticePlate> (content()) != nullptr; });
        return find<NoticePlate> (content());
    }

    // The notice or question open in front of everything else in the content, or null.
    NoticePlate* alert() { return find<NoticePlate> (content()); }

    tarvo::test::ScopedHome home { "toolbar-actions" };
    tarvo::test::LocalFeedServer server;
    std::unique_ptr<TarvoProcessor> processor;
    std::unique_ptr<TarvoEditor> editor;
    std::unique_ptr<tarvo::test::ui::DesktopWindow> window;
};

//==============================================================================
// Saving

TEST_F (ToolbarActionsTest, SaveAsProposesANameAndWritesThePresetWithItsMetadata)
{
    // Default settings: "My preset", category "User".
    toolbar().askSaveAs();
    auto* plate = find<tarvo::ui::PresetMetaPlate> (*editor);
    ASSERT_NE (plate, nullptr);
    EXPECT_EQ (plate->currentValues().name, "My preset");
    EXPECT_EQ (plate->currentValues().category, "User");
    plate->close();
    runPostedMessages();

    // A factory preset: its own name is proposed.
    processor->presets().loadPreset (1);
    const auto factoryName = processor->presets().getCurrentPreset().name;
    toolbar().askSaveAs();
    plate = find<tarvo::ui::PresetMetaPlate> (*editor);
    ASSERT_NE (plate, nullptr);
    EXPECT_EQ (plate->currentValues().name, factoryName);

    plate->nameField().setText ("Vocal glue");
    plate->descriptionField().setText ("Gentle on the way in");
    plate->save();
    runPostedMessages();
    EXPECT_EQ (find<tarvo::ui::PresetMetaPlate> (*editor), nullptr) << "closed once saved";

    const auto file = tarvo::presetsFolder().getChildFile ("Vocal glue.tarvo20");
    ASSERT_TRUE (file.existsAsFile());
    const auto meta = tarvo::readPresetMeta (file);
    EXPECT_EQ (meta.category, "User");
    EXPECT_EQ (meta.description, "Gentle on the way in");
    EXPECT_EQ (processor->presets().getCurrentPreset().name, "Vocal glue");
}

TEST_F (ToolbarActionsTest, SaveAsOverAnotherUserPresetAsksFirst)
{
    ASSERT_TRUE (processor->presets().saveUserPreset ("Taken"));
    processor->presets().loadDefaultPreset();
    toolbar().savePresetAs (Values { "Taken", "User", {}, "new" });
    runPostedMessages();
    auto* question = alert();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getTitle(), "Save preset");
    EXPECT_TRUE (question->isQuestion()) << "OK and Cancel";
    question->dismiss (false); // Cancel
    runPostedMessages();
    EXPECT_EQ (tarvo::readPresetMeta (tarvo::presetsFolder().getChildFile ("Taken.tarvo20")).description, "");
}

TEST_F (ToolbarActionsTest, FailedSavesShowANoticeAndSaveOverwritesTheUserPreset)
{
    ASSERT_TRUE (processor->presets().saveUserPreset ("Mine"));
    const int mine = processor->presets().getCurrentPreset().index;
    toolbar().save();
    runPostedMessages();
    EXPECT_EQ (find<NoticePlate> (content()), nullptr) << "a good save shows nothing";
    EXPECT_EQ (processor->presets().getCurrentPreset().index, mine);

    // A file where the presets folder should be: no write can succeed (also as root).
    const auto folder = tarvo::presetsFolder();
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));

    toolbar().save();
    auto* notice = waitForNotice();
    ASSERT_NE (notice, nullptr);
    EXPECT_EQ (notice->getTitle(), "TARVO-20");
    EXPECT_TRUE (notice->getMessage().contains ("\"Mine\" could not be saved")) << notice->getMessage();
    notice->dismiss();
    runPostedMessages();

    // Save As: the failure is told on the editor and the plate stays open for another try.
    processor->presets().loadDefaultPreset();
    toolbar().askSaveAs();
    auto* plate = find<tarvo::ui::PresetMetaPlate> (*editor);
    ASSERT_NE (plate, nullptr);
    plate->save();
    runPostedMessages();
    auto* failed = alert();
    ASSERT_NE (failed, nullptr);
    EXPECT_EQ (failed->getTitle(), "Save preset");
    EXPECT_FALSE (failed->isQuestion());
    failed->dismiss (true);
    runPostedMessages();
    EXPECT_NE (find<tarvo::ui::PresetMetaPlate> (*editor), nullptr);

    // "Save preset file…" into a folder that cannot exist.
    toolbar().presetFileChosen (true, folder.getChildFile ("Shared.txt"));
    notice = waitForNotice();
    ASSERT_NE (notice, nullptr);
    EXPECT_TRUE (notice->getMessage().startsWith ("The preset file could not be saved.")) << notice->getMessage();
}

TEST_F (ToolbarActionsTest, PresetFileCompletionSavesLoadsAndTellsFailures)
{
    const auto elsewhere = home.home().getChildFile ("Shared");
    ASSERT_TRUE (elsewhere.createDirectory());

    toolbar().presetFileChosen (true, juce::File());
    toolbar().presetFileChosen (false, juce::File());
    runPostedMessages();
    EXPECT_EQ (find<NoticePlate> (content()), nullptr) << "a cancelled dialog does nothing";

    toolbar().presetFileChosen (true, elsewhere.getChildFile ("Bus.txt"));
    const auto saved = elsewhere.getChildFile ("Bus.tarvo20");
    EXPECT_TRUE (saved.existsAsFile()) << "the extension is replaced";
    EXPECT_FALSE (elsewhere.getChildFile ("Bus.txt").exists());

    toolbar().presetFileChosen (false, saved);
    runPostedMessages();
    EXPECT_EQ (find<NoticePlate> (content()), nullptr);
    EXPECT_EQ (processor->presets().getCurrentPreset().name, "Bus");

    // Missing, and not a TARVO-20 preset.
    const auto foreign = elsewhere.getChildFile ("Other.tarvo20");
    ASSERT_TRUE (foreign.replaceWithText ("<?xml version=\"1.0\"?><OTHERPLUGIN/>"));
    for (const auto& file : { elsewhere.getChildFile ("Gone.tarvo20"), foreign })
    {
        toolbar().presetFileChosen (false, file);
        auto* notice = waitForNotice();
        ASSERT_NE (notice, nullptr) << file.getFullPathName();
        EXPECT_TRUE (notice->getMessage().startsWith ("The preset file could not be loaded."));
        EXPECT_TRUE (notice->getMessage().contains (file.getFullPathName()));
        notice->dismiss();
        runPostedMessages();
    }
    EXPECT_EQ (processor->presets().getCurrentPreset().name, "Bus") << "the settings stay";
}

//==============================================================================
// System information and the manual

TEST_F (ToolbarActionsTest, SystemInfoIsCopiedAndConfirmed)
{
    juce::SystemClipboard::copyTextToClipboard ("before");
    toolbar().copySystemInfo();
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), processor->systemInfoText());
    auto* confirm = alert();
    ASSERT_NE (confirm, nullptr);
    EXPECT_EQ (confirm->getTitle(), "TARVO-20");
    EXPECT_EQ (confirm->getMessage(), "System info copied. Paste it into your support e-mail.");
    EXPECT_FALSE (confirm->isQuestion());
    EXPECT_TRUE (confirm->hasKeyboardFocus (true));
}

TEST_F (ToolbarActionsTest, MissingManualNamesItsFolder)
{
    toolbar().openManual();
    ASSERT_TRUE (pumpUntil ([this] { return alert() != nullptr; }));
    EXPECT_EQ (alert()->getTitle(), "User manual");
    EXPECT_EQ (alert()->getMessage(), tarvo::online::manualNotFoundMessage (tarvo::online::productDocumentsFolder()));
}

//==============================================================================
// The about box and update results

TEST_F (ToolbarActionsTest, AboutOpensOnceAndItsCheckIsAnsweredByTheCheckerOrTheTimeOut)
{
    checkerOnServer();
    server.setReply (reply (signedFeed ("1.0.7", false)));

    toolbar().showAbout();
    toolbar().showAbout();
    EXPECT_EQ (countOf<AboutPlate> (content()), 1);
    auto* plate = find<AboutPlate> (content());
    ASSERT_NE (plate, nullptr);

    int answers = 0;
    toolbar().checkForUpdatesFromAbout ([&answers] (const juce::String& text) { ++answers; EXPECT_TRUE (text.isEmpty()); });
    ASSERT_TRUE (pumpUntil ([&answers] { return answers == 1; }));
    EXPECT_EQ (UpdateChecker::getInstance().getCheckState(), UpdateChecker::upToDate);
    EXPECT_EQ (find<NoticePlate> (content()), nullptr) << "the card shows the outcome itself";

    // No answer from the server in time: the time-out answers, once.
    auto held = reply (signedFeed ("1.0.7", false));
    held.kind = tarvo::test::FeedReply::Kind::hold;
    server.setReply (held);
    toolbar().checkForUpdatesFromAbout ([&answers] (const juce::String&) { ++answers; });
    toolbar().aboutCheckTimedOut();
    EXPECT_EQ (answers, 2);
    toolbar().aboutCheckTimedOut();
    EXPECT_EQ (answers, 2);

    plate->dismiss();
    runPostedMessages();
    toolbar().showAbout();
    EXPECT_EQ (countOf<AboutPlate> (content()), 1) << "opens again once closed";
}

TEST_F (ToolbarActionsTest, CheckNowReportsUpToDateOrFailure)
{
    checkerOnServer();
    struct Case
    {
        tarvo::test::FeedReply reply;
        juce::String notice;
    };
    const Case cases[] = {
        { reply (signedFeed ("1.0.7", false)), "You're up to date: TARVO-20 1.0.7 is the latest version." },
        { reply ("", 500), "Could not check for updates. Check the connection and try again later." },
        { reply ("{ \"latest\": \"9.9.9\" }"), "Could not check for updates. Check the connection and try again later." },
    };
    for (const auto& c : cases)
    {
        server.setReply (c.reply);
        chooseCheckNow();
        auto* notice = waitForNotice();
        ASSERT_NE (notice, nullptr) << c.notice;
        EXPECT_EQ (notice->getMessage(), c.notice);
        EXPECT_FALSE (toolbar().manualCheckPending);
        notice->dismiss();
        ASSERT_TRUE (pumpUntil ([this] { return find<NoticePlate> (content()) == nullptr; }));
    }
}

// A build whose feed address is still the placeholder asks no one and says so.
TEST_F (ToolbarActionsTest, WithoutAFeedAddressNothingIsAskedAndCheckNowAndTheAboutCardSaySo)
{
    if (! tarvo::online::isPlaceholderAddress (tarvo::online::kBuildFeedUrl))
        GTEST_SKIP() << "this build has a feed address";
    tarvo::settings::removeValue ("updateUrl");
    tarvo::settings::setValue ("checkForUpdates", true);
    auto& checker = UpdateChecker::getInstance();

    checker.checkIfDue();
    chooseCheckNow();
    EXPECT_FALSE (tarvo::online::hasRunningJob()) << "no request, so no job";
    auto* notice = waitForNotice();
    ASSERT_NE (notice, nullptr);
    EXPECT_EQ (notice->getMessage(), "Update checks are not set up in this build.");
    EXPECT_FALSE (tarvo::settings::containsKey ("lastUpdateCheck"));
    notice->dismiss();
    runPostedMessages();

    toolbar().showAbout();
    auto* plate = find<AboutPlate> (content());
    ASSERT_NE (plate, nullptr);
    auto& card = plate->getCard();
    const auto updatesRow = [&card] { return card.getRows()[1].value; };
    EXPECT_EQ (updatesRow(), "Not set up in this build");
    EXPECT_FALSE (card.getWebKey().isVisible()) << "no web key while the site is the placeholder";

    auto& key = card.getCheckKey();
    window->click (editor->getLocalPoint (&key, key.getLocalBounds().toFloat().getCentre()));
    ASSERT_TRUE (pumpUntil ([&] { return card.getCheckKey().isEnabled(); }));
    EXPECT_EQ (updatesRow(), "Not set up in this build");
    EXPECT_FALSE (tarvo::settings::containsKey ("lastUpdateCheck"));
    EXPECT_EQ (server.requestCount(), 0);
}

TEST_F (ToolbarActionsTest, CriticalUpdateOpensTheUpdatePlateOnce)
{
    checkerOnServer();
    server.setReply (reply (signedFeed ("1.0.9", true)));
    UpdateChecker::getInstance().checkNow(); // not asked by the user: only the critical notice shows
    ASSERT_TRUE (pumpUntil ([this] { return find<UpdatePlate> (content()) != nullptr; }));
    EXPECT_EQ (find<NoticePlate> (content()), nullptr);
    find<UpdatePlate> (content())->dismiss();
    runPostedMessages();

    // Known from now on: "Check now" shows the plate again, as an update found.
    chooseCheckNow();
    ASSERT_TRUE (pumpUntil ([this] { return find<UpdatePlate> (content()) != nullptr; }));
}

TEST_F (ToolbarActionsTest, CheckNowDuringTheAutomaticCheckGetsThatChecksAnswer)
{
    checkerOnServer();
    auto held = reply (signedFeed ("1.0.7", false));
    held.kind = tarvo::test::FeedReply::Kind::hold;
    server.setReply (held);
    tarvo::settings::setValue ("checkForUpdates", true);
    UpdateChecker::getInstance().checkIfDue();
    ASSERT_TRUE (pumpUntil ([this] { return server.requestCount() == 1; }));

    chooseCheckNow();
    server.release();
    auto* notice = waitForNotice();
    ASSERT_NE (notice, nullptr) << "the automatic check found nothing new, yet answers";
    EXPECT_EQ (notice->getMessage(), "You're up to date: TARVO-20 1.0.7 is the latest version.");
    EXPECT_EQ (server.requestCount(), 1);
}
} // namespace
