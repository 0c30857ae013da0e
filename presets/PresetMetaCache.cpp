#include "presets/PresetMetaCache.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_set>

namespace tarvo
{
namespace
{
// Time in the file system's own resolution (nanoseconds on Linux), so two writes in the same
// millisecond still differ.
struct Stamp
{
    std::filesystem::file_time_type modified {};
    std::uintmax_t size = 0;

    bool operator== (const Stamp& other) const { return modified == other.modified && size == other.size; }
};

struct Remembered
{
    Stamp stamp;
    PresetMeta meta;
};

struct Cache
{
    std::mutex lock;
    std::map<juce::String, Remembered> entries;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

std::optional<Stamp> stampOf (const juce::File& file)
{
    const std::filesystem::path path (file.getFullPathName().toStdString());
    std::error_code error;
    Stamp stamp;
    stamp.modified = std::filesystem::last_write_time (path, error);
    if (error)
        return std::nullopt;
    stamp.size = std::filesystem::file_size (path, error);
    if (error)
        return std::nullopt;
    return stamp;
}
} // namespace

PresetMeta cachedPresetMeta (const juce::File& file)
{
    const auto stamp = stampOf (file);
    if (! stamp)
        return readPresetMeta (file); // missing or unreadable: the defaults, nothing to remember

    auto& c = cache();
    const auto key = file.getFullPathName();
    {
        const std::scoped_lock guard (c.lock);
        const auto found = c.entries.find (key);
        if (found != c.entries.end() && found->second.stamp == *stamp)
            return found->second.meta;
    }

    // Parsed outside the lock; a racing reader at worst parses the same file too.
    auto meta = readPresetMeta (file);
    const std::scoped_lock guard (c.lock);
    c.entries[key] = Remembered { *stamp, meta };
    return meta;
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
