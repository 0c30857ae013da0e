#include "base/LogWriter.h"

#include "base/SettingsStore.h"

#include <mutex>

namespace tarvo
{
namespace
{
constexpr juce::int64 maxLogBytes = 1048576; // 1 MiB for the current file, tested before each append
constexpr int streamBufferBytes = 16384;

std::mutex& logMutex()
{
    static std::mutex m;
    return m;
}

juce::File numberedLogFile (int number) { return logFolder().getChildFile ("tarvo." + juce::String (number) + ".log"); }

juce::String withoutLineBreaks (const juce::String& message)
{
    return message.replaceCharacter ('\r', ' ').replaceCharacter ('\n', ' ');
}

// "tarvo.log" -> "tarvo.1.log" -> "tarvo.2.log" -> gone; each step may fail on its own.
void rotate (const juce::File& current)
{
    const auto previous = numberedLogFile (1);
    const auto older = numberedLogFile (2);
    older.deleteFile();
    previous.moveFileTo (older);
    current.moveFileTo (previous);
}

void append (const juce::File& target, const juce::String& line)
{
    juce::FileOutputStream out (target, streamBufferBytes);
    if (! out.openedOk())
        return;

    for (auto* c = line.toRawUTF8(); *c != 0; ++c)
        if (*c != '\r' && ! out.writeByte (*c))
            break;
}

bool isSeparator (juce::juce_wchar c) { return c == '/' || c == '\\'; }

// True when path is folder itself or lies inside it (not merely a longer name sharing its start).
bool startsWithFolder (const juce::String& path, const juce::String& folder)
{
    if (folder.isEmpty() || ! path.startsWithIgnoreCase (folder))
        return false;
    return path.length() == folder.length() || isSeparator (folder.getLastCharacter())
        || isSeparator (path[folder.length()]);
}

juce::String lastPathElement (const juce::String& path)
{
    const auto cut = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    return path.substring (cut + 1);
}
} // namespace

juce::File logFolder() { return settings::folder().getChildFile ("logs"); }

juce::File logFile() { return logFolder().getChildFile ("tarvo.log"); }

void writeLog (const juce::String& message)
{
    const auto line = juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H:%M:%S ") + withoutLineBreaks (message) + "\n";

    // Creating the log folder creates the product folder; the copy of legacy folders only runs
    // while that does not exist yet.
    settings::migrateLegacyFoldersOnce();

    const std::lock_guard<std::mutex> lock (logMutex());

    const auto folder = logFolder();
    if (folder == juce::File() || ! folder.createDirectory())
        return;

    const auto current = logFile();
    const auto currentSize = current.existsAsFile() ? current.getSize() : 0;
    if (static_cast<juce::int64> (line.getNumBytesAsUTF8()) + currentSize > maxLogBytes)
        rotate (current);

    append (current, line);
}

juce::String displayPath (const juce::String& path)
{
    const struct
    {
        juce::File::SpecialLocationType folder;
        const char* placeholder;
    } places[] = {
        { juce::File::userApplicationDataDirectory, "%APPDATA%" },
        { juce::File::userDocumentsDirectory, "%USERPROFILE%\\Documents" },
        { juce::File::userHomeDirectory, "%USERPROFILE%" },
    };

    for (const auto& place : places)
    {
        const auto folder = juce::File::getSpecialLocation (place.folder).getFullPathName();
        if (startsWithFolder (path, folder))
            return place.placeholder + path.substring (folder.length());
    }
    return lastPathElement (path);
}
} // namespace tarvo
