#pragma once

#include "editor/TarvoEditor.h"
#include "editor/AboutCard.h"
#include "ui/Buttons.h"
#include "ui/PresetMetaPlate.h"
#include "ui/LiveClock.h"

#include <array>
#include <functional>
#include <memory>

class TarvoProcessor;
namespace tarvo
{
class PresetManager;
}

// The 900 x 39 bar at the top of the editor content: the logo key (quick guide), the preset name
// field with its step keys, load-default, Save and Save As, undo and redo, the unit-slot keys A to
// D, the PEAK lamp and the main-menu key, and an update banner inside the name field while a newer
// version is known. Listens to the processor's preset changes and to the update checker.
// Message thread only.
class TarvoEditor::Toolbar final : public juce::Component,
                                   public juce::SettableTooltipClient,
                                   public juce::ChangeListener,
                                   public tarvo::ui::LiveClock::Part
{
public:
    Toolbar (TarvoEditor& editor, TarvoProcessor& processor);
    ~Toolbar() override;

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    juce::String getTooltip() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override; // the PEAK lamp and the slot keys, every 33 ms of the live clock
    bool isAtRest() const override { return ! peakLit; } // a lit PEAK lamp goes out after its hold
    void parentHierarchyChanged() override { followClockOf (*this); }

    // The tooltip for a position in toolbar coordinates (getTooltip asks with the mouse position).
    juce::String tooltipAt (juce::Point<float> position);

    juce::String bannerText() const;
    // Where the preset name is written: the field less its insets and the banner.
    juce::Rectangle<float> nameTextBounds() const;
    juce::Rectangle<float> bannerBounds() const;
    void paintBanner (juce::Graphics&);
    void paintPeak (juce::Graphics&);
    // The banner's rectangle and look for a given text (empty text: nothing).
    static juce::Rectangle<float> bannerBoundsFor (const juce::String& text);
    static void paintBannerFor (juce::Graphics&, const juce::String& text);

    // The previous (-1) or next (+1) preset over the factory presets, then the user presets.
    void stepPreset (int direction);
    // Save: over the current user preset, else Save As.
    void save();

    // The main menu, built anew with the state of this moment; showMenu opens it under the menu key.
    juce::PopupMenu buildMenu();
    void showMenu();

    // Actions of the keys, the banner and the main menu that need more than one call
    // (ToolbarActions.cpp).
    void askSaveAs();
    // Saves as the user preset values.name with the plate's metadata; reply (when given) answers
    // the plate: true once saved, false to keep it open (the user was told why).
    void savePresetAs (const tarvo::ui::PresetMetaPlate::Values& values,
                       tarvo::ui::PresetMetaPlate::Reply reply = nullptr);
    void chooseFile (bool save);
    // The file dialog's completion: an empty path (cancelled) does nothing; a failure shows a notice.
    void presetFileChosen (bool save, const juce::File& chosen);
    void copySystemInfo();
    void openManual();
    void showManualNotFound (const juce::File& folder);
    void showAbout();
    void checkForUpdatesFromAbout (std::function<void (const juce::String&)> reply);
    void aboutCheckTimedOut();
    void showUpdatePlate();
    void showNotice (const juce::String& message);

    TarvoEditor& getEditor() noexcept { return editor; }
    TarvoProcessor& getProcessor() noexcept { return processor; }
    bool isPeakLit() const noexcept { return peakLit; }
    tarvo::ui::ToolButton& getSlotKey (int index) { return *slotKeys[(size_t) index]; }

    // The presets text: the tooltip of the name field and of the preset keys.
    static juce::String presetsTip();

    std::function<void (juce::Rectangle<int>)> onPresetNameClick;
    juce::Component* overlayParent = nullptr; // plates open over it; the editor when null
    bool manualCheckPending = false;          // "Check now" waits for the checker's answer
    juce::LookAndFeel* menuLookAndFeel = nullptr;

    const juce::Rectangle<float> nameArea { 141.9f, 6.0f, 276.0f, 26.0f };
    const juce::Rectangle<float> peakArea { 694.0f, 12.0f, 40.0f, 14.0f };
    const juce::Rectangle<float> logoArea { 10.0f, 5.0f, 92.0f, 28.0f };

    // Radio group of the slot keys; no other button of the window uses it.
    static constexpr int slotRadioGroup = 0x54763230;

private:
    void handleUpdateResult();
    juce::Component& plateParent();

    void buildKeys();
    void paintBackground (juce::Graphics&);
    void paintLogo (juce::Graphics&);
    void paintName (juce::Graphics&);
    void followActiveSlot();

    // The About card's check gives up after a while: a timer the toolbar owns, so that it goes
    // with the editor (a delayed call would outlive it, and leak when the process ends first).
    struct AboutCheckTimeout final : juce::Timer
    {
        std::function<void()> onTimeout;
        void timerCallback() override
        {
            stopTimer();
            onTimeout();
        }
    };

    juce::Component::SafePointer<tarvo::editor::AboutCard> aboutCard;
    std::function<void (const juce::String&)> pendingAboutReply;
    AboutCheckTimeout aboutCheckTimeout;
    juce::uint32 peakUntilMs = 0;
    bool peakLit = false;
    TarvoEditor& editor;
    TarvoProcessor& processor;
    tarvo::PresetManager& presets;
    tarvo::ui::ToolButton prevKey, nextKey, saveKey, saveAsKey, undoKey, redoKey, menuKey, defaultKey;
    std::array<std::unique_ptr<tarvo::ui::ToolButton>, 4> slotKeys;
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toolbar)
};
