#include "presets/LegacyFolders.h"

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

bool copyFolderContents (const juce::File& source, const juce::File& target)
{
    if (! target.createDirectory())
        return false;

    for (const auto& f : source.findChildFiles (juce::File::findFiles, false, "*"))
        if (! isRegularFile (f) || ! f.copyFileTo (target.getChildFile (f.getFileName())))
            return false;

    for (const auto& d : source.findChildFiles (juce::File::findDirectories, false, "*"))
        if (! copyFolderContents (d, target.getChildFile (d.getFileName())))
            return false;

    return true;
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
    if (copyFolderContents (source, partial) && partial.moveFileTo (target))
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
        if (target.exists() || ! source.isDirectory())
            continue;

        const auto maker = target.getParentDirectory();
        const auto makerWasThere = maker.isDirectory();
        maker.createDirectory();
        if (copyFolderIfMissing (source, target))
            continue;

        if (! makerWasThere)
            maker.deleteFile(); // removes the folder only while it is empty
        failed.push_back ({ source, target });
    }
    return failed;
}
} // namespace tarvo
