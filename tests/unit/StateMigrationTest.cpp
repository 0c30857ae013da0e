/*
 * Checks that migrating a stored state tree rewrites it as each version expects, that a processor
 * restoring an old document ends with the parameters older versions lacked, and that stored values
 * read only as finite numbers. Migration cases compare text: the input is parsed into a ValueTree,
 * migrated in place, then written single-line without a header. The expected text goes through the
 * same writer, so spacing and quoting in the table cannot cause a mismatch.
 */
#include "processor/StateMigration.h"
#include "processor/StateValues.h"
#include "tests/support/StateChunks.h"

#include <gtest/gtest.h>

namespace tarvo::test
{
namespace
{
juce::String migrated (const juce::String& xmlText, int version)
{
    auto tree = juce::ValueTree::fromXml (xmlText);
    migrateStateTree (tree, version);
    // Headerless single-line output matches the format that normalised produces, so the comparison
    // is plain string equality.
    return tree.toXmlString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
}

juce::String normalised (const juce::String& xmlText)
{
    // The expected text must be well-formed XML, because the parsed element is used directly.
    return juce::parseXML (xmlText)->toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
}
} // namespace

TEST (StateMigration, RenumbersSerialsAndAddsWhatOlderVersionsLacked)
{
    const struct
    {
        int version;
        const char* before;
        const char* after;
    } cases[] = {
        // Unit 2020 becomes 1967 in every version, the instance's own serial too.
        { 3, R"(<TARVO instanceSerial="2020"><PARAM id="unitSerial" value="2020.4"/></TARVO>)",
             R"(<TARVO instanceSerial="1967"><PARAM id="unitSerial" value="1967"/></TARVO>)" },
        { 3, R"(<TARVO instanceSerial="2021"><PARAM id="unitSerial" value="2020.6"/></TARVO>)",
             R"(<TARVO instanceSerial="2021"><PARAM id="unitSerial" value="2020.6"/></TARVO>)" },
        { 3, R"(<TARVO><PARAM id="unitSerial" value="garbage"/></TARVO>)",
             R"(<TARVO><PARAM id="unitSerial" value="garbage"/></TARVO>)" },
        // Newer documents read as version 3.
        { 7, R"(<TARVO instanceSerial="2020"><PARAM id="scHpf" value="80"/></TARVO>)",
             R"(<TARVO instanceSerial="1967"><PARAM id="scHpf" value="80"/></TARVO>)" },
        // Version 2: unit 2's side-chain filter takes unit 1's text; headroom stays as it is.
        { 2, R"(<TARVO><PARAM id="scHpf" value="80.50"/></TARVO>)",
             R"(<TARVO><PARAM id="scHpf" value="80.50"/><PARAM id="scHpf2" value="80.50"/></TARVO>)" },
        { 2, R"(<TARVO><PARAM id="input" value="3"/></TARVO>)",
             R"(<TARVO><PARAM id="input" value="3"/><PARAM id="scHpf2" value="0.0"/></TARVO>)" },
        { 2, R"(<TARVO><PARAM id="scHpf" value="nan"/></TARVO>)",
             R"(<TARVO><PARAM id="scHpf" value="nan"/><PARAM id="scHpf2" value="0.0"/></TARVO>)" },
        // Version 1: both, scHpf2 first.
        { 1, R"(<TARVO><PARAM id="scHpf" value="120"/><MIDI/></TARVO>)",
             R"(<TARVO><PARAM id="scHpf" value="120"/><MIDI/><PARAM id="scHpf2" value="120"/><PARAM id="headroomAuto" value="0.0"/></TARVO>)" },
        { 1, R"(<TARVO><PARAM id="scHpf2" value="40"/><PARAM id="headroomAuto" value="1"/></TARVO>)",
             R"(<TARVO><PARAM id="scHpf2" value="40"/><PARAM id="headroomAuto" value="1"/></TARVO>)" },
    };
    // The version and input are streamed on failure so a failing row can be told apart from the
    // others.
    for (const auto& c : cases)
        EXPECT_EQ (migrated (c.before, c.version), normalised (c.after)) << "version " << c.version << ": " << c.before;
}

TEST (StateMigration, OldDocumentsRestoreTheParametersTheyLacked)
{
    const struct
    {
        const char* root;
        float scHpf2, headroomAuto;
    } cases[] = {
        { R"(<TARVO>)", 80.0f, 0.0f }, // no version: 1
        { R"(<TARVO stateVersion="2">)", 80.0f, 1.0f },
        { R"(<TARVO stateVersion="3">)", 40.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        TarvoProcessor processor;
        // Setting scHpf2 to 40 before the restore shows whether migration overwrote it. With
        // stateVersion 3 the document has no scHpf2, so 40 stays. With versions 1 and 2, scHpf2
        // takes scHpf's 80.
        processor.setPlainValue ("scHpf2", 40.0f);
        // The root's opening tag is completed by appending one scHpf parameter and the closing
        // tag, so every case restores the same body.
        restore (processor, juce::String (c.root) + R"(<PARAM id="scHpf" value="80"/></TARVO>)");
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("scHpf2")->load(), c.scHpf2) << c.root;
        // headroomAuto ends at 0 only for the unversioned document, which migration treats as
        // version 1 and gives headroomAuto a value of 0.0.
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("headroomAuto")->load(), c.headroomAuto) << c.root;
    }
}

// Stored values are numbers or nothing: texts that are no finite number count as absent.
TEST (StoredValues, ReadOnlyFiniteNumbers)
{
    // Overflow and underflow are handled differently: "1e999" or a huge exponent reads as absent,
    // while "1e-999" or "-1e-999897460938" reads as 0.0.
    const struct
    {
        juce::var stored;
        std::optional<double> number;
    } cases[] = {
        { "1.5", 1.5 },   { " -2 ", -2.0 }, { "+3", 3.0 },     { ".5", 0.5 },      { "5.", 5.0 },
        { "1e-3", 1e-3 }, { "2E2", 200.0 }, { 7, 7.0 },        { 2.25, 2.25 },     { true, 1.0 },
        { "nan", {} },    { "NaN", {} },    { "inf", {} },     { "-inf", {} },     { "1e999", {} },
        { "garbage", {} }, { "12abc", {} }, { "0x10", {} },    { "", {} },         { "e5", {} },
        { "1e", {} },     { juce::var(), {} }, { std::numeric_limits<double>::infinity(), {} },
        { "1e999897460938", {} }, { "-1e-999897460938", 0.0 }, { "1e-999", 0.0 }, { "1e-000000000005", 1e-5 },
    };
    // An absent number compares equal only to an empty optional.
    for (const auto& c : cases)
        EXPECT_EQ (readStoredNumber (c.stored), c.number) << c.stored.toString();

    // The fraction is dropped, so 2.7 gives 2.
    EXPECT_EQ (readStoredInt ("2.7"), 2);
    EXPECT_EQ (readStoredInt ("nan"), std::nullopt);
    // Values beyond int's range clamp to its maximum instead of being refused.
    EXPECT_EQ (readStoredInt (1.0e12), std::numeric_limits<int>::max());
    // Likewise 1e300 clamps to the largest float.
    EXPECT_EQ (readStoredFloat ("1e300"), std::numeric_limits<float>::max());
    // Booleans accept words such as "true" and "No" as well as the digits 1 and 0, and any other
    // text gives no value.
    EXPECT_EQ (readStoredBool ("true"), true);
    EXPECT_EQ (readStoredBool ("No"), false);
    EXPECT_EQ (readStoredBool ("1"), true);
    EXPECT_EQ (readStoredBool ("0"), false);
    EXPECT_EQ (readStoredBool ("maybe"), std::nullopt);
}
} // namespace tarvo::test
