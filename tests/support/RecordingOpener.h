#pragma once

#include "tests/support/EventWait.h"

#include <JuceHeader.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tarvo::test
{
// Puts a recording "xdg-open" first on PATH for the length of a test, and makes the test's process
// the parent of every opener started meanwhile. The plug-in starts its opener detached, in a session
// of its own (the opener's own parent exits at once), so it would belong to init; adopted, it is a
// child of ours from the moment the call that started it returns, and whether one was started is
// known at once, without a wait. JUCE starts children of its own (gsettings, whose 200 ms wait may
// leave them behind): an opener is told by its session and its name.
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
    bool started() const { return ! openers().empty(); }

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
        bool left = false;
        for (const auto pid : openers())
            left = waitpid (pid, nullptr, WNOHANG) != pid || left;
        return ! left;
    }

    // The children of this process that are openers, running or ended: in a session other than
    // ours, named after the script or still the copy of this process that is about to run it.
    static std::vector<pid_t> openers()
    {
        const auto self = statusOf ("self");
        std::vector<pid_t> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator ("/proc", error))
        {
            const auto name = entry.path().filename().string();
            if (name.find_first_not_of ("0123456789") != std::string::npos)
                continue;
            const auto process = statusOf (name);
            if (process.parent == getpid() && process.session != self.session
                && (process.name == "xdg-open" || process.name == self.name))
                found.push_back (static_cast<pid_t> (std::stol (name)));
        }
        return found;
    }

    struct ProcessStatus
    {
        std::string name;
        long parent = -1, session = -1;
    };

    // From /proc/PID/stat: "pid (name) state parent group session ...", where the name may hold
    // spaces and parentheses. Empty for a process that has gone.
    static ProcessStatus statusOf (const std::string& pid)
    {
        std::ifstream file ("/proc/" + pid + "/stat");
        std::string line;
        std::getline (file, line);
        const auto open = line.find ('('), close = line.rfind (')');
        ProcessStatus status;
        if (open == std::string::npos || close == std::string::npos || close < open)
            return status;
        status.name = line.substr (open + 1, close - open - 1);
        char state = 0;
        long group = 0;
        std::istringstream rest (line.substr (close + 1));
        rest >> state >> status.parent >> group >> status.session;
        return status;
    }
};
} // namespace tarvo::test
