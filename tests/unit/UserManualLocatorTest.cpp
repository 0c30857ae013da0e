// The manual locator on real folders: which file wins, what is skipped, and what the copy into the
// product folder leaves behind.
#include "online/UserManualLocator.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

namespace
{
using tarvo::online::findNewestManual;
using tarvo::online::locateUserManual;

// Three modification times a day apart, in rising order; the tests rely only on their order.
const juce::Time dayOne (2026, 2, 1, 12, 0); // 1 March 2026
const juce::Time dayTwo (2026, 2, 2, 12, 0);
const juce::Time dayThree (2026, 2, 3, 12, 0);

// Each test gets a product folder and a Downloads folder under one root, and TearDown removes the
// whole root.
class UserManualLocatorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Under the process's own throw-away HOME: CTest runs each test as a process of its own,
        // side by side, and a folder shared in /tmp was deleted by one while another filled it.
        root = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("manual-locator");
        product = root.getChildFile ("product");
        downloads = root.getChildFile ("Downloads");
        // ASSERT in SetUp stops the test when a folder cannot be made, so no test runs without
        // both folders.
        ASSERT_TRUE (product.createDirectory());
        ASSERT_TRUE (downloads.createDirectory());
    }

    void TearDown() override { root.deleteRecursively(); }

    // The modification time is set after the text is written, because writing would otherwise
    // stamp the file with the current time.
    static juce::File put (const juce::File& folder, const juce::String& name, const juce::String& content, juce::Time time)
    {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (content));
        EXPECT_TRUE (file.setLastModificationTime (time));
        return file;
    }

    // standard() is the fixed name the locator copies the chosen manual to. previous() is the
    // single earlier copy it keeps.
    juce::File standard() const { return product.getChildFile ("TARVO-20-User-Manual.pdf"); }
    juce::File previous() const { return product.getChildFile ("TARVO-20-User-Manual.prev.pdf"); }

    juce::File root, product, downloads;
};

// The first call copies the download under the standard name and carries its modification time
// over. With no earlier standard file, no previous copy appears.
TEST_F (UserManualLocatorTest, DownloadIsCopiedInOnceWithItsTime)
{
    put (downloads, "TARVO-20 Manual 2.pdf", "edition 2", dayTwo);

    const auto first = locateUserManual (product, downloads);
    EXPECT_EQ (first, standard());
    EXPECT_EQ (standard().loadFileAsString(), "edition 2");
    EXPECT_EQ (standard().getLastModificationTime().toMilliseconds(), dayTwo.toMilliseconds());
    EXPECT_FALSE (previous().exists());

    // The copy is as old as its source and stands in the first folder: found first, not copied again.
    const auto second = locateUserManual (product, downloads);
    EXPECT_EQ (second, standard());
    EXPECT_FALSE (previous().exists());
}

TEST_F (UserManualLocatorTest, NewerManualReplacesTheStandardCopyAndKeepsOneEarlierCopy)
{
    struct Case
    {
        const char* label;
        bool newerInProductFolder;
    };
    // Wherever the newer file stands, it becomes the standard copy. The old standard file moves to
    // the previous name and replaces "edition 0" there.
    for (const auto& c : { Case { "newer download", false }, Case { "newer file in the product folder", true } })
    {
        SCOPED_TRACE (c.label);
        put (product, "TARVO-20-User-Manual.prev.pdf", "edition 0", dayOne);
        put (product, "TARVO-20-User-Manual.pdf", "edition 1", dayOne);
        put (c.newerInProductFolder ? product : downloads, "TARVO-20 Manual (v2).pdf", "edition 2", dayThree);

        EXPECT_EQ (locateUserManual (product, downloads), standard());
        EXPECT_EQ (standard().loadFileAsString(), "edition 2");
        EXPECT_EQ (standard().getLastModificationTime().toMilliseconds(), dayThree.toMilliseconds());
        EXPECT_EQ (previous().loadFileAsString(), "edition 1");

        // Asking again changes nothing: the earlier copy survives.
        EXPECT_EQ (locateUserManual (product, downloads), standard());
        EXPECT_EQ (previous().loadFileAsString(), "edition 1");

        // SetUp runs once per test, so the folders are emptied by hand before the second case.
        product.deleteRecursively();
        downloads.deleteRecursively();
        product.createDirectory();
        downloads.createDirectory();
    }
}

// The newest modification time wins across both folders. At equal times the folder passed first
// wins, so swapping the arguments turns the tie at dayThree the other way.
TEST_F (UserManualLocatorTest, NewestCandidateWinsAndTheFirstFolderWinsTies)
{
    put (product, "TARVO-20 Manual old.pdf", "a", dayOne);
    put (downloads, "TARVO-20 Manual new.pdf", "b", dayThree);
    put (downloads, "TARVO-20 Manual mid.pdf", "c", dayTwo);
    EXPECT_EQ (findNewestManual (product, downloads).getFileName(), "TARVO-20 Manual new.pdf");

    put (product, "TARVO-20 Manual same.pdf", "d", dayThree);
    EXPECT_EQ (findNewestManual (product, downloads).getFileName(), "TARVO-20 Manual same.pdf");
    EXPECT_EQ (findNewestManual (downloads, product).getFileName(), "TARVO-20 Manual new.pdf");
}

TEST_F (UserManualLocatorTest, OnlyNonEmptyRegularPdfFilesMatchingTheNameCount)
{
    // Each of these is newer than the one true manual and must still lose to it.
    put (downloads, "TARVO-20 Manual.txt", "other extension", dayThree);
    put (downloads, "TARVO-20 Manual.pdf.txt", "other extension", dayThree);
    put (downloads, "Manual TARVO-20.pdf", "name in the wrong order", dayThree);
    put (downloads, "TARVO-20 Manual empty.pdf", {}, dayThree);
    put (product, "TARVO-20-User-Manual.prev.pdf", "kept earlier copy", dayThree);
    ASSERT_TRUE (downloads.getChildFile ("TARVO-20 Manual folder.pdf").createDirectory());

    const auto elsewhere = put (root, "TARVO-20 Manual linked.pdf", "outside", dayThree);
    // A link in Downloads that points outside is skipped, even though its target is a real
    // non-empty PDF.
    ASSERT_TRUE (elsewhere.createSymbolicLink (downloads.getChildFile ("TARVO-20 Manual link.pdf"), true));

    // With nothing eligible, both calls return a default File and nothing is copied.
    EXPECT_EQ (findNewestManual (product, downloads), juce::File());
    EXPECT_EQ (locateUserManual (product, downloads), juce::File());

    // Matching ignores case in both name and extension. This file, though the oldest, wins because
    // none of the newer ones count.
    const auto real = put (downloads, "tarvo-20 user manual.PDF", "the manual", dayOne);
    EXPECT_EQ (findNewestManual (product, downloads), real);
}

// A zero-length standard file does not count, even though it is the newest, so the older download
// is copied over it.
TEST_F (UserManualLocatorTest, ZeroLengthStandardFileIsIgnoredAndReplaced)
{
    put (product, "TARVO-20-User-Manual.pdf", {}, dayThree);
    put (downloads, "TARVO-20-Manual.pdf", "edition 1", dayOne);

    EXPECT_EQ (locateUserManual (product, downloads), standard());
    EXPECT_EQ (standard().loadFileAsString(), "edition 1");
}

// A missing Downloads folder still leaves the product folder searched; with both missing, both
// calls give a default File.
TEST_F (UserManualLocatorTest, MissingFoldersLeaveTheOtherOrNothing)
{
    const auto inProduct = put (product, "TARVO-20 Manual.pdf", "edition 1", dayOne);
    downloads.deleteRecursively();
    EXPECT_EQ (findNewestManual (product, downloads), inProduct);

    product.deleteRecursively();
    EXPECT_EQ (findNewestManual (product, downloads), juce::File());
    EXPECT_EQ (locateUserManual (product, downloads), juce::File());
}

// The product folder is created so the copy has somewhere to go.
TEST_F (UserManualLocatorTest, MissingProductFolderIsCreatedForTheCopy)
{
    product.deleteRecursively();
    put (downloads, "TARVO-20 Manual.pdf", "edition 1", dayOne);

    EXPECT_EQ (locateUserManual (product, downloads), standard());
    EXPECT_EQ (standard().loadFileAsString(), "edition 1");
}

// A symbolic link standing at the standard name is replaced by a regular file, and the file the
// link pointed to keeps its own content.
TEST_F (UserManualLocatorTest, LinkInTheStandardPlaceIsReplacedNotWrittenThrough)
{
    const auto victim = put (root, "unrelated.pdf", "keep me", dayOne);
    ASSERT_TRUE (victim.createSymbolicLink (standard(), true));
    put (downloads, "TARVO-20 Manual.pdf", "edition 2", dayTwo);

    EXPECT_EQ (locateUserManual (product, downloads), standard());
    EXPECT_FALSE (standard().isSymbolicLink());
    EXPECT_EQ (standard().loadFileAsString(), "edition 2");
    EXPECT_EQ (victim.loadFileAsString(), "keep me");
}
} // namespace
