/*
 * Feeds the preset loader files built to break it and checks that each is refused with exactly one
 * log line. The values, the current preset and the posted messages must not change. The same files
 * go through both the import path and the user-preset path. Further tests cover metadata of a
 * refused file, non-numeric values that count as absent, the inclusive byte limit and a root tag
 * in any case.
 */
#include "presets/FactoryPreset.h"
#include "presets/PresetDocument.h"
#include "presets/PresetMeta.h"
#include "tests/support/PresetFixture.h"

namespace tarvo::test
{
namespace
{
// One hostile case: the file name, a writer that creates the content at a given path, and the
// exact log line the loader must emit.
struct HostileFile
{
    const char* name;
    std::function<void (const juce::File&)> write;
    const char* logLine;
};

// Creates the parent folder first, so the write also works where that folder does not exist yet.
void writeBytes (const juce::File& file, const void* data, size_t size)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);
}

const std::vector<HostileFile>& hostileFiles()
{
    // Built once as a function-local static, so both load tests walk the same list. The entity
    // case comes first, and the metadata test relies on that.
    static const std::vector<HostileFile> files {
        { "Entity.tarvo20",
          [] (const juce::File& f)
          {
              // The entity would pull another file's text into the value.
              const auto secret = f.getSiblingFile ("secret.txt");
              // The sibling holds a plausible input value. If the parser expanded the entity, the
              // load would succeed, so the refusal shows entities are not resolved.
              secret.replaceWithText ("12");
              f.replaceWithText ("<?xml version=\"1.0\"?>\n<!DOCTYPE TARVO20PRESET [ <!ENTITY x SYSTEM \""
                                 + secret.getFullPathName() + "\"> ]>\n<TARVO20PRESET input=\"&x;\"/>\n");
          },
          "preset: could not read \"Entity.tarvo20\" (not a TARVO-20 preset)" },
        { "Huge.tarvo20",
          [] (const juce::File& f)
          {
              // Well-formed, and 50 MB of it.
              juce::FileOutputStream out (f);
              // Streams the padding instead of building a 50 MB string. The document is
              // well-formed, so only the size limit can refuse it.
              out.writeText ("<TARVO20PRESET input=\"30\" pad=\"", false, false, nullptr);
              out.writeRepeatedByte ('x', 50u * 1024u * 1024u);
              out.writeText ("\"/>", false, false, nullptr);
          },
          "preset: could not read \"Huge.tarvo20\" (not a TARVO-20 preset)" },
        { "Garbage.tarvo20",
          [] (const juce::File& f)
          {
              // The fixed seed gives the same bytes on every run, so a failure can be reproduced.
              juce::Random random (20);
              juce::MemoryBlock bytes (4096);
              random.fillBitsRandomly (bytes.getData(), bytes.getSize());
              writeBytes (f, bytes.getData(), bytes.getSize());
          },
          "preset: could not read \"Garbage.tarvo20\" (not a TARVO-20 preset)" },
        { "HostState.tarvo20",
          [] (const juce::File& f) { f.replaceWithText ("<TARVO input=\"30\" uiScale=\"1.0\"/>"); },
          "preset: could not read \"HostState.tarvo20\" (not a TARVO-20 preset)" },
        { "BrokenUtf8.tarvo20",
          [] (const juce::File& f)
          {
              // Not UTF-8 (a Latin-1 byte): such text can make JUCE's parser read past its end.
              const char text[] = "<TARVO20PRESET input=\"30\" presetDescription=\"caf\xe9\"/>";
              // Subtracting one drops the terminating zero, so the file ends right after the
              // closing tag.
              writeBytes (f, text, sizeof (text) - 1);
          },
          "preset: could not read \"BrokenUtf8.tarvo20\" (not a TARVO-20 preset)" },
        { "Instruction.tarvo20",
          [] (const juce::File& f)
          {
              // A processing instruction followed by text inside an element: JUCE's parser would loop.
              f.replaceWithText ("<?xml version=\"1.0\"?>\n<TARVO20PRESET input=\"30\"><?x?>text</TARVO20PRESET>\n");
          },
          "preset: could not read \"Instruction.tarvo20\" (not a TARVO-20 preset)" },
        { "Empty.tarvo20", [] (const juce::File& f) { f.replaceWithText (""); },
          "preset: could not read \"Empty.tarvo20\" (not a TARVO-20 preset)" },
        { "Folder.tarvo20", [] (const juce::File& f) { f.createDirectory(); },
          "preset: could not read \"Folder.tarvo20\" (missing)" },
    };
    return files;
}
} // namespace

class HostilePresetFiles : public PresetFixture
{
protected:
    // Something to lose: a current preset and values away from the defaults.
    void SetUp() override
    {
        // Loads factory preset 12 and moves input and mix away from their values. It then clears
        // the messages, so expectNothingChanged counts only messages that a failed load posts.
        processor.presets().loadPreset (12);
        set ("input", 44.0f);
        set ("mix", 61.0f);
        takeMessages();
    }

    void expectNothingChanged (const std::map<juce::String, float>& before, const char* what)
    {
        EXPECT_EQ (allValues(), before) << what;
        EXPECT_EQ (processor.presets().getCurrentPreset().index, 12) << what;
        EXPECT_EQ (processor.presets().getCurrentPreset().name, factoryPresetName()) << what;
        // takeMessages returns the number of messages posted since its last call, so zero means
        // the refused load posted nothing.
        EXPECT_EQ (takeMessages(), 0) << what;
    }

    // Program 13 is factory preset 12. Its program name is "category - name", and the text after
    // the first " - " is the preset name.
    juce::String factoryPresetName() { return processor.getProgramName (13).fromFirstOccurrenceOf (" - ", false, false); }
};

TEST_F (HostilePresetFiles, ImportChangesNothingAndLogsOneLine)
{
    // The file goes in Downloads under the test home, outside the user preset folder, as an import
    // from elsewhere would.
    const auto outside = home.home().getChildFile ("Downloads");
    outside.createDirectory();
    for (const auto& hostile : hostileFiles())
    {
        const auto file = outside.getChildFile (hostile.name);
        hostile.write (file);
        const auto before = allValues();
        const auto lines = logLines();

        EXPECT_FALSE (processor.presets().loadPresetFile (file)) << hostile.name;

        expectNothingChanged (before, hostile.name);
        // Each refused file adds exactly one log line, and that line must read exactly as
        // expected.
        EXPECT_EQ (logLines().size(), lines.size() + 1) << hostile.name;
        EXPECT_EQ (logLines()[lines.size()], hostile.logLine);
        file.deleteRecursively();
    }

    // A path that does not exist is reported as missing, like the folder case.
    EXPECT_FALSE (processor.presets().loadPresetFile (outside.getChildFile ("Nowhere.tarvo20")));
    EXPECT_EQ (logLines().strings.getLast(), "preset: could not read \"Nowhere.tarvo20\" (missing)");
}

TEST_F (HostilePresetFiles, UserPresetLoadChangesNothingAndLogsOneLine)
{
    ASSERT_TRUE (folder().createDirectory());
    for (const auto& hostile : hostileFiles())
    {
        if (juce::String (hostile.name) == "Folder.tarvo20")
            continue; // folders are not user presets
        // presetFile places the name in the user preset folder. The rescan must list only this
        // file, which is why each file is deleted at the end of the loop.
        const auto file = presetFile (juce::File (hostile.name).getFileNameWithoutExtension());
        hostile.write (file);
        processor.presets().rescanUserPresets();
        ASSERT_EQ (processor.presets().getUserPresets(), juce::Array<juce::File> { file });
        const auto before = allValues();
        const auto lines = logLines();

        // The first user preset comes right after the factory presets, so index
        // numFactoryPresets() selects this file.
        processor.presets().loadPreset (tarvo::numFactoryPresets());

        expectNothingChanged (before, hostile.name);
        EXPECT_EQ (logLines().size(), lines.size() + 1) << hostile.name;
        EXPECT_EQ (logLines()[lines.size()], hostile.logLine);
        file.deleteFile();
    }
}

TEST_F (HostilePresetFiles, MetadataOfARefusedFileIsTheDefaultAndIsNotWritten)
{
    const auto file = presetFile ("Entity");
    ASSERT_TRUE (folder().createDirectory());
    hostileFiles()[0].write (file);
    const auto text = file.loadFileAsString();
    // A refused file reads back as default metadata with category "User". Writing metadata to it
    // is refused and leaves its bytes unchanged.
    EXPECT_EQ (readPresetMeta (file).category, "User");
    EXPECT_FALSE (writePresetMeta (file, { "Drums", {}, "" }));
    EXPECT_EQ (file.loadFileAsString(), text);
}

TEST_F (HostilePresetFiles, ValuesThatAreNotNumbersCountAsAbsent)
{
    // Six of the seven values are not finite numbers: nan, inf, -inf, an overflowing 1e999, NaN
    // and a huge exponent. Only output=5 is a real number.
    const auto file = writeFile (presetFile ("Odd"), presetText ("input=\"nan\" mix=\"inf\" link=\"-inf\" fetDrive=\"1e999\" "
                                                                 "attack=\"NaN\" release=\"140.1e999897460938\" output=\"5\""));
    // fetDrive and link are moved off their defaults first. Seeing them land on the defaults shows
    // that absent values reset to defaults rather than keeping the current ones.
    set ("fetDrive", 70.0f);
    set ("link", 20.0f);
    const auto lines = logLines();

    ASSERT_TRUE (processor.presets().loadPresetFile (file));

    EXPECT_FLOAT_EQ (plain ("output"), 5.0f);
    for (const auto* id : { "input", "mix", "link", "fetDrive", "attack", "release" })
    {
        EXPECT_TRUE (std::isfinite (plain (id))) << id;
        EXPECT_NEAR (plain (id), defaultOf (processor, id), 1.0e-3f) << id;
    }
    ASSERT_EQ (logLines().size(), lines.size() + 1);
    // One summary line counts all six values, rather than one line per value.
    EXPECT_EQ (logLines().strings.getLast(), "preset: ignored 6 value(s) that are not numbers in \"Odd.tarvo20\"");
}

TEST_F (HostilePresetFiles, AFileAtTheSizeLimitIsStillRead)
{
    const auto file = presetFile ("Padded");
    const juce::String head ("<TARVO20PRESET input=\"31\" pad=\"");
    const juce::String tail ("\"/>");
    // The padding makes the file exactly maxPresetFileBytes long, since every character is one
    // byte. The newline appended later adds one byte and must be refused, so the limit is
    // inclusive.
    const auto padding = static_cast<int> (maxPresetFileBytes) - head.length() - tail.length();
    writeFile (file, head + juce::String::repeatedString ("x", padding) + tail);
    ASSERT_EQ (file.getSize(), maxPresetFileBytes);

    ASSERT_TRUE (processor.presets().loadPresetFile (file));
    EXPECT_FLOAT_EQ (plain ("input"), 31.0f);

    file.appendText ("\n");
    EXPECT_FALSE (processor.presets().loadPresetFile (file));
}

TEST_F (HostilePresetFiles, RootTagIsMatchedInAnyCase)
{
    // The root tag is all lowercase and still accepted, so the root name is compared without
    // regard to case.
    const auto file = writeFile (presetFile ("Lower"), "<tarvo20preset input=\"32\"/>");
    ASSERT_TRUE (processor.presets().loadPresetFile (file));
    EXPECT_FLOAT_EQ (plain ("input"), 32.0f);
}
} // namespace tarvo::test
