#pragma once

#include "base/SettingsStore.h"

#include <JuceHeader.h>

#include <cstdlib>

namespace tarvo::gallery
{
// HOME pointed at a fresh temporary folder for the object's life, so that pages which write preset
// files never touch the user's; the settings store is reopened there and back.
class GalleryHome
{
public:
    explicit GalleryHome (const char* name)
        : previous (std::getenv ("HOME")),
          folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name, "", false))
    {
        folder.createDirectory();
        tarvo::settings::release();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~GalleryHome()
    {
        tarvo::settings::release();
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

private:
    juce::String previous;
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (GalleryHome)
};
} // namespace tarvo::gallery
