/*
 * Serves the embedded typeface bytes by resource name from one fixed table, which pairs each name
 * with its original file name, a pointer to its bytes and its size. namedResourceList and
 * originalFilenames are both filled from that table in the same order, so a position found in one
 * of them reads the matching entry of the other. getNamedResource compares a hash of the name
 * first and confirms a match with a full string comparison.
 */
#include "resources/BinaryData.h"

#include <FontFiles.h>

#include <cstring>

namespace BinaryData
{
namespace
{
struct Resource
{
    const char* name;
    const char* fileName;
    const char* data;
    int size;
};

// The two public arrays below pick the entries 0 to 7 by hand, so adding a resource means changing
// namedResourceListSize, this table and both arrays.
const Resource resources[namedResourceListSize] = {
    { "BarlowBold_ttf", "Barlow-Bold.ttf", FontFiles::BarlowBold_ttf, FontFiles::BarlowBold_ttfSize },
    { "BarlowRegular_ttf", "Barlow-Regular.ttf", FontFiles::BarlowRegular_ttf, FontFiles::BarlowRegular_ttfSize },
    { "BarlowSemiBold_ttf", "Barlow-SemiBold.ttf", FontFiles::BarlowSemiBold_ttf, FontFiles::BarlowSemiBold_ttfSize },
    { "BarlowCondensedBlack_ttf", "BarlowCondensed-Black.ttf", FontFiles::BarlowCondensedBlack_ttf, FontFiles::BarlowCondensedBlack_ttfSize },
    { "BarlowCondensedBold_ttf", "BarlowCondensed-Bold.ttf", FontFiles::BarlowCondensedBold_ttf, FontFiles::BarlowCondensedBold_ttfSize },
    { "BarlowCondensedRegular_ttf", "BarlowCondensed-Regular.ttf", FontFiles::BarlowCondensedRegular_ttf, FontFiles::BarlowCondensedRegular_ttfSize },
    { "BarlowCondensedSemiBold_ttf", "BarlowCondensed-SemiBold.ttf", FontFiles::BarlowCondensedSemiBold_ttf, FontFiles::BarlowCondensedSemiBold_ttfSize },
    { "MarcellusRegular_ttf", "Marcellus-Regular.ttf", FontFiles::MarcellusRegular_ttf, FontFiles::MarcellusRegular_ttfSize },
};

// h = 31 h + c over the name's bytes, each byte as a signed char, wrapping at 32 bits.
unsigned int nameHash (const char* name)
{
    // For example, the name "ab" gives 31 x 97 + 98 = 3105. A byte above 127 counts as a negative
    // value and wraps through the unsigned arithmetic.
    unsigned int hash = 0;
    for (; *name != 0; ++name)
        hash = 31u * hash + (unsigned int) (signed char) *name;
    return hash;
}
} // namespace

const char* namedResourceList[namedResourceListSize] = {
    resources[0].name, resources[1].name, resources[2].name, resources[3].name,
    resources[4].name, resources[5].name, resources[6].name, resources[7].name
};

const char* originalFilenames[namedResourceListSize] = {
    resources[0].fileName, resources[1].fileName, resources[2].fileName, resources[3].fileName,
    resources[4].fileName, resources[5].fileName, resources[6].fileName, resources[7].fileName
};

const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes)
{
    // The size is set to 0 first, so every way of failing below leaves it at 0.
    dataSizeInBytes = 0;
    if (resourceNameUTF8 == nullptr || *resourceNameUTF8 == 0)
        return nullptr;

    // The hash picks the entry; the name is compared as well, so an unlisted name that happens
    // to share a hash with a listed one is still unknown.
    const auto hash = nameHash (resourceNameUTF8);
    // The loop scans all the entries; the hash only lets most of them skip the string comparison.
    for (const auto& resource : resources)
    {
        if (nameHash (resource.name) == hash && std::strcmp (resource.name, resourceNameUTF8) == 0)
        {
            dataSizeInBytes = resource.size;
            return resource.data;
        }
    }
    return nullptr;
}

const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8)
{
    // An empty name needs no check of its own here, because no listed name is empty and the loop
    // simply finds nothing.
    if (resourceNameUTF8 == nullptr)
        return nullptr;
    for (int i = 0; i < namedResourceListSize; ++i)
        if (std::strcmp (namedResourceList[i], resourceNameUTF8) == 0)
            return originalFilenames[i];
    return nullptr;
}
} // namespace BinaryData
