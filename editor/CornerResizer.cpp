/*
 * Draws the grip as three diagonal ridges and lets a left drag resize the editor. The drag is
 * measured from the pointer and editor bounds captured on mouse down, and goes through the
 * editor's constrainer when there is one. The grip ignores the mouse and paints unlit while any
 * overlay is open over the content or the editor.
 */
#include "editor/CornerResizer.h"

#include "ui/OverlayFrame.h"
#include "ui/Palette.h"

namespace tarvo::editor
{
namespace
{
constexpr float ridgeOffsets[] = { 4.5f, 8.5f, 12.5f }; // from the corner along each edge
constexpr float edgeInset = 2.0f;
const juce::Colour groove { 0xd9000000 };
const juce::Colour lip { 0x2effffff };
const juce::Colour amberLit { tarvo::ui::colours::amber::light.withAlpha ((juce::uint8) 0xe6) };
} // namespace

CornerResizer::CornerResizer (juce::AudioProcessorEditor& editorToResize) : editor (editorToResize)
{
    setRepaintsOnMouseActivity (true);
    setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
}

void CornerResizer::paintGrip (juce::Graphics& g, juce::Rectangle<float> area, bool lit)
{
    // The ridges sit two pixels in from the area's bottom-right corner. Each is drawn at offsets
    // 4.5, 8.5 and 12.5 along both edges.
    const float right = area.getRight() - edgeInset, bottom = area.getBottom() - edgeInset;
    for (const float d : ridgeOffsets)
    {
        // An engraved groove with a faint light lip below it, or the amber of a touched control.
        g.setColour (lip);
        g.drawLine (right - d + 0.9f, bottom + 0.9f, right + 0.9f, bottom - d + 0.9f, 1.0f);
        g.setColour (lit ? amberLit : groove);
        g.drawLine (right - d, bottom, right, bottom - d, 1.3f);
    }
}

bool CornerResizer::isInert() const
{
    const auto* parent = getParentComponent();
    // The parent is checked as well as the editor, because overlays may open in either one.
    return (parent != nullptr && ui::hasOpenOverlay (*parent)) || ui::hasOpenOverlay (editor);
}

void CornerResizer::paint (juce::Graphics& g)
{
    paintGrip (g, getLocalBounds().toFloat(), ! isInert() && (isMouseOverOrDragging() || resizing));
}

// Hits fall in a triangle up to four pixels past the diagonal. With size 16 the test is x + y >=
// 12, so (6, 6) hits and (5, 6) misses.
bool CornerResizer::hitTest (int x, int y)
{
    // The lower-right triangle of the square, a little beyond its diagonal.
    return ! isInert() && x + y >= getWidth() - getHeight() / 4;
}

juce::Point<float> CornerResizer::pointerInEditor (const juce::MouseEvent& e) const
{
    return editor.getLocalPoint (nullptr, e.getScreenPosition().toFloat());
}

void CornerResizer::mouseDown (const juce::MouseEvent& e)
{
    // Only a left press starts a drag; any other press clears the flag, so drag and up do nothing.
    resizing = ! isInert() && e.mods.isLeftButtonDown();
    if (! resizing)
        return;
    // The start bounds and start pointer together are the reference for every later drag step.
    startBounds = editor.getBounds();
    startPointer = pointerInEditor (e);
    if (auto* limits = editor.getConstrainer())
        limits->resizeStart();
}

void CornerResizer::mouseDrag (const juce::MouseEvent& e)
{
    if (! resizing)
        return;
    // Measured in the editor's coordinates: the grip itself is scaled, and rescaled by the drag.
    const auto moved = (pointerInEditor (e) - startPointer).roundToInt();
    // For example, a start size of 900 x 560 with the pointer moved by (90, 56) asks for 990 x
    // 616, keeping the same top-left.
    const auto wanted = startBounds.withSize (startBounds.getWidth() + moved.x, startBounds.getHeight() + moved.y);
    if (auto* limits = editor.getConstrainer())
        limits->setBoundsForComponent (&editor, wanted, false, false, true, true);
    else
        editor.setBounds (wanted);
}

void CornerResizer::mouseUp (const juce::MouseEvent&)
{
    if (! resizing)
        return;
    resizing = false;
    if (auto* limits = editor.getConstrainer())
        limits->resizeEnd();
    // Repainted so the grip drops its lit colour once the drag ends.
    repaint();
}
} // namespace tarvo::editor
