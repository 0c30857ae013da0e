#pragma once

#include "tests/support/EventWait.h"

#include <JuceHeader.h>

#include <cerrno>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace tarvo::test
{
// Puts a recording "xdg-open" first on PATH for the length of a test, and makes the test's process
// the parent of every opener started meanwhile. The plug-in starts its opener detached (the opener's
// own parent exits at once), so it would belong to init; adopted, it is a child of ours from the
// moment the call that started it returns, and whether one was started is known at once, without a
// wait. The test's process starts no other children while this lives.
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
        prctl (PR_GET_CHILD_SUBREAPER, &wasSubreaper);
        prctl (PR_SET_CHILD_SUBREAPER, 1);
    }

    ~RecordingOpener()
    {
        endOpeners();
        prctl (PR_SET_CHILD_SUBREAPER, wasSubreaper);
        setenv ("PATH", previousPath.toRawUTF8(), 1);
    }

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

    // True when an opener was started (running or ended) since this began or since forget().
    bool started() const
    {
        siginfo_t info {};
        return waitid (P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0; // else ECHILD: no child
    }

    // Lets every opener started so far end (within the event bound), then forgets them and the record.
    void forget() const
    {
        endOpeners();
        record.deleteFile();
    }

private:
    juce::File bin, record;
    juce::String previousPath;
    int wasSubreaper = 0;

    static void endOpeners()
    {
        waitFor ([] { return reapEndedOpeners(); }, [] { juce::Thread::sleep (5); });
    }

    // Reaps the openers that have ended; true once none is left.
    static bool reapEndedOpeners()
    {
        for (;;)
        {
            const pid_t pid = waitpid (-1, nullptr, WNOHANG);
            if (pid > 0 || (pid < 0 && errno == EINTR))
                continue;
            return pid < 0; // ECHILD; 0 while one still runs
        }
    }
};
} // namespace tarvo::test
