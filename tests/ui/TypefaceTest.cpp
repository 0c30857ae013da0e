// The eight typefaces: each loads as the right family and style, sizes follow the em-size rule,
// tracking adds its pixels, and the symbols the UI draws never come out as empty boxes.
#include "resources/BinaryData.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/Fonts.h"
#include "ui/Juce8Compat.h"
#include "base/LogWriter.h"
#include "ui/TextLine.h"
#include "ui/TypefaceTable.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

using namespace tarvo;

namespace
{
// Each entry pairs the family and style that the typeface at the same index must report with the
// font file on disk that the em-size test measures independently; the order must match the
// ui::Face numbering, since the tests index both by the same integer.
struct Face
{
    const char* family;
    const char* style;
    const char* file;
};

// One row per typeface index. The array length is ui::numTypefaces, so adding a face without
// adding its row fails to compile only if there are too many rows. Too few rows leave zero-filled
// entries, which fail the name checks.
const Face faces[ui::numTypefaces] = {
    { "Barlow Condensed", "SemiBold", "BarlowCondensed-SemiBold.ttf" },
    { "Barlow Condensed", "Bold", "BarlowCondensed-Bold.ttf" },
    { "Barlow Condensed", "Black", "BarlowCondensed-Black.ttf" },
    { "Barlow", "Regular", "Barlow-Regular.ttf" },
    { "Barlow", "SemiBold", "Barlow-SemiBold.ttf" },
    { "Barlow", "Bold", "Barlow-Bold.ttf" },
    { "Marcellus", "Regular", "Marcellus-Regular.ttf" },
    { "Barlow Condensed", "Regular", "BarlowCondensed-Regular.ttf" },
};

// The advance of one character in em units, read with FreeType from the file on disk, apart from
// the code under test.
float advancePerEm (const char* file, FT_ULong c)
{
    // The result stays -1 unless the library, the face and the glyph all load, so any failure
    // gives a negative expected width and fails the size test rather than passing silently.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    float advance = -1.0f;
    const auto path = juce::File (TARVO_TYPEFACE_FILES_DIR).getChildFile (file).getFullPathName();
    if (FT_Init_FreeType (&library) == 0 && FT_New_Face (library, path.toRawUTF8(), 0, &face) == 0)
    {
        // FT_LOAD_NO_SCALE keeps the metrics in font units, so dividing horiAdvance by
        // units_per_EM gives the advance as a fraction of the em.
        if (FT_Load_Glyph (face, FT_Get_Char_Index (face, c), FT_LOAD_NO_SCALE) == 0)
            advance = (float) face->glyph->metrics.horiAdvance / (float) face->units_per_EM;
        // The face is released only when it was opened. The library is released on every path.
        FT_Done_Face (face);
    }
    FT_Done_FreeType (library);
    return advance;
}

// Counts only pixels more than half opaque, so faint antialiased fringes do not add to the ink.
int inkedPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
    return count;
}
} // namespace

TEST (Typefaces, EveryIndexLoadsItsFamilyAndStyle)
{
    for (int i = 0; i < ui::numTypefaces; ++i)
    {
        const auto face = ui::typeface (ui::Face (i));
        ASSERT_NE (face, nullptr) << i;
        EXPECT_EQ (face->getName(), faces[i].family) << i;
        EXPECT_EQ (face->getStyle(), faces[i].style) << i;
        // A second lookup must return the same pointer, so each typeface is parsed once and then
        // shared.
        EXPECT_EQ (ui::typeface (ui::Face (i)).get(), face.get()) << "parsed once, shared afterwards";
        // Fonts built by ui::font must carry that same shared typeface, not a copy.
        EXPECT_EQ (ui::font (ui::Face (i), 12.0f, 0.0f).getTypefacePtr().get(), face.get()) << i;
    }
}

TEST (Typefaces, SizeIsTheEmSizeOfTheFace)
{
    // The advance of "H" at size 100 is the file's advance per em times 100, whatever the face's
    // ascent and descent: the size is the em size, as a point height is.
    for (int i = 0; i < ui::numTypefaces; ++i)
    {
        for (const auto size : { 6.0f, 11.5f, 40.0f, 100.0f })
        {
            const auto font = ui::font (ui::Face (i), size, 0.0f);
            // The tolerance grows with size, 1 % of it. At size 40 the measured width may differ
            // by 0.4 px from the file's advance times 40.
            EXPECT_NEAR (ui::compat::stringWidth (font, "H"), advancePerEm (faces[i].file, 'H') * size, 0.01f * size)
                << faces[i].file << " at " << size;
        }
    }
    // Barlow's line is 1.2 em high (ascender 1000, descender 200 per 1000 units).
    EXPECT_NEAR (ui::font (ui::Face::barlowRegular, 10.0f, 0.0f).getHeight(), 12.0f, 0.01f);
}

TEST (Typefaces, TrackingAddsItsPixelsAfterEveryCharacter)
{
    struct Case { ui::Face face; float size, tracking; };
    for (const auto& c : { Case { ui::Face::barlowCondensedBold, 11.5f, 0.12f },
                           Case { ui::Face::barlowCondensedSemiBold, 10.0f, 0.06f },
                           Case { ui::Face::marcellusRegular, 16.0f, 0.3f },
                           Case { ui::Face::barlowCondensedBlack, 40.0f, 0.02f } })
    {
        const auto plain = ui::font (c.face, c.size, 0.0f);
        const auto tracked = ui::font (c.face, c.size, c.tracking);
        const juce::String text ("MENU 12");
        const auto extra = ui::compat::stringWidth (tracked, text) - ui::compat::stringWidth (plain, text);
        // Tracking is a fraction of the size added after each character. For 11.5 at 0.12 that is
        // 1.38 px per character, so the seven characters of "MENU 12" grow by about 9.66 px.
        EXPECT_NEAR (extra / (float) text.length(), c.size * c.tracking, 0.001f) << (int) c.face;
        // Tracking must not change the line height.
        EXPECT_FLOAT_EQ (tracked.getHeight(), plain.getHeight());
    }
    const auto menuFont = ui::font (ui::Face::barlowCondensedBold, 11.5f, 0.12f);
    // JUCE keeps kerning as a factor of the height, so factor times height gives back the pixels
    // per character: 11.5 × 0.12 = 1.38.
    EXPECT_NEAR (menuFont.getExtraKerningFactor() * menuFont.getHeight(), 1.38f, 1.0e-4f);
    EXPECT_EQ (ui::font (ui::Face::barlowCondensedSemiBold, 10.0f, 0.0f).getExtraKerningFactor(), 0.0f);
}

TEST (Typefaces, SymbolsTheUiDrawsAreNeverEmptyBoxes)
{
    const auto dot = (juce::juce_wchar) 0x00b7, triangle = (juce::juce_wchar) 0x25b8, infinity = (juce::juce_wchar) 0x221e;
    const auto bars = (juce::juce_wchar) 0x2630, arrow = (juce::juce_wchar) 0x2192; // the quick guide's menu hint
    for (int i = 0; i < ui::numTypefaces; ++i)
    {
        const auto font = ui::font (ui::Face (i), 40.0f, 0.0f);
        for (const auto c : { dot, triangle, infinity, bars, arrow })
        {
            const juce::String text = juce::String::charToString (c);
            // A symbol passes if the face holds it or if symbolGlyph supplies a replacement drawn
            // for that font.
            EXPECT_TRUE (ui::fontHasGlyph (font, c) || ui::symbolGlyph (c, font).has_value()) << i;

            // A drawn symbol has ink, and less of it than the face's filled box would have.
            const auto image = test::ui::renderPainter (60, 60, [&] (juce::Graphics& g) {
                g.setColour (juce::Colours::black);
                ui::drawTextLine (g, font, text, 5.0f, 45.0f);
            });
            const auto ink = inkedPixels (image);
            // More than 8 inked pixels rules out an empty drawing. Fewer than 700 at size 40 rules
            // out a solid box.
            EXPECT_GT (ink, 8) << "face " << i << " char " << (int) c;
            EXPECT_LT (ink, 700) << "face " << i << " char " << (int) c;
            // The measured width must be nonzero too, so a drawn symbol also takes up room in the
            // line.
            EXPECT_GT (ui::textLineWidth (font, text), 4.0f);
        }
    }
    // What the files really hold: "▸" nowhere, "∞" not in Marcellus.
    EXPECT_FALSE (ui::fontHasGlyph (ui::font (ui::Face::barlowCondensedBold, 12.0f, 0.0f), triangle));
    // These checks pin down which cases take the replacement path above, so they fail if the font
    // files change.
    EXPECT_TRUE (ui::fontHasGlyph (ui::font (ui::Face::barlowCondensedBold, 12.0f, 0.0f), infinity));
    EXPECT_FALSE (ui::fontHasGlyph (ui::font (ui::Face::marcellusRegular, 12.0f, 0.0f), infinity));
}

TEST (Typefaces, LineWidthMatchesWhatIsDrawn)
{
    // The ink of "A▸A" ends where textLineWidth says the line ends (less the last A's side bearing).
    const auto font = ui::font (ui::Face::barlowCondensedBold, 30.0f, 0.1f);
    const auto text = juce::String::fromUTF8 ("A\xe2\x96\xb8" "A");
    const auto width = ui::textLineWidth (font, text);
    const auto image = test::ui::renderPainter (200, 50, [&] (juce::Graphics& g) {
        g.setColour (juce::Colours::black);
        ui::drawTextLine (g, font, text, 10.0f, 38.0f);
    });
    int rightmost = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 128)
                rightmost = juce::jmax (rightmost, x);
    // textLineWidth includes the tracking after the last character, 30 × 0.1 = 3 px, which leaves
    // no ink. So the ink should end at the left edge plus the width, less those 3 px; the 4 px
    // tolerance covers the last glyph's side bearing.
    EXPECT_NEAR ((float) rightmost, 10.0f + width - 30.0f * 0.1f, 4.0f);
}

TEST (Typefaces, AMissingFileFallsBackToALoadedFaceAndIsLoggedOnce)
{
    // Index 0 names a file that is not there, and index 1 a face that loads.
    const ui::TypefaceTable table ({ "Missing-Face.ttf", "Barlow-Bold.ttf" });
    EXPECT_EQ (table.typeface (0), nullptr);
    ASSERT_NE (table.typeface (1), nullptr);

    // Both fonts for the missing index must resolve to index 1's typeface. The tracking is still
    // applied as size × tracking, 12 × 0.12 = 1.44 px.
    const auto first = table.font (0, 12.0f, 0.12f);
    const auto second = table.font (0, 20.0f, 0.0f);
    EXPECT_EQ (first.getTypefacePtr().get(), table.typeface (1).get());
    EXPECT_NEAR (second.getHeight(), 24.0f, 0.01f) << "the stand-in's own metrics give the size";
    EXPECT_NEAR (first.getExtraKerningFactor() * first.getHeight(), 1.44f, 1.0e-4f);

    // Several lookups of index 0 above must leave exactly one log line for it.
    const auto log = tarvo::logFile().loadFileAsString();
    int lines = 0;
    for (const auto& line : juce::StringArray::fromLines (log))
        lines += line.contains ("fonts: typeface 0 (Missing-Face.ttf) is not in the built-in data") ? 1 : 0;
    EXPECT_EQ (lines, 1);

    const ui::TypefaceTable empty ({ "Missing-Face.ttf" });
    // With no loadable file at all, the table still returns a usable font with a positive height.
    EXPECT_GT (empty.font (0, 10.0f, 0.0f).getHeight(), 0.0f) << "no typeface at all still gives a font";
}
