#pragma once

#include <JuceHeader.h>

#include <cstdlib>
#include <string>

namespace tarvo::test
{
// For a whole process (tests, benchmarks): HOME points at a new empty folder under /tmp, so the
// plug-in's settings, log and presets never land in the user's, and the folder goes away at the
// end unless TARVO_KEEP_TEST_HOME is set. Construct it before JUCE looks up any folder.
class ThrowAwayHome
{
public:
    explicit ThrowAwayHome (const char* prefix)
    {
        std::string pattern = std::string ("/tmp/") + prefix + "-XXXXXX";
        if (const char* made = mkdtemp (pattern.data()); made != nullptr)
        {
            folder = made;
            setenv ("HOME", made, 1);
        }
    }

    ~ThrowAwayHome()
    {
        if (! folder.empty() && std::getenv ("TARVO_KEEP_TEST_HOME") == nullptr)
            juce::File (juce::String (folder)).deleteRecursively();
    }

private:
    std::string folder;
};
} // namespace tarvo::test
