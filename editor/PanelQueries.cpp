/*
 * Reads the processor's parameters for the editor. paramValue converts a parameter's normalised
 * value into its own units, and panelEra and dualUnitState round those values into choice indices.
 */
#include "editor/PanelQueries.h"

#include "parameters/ParameterIds.h"
#include "processor/TarvoProcessor.h"

namespace tarvo::editor
{
float paramValue (TarvoProcessor& processor, const char* paramId)
{
    auto* parameter = processor.parameters.getParameter (paramId);
    // A missing id reads as 0, which the callers below treat as Off or the first era.
    if (parameter == nullptr)
        return 0.0f;
    // convertFrom0to1 clamps to 0..1 and snaps to a legal value.
    return parameter->convertFrom0to1 (parameter->getValue());
}

int panelEra (TarvoProcessor& processor)
{
    const bool dualUnit = juce::roundToInt (paramValue (processor, paramIds::dualUnit)) != 0;
    // With dualUnit at Parallel (2), or any other non-zero mode, the panels follow era2.
    return juce::roundToInt (paramValue (processor, dualUnit ? paramIds::era2 : paramIds::era));
}

DualUnitState dualUnitState (TarvoProcessor& processor)
{
    const int mode = juce::roundToInt (paramValue (processor, paramIds::dualUnit));
    // unitLink counts as on above 0.5.
    const bool linkOn = paramValue (processor, paramIds::unitLink) > 0.5f;
    DualUnitState s;
    s.on = mode != 0;
    // Only mode 2 is parallel; other non-zero modes are on but not parallel.
    s.parallel = mode == 2;
    s.unitLinkUsable = s.on;
    s.unlinked = s.on && ! linkOn;
    s.linked = s.on && linkOn;
    return s;
}

juce::String textOrEmpty (const char* text)
{
    return text != nullptr ? juce::String::fromUTF8 (text) : juce::String();
}
} // namespace tarvo::editor
