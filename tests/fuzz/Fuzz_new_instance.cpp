// "new-instance.txt" bytes: the preference read by every new instance, which then starts with a
// unit of the chosen kind and plays.
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tarvo::fuzz::initialise();
    tarvo::fuzz::makePreparedProcessor(); // JUCE's timer thread and shutdown list exist from here on
    tarvo::fuzz::shutDownAtExit ({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace tarvo::fuzz;

    const auto file = TarvoProcessor::newInstanceFile();
    writeBytes (file, data, size);

    const auto random = TarvoProcessor::newInstancesUseRandomSerial();
    const auto processor = makePreparedProcessor();
    const auto serial = processor->instanceSerial.load();
    if (random ? (serial < 2 || serial > 9999) : serial != 412)
        fail ("new instance got unit " + juce::String (serial));
    checkProcessor (*processor);

    // The menu writes the same choice back; it must read as that choice.
    TarvoProcessor::setNewInstancesUseRandomSerial (random);
    if (TarvoProcessor::newInstancesUseRandomSerial() != random)
        fail ("the written preference reads back differently");
    return 0;
}
