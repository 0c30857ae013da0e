// The processor's 33 ms timer runs on JUCE's message thread in both formats, with or without
// audio running: switching Dual Unit on releases Unit Link by itself, and the host hears it, also
// while it runs no message loop and makes no call of its own.
#include "tests/support/HostStateDocument.h"
#include "tests/support/PluginFixture.h"

#include <functional>

namespace tarvo::test
{
namespace
{
using Kind = host::ParameterEdit::Kind;

std::vector<host::ParameterEdit> editsOf (const std::vector<host::ParameterEdit>& edits, const juce::String& id)
{
    std::vector<host::ParameterEdit> result;
    for (const auto& e : edits)
        if (e.id == id)
            result.push_back (e);
    return result;
}

void expectOneReleaseGesture (const std::vector<host::ParameterEdit>& edits)
{
    const auto link = editsOf (edits, "unitLink");
    ASSERT_EQ (link.size(), 3u);
    EXPECT_EQ (link[0].kind, Kind::beginGesture);
    EXPECT_EQ (link[1].kind, Kind::value);
    EXPECT_EQ (link[1].plainValue, 0.0f);
    EXPECT_EQ (link[2].kind, Kind::endGesture);
    EXPECT_TRUE (editsOf (edits, "dualUnit").empty()) << "the host's own change came back as the plug-in's edit";
}
} // namespace

class MessageThreadTimer : public EachFormat
{
protected:
    // Runs `step` until `done` holds (bounded by eventTimeoutMs).
    static bool repeatUntil (const std::function<bool()>& done, const std::function<void()>& step)
    {
        return waitFor (done, step);
    }

    bool linkReleased() { return plugin->getParameter ("unitLink") == 0.0f; }

    // What the plug-in itself holds (its state document), whatever the host has heard of it.
    bool linkReleasedInThePlugin()
    {
        const auto document = processorDocumentOf (GetParam(), plugin->getState());
        auto* link = document != nullptr ? document->getChildByAttribute ("id", "unitLink") : nullptr;
        return link != nullptr && link->getDoubleAttribute ("value", 1.0) == 0.0;
    }

    // Collects the plug-in's edits as they reach the host; true once Unit Link's gesture has ended.
    bool releaseGestureEnded()
    {
        for (auto& e : plugin->takeParameterEdits())
            edits.push_back (std::move (e));
        const auto link = editsOf (edits, "unitLink");
        return ! link.empty() && link.back().kind == Kind::endGesture;
    }

    std::vector<host::ParameterEdit> edits;
};

TEST_P (MessageThreadTimer, ReleasesUnitLinkWhileTheHostOnlyRunsItsMessageLoop)
{
    ASSERT_EQ (plugin->getParameter ("unitLink"), 1.0f);
    ASSERT_TRUE (plugin->setParameter ("dualUnit", 1.0f));

    ASSERT_TRUE (repeatUntil ([&] { return linkReleased(); }, [&] { plugin->pumpMessages (5); }));
    ASSERT_TRUE (repeatUntil ([&] { return releaseGestureEnded(); }, [&] { plugin->pumpMessages (5); }));
    plugin->pumpMessages (100); // time for a stray second gesture to show
    releaseGestureEnded();
    expectOneReleaseGesture (edits);
}

TEST_P (MessageThreadTimer, ReleasesUnitLinkWhileAudioRunsWithoutTheHostsMessageLoop)
{
    ASSERT_TRUE (plugin->setLayout ({ 2, 2, 0 }));
    ASSERT_TRUE (plugin->prepare (48000.0, 256, false));
    juce::AudioBuffer<float> block (2, 256);
    const juce::MidiBuffer noMidi;
    auto processBlock = [&]
    {
        block.clear();
        plugin->process (block, nullptr, noMidi, false);
        juce::Thread::sleep (5);
    };
    processBlock();
    ASSERT_TRUE (plugin->setParameter ("dualUnit", 2.0f));

    // The host hears of it without a call of its own: JUCE's VST3 host takes the edit on the thread
    // that makes it, a CLAP host with the next block.
    ASSERT_TRUE (repeatUntil ([&] { return linkReleasedInThePlugin(); }, processBlock));
    ASSERT_TRUE (repeatUntil ([&] { return releaseGestureEnded(); }, processBlock));
    for (int i = 0; i < 20; ++i)
        processBlock(); // time for a stray second gesture to show
    releaseGestureEnded();
    EXPECT_TRUE (linkReleased());
    expectOneReleaseGesture (edits);
}

TARVO_FOR_EACH_FORMAT (MessageThreadTimer);
} // namespace tarvo::test
