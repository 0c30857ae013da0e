// The shared brand paths: their design spaces and the placing of copies.
#include "ui/BrandMarks.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

namespace
{
using namespace tarvo::ui::brand;

TEST (BrandMarksTest, LogoFillsItsDesignSpace)
{
    const auto bounds = logoMark().getBounds();
    EXPECT_NEAR (bounds.getX(), 0.0f, 0.01f);
    EXPECT_NEAR (bounds.getY(), 0.0f, 0.01f);
    EXPECT_NEAR (bounds.getHeight(), 256.0f, 0.01f);
    EXPECT_NEAR (bounds.getRight(), 1058.1f, 0.01f);

    // The mark fills its square at the left, the lettering stands apart to its right.
    EXPECT_TRUE (logoMark().contains (10.0f, 128.0f));    // the ring
    EXPECT_FALSE (logoMark().contains (128.0f, 40.0f));   // inside the ring, above the letter
    EXPECT_FALSE (logoMark().contains (300.0f, 128.0f));  // between mark and lettering
    EXPECT_TRUE (logoMark().contains (362.0f, 128.0f));   // the first letter's stem
}

TEST (BrandMarksTest, MarkAloneIsTheLogosSquareWithoutLettering)
{
    const auto bounds = markAlone().getBounds();
    EXPECT_NEAR (bounds.getX(), 0.0f, 0.01f);
    EXPECT_NEAR (bounds.getY(), 0.0f, 0.01f);
    EXPECT_NEAR (bounds.getRight(), 256.0f, 0.01f);
    EXPECT_NEAR (bounds.getBottom(), 256.0f, 0.01f);
    EXPECT_TRUE (markAlone().contains (10.0f, 128.0f));
    EXPECT_FALSE (markAlone().contains (362.0f, 128.0f));
}

TEST (BrandMarksTest, WordmarkStandsInItsOwnBox)
{
    const auto letters = wordmark (0.0f, 0.0f, wordmarkDesignHeight).getBounds();
    EXPECT_NEAR (letters.getY(), 0.0f, 0.01f);
    EXPECT_NEAR (letters.getX(), 7.6f, 0.01f);
    EXPECT_NEAR (letters.getBottom(), 84.8f, 0.01f);
    EXPECT_NEAR (letters.getRight(), 706.1f, 0.01f);

    const auto placed = wordmark (100.0f, 50.0f, 43.0f).getBounds();
    EXPECT_NEAR (placed.getX(), 100.0f + 3.8f, 0.01f);
    EXPECT_NEAR (placed.getY(), 50.0f, 0.01f);
    EXPECT_NEAR (placed.getHeight(), 42.4f, 0.01f);
}

TEST (BrandMarksTest, PlacedCopiesAreIndependent)
{
    const auto before = logoMark().getBounds();
    const auto small = placePath (logoMark(), logoDesignHeight, 5.0f, 7.0f, 22.0f);
    const auto large = placePath (logoMark(), logoDesignHeight, 0.0f, 0.0f, 512.0f);

    EXPECT_NEAR (small.getBounds().getWidth(), 91.0f, 0.3f);
    EXPECT_NEAR (small.getBounds().getX(), 5.0f, 0.01f);
    EXPECT_NEAR (small.getBounds().getY(), 7.0f, 0.01f);
    EXPECT_NEAR (large.getBounds().getHeight(), 512.0f, 0.01f);
    EXPECT_EQ (logoMark().getBounds(), before);
}
} // namespace
