#pragma once

#include "presets/PresetMeta.h"

// The metadata of user preset files, remembered by path, modification time and size, so that
// listing a large library asks the file system for two numbers per file instead of parsing it.
// A file that changes on disk (another instance, an editor) is read again at its next lookup.
// Process-wide; any thread.
namespace tarvo
{
// readPresetMeta of the file, from the cache while the file's time and size are unchanged.
PresetMeta cachedPresetMeta (const juce::File& file);

// Whether the file can be loaded as a preset (see presets/PresetDocument.h: a bounded, safe XML
// text whose root is a preset document), from the cache in the same way. Missing files are not.
bool isReadablePresetFile (const juce::File& file);

// Drops the remembered metadata of one file (after a write of our own) or of every file that is
// not among the given ones (after a rescan), so the cache never outgrows the library.
void forgetPresetMeta (const juce::File& file);
void keepPresetMetaOnlyFor (const juce::Array<juce::File>& files);
} // namespace tarvo
