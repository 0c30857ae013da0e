#pragma once

#include <JuceHeader.h>

class TarvoProcessor;

// Parameter read-outs the editor's panels, toolbar and menus share. Message thread only.
namespace tarvo::editor
{
struct DualUnitState
{
    bool on = false;             // "dualUnit" is not Off
    bool parallel = false;       // "dualUnit" is Parallel
    bool unitLinkUsable = false; // UNIT LINK means something: equal to on
    bool unlinked = false;       // on, "unitLink" off
    bool linked = false;         // on, "unitLink" on
};

// The parameter's value in its own units (normalised value clamped, converted, snapped); 0 for an
// id outside the layout.
float paramValue (TarvoProcessor& processor, const char* paramId);
// The era whose artwork the panels show: "era2" while a second unit is on, else "era".
int panelEra (TarvoProcessor& processor);
DualUnitState dualUnitState (TarvoProcessor& processor);
// The text, or an empty String for null.
juce::String textOrEmpty (const char* text);
} // namespace tarvo::editor
