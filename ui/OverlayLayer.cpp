#include "ui/OverlayLayer.h"

namespace tarvo::ui
{
namespace
{
const juce::Identifier layerMark { "tarvoOverlayLayer" };
}

void markOverlayLayer (juce::Component& layer) { layer.getProperties().set (layerMark, true); }

juce::Component& overlayLayerOf (juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (c->getProperties().contains (layerMark))
            return *c;
    // The window that holds the layer (the editor, which holds its content) stands for it.
    for (auto* child : component.getChildren())
        if (child->getProperties().contains (layerMark))
            return *child;
    return *component.getTopLevelComponent();
}
} // namespace tarvo::ui
