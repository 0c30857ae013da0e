// A host that moves parameters from its own thread (automation, a validator) and restores a saved
// state right after: once the restore returns, every parameter holds the restored value and keeps
// it, whatever the plug-in's message thread was doing with the values set just before.
#include "tests/support/PluginFixture.h"

#include <map>
#include <thread>

namespace tarvo::test
{
namespace
{
constexpr int rounds = 60;
constexpr int stereoEditBoth = 1; // Stereo Edit's choices: L / Mid, Both, R / Side

// A legal plain value somewhere in the parameter's range (whole steps for stepped parameters).
float randomValueFor (const host::ParameterInfo& p, juce::Random& random)
{
    const auto low = juce::jmin (p.minValue, p.maxValue), high = juce::jmax (p.minValue, p.maxValue);
    const auto value = low + random.nextFloat() * (high - low);
    return p.numSteps > 0 ? std::round (value) : value;
}

std::map<juce::String, float> valuesOf (host::HostedPlugin& plugin, const std::vector<host::ParameterInfo>& list)
{
    std::map<juce::String, float> values;
    for (const auto& p : list)
        values[p.id] = plugin.getParameter (p.id);
    return values;
}

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

// The plug-in's own state document: the CLAP state itself; inside the JUCE VST3 host's state, the
// component's state (base64 text of "IComponent").
std::unique_ptr<juce::XmlElement> pluginDocumentOf (const juce::MemoryBlock& state)
{
    auto xml = xmlOf (state);
    if (xml == nullptr || ! xml->hasTagName ("VST3PluginState"))
        return xml;
    juce::MemoryBlock component;
    if (auto* text = xml->getChildByName ("IComponent"); text == nullptr || ! component.fromBase64Encoding (text->getAllSubText()))
        return {};
    return xmlOf (component);
}

// The plain values the plug-in itself writes into its state document.
std::map<juce::String, float> documentValuesOf (const juce::MemoryBlock& state)
{
    std::map<juce::String, float> values;
    if (const auto xml = pluginDocumentOf (state))
        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            values[param->getStringAttribute ("id")] = static_cast<float> (param->getDoubleAttribute ("value"));
    return values;
}

std::map<juce::String, float> documentValuesOf (host::HostedPlugin& plugin) { return documentValuesOf (plugin.getState()); }

// Names every parameter whose value is not the expected one (within a millionth of its range).
std::string differences (const std::map<juce::String, float>& expected, const std::map<juce::String, float>& actual,
                               const std::vector<host::ParameterInfo>& list)
{
    juce::StringArray wrong;
    for (const auto& p : list)
    {
        const auto tolerance = 1.0e-6f * std::abs (p.maxValue - p.minValue) + 1.0e-6f;
        const auto found = actual.find (p.id);
        const auto value = found != actual.end() ? found->second : std::nanf ("");
        if (! (std::abs (value - expected.at (p.id)) <= tolerance))
            wrong.add (p.name + " " + juce::String (value) + " instead of " + juce::String (expected.at (p.id)));
    }
    return wrong.joinIntoString (", ").toStdString();
}
} // namespace

class StateAfterHostEdits : public EachFormat {};

TEST_P (StateAfterHostEdits, EveryRestoredValueHoldsAndStays)
{
    const auto list = plugin->parameters();
    ASSERT_EQ (list.size(), 68u);

    // The state to restore: values all over the ranges, settled: the plug-in holds every value the
    // host set, the host every value the plug-in's links wrote, and a side edited on its own has its
    // split (a link that acts again on every tick, on a restored state too; unit 2's copy of unit 1
    // starts afresh from a restore). The expected values are the saved document's own.
    juce::Random random (1810);
    for (const auto& p : list)
        ASSERT_TRUE (plugin->setParameter (p.id, randomValueFor (p, random))) << p.id;
    const auto unsettled = [&]
    {
        const auto oneSide = juce::roundToInt (plugin->getParameter ("stereoEdit")) != stereoEditBoth
                          && plugin->getParameter ("stereoSplit") < 0.5f;
        return (oneSide ? "no split yet; " : "") + differences (valuesOf (*plugin, list), documentValuesOf (*plugin), list);
    };
    ASSERT_TRUE (waitFor ([&] { return unsettled().empty(); }, [&] { plugin->pumpMessages (5); })) << unsettled();
    const auto saved = plugin->getState();
    const auto expected = documentValuesOf (saved);
    ASSERT_EQ (expected.size(), list.size());

    for (int round = 0; round < rounds; ++round)
    {
        std::thread hostThread ([&]
        {
            juce::Random moves (round + 1);
            for (const auto& p : list)
                plugin->setParameter (p.id, randomValueFor (p, moves));
        });
        hostThread.join();
        juce::Thread::sleep (round % 7); // a few milliseconds for the message threads to act on the values

        ASSERT_TRUE (plugin->setState (saved));
        ASSERT_EQ (differences (expected, valuesOf (*plugin, list), list), "") << "round " << round;

        plugin->pumpMessages (5); // the plug-in's message thread and the host's own turn run now
        ASSERT_EQ (differences (expected, valuesOf (*plugin, list), list), "") << "round " << round;
        ASSERT_EQ (differences (expected, documentValuesOf (*plugin), list), "") << "round " << round;
    }

    plugin->pumpMessages (100);
    EXPECT_EQ (differences (expected, valuesOf (*plugin, list), list), "");
    EXPECT_EQ (differences (expected, documentValuesOf (*plugin), list), "");
}

TARVO_FOR_EACH_FORMAT (StateAfterHostEdits);

// A CLAP plug-in hands the values it changes itself to the host with the next flush. Those it made
// before a state load must not reach the host after it: the host has read the loaded values.
TEST (ClapStateAfterHostEdits, TheHostHearsNoOwnValueFromBeforeALoad)
{
    auto plugin = loadBuilt (Format::clap);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->setParameter ("input", 12.0f)); // the split copies it to Input R/S (28 dB)
    plugin->pumpMessages (100);
    const auto saved = plugin->getState();

    // The plug-in splits the sides on its own message thread; the host does not flush meanwhile.
    ASSERT_TRUE (plugin->setParameter ("stereoEdit", 0.0f));
    waitFor ([&] { return plugin->getParameter ("stereoSplit") >= 0.5f; }, [] { juce::Thread::sleep (10); });
    ASSERT_FLOAT_EQ (plugin->getParameter ("sideInput"), 12.0f);
    plugin->takeParameterEdits();

    ASSERT_TRUE (plugin->setState (saved));
    plugin->pumpMessages (100);
    for (const auto& edit : plugin->takeParameterEdits())
    {
        if (edit.kind == host::ParameterEdit::Kind::value)
        {
            EXPECT_FLOAT_EQ (edit.plainValue, plugin->getParameter (edit.id)) << edit.id;
        }
    }
    EXPECT_FLOAT_EQ (plugin->getParameter ("sideInput"), 28.0f);
    EXPECT_FLOAT_EQ (plugin->getParameter ("stereoEdit"), 1.0f);
}
} // namespace tarvo::test
