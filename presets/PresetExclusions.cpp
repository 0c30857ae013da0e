#include "presets/PresetExclusions.h"

namespace tarvo
{
bool isExcludedFromPresets (const juce::String& parameterId)
{
    static const juce::StringArray excluded { "os", "osRender", "tracking", "scExt", "scListen",
                                              "scale", "delta", "tolerance", "unitSerial", "stereoEdit" };
    return excluded.contains (parameterId); // exact, case-sensitive
}
} // namespace tarvo
