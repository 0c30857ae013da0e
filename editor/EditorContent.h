#pragma once

#include "editor/AdvancedDrawer.h"
#include "editor/CornerResizer.h"
#include "editor/Faceplate.h"
#include "editor/MidiOverlay.h"
#include "editor/QuickGuide.h"
#include "editor/RackParts.h"
#include "editor/Strip.h"
#include "editor/Toolbar.h"
#include "editor/TarvoEditor.h"
#include "ui/Dismisser.h"
#include "ui/MenuLook.h"
#include "ui/PresetBrowser.h"
#include "ui/ValueBubble.h"

#include <memory>

// The whole visible interface: the toolbar and, below it, the scrolling rack of the unit-1
// faceplate, the unit-2 faceplate while a second unit is on, the strip and the advanced drawer.
// Laid out at a logical width of 900; the editor scales it. Keeps the rack in step with "era",
// "era2", "dualUnit", "unitLink" and "stereoEdit". Message thread only.
class TarvoEditor::Content final : public juce::Component
{
public:
    using Faceplate = tarvo::editor::Faceplate;

    Content (TarvoEditor&, TarvoProcessor&);
    ~Content() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void setAdvancedOpen (bool open);
    void refreshEraArtwork();
    void layoutRack();
    void scrollIntoView (int top, int bottom);
    void setStereoEditSide (int side);
    void rebuildUnit2 (bool linked);
    void addUnit2FromLink();
    void addUnit2 (bool linked);
    void showQuickGuide();

    // The right-click control menu of the control carrying that parameter id (nothing for an id
    // that names no parameter), and MIDI learn started from it.
    void showControlMenu (juce::Component& control, const juce::String& id);
    juce::PopupMenu buildControlMenu (juce::Component& control, const juce::String& id);
    void startMidiLearn (const juce::String& id);
    tarvo::editor::MidiOverlay& getMidiOverlay() noexcept { return midiOverlay; }

    int rackHeight() const { return rack.getHeight(); }
    bool isAdvancedOpen() const noexcept { return advancedOpen; }
    Faceplate* unit1Faceplate() const noexcept { return unit1.get(); }
    Faceplate* unit2Faceplate() const noexcept { return unit2.get(); }
    tarvo::editor::Strip& getStrip() noexcept { return strip; }
    tarvo::editor::AdvancedDrawer& getDrawer() noexcept { return advanced; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    tarvo::ui::PresetBrowser& getBrowser() noexcept { return browser; }
    juce::Component& getDismisser() noexcept { return dismisser; }
    Toolbar& getToolbar() noexcept { return toolbar; }
    tarvo::editor::CornerResizer& getResizer() noexcept { return resizer; }

    // How often the quick guide was asked for, and the guide now open (null when none is).
    int quickGuideRequests() const noexcept { return guideRequests; }
    QuickGuide* openQuickGuide() const noexcept { return guide.getComponent(); }

    static constexpr int faceplateHeight = 293;
    static constexpr int unit2Top = 298;
    static constexpr int stripHeight = 73;
    static constexpr int drawerHeight = 194;

private:
    // Host changes of Dual Unit wait until the value settled (automation would resize the window
    // on every step); a click in this editor applies at once. JUCE's timer thread counts the time
    // it had already waited against a timer started meanwhile (on a busy machine far more than its
    // usual 100 ms), so a tick checks the time the value has really stayed and waits out the rest.
    struct DualUnitSettle final : juce::Component, tarvo::ui::GatedTimer
    {
        DualUnitSettle() : GatedTimer (this) {}
        std::function<void()> onSettled;
        void restart (int settleMs);
        void timerCallback() override;

    private:
        double requestedAtMs = 0.0; // the millisecond counter at the latest change
        int settleForMs = 0;
    };
    void dualUnitRequested (int value);
    void dualUnitChanged (int value);
    std::unique_ptr<Faceplate> makeFaceplate (int unit, bool linked, int side);
    int plainInt (const juce::String& id) const;
    void placeInRack (Faceplate&);

    TarvoEditor& editor;
    TarvoProcessor& processor;
    tarvo::ui::ValueBubble bubble;
    Toolbar toolbar { editor, processor };
    tarvo::editor::Grain toolbarGrain;
    tarvo::editor::Rack rack;
    std::unique_ptr<Faceplate> unit1, unit2;
    tarvo::editor::Strip strip { processor, bubble };
    tarvo::editor::AdvancedDrawer advanced { processor, bubble };
    tarvo::editor::Grain rackGrain;
    tarvo::ui::A1MenuLookAndFeel menuLookAndFeel;
    tarvo::ui::PresetBrowser browser;
    tarvo::ui::Dismisser dismisser;
    tarvo::editor::RackViewport viewport;
    tarvo::editor::CornerResizer resizer { editor };
    tarvo::editor::MidiOverlay midiOverlay { processor, *this, rack, viewport };
    juce::ParameterAttachment eraAttachment, era2Attachment, dualUnitAttachment, unitLinkAttachment, stereoEditAttachment;
    int dualUnitMode = 0;
    int requestedDualUnit = 0;
    DualUnitSettle dualUnitSettle; // a child, so it follows the editor's view gate
    bool advancedOpen = false;
    int guideRequests = 0;
    juce::Component::SafePointer<QuickGuide> guide;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Content)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Content)
};
