/*
 * Draws a recessed row of push segments for a choice parameter and writes a segment's index to
 * that parameter when it is clicked. A ParameterAttachment carries changes in the other direction:
 * it rounds the parameter's value into selected and repaints. The layout comes from the face
 * widths alone: segmentBounds lays the faces out left to right, and segmentAt hit-tests along the
 * same running sum.
 */
#include "ui/SegmentedControl.h"

#include "ui/Fonts.h"
#include "ui/KeyPainters.h"
#include "ui/Palette.h"
#include "ui/Shadows.h"
#include "ui/TextLine.h"
#include "ui/TextPainters.h"

#include <cmath>
#include <numeric>

namespace tarvo::ui
{
namespace
{
constexpr float margin = 3.0f; // frame around the row and gap between segments
constexpr float hitReach = 1.5f; // a segment's hit area reaches this far into the gap after it
constexpr int controlHeight = 25;

// For example, widths {40, 50} give 90 + 3 + 6 = 99 px. An empty list gives -3 + 6 = 3 px.
int naturalWidth (const std::vector<float>& widths)
{
    const auto faces = std::accumulate (widths.begin(), widths.end(), 0.0f);
    const auto gaps = margin * (float) ((int) widths.size() - 1);
    return juce::jmax (0, juce::roundToInt (faces + gaps + 2.0f * margin));
}
} // namespace

SegmentedControl::SegmentedControl (juce::RangedAudioParameter& p, juce::UndoManager* undoManager,
                                    juce::StringArray captions, std::vector<float> faceWidths)
    : labels (std::move (captions)),
      param (p),
      attachment (p, [this] (float value) { selected = (int) std::nearbyint (value); repaint(); }, undoManager),
      widths (std::move (faceWidths))
{
    setSize (naturalWidth (widths), controlHeight);
    // This call stays in the body because selected's default of 0 is set after the attachment is
    // built. Called from the initialiser list, its result would be overwritten.
    attachment.sendInitialUpdate();
    getProperties().set ("paramId", param.getParameterID());
}

SegmentedControl::~SegmentedControl() = default;

juce::Rectangle<float> SegmentedControl::segmentBounds (int i) const
{
    // For example, with widths {40, 50}, segment 1 starts at 3 + 40 + 3 = 46. An index past the
    // widths gets zero width.
    auto x = margin;
    for (int j = 0; j < i && j < (int) widths.size(); ++j)
        x += widths[(size_t) j] + margin;
    const auto w = i >= 0 && i < (int) widths.size() ? widths[(size_t) i] : 0.0f;
    return { x, margin, w, (float) getHeight() - 2.0f * margin };
}

int SegmentedControl::segmentAt (float x) const
{
    const auto last = labels.size() - 1;
    auto edge = margin;
    // With widths {40, ...}, the first edge is 46 and segment 0 takes x < 44.5, which is 1.5 px
    // into the 43..46 gap. A missing width counts as 0.
    for (int i = 0; i < last; ++i)
    {
        edge += (i < (int) widths.size() ? widths[(size_t) i] : 0.0f) + margin;
        if (x < edge - hitReach)
            return i;
    }
    return last; // the last segment takes everything to its right
}

void SegmentedControl::mouseDown (const juce::MouseEvent& e)
{
    // The empty-labels check matters because segmentAt would then return -1.
    if (e.mods.isRightButtonDown() || ! isEnabled() || labels.isEmpty())
        return;

    const auto index = segmentAt (e.position.x);
    const auto old = selected;
    // Also a click on the lit segment writes it again, as one gesture of its own.
    attachment.beginGesture();
    // A value is written on every click, whether or not the index changes.
    param.setValueNotifyingHost (param.convertTo0to1 ((float) index));
    attachment.endGesture();
    if (onChange)
        onChange (old, index);
}

void SegmentedControl::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    juce::Path track;
    track.addRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
    // The lip is filled 1 px lower and the well is drawn over it, so only a 1 px band shows below
    // the track.
    g.setColour (colours::highlight::lip); // lower lip catching the light
    g.fillRoundedRectangle ({ 0.0f, 1.0f, w, h }, 3.0f);
    g.setColour (colours::panel::well);
    g.fillPath (track);
    innerShadow (g, track, juce::Colours::black, 0.0f, 2.0f, 3.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle ({ 0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f) }, 3.0f, 1.0f);

    const auto legend = font (Face::barlowCondensedSemiBold, 11.0f, 0.04f);
    for (int i = 0; i < labels.size() && i < (int) widths.size(); ++i)
    {
        const auto face = segmentBounds (i);
        const auto lit = i == selected;
        paintSegmentKey (g, face, lit);

        const auto& text = labels[i];
        const auto left = face.getCentreX() - textLineWidth (legend, text) / 2.0f;
        // Unlit legends get a shadow copy 1 px higher, drawn first so that the text covers it.
        if (! lit)
            drawText (g, text, left, face.getY() - 1.0f, face.getHeight(), anchorLeft, legend, colours::shadow::deep);
        drawText (g, text, left, face.getY(), face.getHeight(), anchorLeft, legend,
                  lit ? colours::slate : colours::text::legend);
    }
}
} // namespace tarvo::ui
