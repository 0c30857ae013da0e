#pragma once

#include <JuceHeader.h>

// Every place where the UI depends on a difference between JUCE 8 (which the drawing was designed
// against) and the JUCE 7.0.5 we build with. Code outside this header calls these and stays the
// same on both.
//
// - Font sizes: JUCE 8 takes a point height (em size) through FontOptions::withPointHeight and
//   gives the font the pixel height em x (ascent + descent) / unitsPerEm. JUCE 7 has no
//   FontOptions; its Linux typefaces scale outlines so that ascent + descent is one unit of font
//   height and its own point conversion uses the ascent alone, so the pixel height is set from the
//   font file's metrics instead.
// - Kerning: both take extra letter spacing as a fraction of the font's pixel height.
// - Text metrics: JUCE 8 measures through GlyphArrangement / TextLayout, JUCE 7 through the Font.
// - Glyph fallback: JUCE 8 falls back to other typefaces for characters a face lacks; JUCE 7 draws
//   the face's empty-box glyph, so the UI draws those few characters as paths itself.
// - Popup menus: JUCE 7 never triggers a row whose item id is 0, even when it has its own action.
namespace tarvo::ui::compat
{
#if JUCE_MAJOR_VERSION >= 8
constexpr bool hasGlyphFallback = true;
#else
constexpr bool hasGlyphFallback = false;
#endif

// face at the given em size; heightPerEm = (ascent + descent) / unitsPerEm of its font file.
inline juce::Font fontWithPointHeight (const juce::Typeface::Ptr& face, float pointHeight,
                                       [[maybe_unused]] float heightPerEm)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (face).withPointHeight (pointHeight));
#else
    return juce::Font (face).withHeight (pointHeight * heightPerEm);
#endif
}

// The font with extra spacing of pixels after every character.
inline juce::Font withExtraSpacing (const juce::Font& font, float pixels)
{
    if (pixels == 0.0f)
        return font;
    return font.withExtraKerningFactor (pixels / font.getHeight());
}

// The advance width of one line of text, extra spacing included.
inline float stringWidth (const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringWidth (font, text);
#else
    return font.getStringWidthFloat (text);
#endif
}

// A window's own platform scale factor in place of the display's (JUCE 8: the peer's custom
// platform scale factor). JUCE 7 keeps none on Linux, and needs none: outside a stand-alone app it
// gives every X11 window the scale 1.0 whatever the desktop's scale, so the window already shows
// the editor 1:1. The setting is then only remembered on the window's component, so whoever sets
// it does so once per window.
inline bool hasCustomPlatformScale (juce::ComponentPeer& peer)
{
    return peer.getComponent().getProperties().contains ("customPlatformScale");
}

inline void setCustomPlatformScale (juce::ComponentPeer& peer, double scale)
{
    peer.getComponent().getProperties().set ("customPlatformScale", scale);
}

// Gives every row of menu (sub-menus included) that has its own action but no id a fresh
// non-zero id, so that JUCE 7 runs the action when the row is chosen. Rows with an id keep it.
inline void numberActionRows (juce::PopupMenu& menu)
{
    int highest = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        highest = std::max (highest, it.getItem().itemID);
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        auto& item = it.getItem();
        if (item.itemID == 0 && item.action != nullptr && ! item.isSeparator && ! item.isSectionHeader)
            item.itemID = ++highest;
    }
}
} // namespace tarvo::ui::compat
