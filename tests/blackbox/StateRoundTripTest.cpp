#include "base/LogWriter.h"
#include "tests/support/PluginFixture.h"

namespace tarvo::test
{
namespace
{
juce::StringArray allTexts (host::HostedPlugin& plugin)
{
    juce::StringArray texts;
    for (const auto& p : plugin.parameters())
        texts.add (p.id + " = " + plugin.parameterText (p.id));
    return texts;
}

juce::String lastLogMessage()
{
    juce::StringArray lines;
    tarvo::logFile().readLines (lines);
    lines.removeEmptyStrings();
    return lines[lines.size() - 1].substring (20); // after the timestamp
}
} // namespace

class StateRoundTrip : public EachFormat {};

// What a project save and reopen does: the host keeps the chunk, a new instance takes it back.
TEST_P (StateRoundTrip, ANewInstanceTakesBackEveryValue)
{
    const std::pair<const char*, float> moves[] = {
        { "input", 10.5f }, { "attack", 800.0f }, { "era", 3.0f }, { "ratio3", 1.0f }, { "scHpf", 120.0f },
        { "mix", 62.0f }, { "unitSerial", 2021.0f }, { "dualUnit", 2.0f }, { "unitLink", 0.0f }, { "scale", 1.0f },
    };
    for (const auto& [id, value] : moves)
        ASSERT_TRUE (plugin->setParameter (id, value)) << id;
    // Unit Link released gives unit 2 a copy of unit 1 on the plug-in's next timer tick; the save
    // and the values read back must both come after it.
    ASSERT_TRUE (waitFor ([&] { return std::abs (plugin->getParameter ("input2") - 10.5f) < 1.0e-3f; },
                          [&] { plugin->pumpMessages (5); }));

    const auto saved = plugin->getState();
    ASSERT_GT (saved.getSize(), 0u);
    const auto texts = allTexts (*plugin);

    auto reopened = loadBuilt (GetParam());
    ASSERT_NE (reopened, nullptr);
    EXPECT_NE (allTexts (*reopened), texts) << "a fresh instance starts elsewhere";
    ASSERT_TRUE (reopened->setState (saved));
    reopened->pumpMessages (50); // a restore is complete on return: this only lets stray changes show
    EXPECT_EQ (allTexts (*reopened), texts);
    EXPECT_TRUE (lastLogMessage().startsWith ("state: restored (")) << lastLogMessage();
    EXPECT_TRUE (lastLogMessage().endsWith (" bytes, state version 3)")) << lastLogMessage();

    // Saving again right away gives a chunk that restores to the same values once more.
    auto third = loadBuilt (GetParam());
    ASSERT_NE (third, nullptr);
    ASSERT_TRUE (third->setState (reopened->getState()));
    third->pumpMessages (50);
    EXPECT_EQ (allTexts (*third), texts);
}

// A chunk the plug-in cannot read leaves every value where it was.
TEST_P (StateRoundTrip, AnUnreadableChunkKeepsTheValues)
{
    ASSERT_TRUE (plugin->setParameter ("input", 7.0f));
    plugin->pumpMessages (50);
    const auto texts = allTexts (*plugin);

    juce::MemoryBlock junk (257);
    juce::Random random (6);
    for (size_t i = 0; i < junk.getSize(); ++i)
        junk[i] = static_cast<char> (random.nextInt (256));
    plugin->setState (junk);
    plugin->pumpMessages (50);
    EXPECT_EQ (allTexts (*plugin), texts);
}

TARVO_FOR_EACH_FORMAT (StateRoundTrip);
} // namespace tarvo::test
