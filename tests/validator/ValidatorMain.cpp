// A plug-in validator's process: JUCE runs on the main thread as the host's message thread, with its
// dispatch loop running throughout, and the tests run on a thread of their own (the validator's),
// which calls the plug-in directly and hands the calls a host makes on its message thread over to it.
// A fresh HOME, as for every test process.
#include "tests/support/ThrowAwayHome.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <thread>

int main (int argc, char** argv)
{
    const tarvo::test::ThrowAwayHome home ("tarvo-validator-home");
    const juce::ScopedJuceInitialiser_GUI juceInit;
    testing::InitGoogleTest (&argc, argv);

    int result = 1;
    std::thread validator ([&result]
    {
        result = RUN_ALL_TESTS();
        juce::MessageManager::getInstance()->stopDispatchLoop();
    });
    juce::MessageManager::getInstance()->runDispatchLoop();
    validator.join();
    return result;
}
