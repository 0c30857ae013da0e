// The built-in resource lookups: by resource name (hash, then name), by file name, and the
// typeface loader's file-name lookup.
#include "resources/BinaryData.h"
#include "ui/TypefaceTable.h"

#include <gtest/gtest.h>

namespace
{
// The sizes of the files the build embedded (the npm packages' TTFs, copied under these names).
juce::int64 embeddedFileSize (const char* fileName)
{
    return juce::File (TARVO_TYPEFACE_FILES_DIR).getChildFile (fileName).getSize();
}
} // namespace

TEST (EmbeddedResources, EveryResourceHasTheBytesOfItsFile)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto* name = BinaryData::namedResourceList[i];
        int size = -1;
        const auto* data = BinaryData::getNamedResource (name, size);
        const auto* fileName = BinaryData::getNamedResourceOriginalFilename (name);
        ASSERT_NE (data, nullptr) << name;
        ASSERT_NE (fileName, nullptr) << name;
        EXPECT_STREQ (fileName, BinaryData::originalFilenames[i]);
        EXPECT_GT (size, 40000) << name;
        EXPECT_EQ ((juce::int64) size, embeddedFileSize (fileName)) << name;
        juce::MemoryBlock onDisk;
        ASSERT_TRUE (juce::File (TARVO_TYPEFACE_FILES_DIR).getChildFile (fileName).loadFileAsData (onDisk));
        EXPECT_EQ (std::memcmp (data, onDisk.getData(), (size_t) size), 0) << name;
    }
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("BarlowBold_ttf"), "Barlow-Bold.ttf");
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("MarcellusRegular_ttf"), "Marcellus-Regular.ttf");
}

TEST (EmbeddedResources, UnknownNamesGiveNothing)
{
    // "CBrlowBold_ttf" has the same 31-hash as "BarlowBold_ttf" (31 x 'C' + 'B' = 31 x 'B' + 'a'):
    // the hash alone would hand out the wrong bytes.
    for (const char* name : { "", "BarlowBold", "Barlow-Bold.ttf", "barlowbold_ttf", "CBrlowBold_ttf" })
    {
        int size = 123;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr) << name;
        EXPECT_EQ (size, 0) << name;
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (name), nullptr) << name;
    }
    int size = 123;
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (nullptr), nullptr);
}

TEST (EmbeddedResources, TypefacesLoadByFileNameOnly)
{
    EXPECT_NE (tarvo::ui::loadEmbeddedTypeface ("Barlow-Bold.ttf"), nullptr);
    EXPECT_EQ (tarvo::ui::loadEmbeddedTypeface ("BarlowBold_ttf"), nullptr);
    EXPECT_EQ (tarvo::ui::loadEmbeddedTypeface ("Missing.ttf"), nullptr);
    EXPECT_EQ (tarvo::ui::loadEmbeddedTypeface (nullptr), nullptr);
}
