#include "online/UserManualLocator.h"

namespace tarvo::online
{
namespace
{
juce::File homeFolder() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }

// The folder that the XDG user-dirs file names as XDG_DOWNLOAD_DIR: a line such as
// XDG_DOWNLOAD_DIR="$HOME/Downloads". Only "$HOME/..." and absolute paths are taken; the file is
// read as plain text and nothing in it is expanded or run.
juce::File xdgDownloadFolder()
{
    auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto configFolder = juce::File::isAbsolutePath (configHome) ? juce::File (configHome)
                                                                       : homeFolder().getChildFile (".config");
    juce::StringArray lines;
    configFolder.getChildFile ("user-dirs.dirs").readLines (lines);

    for (auto line : lines)
    {
        line = line.trim();
        if (! line.startsWith ("XDG_DOWNLOAD_DIR="))
            continue;

        const auto value = line.fromFirstOccurrenceOf ("=", false, false).trim().unquoted();
        if (value.startsWith ("$HOME/"))
            return homeFolder().getChildFile (value.substring (6));
        if (juce::File::isAbsolutePath (value))
            return juce::File (value);
        return {};
    }
    return {};
}
} // namespace

juce::File downloadsFolder()
{
    if (const auto known = xdgDownloadFolder(); known != juce::File() && known.isDirectory())
        return known;
    return homeFolder().getChildFile ("Downloads");
}
} // namespace tarvo::online
