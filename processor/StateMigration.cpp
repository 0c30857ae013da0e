/*
 * Rewrites an old host state tree in place: serials are renumbered in every version, then
 * parameters that older versions lacked are appended as PARAM children with fixed or copied
 * values.
 */
#include "processor/StateMigration.h"

#include "engine/UnitSerials.h"
#include "parameters/ParameterIds.h"
#include "processor/StateIds.h"
#include "processor/StateValues.h"

namespace tarvo
{
namespace
{
namespace ids = stateIds;

// Returns an invalid tree when no PARAM child carries the id, so reads from it give a void value.
juce::ValueTree findParam (const juce::ValueTree& tree, const juce::String& id)
{
    for (const auto& child : tree)
        if (child.hasType (ids::PARAM) && child[ids::id].toString() == id)
            return child;
    return {};
}

void appendParam (juce::ValueTree& tree, const juce::String& id, const juce::var& value)
{
    juce::ValueTree param (ids::PARAM);
    param.setProperty (ids::id, id, nullptr);
    param.setProperty (ids::value, value, nullptr);
    tree.appendChild (param, nullptr);
}

void renumberUnitSerial (juce::ValueTree& tree)
{
    auto unitSerial = findParam (tree, paramIds::unitSerial);
    const auto value = readStoredFloat (unitSerial[ids::value]);
    // A missing or unreadable value counts as serial 0, and a stored float is rounded to the
    // nearest int.
    const auto serial = value.has_value() ? juce::roundToInt (*value) : 0;
    // Written only when shown changes the number, so a serial already current keeps its stored
    // text.
    if (unitSerials::shown (serial) != serial)
        unitSerial.setProperty (ids::value, unitSerials::shown (serial), nullptr);
}

void renumberInstanceSerial (juce::ValueTree& tree)
{
    const auto serial = readStoredInt (tree[ids::instanceSerial]).value_or (0);
    if (unitSerials::shown (serial) != serial)
        tree.setProperty (ids::instanceSerial, unitSerials::shown (serial), nullptr);
}

// Before version 3 both units shared one side-chain high-pass.
void addUnit2SideChainFilter (juce::ValueTree& tree)
{
    if (findParam (tree, paramIds::scHpf2).isValid())
        return;
    const auto unit1 = findParam (tree, paramIds::scHpf)[ids::value];
    // Unit 1's var is copied exactly as stored whenever it reads as a number.
    appendParam (tree, paramIds::scHpf2, readStoredNumber (unit1).has_value() ? unit1 : juce::var (0.0)); // 0 = off
}

// Before version 2 there was no automatic headroom: those sessions keep it off.
void addAutomaticHeadroom (juce::ValueTree& tree)
{
    if (! findParam (tree, paramIds::headroomAuto).isValid())
        appendParam (tree, paramIds::headroomAuto, 0.0);
}
} // namespace

void migrateStateTree (juce::ValueTree& tree, int version)
{
    renumberUnitSerial (tree);
    renumberInstanceSerial (tree);
    // A version 1 document gets both additions, a version 2 document only the side-chain filter,
    // and version 3 or above neither.
    if (version < 3)
        addUnit2SideChainFilter (tree);
    if (version < 2)
        addAutomaticHeadroom (tree);
}
} // namespace tarvo
