/*
 * Excluded means the id's table row exists and has inPresets off; a row past the table counts as
 * included.
 */
#include "presets/PresetExclusions.h"

#include "parameters/ParameterTable.h"

namespace tarvo
{
bool isExcludedFromPresets (const juce::String& parameterId)
{
    const auto row = findParameter (parameterId.toStdString()); // exact, case-sensitive
    return row < numParameters && ! parameterTable[row].inPresets;
}
} // namespace tarvo
