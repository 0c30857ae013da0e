/*
 * Draws MIDI-learn and mapping marks above a component tree and lets mouse clicks through. paint
 * takes a Marks snapshot, walks the visible tree under root, and for each control whose paramId is
 * being learned or is mapped draws a pulsing outline and one CC badge per mapping, clipped to
 * clipArea when the control lies under clipAncestor. A timer refreshes the pulse and repaints the
 * old and new outline areas, and each mapping change from the processor repaints the whole
 * overlay.
 */
#include "editor/MidiOverlay.h"

#include "processor/TarvoProcessor.h"
#include "ui/Buttons.h"
#include "ui/Fonts.h"
#include "ui/Juce8Compat.h"
#include "ui/Knob.h"
#include "ui/Palette.h"
#include "ui/TextLine.h"

#include <cmath>

namespace tarvo::editor
{
namespace
{
// Controls carry their parameter id under this key; a component with no id or an empty one is
// never marked.
const juce::Identifier paramIdKey { "paramId" };

constexpr float outlineGap = 6.0f;              // between the marked area and the outline
constexpr float glowWidth = 6.0f;               // the outline's soft glow, stroked on the outline
constexpr float lineWidth = 2.0f;               // the outline's line
// 6 + 3 + 1 = 10 px: the gap, half of the glow stroke that straddles the path, and a pixel for
// edge smoothing; repaint areas grow by this much.
constexpr float outlineReach = outlineGap + glowWidth / 2.0f + 1.0f; // beyond the marked area, edge smoothing included
constexpr float keyCapInset = 8.0f;             // a key's cap inside its bounds
constexpr float lampFaceInset = 6.0f;           // a lamp's face inside its bounds
constexpr float badgeHeight = 15.0f;
constexpr float badgeCorner = 3.0f;
constexpr float badgePadding = 12.0f;           // added to the text's width
constexpr float badgeOverhangX = 10.0f;         // the badge starts this far left of the area's right edge
constexpr float badgeOverhangY = 4.0f;          // and this far above its top
const juce::Colour badgeGround { 0xff1b1f22 };

juce::Font badgeFont() { return ui::font (ui::Face::barlowCondensedBold, 10.0f, 0.14f); }
juce::String badgeText (int controller) { return "CC " + juce::String (controller); }

// Each side is pulled in; width and height clamp at zero, so a control narrower than twice the
// inset gives an empty rectangle rather than a negative size.
juce::Rectangle<float> insetClamped (juce::Rectangle<float> r, float inset)
{
    return { r.getX() + inset, r.getY() + inset, juce::jmax (0.0f, r.getWidth() - 2.0f * inset),
             juce::jmax (0.0f, r.getHeight() - 2.0f * inset) };
}
} // namespace

struct MidiOverlay::Marks
{
    // Empty when no learn is pending.
    juce::String learnId;
    std::vector<tarvo::MidiMapping> mappings;
    // One pulse shared by the whole paint, so every outline in a frame has the same brightness.
    float pulse;
};

MidiOverlay::MidiOverlay (TarvoProcessor& p, juce::Component& decoratedRoot, juce::Component& clipParent,
                          juce::Component& clip)
    : processor (p), root (decoratedRoot), clipAncestor (clipParent), clipArea (clip)
{
    // Neither the overlay nor its children take clicks, so the controls beneath still receive
    // them.
    setInterceptsMouseClicks (false, false);
    // Removed in the destructor, so the processor must outlive the overlay.
    processor.midiMapChangeBroadcaster.addChangeListener (this);
}

MidiOverlay::~MidiOverlay() { processor.midiMapChangeBroadcaster.removeChangeListener (this); }

float MidiOverlay::pulseAt (double milliseconds)
{
    // The result stays within 0.55..1.0; paintLearnHighlight turns it into a glow alpha of
    // 0.11..0.2 and a line alpha of 0.44..0.8.
    return 0.775f + 0.225f * (float) std::sin (0.00628 * milliseconds); // one cycle in about 1000 ms
}

void MidiOverlay::learnStarted()
{
    // Sampled here too, so the first paint of a new learn does not use a stale pulse.
    currentPulse = pulseAt (juce::Time::getMillisecondCounterHiRes());
    wakeClock(); // ticks at once while the window can be seen, else once it is shown
}

// The outline moves when a new learn or a scroll moved its control, and goes once the audio thread
// has captured a controller: its old area is repainted too.
void MidiOverlay::timerCallback()
{
    currentPulse = pulseAt (juce::Time::getMillisecondCounterHiRes());
    // Repainting both sets erases an outline that moved or ended and draws its new place; the swap
    // keeps the new set for the next tick.
    auto outlines = learnOutlineAreas();
    for (const auto& area : shownOutlines)
        repaint (area);
    for (const auto& area : outlines)
        repaint (area);
    shownOutlines.swapWith (outlines);
}

bool MidiOverlay::isAtRest() const
{
    // A learn that just ended leaves shownOutlines filled until one more tick has repainted them,
    // so its outline is still cleared.
    return shownOutlines.isEmpty() && processor.getMidiLearnParameterId().isEmpty();
}

juce::RectangleList<int> MidiOverlay::learnOutlineAreas() const
{
    juce::RectangleList<int> areas;
    if (const auto learnId = processor.getMidiLearnParameterId(); learnId.isNotEmpty())
        collectOutlines (root, learnId, areas);
    return areas;
}

// The walk of visit: visible components only, into controls too.
void MidiOverlay::collectOutlines (const juce::Component& parent, const juce::String& learnId,
                                   juce::RectangleList<int>& areas) const
{
    for (auto* child : parent.getChildren())
    {
        if (child == this || ! child->isVisible())
            continue;
        if (child->getProperties()[paramIdKey].toString() == learnId)
        {
            // A knob's outline is round, but its repaint area is the square around it, grown by
            // outlineReach and rounded outward to whole pixels.
            const auto reach = getLocalArea (child, markedArea (*child)).toFloat().expanded (outlineReach);
            // An outline scrolled fully outside clipArea gives an empty area and is not added.
            if (const auto area = visibleArea (*child, reach.getSmallestIntegerContainer()); ! area.isEmpty())
                areas.add (area);
        }
        collectOutlines (*child, learnId, areas);
    }
}

juce::Rectangle<int> MidiOverlay::visibleArea (const juce::Component& control, juce::Rectangle<int> area) const
{
    // A control outside clipAncestor keeps its full area.
    if (! isInsideClipAncestor (control))
        return area;
    return area.getIntersection (getLocalArea (&clipArea, clipArea.getLocalBounds()));
}

// A mapping change can add or remove badges anywhere, so the whole overlay is repainted.
void MidiOverlay::changeListenerCallback (juce::ChangeBroadcaster*) { repaint(); }

void MidiOverlay::paint (juce::Graphics& g)
{
    Marks marks { processor.getMidiLearnParameterId(), processor.getMidiMappings(), currentPulse };
    if (marks.learnId.isEmpty() && marks.mappings.empty())
        return; // nothing to mark: no walk either
    visit (g, root, marks);
}

// Depth-first in child order, into controls too. Only visible components are entered, so while
// the overlay paints, every control reached is showing (its window and root are being drawn).
void MidiOverlay::visit (juce::Graphics& g, const juce::Component& parent, const Marks& marks)
{
    for (auto* child : parent.getChildren())
    {
        if (child == this || ! child->isVisible())
            continue;
        if (const auto id = child->getProperties()[paramIdKey].toString(); id.isNotEmpty())
            decorate (g, *child, id, marks);
        visit (g, *child, marks);
    }
}

juce::Rectangle<int> MidiOverlay::markedArea (const juce::Component& control)
{
    const auto bounds = control.getLocalBounds().toFloat();
    // A knob is marked by a square of side 2 × radius in its centre: a 60x80 knob with radius 24
    // gives (6, 16, 48, 48).
    if (auto* knob = dynamic_cast<const ui::Knob*> (&control))
    {
        const auto r = knob->getRadius();
        return juce::Rectangle<float> ((float) control.getWidth() / 2.0f - r, (float) control.getHeight() / 2.0f - r,
                                       juce::jmax (0.0f, 2.0f * r), juce::jmax (0.0f, 2.0f * r))
            .toNearestInt();
    }
    if (dynamic_cast<const ui::KeyButton*> (&control) != nullptr)
        return insetClamped (bounds, keyCapInset).toNearestInt();
    if (dynamic_cast<const ui::LampButton*> (&control) != nullptr)
        return insetClamped (bounds, lampFaceInset).toNearestInt();
    return bounds.toNearestInt();
}

bool MidiOverlay::isInsideClipAncestor (const juce::Component& control) const
{
    return clipAncestor.isParentOf (&control);
}

void MidiOverlay::decorate (juce::Graphics& g, const juce::Component& control, const juce::String& id,
                            const Marks& marks)
{
    const bool learning = id == marks.learnId;
    const bool mapped = std::any_of (marks.mappings.begin(), marks.mappings.end(),
                                     [&id] (const auto& m) { return m.param == id; });
    if (! learning && ! mapped)
        return;

    const auto area = getLocalArea (&control, markedArea (control)).toFloat();

    juce::Graphics::ScopedSaveState saved (g);
    // The same clip as visibleArea, so the paint never draws past the repaint areas that the timer
    // computed.
    if (isInsideClipAncestor (control))
        g.reduceClipRegion (getLocalArea (&clipArea, clipArea.getLocalBounds()));

    if (learning)
        paintLearnHighlight (g, area, dynamic_cast<const ui::Knob*> (&control) != nullptr, marks.pulse);

    // A parameter mapped more than once gets one badge per mapping, all anchored at the same
    // corner.
    for (const auto& mapping : marks.mappings)
        if (mapping.param == id)
            paintBadge (g, area, mapping.number);
}

void MidiOverlay::paintLearnHighlight (juce::Graphics& g, juce::Rectangle<float> area, bool round, float pulse)
{
    const auto outline = area.expanded (outlineGap);
    juce::Path path;
    if (round)
        path.addEllipse (outline);
    else
        path.addRoundedRectangle (outline, 4.0f);

    const auto colour = tarvo::ui::colours::amber::light; // the learn outline
    // The glow is drawn first and wider, so the thin line drawn after it sits on top.
    g.setColour (colour.withAlpha (juce::jlimit (0.0f, 1.0f, pulse * 0.2f))); // soft glow
    g.strokePath (path, juce::PathStrokeType (glowWidth));
    g.setColour (colour.withAlpha (juce::jlimit (0.0f, 1.0f, pulse * 0.8f))); // the line itself
    g.strokePath (path, juce::PathStrokeType (lineWidth));
}

juce::Rectangle<float> MidiOverlay::badgeBounds (juce::Rectangle<float> area, int controller)
{
    const auto width = ui::compat::stringWidth (badgeFont(), badgeText (controller)) + badgePadding;
    // The badge hangs off the top-right corner: its left edge is 10 px inside the area's right
    // edge and its top is 4 px above the area; its width is the text width plus 12.
    return { area.getRight() - badgeOverhangX, area.getY() - badgeOverhangY, width, badgeHeight };
}

void MidiOverlay::paintBadge (juce::Graphics& g, juce::Rectangle<float> area, int controller)
{
    const auto text = badgeText (controller);
    const auto f = badgeFont();
    const auto badge = badgeBounds (area, controller);

    g.setColour (tarvo::ui::colours::shadow::deep);
    // A drop shadow 2 px lower, drawn before the badge covers it.
    g.fillRoundedRectangle (badge.translated (0.0f, 2.0f), badgeCorner);
    g.setColour (badgeGround);
    g.fillRoundedRectangle (badge, badgeCorner);
    g.setColour (tarvo::ui::colours::amber::light.withAlpha ((juce::uint8) 0x88));
    // The border rectangle is moved in by half a pixel so the 1 px stroke lands on whole pixels
    // inside the badge.
    g.drawRoundedRectangle ({ badge.getX() + 0.5f, badge.getY() + 0.5f, juce::jmax (badge.getWidth() - 1.0f, 0.0f),
                              badgeHeight - 1.0f },
                            badgeCorner, 1.0f);

    const auto textWidth = ui::compat::stringWidth (f, text);
    const auto centreX = badge.getCentreX();
    g.setColour (tarvo::ui::colours::amber::ink);
    // As with the segment caption, a box 4 px wider than the text, left-justified, keeps the text
    // centred on the badge.
    ui::drawTextInBox (g, f, text, { centreX - textWidth / 2.0f, badge.getY(), textWidth + 4.0f, badgeHeight },
                       juce::Justification::centredLeft, false);
}
} // namespace tarvo::editor
