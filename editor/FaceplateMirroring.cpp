// With Both edited and the stereo split on, the faceplate carries its edits over to the R / Side
// twins: knobs as the same relative change, ratio keys as a copy of the four key states.
#include "editor/Faceplate.h"

#include "processor/TarvoProcessor.h"

#include "ui/Juce8Compat.h"

namespace tarvo::ui
{
using compat::nearlyEqual;

bool Faceplate::mirroringActive() const
{
    return stereoEditSide == 1 && param ("stereoSplit").getValue() > 0.5f;
}

void Faceplate::mirrorKnob (Knob& knob, const char* twinId)
{
    auto& twin = param (twinId);
    auto previousStart = knob.onDragStart;
    auto previousEnd = knob.onDragEnd;

    knob.onDragStart = [this, previousStart, &twin] {
        if (previousStart)
            previousStart();
        if (mirroringActive())
        {
            twin.beginChangeGesture();
            openTwinGestures.push_back (&twin);
        }
    };
    // The twin's gesture ends when it was opened, even if the split went off during the drag.
    knob.onDragEnd = [this, previousEnd, &twin] {
        if (previousEnd)
            previousEnd();
        const auto open = std::find (openTwinGestures.begin(), openTwinGestures.end(), &twin);
        if (open != openTwinGestures.end())
        {
            openTwinGestures.erase (open);
            twin.endChangeGesture();
        }
    };
    knob.onChange = [this, &twin] (float oldValue, float newValue, bool final) {
        if (! mirroringActive() || nearlyEqual (oldValue, newValue))
            return;
        const auto& range = twin.getNormalisableRange();
        const auto current = range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, twin.getValue()));
        const auto target = juce::jlimit (range.start, range.end, current + (newValue - oldValue));
        if (final)
            twin.beginChangeGesture();
        twin.setValueNotifyingHost (twin.convertTo0to1 (target));
        if (final)
            twin.endChangeGesture();
    };
}

void Faceplate::mirrorRatioKeys()
{
    if (! mirroringActive() || std::find (ratioParams.begin(), ratioParams.end(), nullptr) != ratioParams.end())
        return;

    for (int k = 0; k < 4; ++k)
    {
        auto& twin = param ((unlinkedUnit2() ? "side2Ratio" : "sideRatio") + juce::String (k + 1));
        const auto target = ratioParams[(size_t) k]->getValue() >= 0.5f ? 1.0f : 0.0f;
        if (nearlyEqual (twin.getValue(), target))
            continue;
        twin.beginChangeGesture();
        twin.setValueNotifyingHost (target);
        twin.endChangeGesture();
    }
}
} // namespace tarvo::ui
