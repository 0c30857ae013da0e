#pragma once

#include <JuceHeader.h>

#include <functional>

// The per-user settings file, one object shared by every plug-in instance in the process.
//
// The file object is created on first use and written to disk on every change. It is released when
// JUCE shuts down (the last instance goes away) or when the library unloads, and created again from
// disk if the process uses it later. Callers therefore never get a reference to keep: every access
// goes through a function below that holds the store's lock for the length of the call. Any thread
// except the audio thread may call them.
namespace tarvo::settings
{
// The options of the properties file (name, folder, format, saving at once).
juce::PropertiesFile::Options options();

// Where the settings file lives. On Linux: $HOME/.config/Halvik DSP/TARVO-20/settings.xml (JUCE's
// user application-data folder; JUCE's own Linux default would be directly under $HOME).
juce::File file();

// The folder holding the settings file; the log folder is inside it. No side effect.
juce::File folder();

// The folder holding the settings file that the store has open: the one in use, which stays where
// it was opened until the store is released, even when the user's folders are looked up anew.
juce::File liveFolder();

// Runs the copy of folders kept under the maker's earlier name, once per process. Concurrent first
// callers wait until that one run has finished.
void migrateLegacyFoldersOnce();

juce::String getValue (const juce::String& key, const juce::String& defaultValue = {});
bool getBoolValue (const juce::String& key, bool defaultValue);
int getIntValue (const juce::String& key, int defaultValue);
bool containsKey (const juce::String& key);

// A change is on disk before these return (a failed save keeps the value in memory only).
void setValue (const juce::String& key, const juce::var& value);
void removeValue (const juce::String& key);

// Writes the file when a change is not on disk yet (an earlier save failed); false when that fails.
bool saveIfNeeded();

// The shared file object itself, for callers that use the framework's own interface of it. Its
// calls take the file's own lock. Use it at once and keep no reference: the object goes away when
// the store is released (JUCE's shutdown), and the next access opens it again.
juce::PropertiesFile& get();

// For a read-modify-write that must see no other change in between. The reference is valid only
// inside the callback; the callback must not wait for the message thread.
void withSettings (const std::function<void (juce::PropertiesFile&)>& action);

// Deletes the shared file object (saving unsaved changes first); the next access reads the file
// again. Run at shutdown; safe at any time.
void release();

// Registered with JUCE's shutdown list by the first access while a message manager exists.
class Releaser : public juce::DeletedAtShutdown
{
public:
    ~Releaser() override;
};
} // namespace tarvo::settings
