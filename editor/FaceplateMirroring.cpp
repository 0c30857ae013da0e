// With Both edited and the stereo split on, the faceplate carries its edits over to the R / Side
// twins: knobs as the same relative change, ratio keys as a copy of the four key states.
#include "editor/Faceplate.h"

#include "parameters/ParameterIds.h"
#include "processor/ApproxEqual.h"
#include "processor/TarvoProcessor.h"

#include "ui/Juce8Compat.h"

namespace tarvo::editor
{
// The faceplate is drawn from the drawing vocabulary throughout.
using namespace tarvo::ui;


bool Faceplate::mirroringActive() const
{
    return stereoEditSide == 1 && param (paramIds::stereoSplit).getValue() > 0.5f;
}

void Faceplate::mirrorKnob (Knob& knob, const char* twinId)
{
    knobTwins.couple (knob, param (twinId), [this] { return mirroringActive(); },
                      tarvo::editor::KnobTwins::Follow::sameChange);
}

void Faceplate::mirrorRatioKeys()
{
    if (! mirroringActive() || std::find (ratioParams.begin(), ratioParams.end(), nullptr) != ratioParams.end())
        return;

    for (int k = 0; k < 4; ++k)
    {
        auto& twin = param ((unlinkedUnit2() ? "side2Ratio" : "sideRatio") + juce::String (k + 1));
        const auto target = ratioParams[(size_t) k]->getValue() >= 0.5f ? 1.0f : 0.0f;
        if (approxEqual (twin.getValue(), target))
            continue;
        twin.beginChangeGesture();
        twin.setValueNotifyingHost (target);
        twin.endChangeGesture();
    }
}
} // namespace tarvo::editor
