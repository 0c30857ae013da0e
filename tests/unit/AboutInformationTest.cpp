// The about information record and the update status the about card derives from the checker.
#include "editor/AboutInformation.h"
#include "online/BuildAddresses.h"
#include "online/UpdateChecker.h"
#include "online/UpdateFeedUrl.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

namespace
{
using tarvo::editor::AboutUpdate;

TEST (AboutInformationTest, RecordHoldsTheProductsFacts)
{
    // The record is rebuilt on every call; only the fields below are checked.
    const auto info = tarvo::editor::brand::aboutInfo();
    EXPECT_EQ (info.productName, "TARVO-20");
    EXPECT_EQ (info.tagline, "FET LIMITING AMPLIFIER");
    EXPECT_EQ (info.version, "1.0.7");
    EXPECT_EQ (info.build, 0);
    EXPECT_EQ (info.accent, juce::Colour (0xffcd5238));
    EXPECT_TRUE (info.trademark.contains ("TARVO-20") && info.trademark.contains ("Halvik DSP"));

    // The addresses the build was configured with (placeholders by default).
    EXPECT_EQ (info.manualUrl, tarvo::online::kBuildManualUrl);
    EXPECT_EQ (info.webUrl, tarvo::online::kBuildWebUrl);

    // All three paint callbacks must be present, since the about card draws badge, name and logo
    // through them.
    EXPECT_TRUE (info.paintBadge != nullptr && info.paintProductName != nullptr && info.paintMakerLogo != nullptr);
    // The update row reads the process's checker.
    ASSERT_TRUE (info.updateProvider != nullptr);
    auto& checker = tarvo::online::UpdateChecker::getInstance();
    // Builds the expected status the way the provider should: notSetUp with an empty version when
    // update checks are not set up, otherwise derived from the live checker. Only the status is
    // compared, because the latest version depends on whatever the checker has fetched.
    const auto expected = tarvo::online::updateChecksAreSetUp()
                              ? tarvo::editor::aboutUpdateFrom (checker.isUpdateAvailable(), checker.getUpdateInfo().latest,
                                                                checker.getCheckState())
                              : AboutUpdate { AboutUpdate::notSetUp, {} };
    EXPECT_EQ (info.updateProvider().status, expected.status);
    // The toolbar fills in the actions.
    EXPECT_TRUE (info.onOpenManual == nullptr);
    EXPECT_TRUE (info.onCheckForUpdates == nullptr);
}

TEST (AboutInformationTest, UpdateStatusFollowsTheChecker)
{
    struct Case
    {
        bool available;
        int checkState;
        int status;
        const char* latest;
    };
    // When nothing is available, check states 0 to 4 map to notChecked, upToDate, upToDate,
    // checkFailed and notSetUp. A latest version appears only with updateAvailable.
    const Case cases[] = {
        { false, 0, AboutUpdate::notChecked, "" },
        { false, 1, AboutUpdate::upToDate, "" },
        { false, 2, AboutUpdate::upToDate, "" },
        { false, 3, AboutUpdate::checkFailed, "" },
        { false, 4, AboutUpdate::notSetUp, "" },
        { true, 2, AboutUpdate::updateAvailable, "1.1.0" },
        // A found update stays reported after a later check failed.
        { true, 3, AboutUpdate::updateAvailable, "1.1.0" },
    };
    for (const auto& c : cases)
    {
        // "1.1.0" is passed in every case, so an empty expected version shows that it is dropped
        // unless an update is available.
        const auto update = tarvo::editor::aboutUpdateFrom (c.available, "1.1.0", c.checkState);
        EXPECT_EQ (update.status, c.status) << "available " << c.available << ", state " << c.checkState;
        EXPECT_EQ (update.latestVersion, c.latest);
    }
}

TEST (AboutInformationTest, BadgeIsACentredSquare)
{
    // The 268 by 128 rectangle gives a square of side 117.76, which is 0.92 times the height 128.
    // It is centred at 36 + 134 = 170 and 91 + 64 = 155.
    const auto square = tarvo::editor::brand::badgeSquare ({ 36.0f, 91.0f, 268.0f, 128.0f });
    EXPECT_NEAR (square.getWidth(), 117.76f, 1e-3f);
    EXPECT_NEAR (square.getHeight(), 117.76f, 1e-3f);
    EXPECT_NEAR (square.getCentreX(), 36.0f + 134.0f, 1e-3f);
    EXPECT_NEAR (square.getCentreY(), 91.0f + 64.0f, 1e-3f);
}
} // namespace
