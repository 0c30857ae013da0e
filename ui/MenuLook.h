#pragma once

#include <JuceHeader.h>

// The one look of every popup menu: a dark, rounded, translucent panel with upper-case,
// letter-spaced rows.
namespace tarvo::ui
{
// The dark panel of a menu (also the preset browser's panel), painted into r.
void paintMenuBackground (juce::Graphics& g, juce::Rectangle<float> r);

// text in upper case in Barlow Condensed Bold (tracking 0.12), justified in r and shortened with an
// ellipsis when too long: first a black under-copy at 55 % of colour's alpha 1 px higher, then the text in colour.
void drawMenuText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r,
                   juce::Justification justification, juce::Colour colour, float size);

// The popup-menu look of the program (only the popup-menu methods differ from LookAndFeel_V4).
class A1MenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr int rowHeight = 21;
    static constexpr int separatorWidth = 50;
    static constexpr int separatorHeight = 9;
    static constexpr int rowTextPadding = 90; // added to a row's text width
    static constexpr int borderSize = 10;

    A1MenuLookAndFeel();

    void drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                             const juce::PopupMenu::Options& options) override;
    void drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted,
                                       const juce::PopupMenu::Item& item,
                                       const juce::PopupMenu::Options& options) override;
    void drawPopupMenuSectionHeaderWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                const juce::String& sectionName,
                                                const juce::PopupMenu::Options& options) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator, int standardHeight,
                                               int& idealWidth, int& idealHeight,
                                               const juce::PopupMenu::Options& options) override;
    int getPopupMenuBorderSizeWithOptions (const juce::PopupMenu::Options& options) override;

    // A menu window inside the editor shows what lies under its rounded corners (the framework
    // makes it opaque, and white there, where the desktop cannot draw see-through windows), and
    // gets no frame beyond the panel's own rims.
    void preparePopupMenuWindow (juce::Component& window) override;
    void drawResizableFrame (juce::Graphics&, int, int, const juce::BorderSize<int>&) override {}
};
} // namespace tarvo::ui
