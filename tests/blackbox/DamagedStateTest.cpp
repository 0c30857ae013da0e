// A state the plug-in cannot read changes nothing, and the host is told the load failed: VST3's
// IComponent::setState answers kResultFalse (seen through a host of the test's own, as JUCE's
// hosting does not pass the answer on), CLAP's state.load false. The plug-in logs why whenever the
// bytes reached it.
#include "base/LogWriter.h"
#include "tests/support/PluginFixture.h"
#include "tools/host/ParameterDirectory.h"
#include "tools/host/RecordingVst3Host.h"

namespace tarvo::test
{
namespace
{
juce::String lastLogMessage()
{
    juce::StringArray lines;
    tarvo::logFile().readLines (lines);
    lines.removeEmptyStrings();
    return lines.isEmpty() ? juce::String() : lines[lines.size() - 1].substring (20); // after the timestamp
}

juce::MemoryBlock randomBytes (size_t size)
{
    juce::MemoryBlock bytes (size);
    juce::Random random (19);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char> (random.nextInt (256));
    return bytes;
}

juce::MemoryBlock documentWithRoot (const char* root)
{
    juce::XmlElement xml (root);
    xml.setAttribute ("stateVersion", 3);
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (xml, bytes);
    return bytes;
}

// The document's bytes (JUCE's binary framing: a magic number, the text's length, the text) but
// for the last five, whatever follows them (the VST3 wrapper's trailer) left out.
juce::MemoryBlock cutInsideTheClosingTag (const juce::MemoryBlock& whole)
{
    const auto textBytes = (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (whole.getData(), 4));
    return juce::MemoryBlock (whole.getData(), 8 + textBytes - 5);
}

// JUCE's VST3 wrapper ends a state with a private-data trailer: its length, then its name. One
// that claims more bytes than the whole state holds.
juce::MemoryBlock trailerLongerThanTheState (const juce::MemoryBlock& whole)
{
    juce::MemoryBlock bytes (whole);
    juce::MemoryOutputStream trailer (bytes, true);
    trailer.writeInt64 ((juce::int64) whole.getSize() * 4);
    trailer << "JUCEPrivateData";
    trailer.flush();
    return bytes;
}

// The plug-in in either format, as seen by a host that hears the load's answer.
class Loader
{
public:
    explicit Loader (Format f) : format (f)
    {
        juce::String error;
        if (format == Format::vst3)
            vst3 = host::RecordingVst3Host::load (host::builtVst3(), host::RecordingVst3Host::RunLoop::none, error);
        else
            clap = host::loadClap (host::builtClap(), error);
    }

    bool loaded() const { return vst3 != nullptr || clap != nullptr; }
    juce::MemoryBlock getState() { return vst3 != nullptr ? vst3->getState() : clap->getState(); }
    bool setState (const juce::MemoryBlock& bytes) { return vst3 != nullptr ? vst3->setState (bytes) : clap->setState (bytes); }
    void setInput (float dB)
    {
        if (vst3 != nullptr)
            vst3->setValue ("input", host::normalisedFromPlain ("input", dB));
        else
            clap->setParameter ("input", dB);
    }
    // What reached the host since the last call besides the loads' answers (VST3: any call at all).
    int callsIntoTheHost()
    {
        if (vst3 == nullptr)
            return 0;
        for (int i = 0; i < 5; ++i)
            vst3->turn();
        return (int) vst3->takeCalls().size();
    }

    const Format format;

private:
    std::unique_ptr<host::RecordingVst3Host> vst3;
    std::unique_ptr<host::HostedPlugin> clap;
};

class DamagedState : public testing::TestWithParam<Format> {};

TEST_P (DamagedState, IsAnsweredAsAFailureAndChangesNothing)
{
    Loader plugin (GetParam());
    ASSERT_TRUE (plugin.loaded());
    plugin.setInput (12.0f);
    const auto whole = plugin.getState();
    plugin.callsIntoTheHost();

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        bool reachesTheProcessor; // the plug-in logs why it refused
    };
    const bool vst3 = GetParam() == Format::vst3;
    std::vector<Case> cases {
        { "empty", {}, ! vst3 }, // VST3: no byte to hand on
        { "4 bytes", juce::MemoryBlock (whole.getData(), 4), true },
        { "first half", juce::MemoryBlock (whole.getData(), whole.getSize() / 2), true },
        { "cut inside its closing tag", cutInsideTheClosingTag (whole), true },
        { "random bytes", randomBytes (333), true },
        { "a document with another root", documentWithRoot ("SOMETHINGELSE"), true },
    };
    if (vst3) // the wrapper stops before the processor; a CLAP state has no such trailer
        cases.push_back ({ "a trailer longer than the state", trailerLongerThanTheState (whole), false });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        tarvo::writeLog ("test: " + juce::String (c.name));
        EXPECT_FALSE (plugin.setState (c.bytes)) << "the load was answered as done";
        EXPECT_EQ (plugin.getState(), whole) << "something was applied";
        EXPECT_EQ (plugin.callsIntoTheHost(), 0) << "the host was told of a change";
        if (c.reachesTheProcessor)
            EXPECT_EQ (lastLogMessage(), "state: could not read a saved state (" + juce::String (c.bytes.getSize())
                                             + " bytes): kept the current settings");
        else
            EXPECT_EQ (lastLogMessage(), "test: " + juce::String (c.name));
    }
    EXPECT_TRUE (plugin.setState (whole));
}

TARVO_FOR_EACH_FORMAT (DamagedState);
} // namespace
} // namespace tarvo::test
