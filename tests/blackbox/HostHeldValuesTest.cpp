// A host that keeps its own copy of every parameter value (renewed only by its own writes, the
// values the plug-in reports and the re-reads the plug-in asks for) runs a common validator's
// state check on its message thread, with no audio processed: every restore must leave the host's
// copy equal to the plug-in's values the moment it returns.
#include "tests/support/HostStateDocument.h"
#include "tools/host/ParameterDirectory.h"

#include <map>

namespace tarvo::test
{
namespace
{
constexpr int seeds = 20;
constexpr float validatorTolerance = 0.1f; // normalised, as the validator allows

std::vector<host::ParameterInfo> automatable (host::HostedPlugin& plugin)
{
    std::vector<host::ParameterInfo> list;
    for (const auto& p : plugin.parameters())
        if (p.automatable)
            list.push_back (p);
    return list;
}

float heldNormalised (host::HostedPlugin& plugin, const juce::String& id)
{
    return host::normalisedFromPlain (id, plugin.heldValue (id));
}

void setRandomNormalised (host::HostedPlugin& plugin, const juce::String& id, juce::Random& random)
{
    plugin.setParameter (id, host::plainFromNormalised (id, random.nextFloat()));
}

// Names every parameter whose held value is not the one in the plug-in's own state document.
std::string heldAgainstPlugin (host::HostedPlugin& plugin, Format format, const std::vector<host::ParameterInfo>& list)
{
    std::map<juce::String, float> document;
    if (const auto xml = processorDocumentOf (format, plugin.getState()))
        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            document[param->getStringAttribute ("id")] = host::normalisedFromPlain (param->getStringAttribute ("id"),
                                                                                    static_cast<float> (param->getDoubleAttribute ("value")));
    juce::StringArray wrong;
    for (const auto& p : list)
    {
        const auto held = heldNormalised (plugin, p.id);
        const auto found = document.find (p.id);
        if (found == document.end() || ! (std::abs (held - found->second) <= 1.0e-4f))
            wrong.add (p.name + ": host " + juce::String (held) + ", plug-in "
                       + (found == document.end() ? juce::String ("none") : juce::String (found->second)));
    }
    return wrong.joinIntoString (", ").toStdString();
}
} // namespace

class HostHeldValues : public EachFormat {};

TEST_P (HostHeldValues, AValidatorFindsEveryValueBackAfterEachRestore)
{
    const auto list = automatable (*plugin);
    ASSERT_FALSE (list.empty());

    for (int seed = 1; seed <= seeds; ++seed)
    {
        juce::Random random (seed);
        const auto saved = plugin->getState();

        for (const auto& p : list)
            setRandomNormalised (*plugin, p.id, random);
        ASSERT_TRUE (plugin->setState (saved));
        ASSERT_EQ (heldAgainstPlugin (*plugin, GetParam(), list), "") << "seed " << seed << ", first restore";

        for (const auto& p : list)
        {
            const auto before = heldNormalised (*plugin, p.id);
            setRandomNormalised (*plugin, p.id, random);
            ASSERT_TRUE (plugin->setState (saved));
            ASSERT_NEAR (heldNormalised (*plugin, p.id), before, validatorTolerance)
                << p.name << " not restored, seed " << seed;
        }
        ASSERT_EQ (heldAgainstPlugin (*plugin, GetParam(), list), "") << "seed " << seed;
    }
}

TARVO_FOR_EACH_FORMAT (HostHeldValues);
} // namespace tarvo::test
