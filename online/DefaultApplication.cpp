#include "online/DefaultApplication.h"

#include "online/UpdateFeedUrl.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <string>
 #include <sys/wait.h>
 #include <unistd.h>
 #include <vector>

extern char** environ;
#endif

namespace tarvo::online
{
namespace
{
#if JUCE_LINUX || JUCE_BSD
// "xdg-open" found along PATH, as the shell would find it, but without asking one.
juce::File findOpener()
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/local/bin:/usr/bin:/bin");
    for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
    {
        if (! juce::File::isAbsolutePath (folder))
            continue;
        const auto candidate = juce::File (folder).getChildFile ("xdg-open");
        if (candidate.existsAsFile() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Starts program with one argument in a process of its own session, detached from the host: the
// intermediate child exits at once and is reaped here, so no zombie stays behind, and the opener
// is inherited by init. Everything the children need is prepared before fork, because a forked
// copy of a multi-threaded process may only make async-signal-safe calls.
bool launchDetached (const juce::File& program, const juce::String& argument)
{
    const std::string programPath = program.getFullPathName().toStdString();
    const std::string programName = program.getFileName().toStdString();
    const std::string argumentText = argument.toStdString();
    char* const argv[] = { const_cast<char*> (programName.c_str()), const_cast<char*> (argumentText.c_str()), nullptr };

    // The opener must not keep the host's files, sockets or audio devices open.
    const auto openMax = sysconf (_SC_OPEN_MAX);
    const int lastDescriptor = static_cast<int> (openMax > 0 && openMax < 65536 ? openMax : 65536);

    const pid_t child = fork();
    if (child < 0)
        return false;

    if (child == 0)
    {
        setsid();
        const pid_t opener = fork();
        if (opener == 0)
        {
            for (int fd = 3; fd < lastDescriptor; ++fd)
                close (fd);
            execve (programPath.c_str(), argv, environ);
            _exit (127);
        }
        _exit (opener < 0 ? 1 : 0);
    }

    int status = 0;
    while (waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

bool openWithDesktop (const juce::String& target)
{
    const auto opener = findOpener();
    return opener != juce::File() && launchDetached (opener, target);
}
#else
bool openWithDesktop (const juce::String& target)
{
    // The Windows and macOS launchers hand the text to the system's document API, not a shell.
    return juce::URL (target).launchInDefaultBrowser();
}
#endif
} // namespace

bool isOpenableWebAddress (const juce::String& address)
{
    const juce::String scheme ("https://");
    return address.startsWithIgnoreCase (scheme) && address.length() > scheme.length()
        && ! hasUnsafeCharacters (address);
}

bool openWebAddress (const juce::String& address)
{
    return isOpenableWebAddress (address) && openWithDesktop (address);
}

bool openFileInDefaultApplication (const juce::File& file)
{
    if (file == juce::File() || ! file.exists())
        return false;
#if JUCE_LINUX || JUCE_BSD
    // An absolute path starts with "/", so the opener never mistakes it for an option.
    return openWithDesktop (file.getFullPathName());
#else
    return file.startAsProcess();
#endif
}
bool openFolderInFileManager (const juce::File& folder)
{
    return folder.isDirectory() && openFileInDefaultApplication (folder);
}

void copyTextToClipboard (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); }
} // namespace tarvo::online
