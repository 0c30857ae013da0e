#pragma once

#include "editor/EditorContent.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"

#include <memory>

namespace tarvo::gallery
{
// The settings every editor picture is made with: never online, no first-run guide over it.
inline void useOfflineEditorSettings()
{
    tarvo::settings::setValue ("checkForUpdates", false);
    tarvo::settings::setValue ("quickStartSeen", true);
}

// A real editor on a real processor at UI scale 1, one unit, drawer closed (900 x 405).
struct GalleryEditor
{
    GalleryEditor()
    {
        useOfflineEditorSettings();
        processor.uiScale = 1.0f;
        editor = std::make_unique<TarvoEditor> (processor);
    }

    TarvoEditor::Content& content() { return editor->getContent(); }
    void paint (juce::Graphics& g) { editor->paintEntireComponent (g, true); }

    TarvoProcessor processor;
    std::unique_ptr<TarvoEditor> editor;
};
} // namespace tarvo::gallery
