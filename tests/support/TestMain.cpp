// Every test process gets its own empty HOME, so settings, logs and presets written by the code
// under test land in a throw-away folder, and JUCE is initialised with the main thread as the
// message thread.
#include "tests/support/ThrowAwayHome.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    const tarvo::test::ThrowAwayHome home ("tarvo-test-home");
    const juce::ScopedJuceInitialiser_GUI juceInit;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
