/*
 * Checks the tags and one-line summary derived for factory presets. A parameterised golden test
 * looks up each named preset and compares its "|"-joined tags and its summary with expected
 * values; summaryOf builds the expected summary from its parts. Direct tests call
 * deriveFactoryTags and summarizeFactoryPreset on hand-made entry lists to pin defaults for
 * missing ids and the rounding of era. The remaining tests pin the full allFactoryTags list and
 * per-preset rules: one era tag, one drive tag, lower-case tags, and a summary that starts with
 * the category.
 */
#include "presets/FactoryPreset.h"
#include "tests/support/FactoryPresetLookup.h"
#include "presets/FactoryPresetTags.h"

#include <gtest/gtest.h>

namespace tarvo::test
{
namespace
{

juce::String summaryOf (juce::StringArray parts)
{
    // The separator is given as UTF-8 bytes through CharPointer_UTF8, so its multi-byte sequence
    // is read as UTF-8 rather than as single bytes.
    return parts.joinIntoString (juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")));
}
} // namespace

struct GoldenDerivation
{
    const char* name;
    const char* tags;    // joined with "|"
    // Summary parts in order; summaryOf joins them before the comparison.
    juce::StringArray summary;
};

// Makes gtest print a failing parameter by its preset name.
void PrintTo (const GoldenDerivation& golden, std::ostream* os) { *os << golden.name; }

class FactoryPresetDerivation : public testing::TestWithParam<GoldenDerivation> {};

TEST_P (FactoryPresetDerivation, TagsAndSummary)
{
    const auto& golden = GetParam();
    const auto& preset = presetNamed (golden.name);
    // The comparison is on the joined string, so the tags must match in order as well as in
    // content.
    EXPECT_EQ (preset.tags.joinIntoString ("|"), golden.tags);
    EXPECT_EQ (preset.summary, summaryOf (golden.summary));
}

INSTANTIATE_TEST_SUITE_P (
    Table, FactoryPresetDerivation,
    testing::Values (
        // "parallel" from the name is not added again by the mix test.
        GoldenDerivation { "Kick Parallel Smack", "drums|kick|parallel|aggressive|clean|rev d",
                           { "Drums", "Rev D", "medium attack", "hard", "parallel" } },
        // Input exactly 30 dB makes it aggressive although only button 1 is lit.
        GoldenDerivation { "Nuke Layer", "drums|aggressive|clean|parallel|rev d",
                           { "Drums", "Rev D", "medium attack", "gentle", "parallel" } },
        GoldenDerivation { "Drum Bus Snap", "drums|bus|gentle|clean|lookahead|rev d",
                           { "Drums", "Rev D", "slow attack", "gentle" } },
        GoldenDerivation { "Bass DI Steady", "bass|gentle|clean|rev d",
                           { "Guitar", "Rev D", "medium attack", "gentle" } },
        GoldenDerivation { "Peak Catcher", "start|aggressive|limiting|clean|rev d",
                           { "Subtle", "Rev D", "fast attack", "limiting" } },
        GoldenDerivation { "Color Only", "color|dirty|rev a",
                           { "Subtle", "Rev A", "medium attack", "gentle" } },
        GoldenDerivation { "Iron Only", "engineer|color|dirty|rev f",
                           { "Subtle", "Rev F", "slow attack", "gentle" } },
        GoldenDerivation { "Rev A Warmth", "engineer|color|dirty|rev a",
                           { "Subtle", "Rev A", "slow attack", "gentle" } },
        GoldenDerivation { "Synth Pump Dual", "dual|synth|keys|aggressive|limiting|clean|rev d",
                           { "Dual", "Rev D", "fast attack", "limiting", "Dual Unit" } },
        GoldenDerivation { "Overheads L/R Tame", "stereo|overheads|gentle|clean|left/right|ae",
                           { "Stereo", "AE", "fast attack", "firm", "L/R" } },
        GoldenDerivation { "M/S Bus Glue", "stereo|gentle|clean|mid/side|ae",
                           { "Stereo", "AE", "slow attack", "gentle", "M/S" } },
        GoldenDerivation { "Room Crunch", "start|drums|room|all buttons|smash|aggressive|dirty|rev a",
                           { "Drums", "Rev A", "fast attack", "all-buttons smash" } },
        // No summary "parallel": mix, nuke and dry stay at their defaults.
        GoldenDerivation { "Parallel Dual Era", "bus|parallel|gentle|clean|dual|rev d",
                           { "Mix Bus", "Rev D", "medium attack", "firm", "Dual Unit" } },
        GoldenDerivation { "Dry Blend Glue", "bus|aggressive|clean|parallel|rev d",
                           { "Mix Bus", "Rev D", "slow attack", "gentle", "parallel" } },
        GoldenDerivation { "Podcast Voice", "engineer|vocals|podcast|gentle|clean|lookahead|rev d",
                           { "Vocals", "Rev D", "medium attack", "firm" } },
        GoldenDerivation { "Two-Stage Smooth", "engineer|vocals|gentle|clean|dual|rev d",
                           { "Vocals", "Rev D", "medium attack", "gentle", "Dual Unit" } },
        GoldenDerivation { "Pluck Sustain", "keys|aggressive|clean|rev f",
                           { "Keys", "Rev F", "slow attack", "hard" } }),
    [] (const testing::TestParamInfo<GoldenDerivation>& info)
    {
        // Keeps only the ASCII letters of the name, since gtest test names must be identifiers.
        // "M/S Bus Glue" becomes MSBusGlue and "Two-Stage Smooth" becomes TwoStageSmooth, so two
        // names with the same letters would clash.
        return juce::String (info.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
            .toStdString();
    });

// With button 3 added to the default lit button 1, the tags read aggressive and the summary reads
// "button combo". With no entries at all, the result is gentle. Category Keys adds a "keys" tag,
// while category Hard adds no category tag here.
TEST (FactoryPresetDerivation, UnnamedParametersCountAtTheirDefaults)
{
    // No "ratio1" means button 1 is lit (its default); no "era" means Rev D/LN; attack 250 us is
    // knob 2.89, a slow attack.
    const std::vector<ParamValue> onlyButton3 { { "ratio3", 1 } };
    EXPECT_EQ (deriveFactoryTags ("Keys", "Test", onlyButton3).joinIntoString ("|"), "keys|aggressive|clean|rev d");
    EXPECT_EQ (summarizeFactoryPreset ("Keys", onlyButton3), summaryOf ({ "Keys", "Rev D", "slow attack", "button combo" }));

    EXPECT_EQ (deriveFactoryTags ("Hard", "Test", {}).joinIntoString ("|"), "gentle|clean|rev d");
    EXPECT_EQ (summarizeFactoryPreset ("Hard", {}), summaryOf ({ "Hard", "Rev D", "slow attack", "gentle" }));
}

// The cases show the mapping: era 0 gives rev a, era 2 gives rev f, era 3 gives ae, and the
// default era gives rev d. 2.5 and 1.5 both land on 2, -2 clamps to 0, and 9 clamps to 3.
TEST (FactoryPresetDerivation, EraIsRoundedAndClamped)
{
    const auto eraTag = [] (float era) { return deriveFactoryTags ("Hard", "Test", { { "era", era } }).joinIntoString ("|"); };
    EXPECT_EQ (eraTag (2.5f), "gentle|clean|rev f");  // ties to even
    EXPECT_EQ (eraTag (1.5f), "gentle|clean|rev f");
    EXPECT_EQ (eraTag (-2.0f), "gentle|dirty|rev a"); // clamped to Rev A, which is always dirty
    EXPECT_EQ (eraTag (9.0f), "gentle|clean|ae");
}

// Comparing the joined strings checks both the 38 names and their sorted order.
TEST (FactoryPresetDerivation, AllFactoryTagsAreTheThirtyEightSortedTags)
{
    const juce::StringArray expected { "acoustic", "ae", "aggressive", "all buttons", "backing", "bass", "bus",
                                       "clean", "color", "dirty", "drums", "dual", "engineer", "gentle", "guitar",
                                       "hi-hat", "keys", "kick", "left/right", "limiting", "lookahead", "mid/side",
                                       "overheads", "parallel", "piano", "podcast", "rap", "rev a", "rev d",
                                       "rev f", "room", "smash", "snare", "start", "stereo", "synth", "toms",
                                       "vocals" };
    const auto tags = allFactoryTags();
    EXPECT_EQ (tags.size(), 38);
    EXPECT_EQ (tags.joinIntoString ("|"), expected.joinIntoString ("|"));
}

TEST (FactoryPresetDerivation, EveryPresetGetsExactlyOneEraTagAndOneDriveTag)
{
    for (const auto& preset : factoryPresets())
    {
        // Counts are reset for each preset, so each preset must hit exactly one of each group on
        // its own.
        int eraTags = 0, driveTags = 0;
        for (const auto& tag : preset.tags)
        {
            eraTags += juce::StringArray { "rev a", "rev d", "rev f", "ae" }.contains (tag) ? 1 : 0;
            driveTags += (tag == "dirty" || tag == "clean") ? 1 : 0;
            // Every tag must already be lower case.
            EXPECT_EQ (tag, tag.toLowerCase()) << preset.name;
        }
        EXPECT_EQ (eraTags, 1) << preset.name;
        EXPECT_EQ (driveTags, 1) << preset.name;
        // Matches the golden summaries, where the category is always the first part.
        EXPECT_TRUE (preset.summary.startsWith (preset.category)) << preset.name;
    }
}
} // namespace tarvo::test
