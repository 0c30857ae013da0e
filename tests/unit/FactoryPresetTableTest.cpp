/*
 * Pins the factory preset table: its size and fixed order, category counts, unique names, unique
 * ids within each record, and the two entries every record ends with. It also pins description
 * length and exact text, exact-name lookup, and that no record carries a session parameter. A
 * parameterised golden test compares the full entry lists of fifteen presets, in order, with
 * expected values. indexOf finds a preset's position by name, hasEntry and valueOf search one
 * record by id, and presetNamed comes from the shared lookup header.
 */
#include "presets/FactoryPreset.h"
#include "tests/support/FactoryPresetLookup.h"
#include "presets/PresetExclusions.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tarvo::test
{
namespace
{

// Linear search for an exact name match. It returns -1 when nothing matches, and the golden test's
// ASSERT then fails before any table access.
int indexOf (const juce::String& name)
{
    const auto& table = factoryPresets();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name)
            return (int) i;
    return -1;
}

// Wrapping entry.id in juce::String makes == compare characters; comparing two raw C strings would
// only compare pointers.
bool hasEntry (const FactoryPreset& preset, const char* id)
{
    for (const auto& entry : preset.values)
        if (juce::String (entry.id) == id)
            return true;
    return false;
}

// Returns the first match. A missing id adds a non-fatal failure and returns 0, so the test keeps
// running.
float valueOf (const FactoryPreset& preset, const char* id)
{
    for (const auto& entry : preset.values)
        if (juce::String (entry.id) == id)
            return entry.value;
    ADD_FAILURE() << preset.name << " has no " << id;
    return 0.0f;
}
} // namespace

// The ASSERT on size protects table[35], table[60] and back() from running past a shorter table.
TEST (FactoryPresetTable, HasNinetyPresetsInTheFixedOrder)
{
    const auto& table = factoryPresets();
    ASSERT_EQ (table.size(), 90u);
    EXPECT_EQ (table.front().name, "Kick Parallel Smack");
    EXPECT_EQ (table[35].name, "Nuke It");
    EXPECT_EQ (table[60].name, "Vocal Start");
    EXPECT_EQ (table.back().name, "Podcast Voice");
    // Comparing addresses checks that factoryPresets returns the same table object on each call.
    EXPECT_EQ (&factoryPresets(), &table) << "built once, the same table on every call";
}

TEST (FactoryPresetTable, CategoryCounts)
{
    // Map equality also fails on any category that is not in expected. The nine counts add up to
    // the 90 presets: 14+16+7+11+9+6+10+6+11.
    std::map<juce::String, int> counts;
    for (const auto& preset : factoryPresets())
        ++counts[juce::String (preset.category)];

    const std::map<juce::String, int> expected { { "Drums", 14 }, { "Vocals", 16 }, { "Keys", 7 },
                                                 { "Guitar", 11 }, { "Mix Bus", 9 }, { "Hard", 6 },
                                                 { "Subtle", 10 }, { "Stereo", 6 }, { "Dual", 11 } };
    EXPECT_EQ (counts, expected);
}

TEST (FactoryPresetTable, NamesAreUniqueAndNoRecordNamesAParameterTwice)
{
    std::set<juce::String> names;
    for (const auto& preset : factoryPresets())
    {
        // insert returns false as its second value when the name is already present.
        EXPECT_TRUE (names.insert (preset.name).second) << "duplicate name " << preset.name;
        // ids starts empty for each preset, so an id may appear in different presets but never
        // twice in one.
        std::set<juce::String> ids;
        for (const auto& entry : preset.values)
            EXPECT_TRUE (ids.insert (entry.id).second) << preset.name << " names " << entry.id << " twice";
    }
}

// Every record must end with headroomAuto = 0 followed by scHpf2. scHpf2 must equal the record's
// scHpf, or be 0 when the record has no scHpf. hasEntry is checked first so that valueOf does not
// report a failure for records without scHpf.
TEST (FactoryPresetTable, EveryRecordEndsWithHeadroomAutoOffAndUnit2FilterMatchingUnit1)
{
    for (const auto& preset : factoryPresets())
    {
        // Stops the test before values[size() - 2] could be read on a record with fewer than two
        // entries.
        ASSERT_GE (preset.values.size(), 2u);
        const auto& last = preset.values.back();
        const auto& beforeLast = preset.values[preset.values.size() - 2];
        EXPECT_STREQ (beforeLast.id, "headroomAuto") << preset.name;
        EXPECT_EQ (beforeLast.value, 0.0f) << preset.name;
        EXPECT_STREQ (last.id, "scHpf2") << preset.name;
        EXPECT_EQ (last.value, hasEntry (preset, "scHpf") ? valueOf (preset, "scHpf") : 0.0f) << preset.name;
    }
    // Spot checks: Hi-Hat Control's second filter is 300, and Kick Parallel Smack has none.
    EXPECT_EQ (valueOf (presetNamed ("Hi-Hat Control"), "scHpf2"), 300.0f);
    EXPECT_EQ (valueOf (presetNamed ("Kick Parallel Smack"), "scHpf2"), 0.0f);
}

// Every description must be non-empty and at most 64 characters; six presets are also checked for
// exact text.
TEST (FactoryPresetTable, EveryPresetHasAShortDescription)
{
    for (const auto& preset : factoryPresets())
    {
        EXPECT_TRUE (preset.description.isNotEmpty()) << preset.name;
        EXPECT_LE (preset.description.length(), 64) << preset.name;
    }
    EXPECT_EQ (presetNamed ("Vocal Leveller").description, "All-round vocal leveller, the 4:1 starting point");
    EXPECT_EQ (presetNamed ("Nuke It").description, "Everything at full: limiting plus the full NUKE layer");
    EXPECT_EQ (presetNamed ("Color Only").description, "No compression: Rev A circuit colour, level held");
    EXPECT_EQ (presetNamed ("Vocal Two-Stage").description, "Two units in series: fast peak control, then levelling");
    EXPECT_EQ (presetNamed ("Vocal Start").description, "Start here for vocals: 4:1, medium times");
    EXPECT_EQ (presetNamed ("Podcast Voice").description, "Even, clear spoken word with auto gain");
}

// Lookup matches the whole name with case. A lower-case name, a prefix and an empty name all give
// an empty description.
TEST (FactoryPresetTable, DescriptionLookupIsExactByName)
{
    EXPECT_EQ (factoryPresetDescription ("Nuke It"), "Everything at full: limiting plus the full NUKE layer");
    EXPECT_TRUE (factoryPresetDescription ("nuke it").isEmpty());
    EXPECT_TRUE (factoryPresetDescription ("Nuke").isEmpty());
    EXPECT_TRUE (factoryPresetDescription ({}).isEmpty());
}

// Any id that isExcludedFromPresets reports as a session parameter fails the preset that carries
// it.
TEST (FactoryPresetTable, NoPresetCarriesASessionParameter)
{
    for (const auto& preset : factoryPresets())
        for (const auto& entry : preset.values)
            EXPECT_FALSE (isExcludedFromPresets (entry.id)) << preset.name << ": " << entry.id;
}

// The golden table: complete entry lists of presets that exercise each way a record is written.
struct GoldenValues
{
    const char* name;
    // Expected position in the table; it is checked through indexOf before any values are read at
    // that index.
    int index;
    const char* category;
    // The complete entry list in record order, including the trailing headroomAuto and scHpf2.
    std::vector<ParamValue> values;
};

// Makes gtest print a failing parameter by its name rather than as raw bytes.
void PrintTo (const GoldenValues& golden, std::ostream* os) { *os << golden.name; }

class FactoryPresetGoldenValues : public testing::TestWithParam<GoldenValues> {};

TEST_P (FactoryPresetGoldenValues, RecordHoldsExactlyTheseEntries)
{
    const auto& golden = GetParam();
    // Stops the test on a wrong position before the values at golden.index are compared.
    ASSERT_EQ (indexOf (golden.name), golden.index);
    const auto& preset = factoryPresets()[(size_t) golden.index];
    EXPECT_STREQ (preset.category, golden.category);

    // Sizes must match so the loop can index both lists; entries are compared position by
    // position, so order matters.
    ASSERT_EQ (preset.values.size(), golden.values.size()) << golden.name;
    for (size_t i = 0; i < golden.values.size(); ++i)
    {
        // The tolerance is relative, 1e-6 of the expected value, so entries expected to be 0 must
        // match exactly. For atk2 = 432.59348 the allowed error is about 0.00043.
        EXPECT_STREQ (preset.values[i].id, golden.values[i].id) << golden.name << " entry " << i;
        // Knob times come from a float power function: match them to the curve's own digits.
        EXPECT_NEAR (preset.values[i].value, golden.values[i].value, std::abs (golden.values[i].value) * 1.0e-6f)
            << golden.name << " " << golden.values[i].id;
    }
}

// Knob positions of the attack (us) and release (ms) curves.
constexpr float atk1 = 800.0f, atk2 = 432.59348f, atk3 = 233.92140f, atk4 = 126.49110f, atk5 = 68.399033f,
                atk6 = 36.986225f, atk7 = 20.0f;
// Both curves are geometric over knobs 1 to 7. Attack falls by a factor of about 1.849 per step
// (800 to 20, a ratio of 40), and release by about 1.674 (1100 to 50, a ratio of 22).
constexpr float rel1 = 1100.0f, rel2 = 657.13647f, rel3 = 392.57123f, rel4 = 234.52078f, rel5 = 140.10197f,
                rel6 = 83.69648f, rel7 = 50.0f;

// Each instance is named index<N> after its table position, for example index36 for Serial
// Destroyer, which keeps the names valid test identifiers.
INSTANTIATE_TEST_SUITE_P (
    Table, FactoryPresetGoldenValues,
    testing::Values (
        GoldenValues { "Kick Parallel Smack", 0, "Drums",
                       { { "ratio1", 0 }, { "ratio2", 0 }, { "ratio3", 1 }, { "ratio4", 0 }, { "input", 40 },
                         { "attack", atk5 }, { "release", rel7 }, { "era", 1 }, { "output", 11.72f }, { "mix", 45 },
                         { "headroomAuto", 0 }, { "scHpf2", 0 } } },
        GoldenValues { "Room All Buttons", 2, "Drums",
                       { { "ratio1", 1 }, { "ratio2", 1 }, { "ratio3", 1 }, { "ratio4", 1 }, { "input", 38 },
                         { "attack", atk2 }, { "release", rel7 }, { "era", 1 }, { "output", 4.27f },
                         { "headroomAuto", 0 }, { "scHpf2", 0 } } },
        GoldenValues { "Drum Bus Snap", 4, "Drums",
                       { { "ratio1", 1 }, { "ratio2", 0 }, { "ratio3", 0 }, { "ratio4", 0 }, { "input", 23 },
                         { "attack", atk2 }, { "release", rel5 }, { "era", 1 }, { "output", 9.82f }, { "scHpf", 90 },
                         { "catch", 0.5f }, { "headroomAuto", 0 }, { "scHpf2", 90 } } },
        GoldenValues { "Serial Destroyer", 36, "Hard",
                       { { "ratio1", 0 }, { "ratio2", 0 }, { "ratio3", 1 }, { "ratio4", 0 }, { "input", 38 },
                         { "attack", atk6 }, { "release", rel6 }, { "era", 0 }, { "output", 16.65f },
                         { "dualUnit", 1 }, { "era2", 2 }, { "headroomAuto", 0 }, { "scHpf2", 0 } } },
        GoldenValues { "Color Only", 37, "Subtle",
                       { { "ratio1", 1 }, { "ratio2", 0 }, { "ratio3", 0 }, { "ratio4", 0 }, { "input", 24 },
                         { "attack", atk4 }, { "release", rel4 }, { "era", 0 }, { "output", 8.73f },
                         { "colorOnly", 1 }, { "fetDrive", 60 }, { "xfmrDrive", 60 }, { "noise", 1 },
                         { "headroomAuto", 0 }, { "scHpf2", 0 } } },
        GoldenValues { "M/S Bus Glue", 43, "Stereo",
                       { { "ratio1", 1 }, { "ratio2", 0 }, { "ratio3", 0 }, { "ratio4", 0 },
                         { "sideRatio1", 0 }, { "sideRatio2", 1 }, { "sideRatio3", 0 }, { "sideRatio4", 0 },
                         { "input", 21 }, { "attack", atk1 }, { "release", rel4 }, { "era", 3 }, { "output", 6.01f },
                         { "scHpf", 100 }, { "stereoMode", 2 }, { "stereoSplit", 1 }, { "sideInput", 24 },
                         { "sideAttack", atk3 }, { "sideRelease", rel5 }, { "sideOutput", 7.11f },
                         { "headroomAuto", 0 }, { "scHpf2", 100 } } },
        GoldenValues { "Room Wide Crush", 47, "Stereo",
                       { { "ratio1", 1 }, { "ratio2", 0 }, { "ratio3", 0 }, { "ratio4", 0 },
                         { "sideRatio1", 1 }, { "sideRatio2", 1 }, { "sideRatio3", 1 }, { "sideRatio4", 1 },
                         { "input", 24 }, { "attack", atk3 }, { "release", rel5 }, { "era", 1 }, { "output", 9.66f },
                         { "stereoMode", 2 }, { "stereoSplit", 1 }, { "sideInput", 44 }, { "sideAttack", atk7 },
                         { "sideRelease", rel7 }, { "sideMix", 45 }, { "sideOutput", 8.36f },
                         { "headroomAuto", 0 }, { "scHpf2", 0 } } },
        GoldenValues { "Vocal Two-Stage", 49, "Dual",
                       { { "ratio1", 1 }, { "ratio2", 0 }, { "ratio3", 0 }, { "ratio4", 0 }, { "input", 16 },
                         { "attack", atk6 }, { "release", rel6 }, { "era", 1 }, { "output", 0.74f },
                         { "dualUnit", 1 }, { "era2", 3 }, { "unitLink", 0 }, { "input2", 16 },
                         { "attack2", atk2 }, { "release2", rel3 }, { "output2", 15.77f }, { "scHpf", 100 },
                         { "headroomAuto", 0 }, { "scHpf2", 100 } } },
        GoldenValues { "Drum Parallel Smash", 51, "Dual",
                       { { "ratio1", 1 }, { "ratio2", 0 }, { "ratio3", 0 }, { "ratio4", 0 }, { "input", 20 },
                         { "attack", atk2 }, { "release", rel5 }, { "era", 1 }, { "output", 14.73f },
                         { "dualUnit", 2 }, { "era2", 0 }, { "unitLink", 0 }, { "input2", 44 },
                         { "attack2", atk7 }, { "release2", rel7 }, { "unit2Ratio2", 1 }, { "unit2Ratio3", 1 },
                         { "unit2Ratio4", 1 }, { "unitBlend", 35 }, { "output2", 2.73f },
                         { "headroomAuto", 0 }, { "scHpf2", 0 } } },
        GoldenValues { "Room Crush Blend", 58, "Dual",
                       { { "ratio1", 1 }, { "ratio2", 0 }, { "ratio3", 0 }, { "ratio4", 0 },
                         { "unit2Ratio1", 1 }, { "unit2Ratio2", 1 }, { "unit2Ratio3", 1 }, { "unit2Ratio4", 1 },
                         { "input", 14 }, { "attack", atk4 }, { "release", rel4 }, { "era", 1 }, { "output", 16.95f },
                         { "dualUnit", 2 }, { "era2", 0 }, { "unitLink", 0 }, { "input2", 44 },
                         { "attack2", atk1 }, { "release2", rel7 }, { "unitBlend", 45 }, { "output2", 2.95f },
                         { "headroomAuto", 0 }, { "scHpf2", 0 } } },
        GoldenValues { "Two-Stage Smooth", 70, "Vocals",
                       { { "ratio1", 1 }, { "ratio2", 0 }, { "ratio3", 0 }, { "ratio4", 0 },
                         { "unit2Ratio1", 1 }, { "unit2Ratio2", 0 }, { "unit2Ratio3", 0 }, { "unit2Ratio4", 0 },
                         { "input", 14.4f }, { "attack", atk3 }, { "release", rel5 }, { "era", 1 },
                         { "output", 0.69f }, { "dualUnit", 1 }, { "unitLink", 0 }, { "era2", 3 },
                         { "input2", 20.5f }, { "attack2", atk1 }, { "release2", rel3 }, { "output2", 12.15f },
                         { "headroomAuto", 0 }, { "scHpf2", 0 } } },
        GoldenValues { "Backing Bed", 72, "Vocals",
                       { { "ratio1", 0 }, { "ratio2", 1 }, { "ratio3", 0 }, { "ratio4", 0 }, { "input", 16.3f },
                         { "attack", atk2 }, { "release", rel4 }, { "era", 3 }, { "output", 14.59f },
                         { "scHpf", 150 }, { "scTilt", 2 }, { "headroomAuto", 0 }, { "scHpf2", 150 } } },
        GoldenValues { "Iron Only", 87, "Subtle",
                       { { "ratio1", 0 }, { "ratio2", 0 }, { "ratio3", 0 }, { "ratio4", 0 }, { "input", 24 },
                         { "attack", atk1 }, { "release", rel4 }, { "era", 2 }, { "output", 1.48f },
                         { "xfmrDrive", 60 }, { "colorOnly", 1 }, { "headroomAuto", 0 }, { "scHpf2", 0 } } },
        GoldenValues { "Rev A Warmth", 88, "Subtle",
                       { { "ratio1", 0 }, { "ratio2", 0 }, { "ratio3", 0 }, { "ratio4", 0 }, { "input", 24 },
                         { "attack", atk1 }, { "release", rel4 }, { "era", 0 }, { "output", -2.53f },
                         { "fetDrive", 60 }, { "colorOnly", 1 }, { "headroomAuto", 0 }, { "scHpf2", 0 } } },
        GoldenValues { "Podcast Voice", 89, "Vocals",
                       { { "ratio1", 0 }, { "ratio2", 1 }, { "ratio3", 0 }, { "ratio4", 0 }, { "input", 16.2f },
                         { "attack", atk4 }, { "release", rel5 }, { "era", 1 }, { "output", -0.2f },
                         { "scHpf", 100 }, { "autoGain", 1 }, { "catch", 0.5f }, { "headroomAuto", 0 },
                         { "scHpf2", 100 } } }),
    [] (const testing::TestParamInfo<GoldenValues>& info) { return "index" + std::to_string (info.param.index); });
} // namespace tarvo::test
