#include "presets/LegacyFolders.h"

namespace tarvo
{
namespace
{
bool copyFolderContents (const juce::File& source, const juce::File& target)
{
    if (! target.createDirectory())
        return false;

    for (const auto& f : source.findChildFiles (juce::File::findFiles, false, "*"))
        if (! f.copyFileTo (target.getChildFile (f.getFileName())))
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
    return copyFolderContents (source, target);
}

void migrateLegacyFolders()
{
    for (auto base : { juce::File::userApplicationDataDirectory, juce::File::userDocumentsDirectory })
    {
        const auto folder = juce::File::getSpecialLocation (base);
        if (folder == juce::File())
            continue;

        const auto target = folder.getChildFile ("Halvik DSP").getChildFile ("TARVO-20");
        const auto source = folder.getChildFile ("Oskavel Forge").getChildFile ("TARVO-20");
        if (target.exists() || ! source.isDirectory())
            continue;

        target.getParentDirectory().createDirectory();
        copyFolderIfMissing (source, target);
    }
}
} // namespace tarvo
