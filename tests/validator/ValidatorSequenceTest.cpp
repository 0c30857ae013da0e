// The built VST3 hosted by JUCE's own VST3 hosting code, as a plug-in validator built on JUCE runs it:
// its steps come from the validator's thread, and only the calls a VST3 host must make on its
// message thread (state, prepare, the editor) are handed over to the host's message thread, which
// runs its dispatch loop all the while (ValidatorMain.cpp). The host keeps its own copy of every
// value (what a JUCE host's parameters return), renewed from its own writes, the plug-in's edits
// and the re-reads the plug-in asks for. After every restore that copy must hold the restored
// values, also when the plug-in's message thread is not the host's (no editor open) and program
// changes made just before are still being loaded. JUCE's host reads every value again itself after
// a restore, but not after a program change: there it holds the program's values only once the
// plug-in has asked it to read them (a restart), which with no editor open reaches the host at its
// next call on its thread, such as its display showing a parameter's text.
#include "base/SettingsStore.h"
#include "tests/support/EventWait.h"
#include "tests/support/HostStateDocument.h"
#include "tests/validator/OnMessageThread.h"
#include "tools/host/HostWindow.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/ParameterDirectory.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::test::onMessageThread;
using tarvo::test::restore;
using tarvo::test::stateOf;

constexpr int seeds = 25;
constexpr float validatorTolerance = 0.1f; // normalised, as the validator allows

// The parameters the validator sets at random: every automatable one but the bypass, the
// program-change parameter included.
std::vector<juce::AudioProcessorParameter*> randomised (juce::AudioPluginInstance& plugin)
{
    std::vector<juce::AudioProcessorParameter*> list;
    for (auto* p : plugin.getParameters())
        if (p->isAutomatable() && p != plugin.getBypassParameter())
            list.push_back (p);
    return list;
}

class ValidatorSequence : public testing::TestWithParam<bool>
{
protected:
    bool editorOpen() const { return GetParam(); }

    void SetUp() override
    {
        tarvo::settings::setValue ("checkForUpdates", false);
        tarvo::settings::setValue ("quickStartSeen", true);
        juce::String error;
        plugin = tarvo::test::makeHostedVst3 (tarvo::host::builtVst3(), error);
        ASSERT_NE (plugin, nullptr) << error.toStdString();
        if (editorOpen())
        {
            const auto opened = onMessageThread ([this]
            {
                editor.reset (plugin->createEditorIfNeeded());
                if (editor == nullptr)
                    return false;
                window = std::make_unique<tarvo::host::HostWindow>();
                window->setSize (editor->getWidth(), editor->getHeight());
                window->addAndMakeVisible (*editor);
                return true;
            });
            ASSERT_TRUE (opened) << "the plug-in made no editor";
        }
    }

    void TearDown() override
    {
        onMessageThread ([this]
        {
            editor.reset();
            window.reset();
            plugin.reset();
        });
    }

    // Program changes at random from this thread, the last one to another program than the one it
    // had, so the host's copy must change.
    void changePrograms (juce::Random& random)
    {
        const auto count = plugin->getNumPrograms();
        const auto first = plugin->getCurrentProgram();
        for (int i = 0; i < 4; ++i)
            plugin->setCurrentProgram (random.nextInt (count));
        plugin->setCurrentProgram ((first + 1 + random.nextInt (count - 1)) % count);
    }

    void waitUntilTheHostHoldsThePluginsValues (int seed, const char* after)
    {
        ASSERT_TRUE (tarvo::test::waitFor ([this] { return hostCopyAgainstPlugin().empty(); }, [this] { showParameterTexts(); }))
            << "seed " << seed << ", after " << after << ": " << hostCopyAgainstPlugin();
    }

    // A few blocks of noise at two block sizes, prepared and released on the message thread.
    void processAudio (juce::Random& random)
    {
        for (const int blockSize : { 64, 1024 })
        {
            onMessageThread ([this, blockSize] { plugin->prepareToPlay (48000.0, blockSize); });
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            for (int block = 0; block < 10; ++block)
            {
                for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);
                plugin->processBlock (buffer, midi);
            }
            onMessageThread ([this] { plugin->releaseResources(); });
        }
    }

    void setAtRandom (juce::Random& random)
    {
        for (auto* p : randomised (*plugin))
            p->setValue (random.nextFloat());
    }

    std::vector<float> hostValues()
    {
        std::vector<float> values;
        for (auto* p : randomised (*plugin))
            values.push_back (p->getValue());
        return values;
    }

    // Names every parameter whose value in the host's copy is not within the validator's tolerance of
    // the one given.
    std::string notRestored (const std::vector<float>& expected)
    {
        juce::StringArray wrong;
        const auto list = randomised (*plugin);
        for (size_t i = 0; i < list.size(); ++i)
            if (! (std::abs (list[i]->getValue() - expected[i]) <= validatorTolerance))
                wrong.add (list[i]->getName (64) + ": expected " + juce::String (expected[i]) + ", host holds "
                           + juce::String (list[i]->getValue()));
        return wrong.joinIntoString (", ").toStdString();
    }

    // Names every parameter whose value in the host's copy is not the plug-in's own (its state
    // document).
    std::string hostCopyAgainstPlugin()
    {
        const auto document = tarvo::test::processorDocumentOf (tarvo::test::Format::vst3, stateOf (*plugin));
        if (document == nullptr)
            return "no state";
        juce::StringArray wrong;
        for (auto* p : randomised (*plugin))
        {
            auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
            const auto id = hosted != nullptr ? tarvo::host::parameterIdFor ((std::uint32_t) hosted->getParameterID().getLargeIntValue())
                                              : juce::String();
            auto* stored = id.isNotEmpty() ? document->getChildByAttribute ("id", id) : nullptr;
            if (stored == nullptr)
                continue; // the program-change parameter
            const auto expected = tarvo::host::normalisedFromPlain (id, (float) stored->getDoubleAttribute ("value"));
            if (! (std::abs (p->getValue() - expected) <= 1.0e-4f))
                wrong.add (id + ": host " + juce::String (p->getValue()) + ", plug-in " + juce::String (expected));
        }
        return wrong.joinIntoString (", ").toStdString();
    }

    // What a host's display does on its message thread: shows each parameter's text.
    void showParameterTexts()
    {
        onMessageThread ([this]
        {
            for (auto* p : plugin->getParameters())
                p->getText (p->getValue(), 64);
            return true;
        });
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<tarvo::host::HostWindow> window;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

TEST_P (ValidatorSequence, TheHostFindsEveryValueBackAfterARestore)
{
    ASSERT_GT (plugin->getNumPrograms(), 1);
    for (int seed = 1; seed <= seeds; ++seed)
    {
        juce::Random random (seed);
        const auto first = plugin->getCurrentProgram();
        changePrograms (random);
        ASSERT_NO_FATAL_FAILURE (waitUntilTheHostHoldsThePluginsValues (seed, "program changes"));
        plugin->setCurrentProgram (first);
        ASSERT_NO_FATAL_FAILURE (waitUntilTheHostHoldsThePluginsValues (seed, "the program it had came back"));
        processAudio (random);

        // A state saved, every value set at random, the state set back.
        const auto saved = stateOf (*plugin);
        setAtRandom (random);
        restore (*plugin, saved);

        // Again, and now the host's copy from before must come back.
        const auto savedAgain = stateOf (*plugin);
        const auto before = hostValues();
        setAtRandom (random);
        restore (*plugin, savedAgain);
        ASSERT_EQ (notRestored (before), "") << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P (HeadlessAndWithTheEditorOpen, ValidatorSequence, testing::Bool(),
                          [] (const testing::TestParamInfo<bool>& info) { return info.param ? "EditorOpen" : "Headless"; });
} // namespace
