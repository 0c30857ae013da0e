/*
 * Turns a factory preset's category, name and parameter entries into lower-case search tags and a
 * one-line browser summary, and gathers the distinct tags of the whole table. deriveFactoryTags
 * and summarizeFactoryPreset both read the entries into a PresetTraits through readTraits first,
 * then classify those traits. allFactoryTags reads the finished table from factoryPresets, so its
 * first call builds that table.
 */
#include "presets/FactoryPresetTags.h"

#include "parameters/ParameterIds.h"
#include "presets/PresetValueLists.h"

#include <cmath>

namespace tarvo
{
namespace
{
namespace ids = paramIds;

// What a record's entries say about the sound, with every unnamed parameter at its default.
struct PresetTraits
{
    int litButtons = 0;     // lit main ratio buttons
    int highestButton = 0;  // number of the highest lit main button, 0 when none
    int era = 1;            // 0 Rev A, 1 Rev D/LN, 2 Rev F, 3 AE
    float attackMicros = 250.0f;
    float inputDb = 28.0f;
    bool colorOnly = false;
    float fetDrive = 30.0f;
    float xfmrDrive = 30.0f;
    bool parallel = false;
    bool dualUnit = false;
    bool stereoSplit = false;
    int stereoMode = 0;     // 0 Link, 1 Dual Mono, 2 M-S
    bool lookahead = false;
};

// The fallbacks match the struct's initial values, so a record that names no parameter yields the
// default traits: button 1 lit (its fallback is 1), era 1 and a 250 us attack.
PresetTraits readTraits (const std::vector<ParamValue>& entries)
{
    const auto value = [&entries] (const char* id, float fallback) { return findPresetValue (entries, id, fallback); };
    const auto isOn = [&value] (const char* id, float fallback) { return value (id, fallback) > 0.5f; };

    PresetTraits traits;
    const char* const buttons[] { ids::ratio1, ids::ratio2, ids::ratio3, ids::ratio4 };
    for (int button = 1; button <= 4; ++button)
    {
        // Button 1 counts as lit unless a record sets it to 0.5 or below; buttons are scanned
        // upward, so highestButton ends at the last lit one. Example: default ratio1 plus ratio3
        // on gives litButtons 2, highestButton 3.
        if (isOn (buttons[button - 1], button == 1 ? 1.0f : 0.0f))
        {
            ++traits.litButtons;
            traits.highestButton = button;
        }
    }

    // Nearest integer with ties to even (the default floating-point rounding mode).
    traits.era = juce::jlimit (0, 3, (int) std::nearbyint (value (ids::era, 1.0f)));
    traits.attackMicros = value (ids::attack, 250.0f);
    traits.inputDb = value (ids::input, 28.0f);
    traits.colorOnly = isOn (ids::colorOnly, 0.0f);
    traits.fetDrive = value (ids::fetDrive, 30.0f);
    traits.xfmrDrive = value (ids::xfmrDrive, 30.0f);
    // Any dry signal in the output: mix below full, the nuke layer, or the dry level off "Off".
    traits.parallel = value (ids::mix, 100.0f) < 99.0f || value (ids::nukeBlend, 0.0f) > 0.0f
                     || value (ids::dryGain, -48.0f) > -48.0f;
    traits.dualUnit = isOn (ids::dualUnit, 0.0f);
    traits.stereoSplit = isOn (ids::stereoSplit, 0.0f);
    // Only a rounded 2 reads as M-S later; any other value with the split on is treated as
    // left/right.
    traits.stereoMode = juce::roundToInt (value (ids::stereoMode, 0.0f));
    traits.lookahead = value (ids::catchTime, 0.0f) > 0.0f;
    return traits;
}

juce::String categoryTag (const juce::String& category, const juce::String& name)
{
    if (category == "Drums")   return "drums";
    if (category == "Vocals")  return "vocals";
    if (category == "Keys")    return "keys";
    if (category == "Mix Bus") return "bus";
    if (category == "Dual")    return "dual";
    if (category == "Stereo")  return "stereo";
    // Guitar records whose name contains "bass" in any case are tagged bass instead of guitar.
    if (category == "Guitar")  return name.containsIgnoreCase ("bass") ? "bass" : "guitar";
    return {}; // "Hard" and "Subtle" say nothing a search would need
}

void addCharacterTags (juce::StringArray& tags, const PresetTraits& traits)
{
    // The cases are checked in order and exclude each other, so colour-only wins even over four
    // lit buttons, and a record gets exactly one of color, the smash set, aggressive or gentle.
    if (traits.colorOnly)
    {
        tags.add ("color");
    }
    else if (traits.litButtons == 4)
    {
        tags.addArray (juce::StringArray { "all buttons", "smash", "aggressive" });
    }
    else if (traits.highestButton >= 3 || traits.inputDb >= 30.0f)
    {
        tags.add ("aggressive");
        // Limiting needs button 4 lit alone; with the default button 1 still on, litButtons is 2
        // and only aggressive is added.
        if (traits.highestButton == 4 && traits.litButtons == 1)
            tags.add ("limiting");
    }
    else
    {
        tags.add ("gentle");
    }
}

bool isDirty (const PresetTraits& traits)
{
    // Drive counts as dirty only strictly above 45, so the default 30 and exactly 45 stay clean.
    return traits.era == 0 || traits.litButtons == 4 || traits.fetDrive > 45.0f || traits.xfmrDrive > 45.0f;
}

// Presets that open the browser's "start here" and "engineer" selections.
const juce::StringArray& starterPresetNames()
{
    static const juce::StringArray names { "Vocal Start", "Brutal Vocal", "Snare Smack", "Kick Grab", "Bass Lock",
                                           "Bus Glue", "Room Crunch", "Peak Catcher", "Gentle AE" };
    return names;
}

const juce::StringArray& engineerPresetNames()
{
    static const juce::StringArray names { "Rap Lead Lock", "Two-Stage Smooth", "Parallel Grit", "Backing Bed",
                                           "Snare Crack", "Snare Fat", "Overheads Tame", "NY Parallel",
                                           "Toms Sustain", "Growl", "Picked Clarity", "Clean Funk Squash",
                                           "Acoustic Polish", "Lead Sustain", "Mix Kiss", "Mid Focus",
                                           "Parallel Bus Push", "Piano Even", "Iron Only", "Rev A Warmth",
                                           "Podcast Voice" };
    return names;
}

juce::String attackClass (float attackMicros)
{
    // Back to the knob position of the attack curve: 1 (800 us) .. 7 (20 us).
    const auto knob = 1.0f + 6.0f * std::log (attackMicros / 800.0f) / std::log (0.025f);
    if (knob >= 5.5f) return "fast attack";
    if (knob >= 3.0f) return "medium attack";
    return "slow attack";
}

juce::String ratioClass (const PresetTraits& traits)
{
    if (traits.litButtons == 4) return "all-buttons smash";
    // Two or three lit buttons are a combo whatever the highest is; with one lit the highest
    // decides, and none lit falls through to gentle.
    if (traits.litButtons == 2 || traits.litButtons == 3) return "button combo";
    switch (traits.highestButton)
    {
        case 2:  return "firm";
        case 3:  return "hard";
        case 4:  return "limiting";
        default: return "gentle";
    }
}
} // namespace

juce::StringArray deriveFactoryTags (const char* category, const juce::String& name,
                                     const std::vector<ParamValue>& entries)
{
    const auto traits = readTraits (entries);
    const juce::String categoryText (category);
    juce::StringArray tags;

    if (const auto tag = categoryTag (categoryText, name); tag.isNotEmpty())
        tags.add (tag);

    // Matching is by case-ignored substring, and addIfNotAlreadyThere keeps a word the category
    // tag already gave, such as bass, from repeating.
    for (auto word : { "kick", "snare", "toms", "hi-hat", "overheads", "room", "bass", "piano", "keys", "synth",
                       "acoustic", "strings", "brass", "rap", "podcast", "spoken", "backing", "master", "parallel" })
        if (name.containsIgnoreCase (word))
            tags.addIfNotAlreadyThere (word);

    if (name.containsIgnoreCase ("piano") || name.containsIgnoreCase ("synth"))
        tags.addIfNotAlreadyThere ("keys");

    if (categoryText == "Drums" && (name.containsIgnoreCase ("bus") || name.containsIgnoreCase ("kit")))
        tags.addIfNotAlreadyThere ("bus");

    addCharacterTags (tags, traits);
    tags.add (isDirty (traits) ? "dirty" : "clean");

    // These use addIfNotAlreadyThere because the name words or the Dual category may already have
    // added the same tag.
    if (traits.parallel)
        tags.addIfNotAlreadyThere ("parallel");
    if (traits.dualUnit)
        tags.addIfNotAlreadyThere ("dual");
    if (traits.stereoSplit)
        tags.add (traits.stereoMode == 2 ? "mid/side" : "left/right");
    if (traits.lookahead)
        tags.add ("lookahead");

    const char* const eraTags[] { "rev a", "rev d", "rev f", "ae" };
    // readTraits clamps era to 0..3, so it always picks one of the four tags.
    tags.add (eraTags[traits.era]);

    if (starterPresetNames().contains (name))
        tags.insert (0, "start");
    // Inserted after start, so a name in both lists begins with engineer, then start.
    if (engineerPresetNames().contains (name))
        tags.insert (0, "engineer");

    return tags;
}

juce::String summarizeFactoryPreset (const char* category, const std::vector<ParamValue>& entries)
{
    const auto traits = readTraits (entries);
    const char* const eraNames[] { "Rev A", "Rev D", "Rev F", "AE" };

    // Example: empty entries in category Vocals give the parts Vocals, Rev D, slow attack and
    // gentle.
    juce::StringArray parts { juce::String (category), eraNames[traits.era], attackClass (traits.attackMicros),
                              ratioClass (traits) };
    if (traits.parallel)
        parts.add ("parallel");
    if (traits.dualUnit)
        parts.add ("Dual Unit");
    if (traits.stereoSplit)
        parts.add (traits.stereoMode == 2 ? "M/S" : "L/R");

    return parts.joinIntoString (juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")));
}

juce::StringArray allFactoryTags()
{
    juce::StringArray tags;
    for (const auto& preset : factoryPresets())
        for (const auto& tag : preset.tags)
            tags.addIfNotAlreadyThere (tag);
    // Duplicates across presets were already dropped on the way in; the sort ignores case.
    tags.sort (true);
    return tags;
}
} // namespace tarvo
