#include "online/DownloadLink.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <string>
 #include <sys/wait.h>
 #include <unistd.h>

extern char** environ;
#endif

namespace tarvo::online
{
namespace
{
bool isPlainAddress (const juce::String& address)
{
    for (const auto c : address)
        if (c <= 0x20 || c == 0x7f)
            return false;
    return true;
}

#if JUCE_LINUX || JUCE_BSD
// "xdg-open" along PATH, looked up here rather than by a shell.
juce::File findDesktopOpener()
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

// Runs the opener with the address as its one argument, detached from the host: the middle
// child exits at once and is reaped here, the opener itself is inherited by init. Everything is
// prepared before fork, since the forked copy of a threaded process may only make
// async-signal-safe calls.
bool launchOpener (const juce::File& opener, const juce::String& address)
{
    const std::string program = opener.getFullPathName().toStdString();
    const std::string name = opener.getFileName().toStdString();
    const std::string argument = address.toStdString();
    char* const argv[] = { const_cast<char*> (name.c_str()), const_cast<char*> (argument.c_str()), nullptr };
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
            for (int fd = 3; fd < lastDescriptor; ++fd) // no host files, sockets or devices
                close (fd);
            execve (program.c_str(), argv, environ);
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

bool openInBrowser (const juce::String& address)
{
    const auto opener = findDesktopOpener();
    return opener != juce::File() && launchOpener (opener, address);
}
#else
bool openInBrowser (const juce::String& address)
{
    // Windows and macOS hand the address to the system's document API, not to a shell.
    return juce::URL (address).launchInDefaultBrowser();
}
#endif
} // namespace

bool openDownloadPage (const UpdateInfo& update)
{
    if (! update.hasDownloadUrl() || ! isPlainAddress (update.downloadUrl))
        return false;
    return openInBrowser (update.downloadUrl);
}
} // namespace tarvo::online
