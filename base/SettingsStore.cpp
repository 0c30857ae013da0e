#include "base/SettingsStore.h"

#include "base/LegacyFolders.h"
#include "base/OutsideText.h"
#include "base/LogWriter.h"

#include <memory>
#include <mutex>
#include <vector>

namespace tarvo::settings
{
namespace
{
constexpr const char* makerFolder = "Halvik DSP";
constexpr const char* productFolder = "TARVO-20";

// The shared file object. The object itself outlives every plug-in instance: its destructor runs
// when the library unloads and frees a file object that was created after JUCE's shutdown.
struct Store
{
    juce::CriticalSection lock;
    std::unique_ptr<juce::PropertiesFile> file;
    bool releaserRegistered = false;
};

Store& store()
{
    static Store instance;
    return instance;
}

void logUnreadable (const juce::File& onDisk)
{
    writeLog ("settings: could not read \"" + onDisk.getFileName() + "\": using the defaults until a setting changes");
}

void logIfUnreadable (const juce::PropertiesFile& properties)
{
    const auto& onDisk = properties.getFile();
    if (onDisk.exists() && ! properties.isValidFile())
        logUnreadable (onDisk);
}

bool isSafeToRead (const juce::File& settingsFile)
{
    juce::MemoryBlock bytes;
    if (! settingsFile.existsAsFile() || ! settingsFile.loadFileAsData (bytes))
        return true; // nothing JUCE could read either
    const auto text = textFromOutsideBytes (bytes);
    return text.has_value() && isParsableXml (*text);
}

// JUCE's properties file reads its file itself. A file its parser cannot take safely (see
// presets/OutsideText.h) counts as unreadable: it is out of the way while the object is made, so
// the store starts empty, and then goes back unchanged, to be replaced by the first change like any
// unreadable file. Where it cannot be moved, the store lives in memory only.
std::unique_ptr<juce::PropertiesFile> openSettingsFile (const juce::File& settingsFile)
{
    if (isSafeToRead (settingsFile))
        return std::make_unique<juce::PropertiesFile> (settingsFile, options());

    logUnreadable (settingsFile);
    const auto aside = settingsFile.getSiblingFile ("settings.unreadable.xml");
    if (! settingsFile.moveFileTo (aside))
        return std::make_unique<juce::PropertiesFile> (juce::File(), options());

    auto properties = std::make_unique<juce::PropertiesFile> (settingsFile, options());
    aside.moveFileTo (settingsFile);
    return properties;
}

// Caller holds the store's lock.
juce::PropertiesFile& lockedFile (Store& s)
{
    if (s.file == nullptr)
    {
        migrateLegacyFoldersOnce();
        s.file = openSettingsFile (file());
        logIfUnreadable (*s.file);
    }

    if (! s.releaserRegistered && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
    {
        s.releaserRegistered = true;
        new Releaser(); // owned by JUCE's shutdown list
    }
    return *s.file;
}
} // namespace

juce::PropertiesFile::Options options()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "settings";
    o.filenameSuffix = ".xml";
    o.folderName = juce::String (makerFolder) + "/" + productFolder;
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    o.millisecondsBeforeSaving = 0; // every change goes to disk at once
    return o;
}

juce::File file()
{
#if JUCE_LINUX || JUCE_BSD
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (makerFolder)
        .getChildFile (productFolder)
        .getChildFile ("settings.xml");
#else
    return options().getDefaultFile();
#endif
}

juce::File folder() { return file().getParentDirectory(); }

void migrateLegacyFoldersOnce()
{
    static std::once_flag once;
    std::vector<LegacyCopy> failed;
    std::call_once (once, [&failed] { failed = migrateLegacyFolders(); });

    // Logged once the flag is set: writing the log runs this function again.
    for (const auto& copy : failed)
        writeLog ("folders: could not copy \"" + displayPath (copy.source.getFullPathName()) + "\" to \""
                  + displayPath (copy.target.getFullPathName()) + "\": tried again at the next start, the old folder is kept");
}

juce::File liveFolder()
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    return lockedFile (s).getFile().getParentDirectory();
}

juce::PropertiesFile& get()
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    return lockedFile (s);
}

juce::String getValue (const juce::String& key, const juce::String& defaultValue)
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    return lockedFile (s).getValue (key, defaultValue);
}

bool getBoolValue (const juce::String& key, bool defaultValue)
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    return lockedFile (s).getBoolValue (key, defaultValue);
}

int getIntValue (const juce::String& key, int defaultValue)
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    return lockedFile (s).getIntValue (key, defaultValue);
}

bool containsKey (const juce::String& key)
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    return lockedFile (s).containsKey (key);
}

void setValue (const juce::String& key, const juce::var& value)
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    lockedFile (s).setValue (key, value);
}

void removeValue (const juce::String& key)
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    lockedFile (s).removeValue (key);
}

bool saveIfNeeded()
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    return lockedFile (s).saveIfNeeded();
}

void withSettings (const std::function<void (juce::PropertiesFile&)>& action)
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    auto& properties = lockedFile (s);
    action (properties);
    properties.saveIfNeeded();
}

void release()
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    s.file.reset(); // saves unsaved changes
}

Releaser::~Releaser()
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    s.file.reset();
    s.releaserRegistered = false;
}
} // namespace tarvo::settings
