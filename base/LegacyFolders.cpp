#include "base/LegacyFolders.h"

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace tarvo
{
namespace
{
// Reading a pipe or a device would wait for a writer that may never come, and a dangling link
// has nothing to read: only regular files are copied.
bool isRegularFile (const juce::File& f)
{
#if JUCE_WINDOWS
    return f.existsAsFile();
#else
    struct stat info {};
    return stat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
#endif
}

// Left in a target whose copy failed: whatever creates that folder afterwards (the failure's own
// log line in the settings folder, a settings save, a preset save) must not hide the failure from
// the next run.
constexpr const char* copyPendingMarker = ".copy-from-Oskavel-Forge-pending";

// Copies into target what it lacks: everything into a new target; in a retry into a target that
// exists by now, nothing this version has written since (settings, log, presets) is replaced. Each
// file goes in whole through a temporary file, so a copy that stops half-way leaves no half file
// that looks copied.
bool copyMissingContents (const juce::File& source, const juce::File& target)
{
    if (! target.createDirectory())
        return false;

    for (const auto& f : source.findChildFiles (juce::File::findFiles, false, "*"))
    {
        const auto copy = target.getChildFile (f.getFileName());
        if (copy.exists())
            continue;
        if (! isRegularFile (f))
            return false;
        juce::TemporaryFile temporary (copy);
        if (! f.copyFileTo (temporary.getFile()) || ! temporary.overwriteTargetFileWithTemporary())
            return false;
    }

    for (const auto& d : source.findChildFiles (juce::File::findDirectories, false, "*"))
        if (! copyMissingContents (d, target.getChildFile (d.getFileName())))
            return false;

    return true;
}

// Copies source to a target that does not exist yet, or finishes a copy that failed before; true
// when the target is complete. A failed copy leaves the target with the marker.
bool copyOrRetry (const juce::File& source, const juce::File& target)
{
    const auto marker = target.getChildFile (copyPendingMarker);
    if (target.exists())
        return ! marker.existsAsFile() || (copyMissingContents (source, target) && marker.deleteFile());

    target.getParentDirectory().createDirectory();
    if (copyFolderIfMissing (source, target))
        return true;
    target.createDirectory();
    marker.create();
    return false;
}
} // namespace

bool copyFolderIfMissing (const juce::File& source, const juce::File& target)
{
    if (target == juce::File() || target.exists() || ! source.isDirectory())
        return false;

    // A half-made target would look like a finished copy to every later run, so the copy is made
    // under another name first. A folder of that name is what a run that stopped half-way left.
    const auto partial = target.getSiblingFile (target.getFileName() + ".partial");
    partial.deleteRecursively();
    if (copyMissingContents (source, partial) && partial.moveFileTo (target))
        return true;

    partial.deleteRecursively();
    return false;
}

std::vector<LegacyCopy> migrateLegacyFolders()
{
    std::vector<LegacyCopy> failed;
    for (auto base : { juce::File::userApplicationDataDirectory, juce::File::userDocumentsDirectory })
    {
        const auto folder = juce::File::getSpecialLocation (base);
        if (folder == juce::File())
            continue;

        const auto target = folder.getChildFile ("Halvik DSP").getChildFile ("TARVO-20");
        const auto source = folder.getChildFile ("Oskavel Forge").getChildFile ("TARVO-20");
        if (source.isDirectory() && ! copyOrRetry (source, target))
            failed.push_back ({ source, target });
    }
    return failed;
}
} // namespace tarvo
