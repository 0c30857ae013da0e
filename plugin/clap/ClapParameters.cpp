/*
 * Maps the processor's JUCE parameters onto CLAP parameters. The constructor builds one Entry per
 * parameter with a numeric id derived from its string id, plus an id-to-index table sorted for
 * lookup. Host-facing plain values convert to JUCE's 0 to 1 through the ranged parameter. describe
 * lists the entries and then one extra Bypass parameter that lives only in an atomic.
 * applyHostValue marks the current thread while it writes, so isHostWriting lets the processor's
 * listeners tell the host's changes from the plug-in's own.
 */
#include "plugin/clap/ClapParameters.h"

#include "plugin/NumericParameterId.h"

#include <algorithm>
#include <cmath>

namespace tarvo::clap
{
namespace
{
juce::String stringId (const juce::AudioProcessorParameter& p)
{
    if (auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (&p))
        return withId->getParameterID();
    return juce::String (p.getParameterIndex()); // JUCE's own fallback for parameters without an id
}

// The tolerance absorbs float error: 3.0000001 counts as whole.
bool isWhole (float v) { return std::abs (v - std::round (v)) < 1.0e-6f; }

const char* bypassText (double plain) { return plain >= 0.5 ? "On" : "Off"; }

bool runsDownwards (const juce::RangedAudioParameter* ranged)
{
    // A range whose 0 maps to 10 and whose 1 maps to -10 runs downwards; such an entry keeps its
    // values normalised, so the host's minimum stays below its maximum.
    return ranged != nullptr && ranged->convertFrom0to1 (0.0f) > ranged->convertFrom0to1 (1.0f);
}
} // namespace

ClapParameters::ClapParameters (juce::AudioProcessor& processor)
{
    for (auto* p : processor.getParameters())
    {
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (p);
        entries.push_back ({ tarvo::numericParameterId (stringId (*p)), p, ranged, runsDownwards (ranged) });
    }

    for (size_t i = 0; i < entries.size(); ++i)
        byId.emplace_back (entries[i].id, i);
    // The sort makes lower_bound possible in find; duplicate numeric ids are caught only by the
    // debug assertion.
    std::sort (byId.begin(), byId.end());
    jassert (std::adjacent_find (byId.begin(), byId.end(), [] (auto& a, auto& b) { return a.first == b.first; }) == byId.end());
}

const ClapParameters::Entry* ClapParameters::find (clap_id id, void* cookie) const
{
    // The cookie is the Entry pointer that describe handed out; checking its id lets a stale or
    // foreign cookie fall back to the search.
    if (auto* e = static_cast<const Entry*> (cookie); e != nullptr && e->id == id)
        return e;
    // Pairing the id with index 0 puts the search at the first pair with that id.
    const auto it = std::lower_bound (byId.begin(), byId.end(), std::make_pair (id, size_t { 0 }));
    return it != byId.end() && it->first == id ? &entries[it->second] : nullptr;
}

double ClapParameters::plainFrom (const Entry& e, float normalised)
{
    return e.ranged != nullptr && ! e.normalisedValues ? static_cast<double> (e.ranged->convertFrom0to1 (normalised)) : normalised;
}

float ClapParameters::normalisedFrom (const Entry& e, double plain)
{
    const auto v = static_cast<float> (plain);
    // The result is clamped, so a host value beyond the range ends at 0 or 1.
    return juce::jlimit (0.0f, 1.0f, e.ranged != nullptr && ! e.normalisedValues ? e.ranged->convertTo0to1 (v) : v);
}

// Stepped means whole plain values; a discrete parameter on a fractional grid stays continuous.
bool ClapParameters::isStepped (const Entry& e)
{
    if (! (e.parameter->isDiscrete() || e.parameter->isBoolean()) || e.ranged == nullptr || e.normalisedValues)
        return false;
    const auto& range = e.ranged->getNormalisableRange();
    // A range of 0 to 4 with interval 1 is stepped; a range of 0 to 1 with interval 0.25 is not.
    return isWhole (range.start) && isWhole (range.end) && (range.interval == 0.0f || isWhole (range.interval));
}

bool ClapParameters::describe (uint32_t index, clap_param_info_t& info) const
{
    info = {};
    // The bypass parameter takes the index just past the last entry.
    if (index == entries.size())
    {
        info.id = bypassId;
        info.flags = CLAP_PARAM_IS_BYPASS | CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_AUTOMATABLE;
        juce::String ("Bypass").copyToUTF8 (info.name, sizeof (info.name));
        info.min_value = 0.0;
        info.max_value = 1.0;
        info.default_value = 0.0;
        return true;
    }
    if (index > entries.size())
        return false;

    const auto& e = entries[index];
    info.id = e.id;
    info.cookie = const_cast<Entry*> (&e); // the host hands it back untouched in its events
    info.flags = (isStepped (e) ? uint32_t { CLAP_PARAM_IS_STEPPED } : 0u)
               | (e.parameter->isAutomatable() ? uint32_t { CLAP_PARAM_IS_AUTOMATABLE } : 0u);
    // The name is cut to CLAP_NAME_SIZE - 1 characters, so the terminator fits.
    e.parameter->getName (CLAP_NAME_SIZE - 1).copyToUTF8 (info.name, sizeof (info.name));
    // The limits come from the normalised ends; a normalised entry reports 0 and 1.
    info.min_value = plainFrom (e, 0.0f);
    info.max_value = plainFrom (e, 1.0f);
    info.default_value = plainFrom (e, e.parameter->getDefaultValue());
    return true;
}

bool ClapParameters::value (clap_id id, double& plain) const
{
    if (id == bypassId)
    {
        plain = bypassed() ? 1.0 : 0.0;
        return true;
    }
    const auto* e = find (id);
    if (e == nullptr)
        return false;
    plain = plainFrom (*e, e->parameter->getValue());
    return true;
}

bool ClapParameters::toText (clap_id id, double plain, char* text, uint32_t size) const
{
    if (text == nullptr || size == 0)
        return false;
    juce::String result;
    if (id == bypassId)
        result = bypassText (plain);
    else if (const auto* e = find (id))
        result = e->parameter->getText (normalisedFrom (*e, plain), static_cast<int> (size) - 1);
    else
        return false;
    result.copyToUTF8 (text, size);
    return true;
}

bool ClapParameters::fromText (clap_id id, const char* text, double& plain) const
{
    if (text == nullptr)
        return false;
    const auto t = juce::String::fromUTF8 (text).trim();
    if (t.isEmpty())
        return false;
    if (id == bypassId)
    {
        // "on" or any non-zero integer turns bypass on; "Off" and "0" both turn it off.
        plain = (t.equalsIgnoreCase ("on") || t.getIntValue() != 0) ? 1.0 : 0.0;
        return true;
    }
    const auto* e = find (id);
    if (e == nullptr)
        return false;
    plain = plainFrom (*e, e->parameter->getValueForText (t));
    return true;
}

void ClapParameters::applyHostValue (const clap_event_param_value_t& event)
{
    if (event.param_id == bypassId)
    {
        // Bypass is not a JUCE parameter; only this flag holds it.
        bypass.store (event.value >= 0.5, std::memory_order_relaxed);
        return;
    }
    const auto* e = find (event.param_id, event.cookie);
    if (e == nullptr)
        return;
    const auto normalised = normalisedFrom (*e, event.value);
    // An unchanged value returns early, so listeners hear nothing.
    if (e->parameter->getValue() == normalised)
        return;

    // The thread is marked only during setValue and the listener call, so isHostWriting is true
    // inside those callbacks and false again afterwards.
    eventWriter.store (juce::Thread::getCurrentThreadId());
    e->parameter->setValue (normalised);
    e->parameter->sendValueChangedMessageToListeners (normalised); // the processor's raw values follow
    eventWriter.store (nullptr);
}

bool ClapParameters::isHostWriting() const noexcept
{
    const auto self = juce::Thread::getCurrentThreadId();
    // A state load running on this thread counts as the host writing too.
    return eventWriter.load() == self || stateLoader.load() == self;
}

clap_id ClapParameters::idForIndex (int parameterIndex) const
{
    // An index outside the entries gives CLAP_INVALID_ID.
    return juce::isPositiveAndBelow (parameterIndex, entries.size()) ? entries[static_cast<size_t> (parameterIndex)].id
                                                                      : CLAP_INVALID_ID;
}

double ClapParameters::plainForIndex (int parameterIndex, float normalised) const
{
    // An index outside the entries returns the normalised value unchanged.
    return juce::isPositiveAndBelow (parameterIndex, entries.size()) ? plainFrom (entries[static_cast<size_t> (parameterIndex)], normalised)
                                                                      : normalised;
}
} // namespace tarvo::clap
