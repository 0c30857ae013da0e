#pragma once

// The plug-in's built-in files: the eight typefaces, looked up by resource name (an identifier
// such as "BarlowBold_ttf") or by their original file name. The bytes themselves are generated
// into the FontFiles namespace at build time from the pinned npm packages.
namespace BinaryData
{
constexpr int namedResourceListSize = 8;

// Resource names and original file names, in the same order.
extern const char* namedResourceList[namedResourceListSize];
extern const char* originalFilenames[namedResourceListSize];

// The bytes of the named resource and their count; null and 0 for a null, empty or unknown name.
const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);

// The original file name of the named resource, or null.
const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8);
} // namespace BinaryData
