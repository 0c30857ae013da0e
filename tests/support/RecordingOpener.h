#pragma once

#include "tests/support/EventWait.h"

#include <JuceHeader.h>

#include <cstdlib>

namespace tarvo::test
{
// Puts a recording "xdg-open" first on PATH for the length of a test.
class RecordingOpener
{
public:
    explicit RecordingOpener (const juce::File& folder)
        : bin (folder.getChildFile ("bin")), record (folder.getChildFile ("opened.txt")),
          previousPath (std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "")
    {
        bin.createDirectory();
        const auto script = bin.getChildFile ("xdg-open");
        // Arguments one per line, written to a side file first so the record appears whole.
        script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.getFullPathName() + ".part'\n"
                                "mv '" + record.getFullPathName() + ".part' '" + record.getFullPathName() + "'\n",
                                false, false, "\n");
        script.setExecutePermission (true);
        setenv ("PATH", (bin.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    }

    ~RecordingOpener() { setenv ("PATH", previousPath.toRawUTF8(), 1); }

    // The opener runs detached; wait for its record.
    juce::StringArray waitForArguments() const
    {
        waitFor ([this] { return record.existsAsFile(); }, [] { juce::Thread::sleep (10); });
        juce::StringArray lines;
        record.readLines (lines);
        lines.removeEmptyStrings (false);
        return lines;
    }

    bool opened() const { return record.existsAsFile(); }
    void forget() const { record.deleteFile(); }

private:
    juce::File bin, record;
    juce::String previousPath;
};
} // namespace tarvo::test
