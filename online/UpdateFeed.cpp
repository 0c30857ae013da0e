/*
 * Turns a parsed feed document into an UpdateInfo, lists what a publisher should mend in a feed,
 * and decides whether the named version is newer. readUpdateFeed is lenient: it reads each member
 * the juce::var way, cuts texts and drops surplus notes. feedMemberProblems applies the same
 * bounds strictly and reports each breach as a sentence. isNewerRelease compares the read "latest"
 * with the running version through compareVersions.
 */
#include "online/UpdateFeed.h"

#include "online/VersionCompare.h"

namespace tarvo::online
{
namespace
{
// The member as text, the framework's way (a missing member is empty, a number its digits), cut
// to maxLength characters.
juce::String textOf (const juce::var& value, int maxLength)
{
    // substring clamps its end, so a shorter text is kept whole, while with maxLength 32 a
    // 40-character version keeps only its first 32 characters.
    return value.toString().substring (0, maxLength);
}

// The first kMaxNotes elements of an array, each as text cut to kMaxNoteLength; no notes when the
// member is not an array.
juce::StringArray notesOf (const juce::var& value)
{
    juce::StringArray notes;
    // Notes past kMaxNotes are dropped without notice, and a kept note that is not a string still
    // becomes its var text.
    if (const auto* array = value.getArray())
        for (int i = 0; i < juce::jmin (array->size(), kMaxNotes); ++i)
            notes.add (textOf (array->getReference (i), kMaxNoteLength));
    return notes;
}

// "download" → "win"; empty when there is none, or when it is longer than an address can be
// (a cut address would lead somewhere else).
juce::String downloadUrlOf (const juce::var& download)
{
    const auto* object = download.getDynamicObject();
    if (object == nullptr)
        return {};
    const auto url = object->getProperty ("win").toString();
    // Unlike the other texts, an over-long address is dropped rather than cut, so 2049 characters
    // give an empty address.
    return url.length() <= kMaxDownloadUrlLength ? url : juce::String();
}
} // namespace

std::optional<UpdateInfo> readUpdateFeed (const juce::var& document)
{
    const auto* object = document.getDynamicObject();
    if (object == nullptr)
        return std::nullopt;

    const auto member = [object] (const char* name) { return object->getProperty (name); };
    // Any other product, including a missing member read as empty text, refuses the whole
    // document.
    if (member ("product").toString() != kFeedProduct) // exact, case-sensitive
        return std::nullopt;

    UpdateInfo info;
    info.latest = textOf (member ("latest"), kMaxVersionLength);
    info.released = textOf (member ("released"), kMaxReleasedLength);
    info.downloadUrl = downloadUrlOf (member ("download"));
    info.notes = notesOf (member ("notes"));
    // A missing member is a void var, which converts to false.
    info.critical = static_cast<bool> (member ("critical"));
    return info;
}

juce::StringArray feedMemberProblems (const juce::var& document)
{
    juce::StringArray problems;
    const auto* object = document.getDynamicObject();
    if (object == nullptr)
        return { "not a JSON object" };

    const auto member = [object] (const char* name) { return object->getProperty (name); };
    const auto checkText = [&] (const char* name, int maxLength)
    {
        const auto value = member (name);
        if (! value.isString())
            problems.add (juce::String ("\"") + name + "\" is missing or not a string");
        else if (value.toString().length() > maxLength)
            problems.add (juce::String ("\"") + name + "\" is longer than " + juce::String (maxLength) + " characters");
    };
    // The bound is the product name's own length, so any longer product text is flagged, while a
    // wrong name of the same length is not reported here.
    checkText ("product", (int) juce::String (kFeedProduct).length());
    checkText ("latest", kMaxVersionLength);
    checkText ("released", kMaxReleasedLength);
    // Stricter than the reader: a number or a string here is reported even though readUpdateFeed
    // converts it.
    if (! member ("critical").isBool())
        problems.add ("\"critical\" is missing or not true/false");

    const auto* download = member ("download").getDynamicObject();
    const auto win = download != nullptr ? download->getProperty ("win") : juce::var();
    if (! win.isString())
        problems.add ("\"download\" has no string \"win\"");
    else if (win.toString().length() > kMaxDownloadUrlLength)
        problems.add ("\"download\".\"win\" is longer than " + juce::String (kMaxDownloadUrlLength) + " characters");

    const auto* notes = member ("notes").getArray();
    if (notes == nullptr)
        problems.add ("\"notes\" is missing or not an array");
    else if (notes->size() > kMaxNotes)
        problems.add ("more than " + juce::String (kMaxNotes) + " notes");
    else
        for (const auto& note : *notes)
            if (! note.isString() || note.toString().length() > kMaxNoteLength)
                problems.add ("a note is not a string of at most " + juce::String (kMaxNoteLength) + " characters");
    return problems;
}

bool isNewerRelease (const juce::String& latest, const juce::String& currentVersion)
{
    return latest.isNotEmpty() && compareVersions (latest, currentVersion) > 0;
}
} // namespace tarvo::online
