// The preset browser open over the editor, as the preset name's click opens it: each of the twelve
// categories, a search, and the pointer over a row (summary bubble above it, or below the first
// row). A small library of user presets, favourites, recent loads and a hidden preset lives in a
// temporary home folder for the page's life.
#include "tools/gallery/GalleryEditor.h"
#include "tools/gallery/GalleryHome.h"
#include "tools/gallery/GalleryPage.h"

#include "editor/EditorContent.h"
#include "presets/FactoryPreset.h"
#include "presets/Favorites.h"
#include "presets/PresetLists.h"
#include "presets/PresetMeta.h"
#include "presets/PresetsFolder.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "ui/PresetBrowser.h"


namespace
{
using tarvo::gallery::GalleryHome;

// Writes a minimal user preset: an XML root whose only attribute is input 30, then writePresetMeta
// adds the category, the parsed tags and the description to the same file. The parent directory is
// created first because a fresh home folder may not have a presets folder yet.
void writeUserPreset (const juce::String& name, const juce::String& category, const juce::String& tags,
                      const juce::String& description)
{
    const auto file = tarvo::presetsFolder().getChildFile (name + ".tarvo20");
    file.getParentDirectory().createDirectory();
    juce::XmlElement root ("TARVO20PRESET");
    root.setAttribute ("input", 30.0);
    root.writeTo (file);
    tarvo::writePresetMeta (file, { category, tarvo::parseTags (tags), description });
}

// Turns a name into the processor's combined preset index. Factory presets come first, at their
// table positions. User files follow from numFactoryPresets(), in the order getUserPresets lists
// them. For example, with 40 factory presets the third user file would be 42. Factory names are
// searched first, so they win over a user file with the same name. A name found in neither list
// gives -1.
int indexOf (TarvoProcessor& processor, const juce::String& name)
{
    const auto& table = tarvo::factoryPresets();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name)
            return (int) i;
    const auto files = processor.presets().getUserPresets();
    for (int i = 0; i < files.size(); ++i)
        if (files[i].getFileNameWithoutExtension() == name)
            return tarvo::numFactoryPresets() + i;
    return -1;
}

// The order matters. All files are written first, then the user list is rescanned. Favourites and
// the hidden flag are set by name. The loads come last, because they resolve names through
// indexOf, which reads the rescanned user list.
void makeLibrary (TarvoProcessor& processor)
{
    writeUserPreset ("Vox Air", "Vocals", "air, bright", "Airy lead vocal with a soft top end");
    writeUserPreset ("Kick Glue", "Drums", "kick, glue", "Kick and bass bus, slow attack");
    writeUserPreset ("Synth Lead Bite", "Leads", "synth", "");
    writeUserPreset ("Podcast Two", "User", "voice, speech", "Second host, a little darker");
    // A file that is not a preset: listed greyed in "User".
    tarvo::presetsFolder().getChildFile ("Broken Export.tarvo20").replaceWithText ("not a preset");
    // Without this rescan, the user list that indexOf reads might not include the files just
    // written. Then "Kick Glue" and "Vox Air" could resolve to -1.
    processor.presets().rescanUserPresets();
    tarvo::saveFavorites ({ "Mix Glue", "Vox Air", "Snare Smack" });
    tarvo::setPresetHidden ("Hi-Hat Control", true);
    // The four loads run in this order, each by its combined index.
    for (const auto* name : { "Kick Glue", "Bus Glue", "Vox Air", "Mix Glue" })
        processor.presets().loadPreset (indexOf (processor, name));
}

// A mouse event at position in the component, as the window would deliver it.
juce::MouseEvent eventAt (juce::Component& component, juce::Point<int> position)
{
    // One timestamp serves as both the event time and the mouse-down time. The same point is both
    // the position and the mouse-down position. With a click count of 1 and the left button held,
    // the browser sees a single press at one spot.
    const auto now = juce::Time::getCurrentTime();
    const auto p = position.toFloat();
    return { juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, p, now, 1, false };
}

// Paints the editor with the browser open; pick runs on the open browser before the picture.
void paintBrowser (juce::Graphics& g, const std::function<void (tarvo::ui::PresetBrowser&)>& pick)
{
    // The home is created first and stays alive until the paint is done. Settings, the processor,
    // the library and the editor are all made while it is in scope. The editor is built after
    // makeLibrary, so it starts with the finished library.
    GalleryHome home ("tarvo-gallery-browser");
    tarvo::gallery::useOfflineEditorSettings();
    TarvoProcessor processor;
    processor.uiScale = 1.0f;
    makeLibrary (processor);
    TarvoEditor editor (processor);
    auto& browser = editor.getContent().getBrowser();
    browser.showBelow ({ 330, 6, 240, 27 }); // the toolbar's preset name
    // pick runs after showBelow. By then the browser is open and sized, and the hover pages rely
    // on this when they read getWidth().
    pick (browser);
    // The true argument makes the paint ignore the editor's own alpha level.
    editor.paintEntireComponent (g, true);
}

// Opens one category by clicking the centre of its row. The pages pass 0 to 11.
void paintCategory (juce::Graphics& g, int category)
{
    paintBrowser (g, [category] (tarvo::ui::PresetBrowser& browser)
    {
        browser.mouseDown (eventAt (browser, tarvo::ui::PresetBrowser::categoryRowArea (category).getCentre()));
    });
}

// Clicks the Mix Bus category (index 6), then moves the pointer to the centre of list row `row`.
// listRowArea takes the open browser's width, so the row is placed to match the browser as shown.
void paintHover (juce::Graphics& g, int row)
{
    paintBrowser (g, [row] (tarvo::ui::PresetBrowser& browser)
    {
        browser.mouseDown (eventAt (browser, tarvo::ui::PresetBrowser::categoryRowArea (6).getCentre())); // Mix Bus
        browser.mouseMove (eventAt (browser, tarvo::ui::PresetBrowser::listRowArea (browser.getWidth(), row).getCentre()));
    });
}
} // namespace

// The category index matches the two-digit number in each page's name.
TARVO_GALLERY_PAGE (browser_favorites, "preset-browser-00-favorites", 900, 405) { paintCategory (g, 0); }
TARVO_GALLERY_PAGE (browser_recent, "preset-browser-01-recent", 900, 405) { paintCategory (g, 1); }
TARVO_GALLERY_PAGE (browser_drums, "preset-browser-02-drums", 900, 405) { paintCategory (g, 2); }
TARVO_GALLERY_PAGE (browser_vocal, "preset-browser-03-vocal", 900, 405) { paintCategory (g, 3); }
TARVO_GALLERY_PAGE (browser_guitar, "preset-browser-04-guitar-bass", 900, 405) { paintCategory (g, 4); }
TARVO_GALLERY_PAGE (browser_keys, "preset-browser-05-keys-synth", 900, 405) { paintCategory (g, 5); }
TARVO_GALLERY_PAGE (browser_mix_bus, "preset-browser-06-mix-bus", 900, 405) { paintCategory (g, 6); }
TARVO_GALLERY_PAGE (browser_hard, "preset-browser-07-hard", 900, 405) { paintCategory (g, 7); }
TARVO_GALLERY_PAGE (browser_subtle, "preset-browser-08-subtle", 900, 405) { paintCategory (g, 8); }
TARVO_GALLERY_PAGE (browser_stereo, "preset-browser-09-stereo", 900, 405) { paintCategory (g, 9); }
TARVO_GALLERY_PAGE (browser_dual, "preset-browser-10-dual", 900, 405) { paintCategory (g, 10); }
TARVO_GALLERY_PAGE (browser_user, "preset-browser-11-user", 900, 405) { paintCategory (g, 11); }

TARVO_GALLERY_PAGE (browser_search, "preset-browser-search", 900, 405)
{
    // Passing true notifies the search box's listeners, as typing would, so the browser reacts to
    // "glue".
    paintBrowser (g, [] (tarvo::ui::PresetBrowser& browser) { browser.getSearchBox().setText ("glue", true); });
}

TARVO_GALLERY_PAGE (browser_hover, "preset-browser-hover", 900, 405) { paintHover (g, 4); }

// These are the same steps as paintHover, but in the User category (index 11), pointing at list
// row 0.
TARVO_GALLERY_PAGE (browser_hover_unreadable, "preset-browser-hover-unreadable", 900, 405)
{
    paintBrowser (g, [] (tarvo::ui::PresetBrowser& browser)
    {
        browser.mouseDown (eventAt (browser, tarvo::ui::PresetBrowser::categoryRowArea (11).getCentre())); // User
        browser.mouseMove (eventAt (browser, tarvo::ui::PresetBrowser::listRowArea (browser.getWidth(), 0).getCentre()));
    });
}
TARVO_GALLERY_PAGE (browser_hover_first, "preset-browser-hover-first-row", 900, 405) { paintHover (g, 0); }
