#pragma once

#include <JuceHeader.h>

// The bat-handle toggle switch of the faceplate: a black rounded escutcheon with a slot and the
// threaded bushing, a tapered steel lever with a ball end pointing up (on) or down (off), its
// shadow and fine wear. Drawn in a 30 x 58 design space that fills a 34 x 66 button.
namespace tarvo::ui
{
// The cached image of the state at the pixel scale (physical pixels per logical pixel of the
// 34 x 66 button), rendered and stored under "toggle/up@<scale>" or "toggle/down@<scale>" on a
// miss; a new scale replaces the old image of the same state. Message thread only.
juce::Image renderToggleImage (bool on, float scale);
} // namespace tarvo::ui
