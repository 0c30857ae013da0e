/*
 * Holds two constant tables, one EraSkin and one PanelStyle per era, and hands out references into
 * them after clamping the era index into range. Each table is a function-local static built on its
 * first call, so the palette colours it copies are already set when it is built. The returned
 * references stay valid until the process exits.
 */
#include "ui/EraSkins.h"

#include "ui/Palette.h"

namespace tarvo::ui
{
namespace
{
// An era outside the range lands on the nearest end: -3 gives 0 and 7 gives numEras - 1 = 3, so no
// caller can index past either table.
int clampedEra (int era) { return juce::jlimit (0, numEras - 1, era); }

// Built on first use (a function-local static, initialised once even across threads), so the
// palette colours the table refers to are always set by then.
const EraSkin (&skins())[numEras]
{
    // Rows run in era order 0..3, and each row follows EraSkin's field order. Only era 0's row
    // sets colourBand; the others print no colour band.
    static const EraSkin table[numEras] = {
        { juce::Colour (0xffd3d4d4), juce::Colour (0xffb3b5b6), juce::Colour (0xff1a1b1d), false, 1.9f, 1.0f,
          true, "REV. A \xc2\xb7 FIRST RUN", { 4, 8, 12, 20 }, juce::Colour (0xff1f4f93),
          juce::Colour (0xff2f6ec0), juce::Colour (0xff1c4a8a), juce::Colour (0xffe8eef6) },
        { juce::Colour (0xff36424a), juce::Colour (0xff242d32), colours::cream, true, 1.2f, 1.0f, false,
          "REV. D (LN) \xc2\xb7 LOW NOISE", { 4, 8, 12, 20 }, juce::Colour (0xffb5babd),
          juce::Colour (0xffd2d6d8), juce::Colour (0xffa7adb0), colours::slate },
        { juce::Colour (0xffc9c8c3), juce::Colour (0xffa9a8a3), juce::Colour (0xff161618), false, 0.75f, 0.7f,
          false, "REV. F \xc2\xb7 LATE RUN", { 4, 8, 12, 20 }, juce::Colour (0xff1b1d1f),
          juce::Colour (0xff2c3033), juce::Colour (0xff18191b), juce::Colour (0xffd8d4c8) },
        { juce::Colour (0xff2b2926), juce::Colour (0xff191816), juce::Colour (0xffd8bf86), true, 0.08f, 0.8f,
          false, "AE \xc2\xb7 GOLD LEGEND", { 2, 4, 8, 20 }, juce::Colour (0xff9c7a3c),
          juce::Colour (0xffd2b06a), juce::Colour (0xff8f6e32), juce::Colour (0xff2a2110) },
    };
    return table;
}

const PanelStyle (&styles())[numEras]
{
    // Rows follow the same era order as skins(). Eras 0 and 2 put the under-copy at +1 and eras 1
    // and 3 at -1, which matches their panelTop colours.
    static const PanelStyle table[numEras] = {
        { juce::Colour (0xffc3c5c6), juce::Colour (0xffa9acae), juce::Colour (0xff1a1b1d), juce::Colour (0x80ffffff), 1.0f },
        { juce::Colour (0xff2e3940), juce::Colour (0xff20282d), colours::cream, juce::Colour (0xff000000), -1.0f },
        { juce::Colour (0xffbdbcb7), juce::Colour (0xffa1a09b), juce::Colour (0xff161618), juce::Colour (0x70ffffff), 1.0f },
        { juce::Colour (0xff27251f), juce::Colour (0xff171612), juce::Colour (0xffd8bf86), juce::Colour (0xff000000), -1.0f },
    };
    return table;
}
} // namespace

// Both accessors index through clampedEra, so eraSkin (-1) returns era 0's skin and panelStyle (9)
// returns era 3's style.
const EraSkin& eraSkin (int era) { return skins()[clampedEra (era)]; }

const PanelStyle& panelStyle (int era) { return styles()[clampedEra (era)]; }
} // namespace tarvo::ui
