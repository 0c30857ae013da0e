#pragma once

#include <JuceHeader.h>

namespace tarvo
{
// The user presets folder: documents folder / "Halvik DSP" / "TARVO-20" / "Presets" (on Linux
// normally $HOME/Documents/...). Its parent also holds "new-instance.txt". Runs the one-time copy
// of legacy folders first; does not create the folder. An empty File when the system names no
// documents folder.
juce::File presetsFolder();
} // namespace tarvo
