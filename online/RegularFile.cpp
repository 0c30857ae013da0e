#include "online/RegularFile.h"

#if JUCE_WINDOWS
#else
 #include <sys/stat.h>
#endif

namespace tarvo::online
{
juce::int64 regularFileSize (const juce::File& file)
{
    if (file == juce::File())
        return -1;
#if JUCE_WINDOWS
    if (file.isSymbolicLink() || ! file.existsAsFile())
        return -1;
    return file.getSize();
#else
    // lstat, not stat: a link is judged as itself, never by what it points to.
    struct stat info {};
    if (lstat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return -1;
    return static_cast<juce::int64> (info.st_size);
#endif
}

bool isRegularFile (const juce::File& file) { return regularFileSize (file) >= 0; }
} // namespace tarvo::online
