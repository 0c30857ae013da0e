#pragma once

#include <JuceHeader.h>

#include <functional>
#include <memory>
#include <vector>

// The gallery's pages: each one paints one painter or widget (in all its states) into a canvas of
// its own logical size; the tool writes it as "<name>@<scale>x.png".
//
// Adding a page is one block in any .cpp under tools/gallery/pages/ (they are compiled in by glob):
//
//     TARVO_GALLERY_PAGE (knob_states, "knob-states", 400, 120)
//     {
//         tarvo::gallery::paintComponent (g, myKnob, { 10, 10, 80, 80 });   // or any painter
//     }
//
// Inside the block `g` is the page's juce::Graphics, already scaled; logical coordinates apply.
namespace tarvo::gallery
{
struct GalleryPage
{
    juce::String name; // what the page shows; the file name stem
    int width = 0;     // logical size
    int height = 0;
    std::function<void (juce::Graphics&)> paint;
};

// Every registered page, ordered by name.
std::vector<GalleryPage> allPages();

struct PageRegistration
{
    PageRegistration (const char* name, int width, int height, void (*paint) (juce::Graphics&));
};

// Paints component (laid out at bounds, which sets its size) into g with its children.
void paintComponent (juce::Graphics& g, juce::Component& component, juce::Rectangle<int> bounds);

// Shared page furniture: the neutral panel background and a small caption at (x, y).
void paintBackground (juce::Graphics& g, int width, int height);
void caption (juce::Graphics& g, const juce::String& text, float x, float y);

// Grounds several pages lay under what they show.
namespace grounds
{
const juce::Colour panelGrey { 0xff4a4e52 };  // the neutral mid-dark panel grey of paintBackground
const juce::Colour lightPlate { 0xff8a8478 }; // a light plate under something drawn for dark ones
const juce::Colour plateFace { 0xffc9c2ad };  // a light faceplate
const juce::Colour darkCard { 0xff16191c };   // the dark behind cards and keys
} // namespace grounds
} // namespace tarvo::gallery

#define TARVO_GALLERY_PAGE(id, name, width, height)                                                    \
    static void galleryPage_##id (juce::Graphics& g);                                                  \
    static const tarvo::gallery::PageRegistration galleryRegistration_##id (name, width, height,       \
                                                                             galleryPage_##id);        \
    static void galleryPage_##id ([[maybe_unused]] juce::Graphics& g)
