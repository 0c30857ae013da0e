// Every test process gets its own empty HOME, so settings, logs and presets written by the code
// under test land in a throw-away folder, and JUCE is initialised with the main thread as the
// message thread.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    char pattern[] = "/tmp/tarvo-test-home-XXXXXX";
    const char* home = mkdtemp (pattern);
    if (home != nullptr)
        setenv ("HOME", home, 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    if (home != nullptr && std::getenv ("TARVO_KEEP_TEST_HOME") == nullptr)
        juce::File (home).deleteRecursively();
    return result;
}
