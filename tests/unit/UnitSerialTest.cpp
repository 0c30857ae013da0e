#include "presets/PresetsFolder.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

namespace tarvo::test
{
TEST (UnitSerial, TheNewInstanceFileLiesBesideThePresetsFolder)
{
    ScopedHome home ("serial-file");
    EXPECT_EQ (TarvoProcessor::newInstanceFile(), presetsFolder().getParentDirectory().getChildFile ("new-instance.txt"));
    EXPECT_EQ (TarvoProcessor::newInstanceFile(),
               home.home().getChildFile ("Documents/Halvik DSP/TARVO-20/new-instance.txt"));
}

TEST (UnitSerial, OnlyTheText0412FixesNewInstancesAtUnit412)
{
    ScopedHome home ("serial-cases");
    const auto file = TarvoProcessor::newInstanceFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    const struct
    {
        const char* content; // nullptr: no file
        bool random;
    } cases[] = {
        { nullptr, true },  { "0412", false }, { "  0412 \r\n", false }, { "\n0412\n\n", false },
        { "412", true },    { "random", true }, { "0412x", true },       { "", true },
    };
    for (const auto& c : cases)
    {
        file.deleteFile();
        if (c.content != nullptr)
            file.replaceWithText (c.content);
        EXPECT_EQ (TarvoProcessor::newInstancesUseRandomSerial(), c.random) << (c.content ? c.content : "(none)");

        TarvoProcessor processor;
        const auto serial = processor.instanceSerial.load();
        if (c.random)
            EXPECT_TRUE (serial >= 2 && serial <= 9999) << serial;
        else
            EXPECT_EQ (serial, 412);
    }
}

TEST (UnitSerial, TheChoiceIsWrittenAsOneWord)
{
    ScopedHome home ("serial-write");
    TarvoProcessor::setNewInstancesUseRandomSerial (false);
    EXPECT_EQ (TarvoProcessor::newInstanceFile().loadFileAsString(), "0412");
    EXPECT_FALSE (TarvoProcessor::newInstancesUseRandomSerial());
    EXPECT_EQ (TarvoProcessor().currentUnitSerial(), 412);

    TarvoProcessor::setNewInstancesUseRandomSerial (true);
    EXPECT_EQ (TarvoProcessor::newInstanceFile().loadFileAsString(), "random");
    EXPECT_TRUE (TarvoProcessor::newInstancesUseRandomSerial());
}

TEST (UnitSerial, RandomSerialsCoverTheRange)
{
    ScopedHome home ("serial-random");
    int lowest = 10000, highest = 0;
    for (int i = 0; i < 200; ++i)
    {
        const auto serial = TarvoProcessor().instanceSerial.load();
        lowest = std::min (lowest, serial);
        highest = std::max (highest, serial);
    }
    EXPECT_GE (lowest, 2);
    EXPECT_LE (highest, 9999);
    EXPECT_GT (highest - lowest, 5000) << "spread over the range, not one fixed unit";
}

TEST (UnitSerial, Unit2020IsModelledAs1967)
{
    ScopedHome home ("serial-2020");
    TarvoProcessor processor;
    processor.instanceSerial.store (2020);
    EXPECT_EQ (processor.currentUnitSerial(), 1967);
    processor.instanceSerial.store (2021);
    EXPECT_EQ (processor.currentUnitSerial(), 2021);

    processor.setPlainValue ("unitSerial", 2020.0f);
    EXPECT_EQ (processor.currentUnitSerial(), 2021) << "the parameter counts only once a unit was chosen";
    processor.unitChosen.store (true);
    EXPECT_EQ (processor.currentUnitSerial(), 1967);
    processor.setPlainValue ("unitSerial", 7.0f);
    EXPECT_EQ (processor.currentUnitSerial(), 7);
}
} // namespace tarvo::test
