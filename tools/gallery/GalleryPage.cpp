/*
 * Keeps the gallery's page list and the drawing helpers that pages share. Each page's static
 * PageRegistration appends to the list during static initialisation, and allPages hands out a
 * sorted copy.
 */
#include "tools/gallery/GalleryPage.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/TextLine.h"

namespace tarvo::gallery
{
namespace
{
// A function-local static is built on first use, so registrations from other files' static objects
// find it whatever their initialisation order.
std::vector<GalleryPage>& registry()
{
    static std::vector<GalleryPage> pages;
    return pages;
}
} // namespace

PageRegistration::PageRegistration (const char* name, int width, int height, void (*paint) (juce::Graphics&))
{
    registry().push_back ({ name, width, height, paint });
}

std::vector<GalleryPage> allPages()
{
    auto pages = registry();
    // Duplicate names are kept, in no defined order.
    std::sort (pages.begin(), pages.end(), [] (const auto& a, const auto& b) { return a.name < b.name; });
    return pages;
}

void paintComponent (juce::Graphics& g, juce::Component& component, juce::Rectangle<int> bounds)
{
    component.setBounds (bounds);
    juce::Graphics::ScopedSaveState saved (g);
    // The component paints from its own origin, so the drawing is shifted to bounds, and the saved
    // state undoes that shift.
    g.addTransform (juce::AffineTransform::translation ((float) bounds.getX(), (float) bounds.getY()));
    component.paintEntireComponent (g, true);
}

void paintBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (grounds::panelGrey);
    g.fillRect (0, 0, width, height);
}

void caption (juce::Graphics& g, const juce::String& text, float x, float y)
{
    const auto font = ui::font (ui::Face::barlowCondensedSemiBold, 10.0f, 0.06f);
    g.setColour (ui::colours::cream);
    ui::drawTextLine (g, font, text, x, y + font.getAscent());
}
} // namespace tarvo::gallery
