#include "editor/RackParts.h"

#include "ui/ProceduralMaps.h"

namespace tarvo::editor
{
Grain::Grain() { setInterceptsMouseClicks (false, false); }

void Grain::paint (juce::Graphics& g)
{
    g.setTiledImageFill (tarvo::ui::grainImage(), 0, 0, 1.0f);
    g.fillRect (getLocalBounds());
}

Rack::~Rack() { painter = nullptr; }

void Rack::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0a0a0b));
    if (painter)
        painter (g);
}

RackViewport::~RackViewport() { onVisibleAreaChanged = nullptr; }

void RackViewport::visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea)
{
    if (onVisibleAreaChanged)
        onVisibleAreaChanged (newVisibleArea);
}
} // namespace tarvo::editor
