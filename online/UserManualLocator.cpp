#include "online/UserManualLocator.h"

#include "online/RegularFile.h"
#include "presets/PresetsFolder.h"

namespace tarvo::online
{
const char* const manualFileName = "TARVO-20-User-Manual.pdf";
const char* const previousManualFileName = "TARVO-20-User-Manual.prev.pdf";

namespace
{
constexpr const char* candidatePattern = "TARVO-20*Manual*.pdf";

bool isCandidateName (const juce::String& name)
{
    // Users rename downloads freely ("tarvo-20 manual.PDF"), so letter case never matters here,
    // even on a file system that tells names apart by case.
    return name.matchesWildcard (candidatePattern, true) && ! name.contains (".prev");
}

juce::int64 modificationMillis (const juce::File& file)
{
    const auto millis = file.getLastModificationTime().toMilliseconds();
    return millis > 0 ? millis : 0;
}

// The candidates directly inside one folder, in the file system's order, except that the standard
// name goes first: a copy made earlier then keeps winning over its equally old source, and a
// second request does not copy it again.
juce::Array<juce::File> candidatesIn (const juce::File& folder)
{
    juce::Array<juce::File> found;
    if (! folder.isDirectory())
        return found;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
    {
        const auto& file = entry.getFile();
        if (! isCandidateName (file.getFileName()))
            continue;
        if (file.getFileName() == manualFileName)
            found.insert (0, file);
        else
            found.add (file);
    }
    return found;
}

// Moves the standard copy aside as the one kept earlier copy. A failure is not reported: the copy
// that follows then overwrites the standard name where it can.
void keepPreviousCopy (const juce::File& target)
{
    if (! isRegularFile (target))
        return;
    const auto previous = target.getSiblingFile (previousManualFileName);
    previous.deleteFile();
    target.moveFileTo (previous);
}

bool copyInto (const juce::File& source, const juce::File& target)
{
    if (! isRegularFile (source))
        return false;

    // Whatever holds the standard name now (a stale file, a link) goes, so the copy never writes
    // through a link into some other file.
    if (target.exists() || target.isSymbolicLink())
        target.deleteFile();
    if (target.exists() || target.isSymbolicLink())
        return false;

    if (! source.copyFileTo (target))
        return false;

    if (const auto time = source.getLastModificationTime(); time.toMilliseconds() > 0)
        target.setLastModificationTime (time);
    return true;
}
} // namespace

juce::File productDocumentsFolder()
{
    const auto presets = presetsFolder();
    return presets == juce::File() ? juce::File() : presets.getParentDirectory();
}

juce::File findNewestManual (const juce::File& firstFolder, const juce::File& secondFolder)
{
    juce::File best;
    juce::int64 bestTime = 0;

    for (const auto& folder : { firstFolder, secondFolder })
    {
        for (const auto& file : candidatesIn (folder))
        {
            // Links, empty files and files whose attributes cannot be read are no manual.
            const auto size = regularFileSize (file);
            if (size <= 0)
                continue;

            const auto time = modificationMillis (file);
            if (best == juce::File() || bestTime < time)
            {
                best = file;
                bestTime = time;
            }
        }
    }
    return best;
}

juce::File locateUserManual (const juce::File& productFolder, const juce::File& downloads)
{
    const auto newest = findNewestManual (productFolder, downloads);
    if (newest == juce::File())
        return {};

    if (productFolder == juce::File())
        return newest;

    const auto target = productFolder.getChildFile (manualFileName);
    if (newest == target)
        return target;

    if (! productFolder.isDirectory())
        productFolder.createDirectory();

    keepPreviousCopy (target);

    if (copyInto (newest, target))
        return target;
    return newest;
}
} // namespace tarvo::online
