#pragma once

#include <JuceHeader.h>

#include <cstdlib>

namespace tarvo::test
{
// Points HOME at a fresh, empty folder inside the test process's own temporary HOME for one test,
// for the code that looks up the user's folders anew on every call (the folder copy, the log).
// The settings store keeps the file it opened; release it first if the test needs it moved.
class ScopedHome
{
public:
    explicit ScopedHome (const juce::String& name)
        : previous (std::getenv ("HOME")),
          folder (juce::File (previous).getChildFile ("scoped-" + name))
    {
        folder.deleteRecursively();
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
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
