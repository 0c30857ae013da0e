#include "presets/PresetMetaCache.h"

#include "presets/PresetDocument.h"

#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <sys/stat.h>
#else
 #include <filesystem>
#endif

namespace tarvo
{
namespace
{
// Time in the file system's own resolution (nanoseconds on Linux), so two writes in the same
// millisecond still differ.
struct Stamp
{
    long long seconds = 0, nanoseconds = 0;
    unsigned long long size = 0;

    bool operator== (const Stamp& other) const
    {
        return seconds == other.seconds && nanoseconds == other.nanoseconds && size == other.size;
    }
};

struct Remembered
{
    Stamp stamp;
    PresetMeta meta;
    bool readable = false; // loads as a preset
};

struct Cache
{
    std::mutex lock;
    std::unordered_map<juce::String, Remembered> entries;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

// One look at the file system per file: a library of thousands is stamped on every list.
std::optional<Stamp> stampOf (const juce::File& file)
{
#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return std::nullopt;
 #if JUCE_MAC
    return Stamp { (long long) info.st_mtimespec.tv_sec, (long long) info.st_mtimespec.tv_nsec, (unsigned long long) info.st_size };
 #else
    return Stamp { (long long) info.st_mtim.tv_sec, (long long) info.st_mtim.tv_nsec, (unsigned long long) info.st_size };
 #endif
#else
    const std::filesystem::path path (file.getFullPathName().toWideCharPointer());
    std::error_code error;
    const auto modified = std::filesystem::last_write_time (path, error);
    if (error)
        return std::nullopt;
    const auto size = std::filesystem::file_size (path, error);
    if (error)
        return std::nullopt;
    return Stamp { (long long) modified.time_since_epoch().count(), 0, (unsigned long long) size };
#endif
}

// The file read once: its metadata and whether it loads as a preset.
Remembered readPresetFile (const Stamp& stamp, const juce::File& file)
{
    Remembered read { stamp, {}, false };
    if (const auto xml = parsePresetFileXml (file))
    {
        read.meta = presetMetaOf (*xml);
        read.readable = hasPresetRoot (*xml);
    }
    return read;
}

std::optional<Remembered> lookUp (const juce::File& file)
{
    const auto stamp = stampOf (file);
    if (! stamp)
        return std::nullopt; // missing or unreadable: nothing to remember

    auto& c = cache();
    const auto key = file.getFullPathName();
    {
        const std::scoped_lock guard (c.lock);
        const auto found = c.entries.find (key);
        if (found != c.entries.end() && found->second.stamp == *stamp)
            return found->second;
    }

    // Parsed outside the lock; a racing reader at worst parses the same file too.
    auto read = readPresetFile (*stamp, file);
    const std::scoped_lock guard (c.lock);
    c.entries[key] = read;
    return read;
}
} // namespace

PresetMeta cachedPresetMeta (const juce::File& file)
{
    const auto found = lookUp (file);
    return found ? found->meta : readPresetMeta (file);
}

bool isReadablePresetFile (const juce::File& file)
{
    const auto found = lookUp (file);
    return found && found->readable;
}

void forgetPresetMeta (const juce::File& file)
{
    auto& c = cache();
    const std::scoped_lock guard (c.lock);
    c.entries.erase (file.getFullPathName());
}

void keepPresetMetaOnlyFor (const juce::Array<juce::File>& files)
{
    std::unordered_set<juce::String> kept;
    for (const auto& file : files)
        kept.insert (file.getFullPathName());

    auto& c = cache();
    const std::scoped_lock guard (c.lock);
    for (auto it = c.entries.begin(); it != c.entries.end();)
        it = kept.count (it->first) != 0 ? std::next (it) : c.entries.erase (it);
}
} // namespace tarvo
