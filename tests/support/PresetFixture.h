#pragma once

#include "presets/PresetExclusions.h"
#include "presets/PresetsFolder.h"
#include "base/LogWriter.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/MessageQueue.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <map>

namespace tarvo::test
{
// A processor in a home folder of its own: an empty presets folder and an empty log.
class PresetFixture : public testing::Test, private juce::ChangeListener
{
protected:
    PresetFixture() { processor.presets().presetChangeBroadcaster.addChangeListener (this); }
    ~PresetFixture() override { processor.presets().presetChangeBroadcaster.removeChangeListener (this); }

    static juce::File folder() { return presetsFolder(); }
    static juce::File presetFile (const juce::String& name) { return folder().getChildFile (name + ".tarvo20"); }

    // Writes a file into the presets folder (or anywhere, given a full path) and returns it.
    static juce::File writeFile (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    static juce::String presetText (const juce::String& attributes)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TARVO20PRESET " + attributes + "/>\n";
    }

    float plain (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }
    void set (const char* id, float value) { processor.setPlainValue (id, value); }

    // Every parameter's normalised value, to see that nothing changed.
    std::map<juce::String, float> allValues()
    {
        std::map<juce::String, float> values;
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->getParameterID()] = ranged->getValue();
        return values;
    }

    static float defaultOf (TarvoProcessor& p, const char* id)
    {
        auto* parameter = p.parameters.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getDefaultValue());
    }

    // The parameters that presets leave alone, moved away from their defaults.
    void moveExcludedParameters()
    {
        const std::pair<const char*, float> moved[] = {
            { "os", 2.0f },        { "osRender", 3.0f }, { "tracking", 1.0f },   { "scExt", 1.0f },
            { "scListen", 1.0f },  { "scale", 1.0f },    { "delta", 1.0f },      { "tolerance", 2.0f },
            { "unitSerial", 77.0f }, { "stereoEdit", 2.0f },
        };
        for (const auto& [id, value] : moved)
        {
            ASSERT_TRUE (isExcludedFromPresets (id));
            set (id, value);
            ASSERT_NE (plain (id), defaultOf (processor, id)) << id;
        }
    }

    static juce::StringArray logLines()
    {
        juce::StringArray lines;
        logFile().readLines (lines);
        lines.removeEmptyStrings();
        for (auto& line : lines)
            line = line.substring (20); // "YYYY-MM-DD HH:MM:SS "
        return lines;
    }

    // Preset-change messages delivered since the last call, those still posted included.
    int takeMessages()
    {
        EXPECT_TRUE (drainPostedMessages());
        return std::exchange (messages, 0);
    }

    ScopedHome home { "presets" };
    TarvoProcessor processor;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
    int messages = 0;
};
} // namespace tarvo::test
