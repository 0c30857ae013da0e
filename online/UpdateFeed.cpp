#include "online/UpdateFeed.h"

#include "online/VersionCompare.h"

namespace tarvo::online
{
namespace
{
// The member as text when it is a string of at most maxLength characters.
std::optional<juce::String> boundedString (const juce::var& value, int maxLength)
{
    if (! value.isString() || value.toString().length() > maxLength)
        return std::nullopt;
    return value.toString();
}

std::optional<juce::StringArray> readNotes (const juce::var& value)
{
    const auto* array = value.getArray();
    if (array == nullptr || array->size() > kMaxNotes)
        return std::nullopt;

    juce::StringArray notes;
    for (const auto& entry : *array)
    {
        const auto note = boundedString (entry, kMaxNoteLength);
        if (! note)
            return std::nullopt;
        notes.add (*note);
    }
    return notes;
}
} // namespace

std::optional<UpdateInfo> readUpdateFeed (const juce::var& document)
{
    const auto* object = document.getDynamicObject();
    if (object == nullptr)
        return std::nullopt;

    const auto member = [object] (const char* name) { return object->getProperty (name); };

    const auto product = member ("product");
    if (! product.isString() || product.toString() != kFeedProduct) // exact, case-sensitive
        return std::nullopt;

    const auto latest = boundedString (member ("latest"), kMaxVersionLength);
    const auto released = boundedString (member ("released"), kMaxReleasedLength);
    const auto critical = member ("critical");
    const auto* download = member ("download").getDynamicObject();
    const auto downloadUrl = download != nullptr
                                 ? boundedString (download->getProperty ("win"), kMaxDownloadUrlLength)
                                 : std::nullopt;
    auto notes = readNotes (member ("notes"));
    if (! latest || ! released || ! critical.isBool() || ! downloadUrl || ! notes)
        return std::nullopt;

    UpdateInfo info;
    info.latest = *latest;
    info.released = *released;
    info.downloadUrl = *downloadUrl;
    info.notes.swapWith (*notes);
    info.critical = static_cast<bool> (critical);
    return info;
}

bool isNewerRelease (const juce::String& latest, const juce::String& currentVersion)
{
    return latest.isNotEmpty() && compareVersions (latest, currentVersion) > 0;
}
} // namespace tarvo::online
