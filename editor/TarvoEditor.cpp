#include "editor/TarvoEditor.h"

#include "editor/CacheKeeper.h"
#include "editor/EditorContent.h"
#include "editor/OnlineJobHooks.h"
#include "processor/ApproxEqual.h"
#include "base/LogWriter.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "ui/Juce8Compat.h"
#include "ui/OverlayFrame.h"
#include "ui/Palette.h"
#include "ui/ViewGate.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
std::atomic<int> editorCount { 0 };
std::atomic<bool> guideOfferedThisRun { false };

// Every editor alive in the library, oldest first (message thread only): an offer of the first-run
// guide handed back goes to them.
std::vector<TarvoEditor*>& liveEditors()
{
    static std::vector<TarvoEditor*> editors;
    return editors;
}

constexpr int screenMargin = 140;       // kept free of the window below the display's user area
constexpr int singleUnitHeight = 405;   // toolbar + faceplate + strip: never cut by the screen
constexpr int tooltipDelayMs = 700;
constexpr int firstRunGuideDelayMs = 500;
const juce::Colour tooltipGround { 0xfff3ead3 };

// Whether an editor offers the quick guide: to a user who has seen it only when asked for at every
// start-up; to a new user once in this process (claimed when claim is set).
bool firstRunGuideWanted (bool claim)
{
    auto& settings = tarvo::settings::get();
    if (settings.getBoolValue ("quickStartSeen", false))
        return settings.getBoolValue ("quickStartAtStartup", false);
    return ! (claim ? guideOfferedThisRun.exchange (true) : guideOfferedThisRun.load());
}

// Ardour makes its window no smaller than the editor's size when it made the window, so an editor
// opened at its saved 200 % could never shrink there. In such a host (known by the name it says)
// the editor opens at its smallest size and grows to the saved scale once shown, which Ardour's
// window follows.
bool hostKeepsOpeningSizeAsMinimum (const TarvoProcessor& p) { return p.hostIsArdour(); }

float clampScale (float s) { return juce::jlimit (TarvoEditor::minimumScale, TarvoEditor::maximumScale, s); }

const juce::Displays::Display* displayFor (const juce::Component& editor)
{
    auto& displays = juce::Desktop::getInstance().getDisplays();
    if (editor.isShowing())
        if (auto* d = displays.getDisplayForRect (editor.getScreenBounds()))
            return d;
    return displays.getPrimaryDisplay();
}
} // namespace

int TarvoEditor::openEditorCount() noexcept { return editorCount.load(); }
bool TarvoEditor::firstRunGuideOffered() noexcept { return guideOfferedThisRun.load(); }

TarvoEditor::TarvoEditor (TarvoProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    viewGate = std::make_unique<tarvo::ui::ViewGate> (*this);
    viewGate->onShown = [this]
    {
        if (growsWhenShown)
            growToTheSavedScaleLater();
        if (firstRunGuideWaiting)
            scheduleFirstRunGuide();
    };
    auto& liveClock = viewGate->liveClock();
    liveClock.onRest = [&p] { p.liveViewShown(); };
    p.onLiveViewChange = [&liveClock] { liveClock.wake(); };
    content = std::make_unique<Content> (*this, p);

    editorLookAndFeel.setColour (juce::TooltipWindow::backgroundColourId, tooltipGround);
    editorLookAndFeel.setColour (juce::TooltipWindow::textColourId, tarvo::ui::colours::umber);
    editorLookAndFeel.setColour (juce::TooltipWindow::outlineColourId, juce::Colours::transparentBlack);
    if (&getLookAndFeel() != &editorLookAndFeel)
        setLookAndFeel (&editorLookAndFeel);

    ++editorCount;
    liveEditors().push_back (this);
    addMouseListener (&pointerWatch, true);
    viewGate->addListener (&pointerWatch);
    addAndMakeVisible (*content);
    content->setAdvancedOpen (processor.advancedOpen.load());
    setTooltipsEnabled (processor.tooltips.load());

    setWantsKeyboardFocus (true);
    {
        // The base applies its constrainer to the still empty editor; that is no resize by anyone.
        const juce::ScopedValueSetter<bool> settingUp (inUpdateSize, true);
        setResizeLimits (1, 1, 1 << 14, 1 << 14); // the base's own constrainer; updateSize sets the real limits
        setResizable (true, false); // the content draws its own corner grip
    }

    growsWhenShown = hostKeepsOpeningSizeAsMinimum (processor) && processor.uiScale.load() > minimumScale;
    updateSize();
    tarvo::editor::checkForUpdatesIfDue();
    maybeShowFirstRunGuide();
}

TarvoEditor::~TarvoEditor()
{
    processor.onLiveViewChange = nullptr;
    auto& editors = liveEditors();
    editors.erase (std::remove (editors.begin(), editors.end(), this), editors.end());
    removeMouseListener (&pointerWatch);
    viewGate->removeListener (&pointerWatch);
    tarvo::ui::deleteOpenOverlays (*this); // plates opened on the editor itself
    setLookAndFeel (nullptr);
    content.reset();
    viewGate.reset();
    if (--editorCount == 0)
    {
        tarvo::editor::startCacheKeeper();
        tarvo::editor::stopOnlineJobs();
    }
    tooltipWindow.reset();
}

void TarvoEditor::paint (juce::Graphics& g)
{
    tarvo::ui::noteEditorPaint();
    g.fillAll (tarvo::ui::colours::panel::background);
}

void TarvoEditor::updateSize()
{
    const juce::ScopedValueSetter<bool> busy (inUpdateSize, true);

    const float s = growsWhenShown ? minimumScale : processor.uiScale.load();
    int height = content->rackHeight() + toolbarHeight;
    if (auto* display = displayFor (*this))
    {
        const int limit = juce::jmax (juce::roundToInt ((float) (display->userArea.getHeight() - screenMargin) / s), singleUnitHeight);
        height = juce::jmin (height, limit);
    }

    content->setBounds (content->getX(), content->getY(), contentWidth, juce::jmax (height, minimumContentHeight));

    const int w = content->getWidth(), h = content->getHeight();
    auto& sizeLimits = *getConstrainer();
    sizeLimits.setFixedAspectRatio ((double) w / (double) h);
    const int minW = juce::roundToInt (minimumScale * (float) w), minH = juce::roundToInt (minimumScale * (float) h);
    sizeLimits.setSizeLimits (minW, minH, juce::jmax (minW, juce::roundToInt (maximumScale * (float) w)),
                              juce::jmax (minH, juce::roundToInt (maximumScale * (float) h)));

    content->setTransform (juce::AffineTransform::scale (s));
    setSize (juce::roundToInt (s * (float) w), juce::roundToInt (s * (float) h));
}

// The window turns viewable inside a host's resize when the host tells its first allocation then
// (Ardour does): a size set there is taken for the host's own and never asked of it, so the editor
// asks for its size once that call has returned.
void TarvoEditor::growToTheSavedScaleLater()
{
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<TarvoEditor> (this)]
    {
        if (safe != nullptr && std::exchange (safe->growsWhenShown, false))
            safe->updateSize();
    });
}

void TarvoEditor::setUiScale (float scale)
{
    processor.uiScale.exchange (clampScale (scale));
    updateSize();
}

void TarvoEditor::setAdvancedOpen (bool open)
{
    processor.advancedOpen.exchange (open);
    content->setAdvancedOpen (open);
    updateSize();
}

void TarvoEditor::setTooltipsEnabled (bool on)
{
    processor.tooltips.exchange (on);
    updateTooltipWindow();
}

void TarvoEditor::updateTooltipWindow (std::optional<juce::Point<int>> pointer)
{
    // A move between two of the editor's components leaves one of them but not the editor.
    const auto pointerOver = pointer.has_value() ? getScreenBounds().contains (*pointer) : isMouseOver (true);
    if (! processor.tooltips.load() || ! pointerOver || ! viewGate->isViewable())
        tooltipWindow.reset();
    else if (tooltipWindow == nullptr)
    {
        tooltipWindow = std::make_unique<juce::TooltipWindow> (this, tooltipDelayMs);
        tooltipWindow->setAlwaysOnTop (true);
    }
}

bool TarvoEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (! mods.isCtrlDown())
        return false;

    const int code = key.getKeyCode();
    const bool shift = mods.isShiftDown();
    if (code == 'Z' && ! shift)
        return processor.undoManager.undo(), true;
    if ((code == 'Z' && shift) || (code == 'Y' && ! shift))
        return processor.undoManager.redo(), true;
    if (code == 'C' && shift)
        return processor.copySlotAToB(), true;
    return false;
}

void TarvoEditor::resized()
{
    // Sizes a host sets while the editor waits to grow are its own window's, not the user's scale.
    if (inUpdateSize || content == nullptr || growsWhenShown)
        return;

    const float s = clampScale ((float) getWidth() / (float) contentWidth);
    if (! tarvo::approxEqual (s, processor.uiScale.load()))
    {
        processor.uiScale.exchange (s);
        updateSize();
        return;
    }

    content->setTransform (juce::AffineTransform::scale (s));
    const int natural = content->rackHeight() + toolbarHeight;
    const int h = juce::jlimit (minimumContentHeight, juce::jmax (minimumContentHeight, natural), juce::roundToInt ((float) getHeight() / s));
    content->setBounds (content->getX(), content->getY(), contentWidth, h);
}

void TarvoEditor::parentHierarchyChanged()
{
    if (processor.wrapperName() != "CLAP" || getParentComponent() == nullptr)
        return;

    auto* top = getTopLevelComponent();
    auto* peer = top->getPeer();
    if (peer == nullptr || tarvo::ui::compat::hasCustomPlatformScale (*peer))
        return;

    const auto editorScale = getTransform().isIdentity() ? 1.0f : getTransform().mat00;
    tarvo::writeLog ("clap gui: window dpi scale " + juce::String (peer->getPlatformScaleFactor(), 2) + ", editor scale "
              + juce::String (editorScale, 2) + " -> window 1:1");
    tarvo::ui::compat::setCustomPlatformScale (*peer, 1.0);
    peer->setBounds (top->getBounds(), false);
}

bool TarvoEditor::maybeShowFirstRunGuide()
{
    auto& settings = tarvo::settings::get();
    {
        const juce::ScopedLock lock (settings.getLock());
        if (! settings.containsKey ("quickStartSeen"))
        {
            if (settings.getBoolValue ("firstRunGuideDone", false))
                settings.setValue ("quickStartSeen", true);
            settings.setValue ("quickStartAtStartup", false);
            settings.saveIfNeeded();
        }
    }

    if (! firstRunGuideWanted (false))
        return false;

    // A host may show the window long after it built the editor, or build editors it never shows
    // and delete them again: the guide is offered once the window is first viewable, and a new
    // user's one offer in this process goes to the first editor that gets there.
    firstRunGuideWaiting = true;
    if (viewGate->isViewable())
        scheduleFirstRunGuide();
    return true;
}

void TarvoEditor::scheduleFirstRunGuide()
{
    firstRunGuideWaiting = false;
    if (! firstRunGuideWanted (true))
        return;
    juce::WeakReference<TarvoEditor> weak (this);
    juce::Timer::callAfterDelay (firstRunGuideDelayMs, [weak]
    {
        if (auto* editor = weak.get(); editor != nullptr && editor->canShowFirstRunGuide())
        {
            editor->showFirstRunGuide();
            return;
        }
        if (! tarvo::settings::get().getBoolValue ("quickStartSeen", false))
            handBackFirstRunGuide();
    });
}

bool TarvoEditor::canShowFirstRunGuide() const { return isShowing() && viewGate->isViewable(); }

// The editor that claimed the offer was closed or hidden before its time: the offer goes back, to
// the first editor that can show the guide now, or else to the first one shown later. An editor
// opened afterwards finds it free as well.
void TarvoEditor::handBackFirstRunGuide()
{
    guideOfferedThisRun = false;
    for (auto* editor : liveEditors())
    {
        editor->firstRunGuideWaiting = true;
        if (editor->canShowFirstRunGuide())
            editor->scheduleFirstRunGuide();
    }
}

void TarvoEditor::showFirstRunGuide()
{
    auto& settings = tarvo::settings::get();
    {
        const juce::ScopedLock lock (settings.getLock());
        settings.setValue ("quickStartSeen", true);
        settings.setValue ("firstRunGuideDone", true);
        settings.saveIfNeeded();
    }
    content->showQuickGuide();
}
