/*
 * Builds the toolbar, the scrolling rack and the overlays, and keeps the rack in step with
 * parameters through attachments that call back here. The height of the rack comes from whichever
 * faceplates, strip and drawer are present. The content's own height is that height plus the
 * toolbar, unless the window is already shorter. Host changes to Dual Unit go through a settling
 * timer before a faceplate is added or removed. A change right after a click is applied at once. A
 * recursive mouse listener routes right clicks from every child to the control menu.
 */
#include "editor/EditorContent.h"

#include "editor/ContentWidth.h"
#include "editor/NoticePlate.h"
#include "parameters/ParameterIds.h"
#include "processor/TarvoProcessor.h"
#include "ui/ImageCache.h"
#include "ui/OverlayFrame.h"
#include "ui/OverlayLayer.h"
#include "ui/Palette.h"

#include <cmath>

namespace
{
namespace ids = tarvo::paramIds;

const juce::Colour unitGapLight { 0xff16181a }; // the lightest of the dark band between two units
const juce::Colour scrollThumb { 0xff4a4f53 };
const juce::Colour scrollTrack { 0xff111314 };

// The normalised value of each of these parameters drives the callbacks in the constructor's
// attachments.
juce::RangedAudioParameter& parameter (TarvoProcessor& p, const char* id)
{
    auto* param = p.parameters.getParameter (id);
    jassert (param != nullptr); // every id the editor names exists in the layout
    return *param;
}

// The register every component of the content is added to, so that a right click anywhere reaches
// the content's control menu.
void listenToAll (juce::Component& listener, juce::Component& root)
{
    // The listener is recursive, so it also covers children added later, such as rebuilt
    // faceplates. The destructor removes it.
    root.addMouseListener (&listener, true);
}
} // namespace

TarvoEditor::Content::Content (TarvoEditor& ownerEditor, TarvoProcessor& p)
    : editor (ownerEditor),
      processor (p),
      unit1 (nullptr),
      browser (p.presets()),
      eraAttachment (parameter (p, ids::era), [this] (float) { refreshEraArtwork(); }, nullptr),
      era2Attachment (parameter (p, ids::era2), [this] (float) { refreshEraArtwork(); }, nullptr),
      dualUnitAttachment (parameter (p, ids::dualUnit), [this] (float v) { dualUnitRequested (juce::roundToInt (v)); }, nullptr),
      unitLinkAttachment (parameter (p, ids::unitLink), [this] (float v) { rebuildUnit2 (v > 0.5f); }, nullptr),
      stereoEditAttachment (parameter (p, ids::stereoEdit), [this] (float v) { setStereoEditSide (juce::roundToInt (v)); }, nullptr)
{
    // Menus, notices and plates opened from inside the content open in it, at the UI scale.
    tarvo::ui::markOverlayLayer (*this);
    addAndMakeVisible (toolbar);
    addAndMakeVisible (toolbarGrain);
    addChildComponent (dualUnitSettle);
    // The settled callback reads the latest requested value, not the one that started the timer.
    dualUnitSettle.onSettled = [this] { dualUnitChanged (requestedDualUnit); };

    unit1 = makeFaceplate (1, true, plainInt (ids::stereoEdit));
    rack.addAndMakeVisible (*unit1);
    rack.addAndMakeVisible (strip);
    // The ADVANCED key: remembered with the host state, the drawer shown or hidden, the window resized.
    strip.onAdvancedToggled = [this] (bool open) { editor.setAdvancedOpen (open); };
    rack.addChildComponent (advanced);
    rack.addAndMakeVisible (rackGrain);

    // Nothing is painted between the units while there is no second unit.
    rack.painter = [this] (juce::Graphics& g)
    {
        if (unit2 == nullptr)
            return;
        // This makes a black-to-black band from 293 to 298 that is lightest at 40 %, about y 295.
        juce::ColourGradient band (juce::Colours::black, 0.0f, (float) faceplateHeight, juce::Colours::black, 0.0f, (float) unit2Top, false);
        band.addColour (0.4, unitGapLight);
        g.setGradientFill (band);
        g.fillRect (0, faceplateHeight, tarvo::editor::contentWidth, unit2Top - faceplateHeight);
    };

    // False means the viewport does not delete the rack, which is a member here.
    viewport.setViewedComponent (&rack, false);
    // No scrollbar is shown, but vertical scrolling by wheel or drag is still allowed.
    viewport.setScrollBarsShown (false, false, true, false);
    viewport.setScrollBarThickness (8);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, scrollThumb);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::trackColourId, scrollTrack);
    addAndMakeVisible (viewport);
    addAndMakeVisible (resizer); // over the rack, under every overlay, the browser and the bubble
    addAndMakeVisible (midiOverlay);
    // The MIDI overlay draws over rack controls, so it must repaint whenever the view scrolls.
    viewport.onVisibleAreaChanged = [this] (const juce::Rectangle<int>&) { midiOverlay.repaint(); };

    addChildComponent (dismisser);
    addChildComponent (browser);
    addChildComponent (bubble);

    dismisser.onClick = [this] { browser.dismiss(); };
    browser.askOnPlate = NoticePlate::asker(); // the browser's questions on the editor's own plate
    browser.onClose = [this]
    {
        dismisser.setVisible (false);
        toolbar.repaint();
    };
    toolbar.overlayParent = this;
    toolbar.menuLookAndFeel = &menuLookAndFeel;
    // The name area works as a toggle: a second click while the browser is open closes it.
    toolbar.onPresetNameClick = [this] (juce::Rectangle<int> nameArea)
    {
        if (browser.isVisible())
        {
            browser.dismiss();
            return;
        }
        // The dismisser covers the whole content under the browser, so a click outside it closes
        // the browser.
        dismisser.setBounds (getLocalBounds());
        dismisser.setVisible (true);
        dismisser.toFront (false);
        browser.toFront (false);
        browser.showBelow (nameArea);
    };

    listenToAll (*this, *this);

    // A second unit saved in the state is shown from the start; layoutRack then sizes the content.
    dualUnitMode = plainInt (ids::dualUnit);
    if (dualUnitMode != 0)
        addUnit2FromLink();
    layoutRack();
}

TarvoEditor::Content::~Content()
{
    // Overlays opened inside the content are deleted before its members are destroyed.
    tarvo::ui::deleteOpenOverlays (*this);
    removeMouseListener (this);
}

// The normalised value is clamped, mapped to the plain range and snapped to a legal step, then
// rounded. On a 0 to 2 range with step 1, a normalised 0.5 gives 1.
int TarvoEditor::Content::plainInt (const juce::String& id) const
{
    auto* param = processor.parameters.getParameter (id);
    const auto plain = param->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, param->getValue()));
    return juce::roundToInt (param->getNormalisableRange().snapToLegalValue (plain));
}

std::unique_ptr<TarvoEditor::Content::Faceplate> TarvoEditor::Content::makeFaceplate (int unit, bool linked, int side)
{
    return std::make_unique<Faceplate> (processor, bubble, unit, linked, side);
}

void TarvoEditor::Content::paint (juce::Graphics& g) { g.fillAll (tarvo::ui::colours::panel::background); }

void TarvoEditor::Content::resized()
{
    midiOverlay.setBounds (getLocalBounds());
    toolbar.setBounds (0, 0, tarvo::editor::contentWidth, toolbarHeight);
    toolbarGrain.setBounds (toolbar.getBounds());
    viewport.setBounds (0, toolbarHeight, tarvo::editor::contentWidth, juce::jmax (0, getHeight() - toolbarHeight));
    rack.setSize (tarvo::editor::contentWidth, rack.getHeight());
    resizer.setBounds (tarvo::editor::contentWidth - resizer.size, getHeight() - resizer.size, resizer.size, resizer.size);
    if (dismisser.isVisible())
        dismisser.setBounds (getLocalBounds());
}

void TarvoEditor::Content::setAdvancedOpen (bool open)
{
    // The drawer is scrolled into view only when it goes from closed to open, not when it is set
    // open again.
    const bool newlyOpened = open && ! advancedOpen;
    advancedOpen = open;
    advanced.setVisible (open);
    strip.setAdvancedOpen (open);
    layoutRack();
    if (newlyOpened)
        scrollIntoView (advanced.getY(), advanced.getBottom());
}

void TarvoEditor::Content::refreshEraArtwork()
{
    strip.repaint();
    advanced.repaint();
    const int era = plainInt (ids::era);
    // With no second unit, unit 1's era is passed twice, so only that era's artwork is kept.
    tarvo::ui::keepCachedEras ({ era, unit2 != nullptr ? plainInt (ids::era2) : era });
}

void TarvoEditor::Content::layoutRack()
{
    unit1->setTopLeftPosition (0, 0);
    int stackTop = faceplateHeight;
    if (unit2 != nullptr)
    {
        unit2->setTopLeftPosition (0, unit2Top);
        stackTop = unit2Top + faceplateHeight;
    }
    strip.setBounds (0, stackTop, tarvo::editor::contentWidth, stripHeight);
    advanced.setBounds (0, stackTop + stripHeight, tarvo::editor::contentWidth, drawerHeight);
    rack.setSize (tarvo::editor::contentWidth, stackTop + stripHeight + (advancedOpen ? drawerHeight : 0));
    rackGrain.setBounds (rack.getLocalBounds());

    const int natural = rack.getHeight() + toolbarHeight;
    const int current = getHeight();
    // A height that is already positive and below the natural height is kept, and the viewport
    // scrolls the rest. Otherwise, as on the first layout, the content grows to the natural
    // height.
    setBounds (getX(), getY(), tarvo::editor::contentWidth, current > 0 && current < natural ? current : natural);
}

void TarvoEditor::Content::scrollIntoView (int top, int bottom)
{
    juce::Component::SafePointer<Content> safe (this);
    // This runs after the current layout and resize calls have finished, so it reads the
    // viewport's final size.
    juce::MessageManager::callAsync ([safe, top, bottom]
    {
        // The rack stays still under an open guide: it points at where unit 1's controls are.
        if (safe == nullptr || safe->viewport.getViewedComponent() == nullptr || safe->openQuickGuide() != nullptr)
            return;
        auto& view = safe->viewport;
        const int viewY = view.getViewPositionY();
        const int visibleHeight = view.getViewHeight();
        // The view scrolls only when the bottom lies below the visible area. The bottom is aligned
        // to the view's bottom but the top is never pushed out of view. With view 0, height 400
        // and span 591 to 785, the new position is min(385, 591) = 385.
        int newY = bottom > viewY + visibleHeight ? juce::jmin (bottom - visibleHeight, top) : viewY;
        view.setViewPosition (0, juce::jmax (0, newY));
    });
}

void TarvoEditor::Content::setStereoEditSide (int side)
{
    if (side != 1)
        processor.syncStereoEdit();
    // The second unit is rebuilt with the current link setting whenever its side differs.
    if (unit2 != nullptr && unit2->getStereoEditSide() != side)
        rebuildUnit2 (plainInt (ids::unitLink) != 0);
    if (unit1->getStereoEditSide() == side)
        return;

    // Removing the old faceplate first keeps it out of the rack while the unique_ptr assignment
    // deletes it.
    rack.removeChildComponent (unit1.get());
    unit1 = makeFaceplate (1, true, side);
    placeInRack (*unit1);
    layoutRack();
}

void TarvoEditor::Content::placeInRack (Faceplate& faceplate)
{
    rack.addAndMakeVisible (faceplate);
    // The grain is brought back to the front so it stays over a faceplate added after it.
    rackGrain.toFront (false);
}

void TarvoEditor::Content::rebuildUnit2 (bool linked)
{
    if (unit2 == nullptr)
        return;
    rack.removeChildComponent (unit2.get());
    unit2.reset();
    addUnit2 (linked);
    layoutRack();
}

void TarvoEditor::Content::addUnit2FromLink() { addUnit2 (plainInt (ids::unitLink) != 0); }

// Any previous second faceplate is removed from the rack before the new one replaces it.
void TarvoEditor::Content::addUnit2 (bool linked)
{
    if (unit2 != nullptr)
        rack.removeChildComponent (unit2.get());
    unit2 = makeFaceplate (2, linked, plainInt (ids::stereoEdit));
    unit2->setDualUnitMode (dualUnitMode);
    placeInRack (*unit2);
}

namespace
{
constexpr int dualUnitSettleMs = 200;   // host automation steps closer than this never resize
constexpr int editorClickWindowMs = 500; // a change this soon after a click here came from the click

// A change made by a click (or a menu opened by one) in this library's windows.
bool followsAClick()
{
    // Only the main mouse source is consulted, so any press in this process within 500 ms counts
    // as a click.
    const auto lastDown = juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime();
    return (juce::Time::getCurrentTime() - lastDown).inMilliseconds() < editorClickWindowMs;
}
} // namespace

void TarvoEditor::Content::dualUnitRequested (int value)
{
    requestedDualUnit = value;
    if (followsAClick())
    {
        dualUnitSettle.stopTimer();
        dualUnitChanged (value);
        return;
    }
    // Each new value restarts the wait, so a value applies only after it has stayed unchanged for
    // 200 ms.
    dualUnitSettle.restart (dualUnitSettleMs); // the value must stay for the whole time
}

void TarvoEditor::Content::DualUnitSettle::restart (int settleMs)
{
    requestedAtMs = juce::Time::getMillisecondCounterHiRes();
    settleForMs = settleMs;
    startTimer (settleMs);
}

void TarvoEditor::Content::DualUnitSettle::timerCallback()
{
    // If restarted at 1000 ms and ticked early at 1150, 150 < 200, so it waits 50 ms more and then
    // fires at 1200.
    const auto stayedMs = juce::Time::getMillisecondCounterHiRes() - requestedAtMs;
    if (stayedMs < settleForMs)
    {
        startTimer (juce::jmax (1, (int) std::ceil (settleForMs - stayedMs)));
        return;
    }
    stopTimer();
    onSettled();
}

void TarvoEditor::Content::dualUnitChanged (int value)
{
    bool justAdded = false;
    // Turning off, or changing mode while the second unit exists, only updates the mode. The other
    // branch creates the second unit.
    if (value == 0 || unit2 != nullptr)
    {
        dualUnitMode = value;
        if (value == 0 && unit2 != nullptr)
        {
            rack.removeChildComponent (unit2.get());
            unit2.reset();
        }
    }
    else
    {
        dualUnitMode = value;
        addUnit2FromLink();
        justAdded = true;
    }

    // The mode is passed on only when it differs from what an existing second faceplate already
    // shows.
    if (unit2 != nullptr && unit2->getDualUnitMode() != value)
        unit2->setDualUnitMode (value);

    refreshEraArtwork();
    layoutRack();
    // The editor resizes after layoutRack, because the new rack height is what it resizes to.
    editor.updateSize();
    rack.repaint();

    // Only a newly added second unit is scrolled to; a mode change leaves the view where it is.
    if (justAdded)
        scrollIntoView (unit2->getY(), unit2->getBottom());
}

void TarvoEditor::Content::showQuickGuide()
{
    // The counter rises even when a guide is already showing and no new one opens.
    ++guideRequests;
    if (guide != nullptr && guide->isVisible())
        return; // one guide at a time; a dismissed one on its way out does not count
    // Unit 1's faceplate into view first: in a scrolled rack its areas lie outside the window.
    const int top = unit1->getY(), bottom = unit1->getBottom(), viewY = viewport.getViewPositionY();
    // The view scrolls up if unit 1's top is above it, otherwise down just enough to show its
    // bottom.
    if (top < viewY)
        viewport.setViewPosition (0, top);
    else if (bottom > viewY + viewport.getViewHeight())
        viewport.setViewPosition (0, juce::jmin (bottom - viewport.getViewHeight(), top));
    std::array<juce::Rectangle<float>, 3> areas;
    for (int step = 1; step <= 3; ++step)
        areas[(size_t) step - 1] = getLocalArea (unit1.get(), unit1->getGuideArea (step)).toFloat();
    guide = &QuickGuide::showOver (*this, areas);
}
