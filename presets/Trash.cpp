#include "presets/Trash.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cstdio>
 #include <cstdlib>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace tarvo
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
// The record's Path is a URL-escaped absolute path: every byte but unreserved characters and "/"
// as %XX of its UTF-8 bytes.
juce::String escapedPath (const juce::String& path)
{
    juce::String escaped;
    for (const auto* p = path.toRawUTF8(); *p != 0; ++p)
    {
        const auto byte = static_cast<unsigned char> (*p);
        if (juce::CharacterFunctions::isLetterOrDigit ((juce::juce_wchar) byte) && byte < 0x80)
            escaped << (char) byte;
        else if (byte == '/' || byte == '-' || byte == '_' || byte == '.' || byte == '~')
            escaped << (char) byte;
        else
            escaped << "%" << juce::String::toHexString ((int) byte).paddedLeft ('0', 2).toUpperCase();
    }
    return escaped;
}

juce::String trashInfoText (const juce::File& file)
{
    return "[Trash Info]\nPath=" + escapedPath (file.getFullPathName()) + "\nDeletionDate="
         + juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%H:%M:%S") + "\n";
}

// Creates info/<name>.trashinfo only when it does not exist yet, so two deletions never claim the
// same name; true when it was written whole.
bool claimInfoRecord (const juce::File& record, const juce::String& text)
{
    const auto fd = ::open (record.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const auto* bytes = text.toRawUTF8();
    const auto length = (ssize_t) text.getNumBytesAsUTF8();
    const auto written = ::write (fd, bytes, (size_t) length);
    const auto closed = ::close (fd) == 0;
    if (written == length && closed)
        return true;
    record.deleteFile();
    return false;
}

// "Name.tarvo20", then "Name.2.tarvo20", "Name.3.tarvo20" ...
juce::String candidateName (const juce::File& file, int attempt)
{
    if (attempt == 1)
        return file.getFileName();
    return file.getFileNameWithoutExtension() + "." + juce::String (attempt) + file.getFileExtension();
}

constexpr int maxNameAttempts = 1000;

// A trash folder is the user's alone (mode 0700); its parents are made the usual way.
bool privateFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;
    if (! folder.getParentDirectory().createDirectory())
        return false;
    return ::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0 || folder.isDirectory();
}
} // namespace

juce::File homeTrashFolder()
{
    const auto* dataHome = std::getenv ("XDG_DATA_HOME");
    if (dataHome != nullptr && juce::File::isAbsolutePath (dataHome))
        return juce::File (dataHome).getChildFile ("Trash");
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash");
}

bool moveFileToTrash (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;

    const auto trash = homeTrashFolder();
    const auto files = trash.getChildFile ("files");
    const auto info = trash.getChildFile ("info");
    if (! privateFolder (trash) || ! privateFolder (files) || ! privateFolder (info))
        return false;

    const auto record = trashInfoText (file);
    for (int attempt = 1; attempt <= maxNameAttempts; ++attempt)
    {
        const auto name = candidateName (file, attempt);
        const auto infoFile = info.getChildFile (name + ".trashinfo");
        if (files.getChildFile (name).exists() || ! claimInfoRecord (infoFile, record))
            continue;

        // A plain rename: the home trash takes files of its own file system only.
        if (::rename (file.getFullPathName().toRawUTF8(), files.getChildFile (name).getFullPathName().toRawUTF8()) == 0)
            return true;
        infoFile.deleteFile();
        return false;
    }
    return false;
}
#else
juce::File homeTrashFolder() { return {}; }

bool moveFileToTrash (const juce::File& file) { return file.existsAsFile() && file.moveToTrash(); }
#endif
} // namespace tarvo
