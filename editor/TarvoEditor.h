#pragma once

#include "editor/ContentWidth.h"

#include <JuceHeader.h>

#include "processor/SessionSettings.h"
#include "ui/ViewGate.h"

#include <memory>
#include <optional>

class TarvoProcessor;

// The plug-in window: one child, the editor content, laid out at a logical width of 900 and drawn
// through a uniform scale (the UI scale, 0.75..2.0, kept in the processor). The window size follows
// the scale, the content's natural height and the screen. Message thread only.
class TarvoEditor : public juce::AudioProcessorEditor
{
public:
    class Content;
    class Toolbar;

    explicit TarvoEditor (TarvoProcessor&);
    ~TarvoEditor() override;

    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    void updateSize();
    void setUiScale (float scale);
    void setAdvancedOpen (bool open);
    void setTooltipsEnabled (bool on);

    bool maybeShowFirstRunGuide();
    void showFirstRunGuide();

    Content& getContent() noexcept { return *content; }
    TarvoProcessor& getProcessor() noexcept { return processor; }
    // JUCE's tooltip window polls the pointer (its own timer and the desktop's) for as long as it
    // exists: it exists only while tooltips are on and the pointer is over the viewable editor.
    bool hasTooltipWindow() const noexcept { return tooltipWindow != nullptr; }

    // Process-wide: the number of editors alive in the library.
    static int openEditorCount() noexcept;
    // Whether this process has already offered the first-run guide to a user who had not seen it.
    static bool firstRunGuideOffered() noexcept;

    static constexpr int contentWidth = tarvo::editor::contentWidth;
    static constexpr int toolbarHeight = 39;
    static constexpr int minimumContentHeight = 79;
    static constexpr float minimumScale = tarvo::SessionSettings::smallestUiScale;
    static constexpr float maximumScale = tarvo::SessionSettings::largestUiScale;

private:
    // Tells the editor when the pointer comes over it or leaves it (children included), and when
    // its window is shown or hidden (a window unmapped under a resting pointer sends no exit).
    struct PointerWatch final : juce::MouseListener, tarvo::ui::ViewGate::Listener
    {
        explicit PointerWatch (TarvoEditor& e) : editor (e) {}
        void mouseEnter (const juce::MouseEvent& e) override { editor.updateTooltipWindow (e.getScreenPosition()); }
        void mouseExit (const juce::MouseEvent& e) override { editor.updateTooltipWindow (e.getScreenPosition()); }
        void viewabilityChanged (bool) override { editor.updateTooltipWindow(); }
        void gateDeleted() override {}
        TarvoEditor& editor;
    };

    void scheduleFirstRunGuide();
    bool canShowFirstRunGuide() const;
    static void handBackFirstRunGuide();
    void growToTheSavedScaleLater();
    // The tooltip window for where the pointer is now (asked of the desktop when not given).
    void updateTooltipWindow (std::optional<juce::Point<int>> pointer = std::nullopt);

    bool inUpdateSize = false;
    bool firstRunGuideWaiting = false; // to be offered once the window is shown
    bool growsWhenShown = false;       // opened at the smallest size; the saved scale once shown
    TarvoProcessor& processor;
    std::unique_ptr<tarvo::ui::ViewGate> viewGate; // before the content, whose timers follow it
    juce::LookAndFeel_V4 editorLookAndFeel;
    std::unique_ptr<Content> content;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    PointerWatch pointerWatch { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (TarvoEditor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvoEditor)
};
