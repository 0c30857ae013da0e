#pragma once

#include "base/SettingsStore.h"

#include <JuceHeader.h>

#include <cstdlib>

namespace tarvo::test
{
// Points HOME at a fresh, empty folder inside the test process's own temporary HOME for one test.
// The process-wide settings store keeps the file it opened, so it is released on the way in and
// on the way out: inside, it opens the scoped folder's file; afterwards, the process's own again,
// never a file in a folder that is gone. Tests thus pass in any order and in one process.
class ScopedHome
{
public:
    explicit ScopedHome (const juce::String& name)
        : previous (std::getenv ("HOME")),
          folder (juce::File (previous).getChildFile ("scoped-" + name))
    {
        folder.deleteRecursively();
        folder.createDirectory();
        settings::release();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        settings::release();
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    const juce::File& home() const { return folder; }

private:
    juce::String previous;
    juce::File folder;
};

inline juce::File currentHome() { return juce::File (juce::String (std::getenv ("HOME"))); }
} // namespace tarvo::test
