// The editor's overlays over the real editor: the blurred snapshot, the three card frames and the
// plate keys on their own, then the about plate (full size, squeezed to its smallest scale, and as the toolbar opens it),
// the update plate with 0, 3 and 9 notes and without a download link, the notice plate, and the
// three steps of the quick guide with the live controls showing through its hole.
#include "tools/gallery/GalleryEditor.h"
#include "tools/gallery/GalleryPage.h"

#include "editor/AboutPlate.h"
#include "editor/EditorContent.h"
#include "editor/NoticePlate.h"
#include "editor/QuickGuide.h"
#include "editor/UpdatePlate.h"
#include "editor/AboutInformation.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "ui/OverlayFrame.h"

using tarvo::gallery::caption;

namespace
{
using Editor = tarvo::gallery::GalleryEditor;

// Fills the page behind the plate keys, so the keys are judged on one fixed dark colour instead of
// a snapshot.
const juce::Colour keysGround { 0xff1b1f22 };

// Builds update information with the first `notes` of nine fixed release notes, so `notes` must
// stay within 0 to 9 (the pages use 0, 3 and 9). With `link` false the download URL is left empty,
// which gives the plate without a download link.
tarvo::online::UpdateInfo update (int notes, bool link, bool critical = false)
{
    tarvo::online::UpdateInfo info;
    info.latest = "1.1.0";
    info.released = "2026-12-01";
    info.downloadUrl = link ? "https://halvik.example/tarvo-20/download" : "";
    info.critical = critical;
    const char* texts[] = { "Faster preset browser on large libraries", "Era switch remembers the unit link",
                            "Fixed a click when bypassing at high ratios", "New factory presets for drum buses",
                            "Lower CPU use with both units on", "Clearer meter ballistics in Rev. A",
                            "Seventh note (not shown)", "Eighth note (not shown)", "Ninth note (not shown)" };
    for (int i = 0; i < notes; ++i)
        info.notes.add (texts[i]);
    return info;
}

// Shows the update plate over a fresh gallery editor's content, then paints the whole editor, so
// the plate is seen over the real controls. `critical` goes straight into the update information.
void paintUpdatePage (juce::Graphics& g, int notes, bool link, bool critical = false)
{
    Editor e;
    UpdatePlate::showOver (e.content(), update (notes, link, critical));
    e.paint (g);
}

// Sets the startup setting before the editor and guide are made, and sets it back to false after
// painting so it does not carry into the pages painted after this one. Only the step-2 page passes
// `ticked` as true.
void paintGuidePage (juce::Graphics& g, int step, bool ticked)
{
    tarvo::settings::setValue ("quickStartAtStartup", ticked);
    Editor e;
    e.content().showQuickGuide();
    auto* guide = e.content().openQuickGuide();
    // Calls next() until the guide reports the wanted step. For step 3 that means stepping until
    // getStep() returns 3.
    while (guide->getStep() < step)
        guide->next();
    e.paint (g);
    tarvo::settings::setValue ("quickStartAtStartup", false);
}

// Builds the about plate on its own, from a blurred snapshot of the editor content and the about
// information, and paints it at the given size. The 900 x 140 page tests it far shorter than the
// 900 x 600 one.
void paintAboutPage (juce::Graphics& g, int width, int height)
{
    Editor e;
    AboutPlate plate (tarvo::ui::makeBlurredSnapshot (e.content()), tarvo::editor::brand::aboutInfo());
    tarvo::gallery::paintComponent (g, plate, { 0, 0, width, height });
}
} // namespace

// Paints the editor in the top 405 px and the blurred snapshot 425 px lower at the same 900 x 405
// size. The 20 px band between them holds the caption at y 410, and 425 + 405 gives the page
// height of 830.
TARVO_GALLERY_PAGE (overlay_snapshot, "overlay-snapshot", 900, 830)
{
    Editor e;
    e.paint (g);
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::translation (0.0f, 425.0f));
        tarvo::ui::paintSnapshot (g, tarvo::ui::makeBlurredSnapshot (e.content()), { 0.0f, 0.0f, 900.0f, 405.0f });
    }
    caption (g, "blurred snapshot (half resolution, 19 x 19 kernel, radius 9, saturation x 1.25)", 8.0f, 410.0f);
}

// Lays the three card frames side by side over the blurred snapshot under the plate veil. Each
// call gets the snapshot and the full page area along with its own card rectangle.
TARVO_GALLERY_PAGE (overlay_card_frames, "overlay-card-frames", 900, 300)
{
    Editor e;
    const auto background = tarvo::ui::makeBlurredSnapshot (e.content());
    const juce::Rectangle<float> area (0.0f, 0.0f, 900.0f, 300.0f);
    tarvo::ui::paintSnapshot (g, background, area);
    g.fillAll (tarvo::ui::colours::veil::plate);

    const juce::Rectangle<float> about (30.0f, 40.0f, 260.0f, 200.0f), plate (320.0f, 40.0f, 260.0f, 200.0f),
        guide (610.0f, 40.0f, 260.0f, 200.0f);
    tarvo::ui::CardStyle aboutStyle;
    aboutStyle.bodyTop = tarvo::ui::colours::plate::aboutTop;
    aboutStyle.bodyBottom = tarvo::ui::colours::plate::aboutBottom;
    aboutStyle.sheenStart = tarvo::ui::colours::plate::aboutSheen;
    // The sheen ends at 0.38 x 0.34 of the card's width and 0.38 x 0.94 of its height from its
    // top-left. For this 260 x 200 card that is (30 + 33.6, 40 + 71.4) = (63.6, 111.4).
    aboutStyle.sheenEnd = { about.getX() + 0.38f * 0.34f * about.getWidth(), about.getY() + 0.38f * 0.94f * about.getHeight() };
    aboutStyle.brushed = true;
    tarvo::ui::paintCardFrame (g, background, area, about, aboutStyle);

    // The middle frame uses the update plate's card style and is captioned for both update and
    // notice plates.
    tarvo::ui::paintCardFrame (g, background, area, plate, UpdatePlate::cardStyle (plate));

    tarvo::ui::paintCardFrame (g, background, area, guide, QuickGuide::cardStyle (guide));

    caption (g, "about (brushed)", 30.0f, 250.0f);
    caption (g, "update / notice", 320.0f, 250.0f);
    caption (g, "quick guide", 610.0f, 250.0f);
}

// Paints the plate key in all four pairings of hover and primary, 100 px apart, each with its
// state's name below it.
TARVO_GALLERY_PAGE (overlay_plate_keys, "overlay-plate-keys", 420, 110)
{
    g.fillAll (keysGround);
    struct Key
    {
        const char* label;
        bool hover, primary;
        const char* name;
    };
    const Key keys[] = { { "LATER", false, false, "normal" }, { "LATER", true, false, "hover" },
                         { "SAVE", false, true, "primary" }, { "SAVE", true, true, "primary hover" } };
    float x = 16.0f;
    for (const auto& key : keys)
    {
        tarvo::ui::paintPlateKey (g, { x, 24.0f, 80.0f, 26.0f }, key.label, key.hover, key.primary);
        caption (g, key.name, x, 70.0f);
        x += 100.0f;
    }
}

// The about plate alone at the full editor width, at two heights.
TARVO_GALLERY_PAGE (about_plate_full, "about-plate-900x600", 900, 600) { paintAboutPage (g, 900, 600); }
TARVO_GALLERY_PAGE (about_plate_small, "about-plate-900x140", 900, 140) { paintAboutPage (g, 900, 140); }

// Opened as the main menu's "About" row opens it: over the editor content, with the toolbar's actions.
TARVO_GALLERY_PAGE (about_plate_from_toolbar, "about-plate-from-toolbar", 900, 405)
{
    Editor e;
    e.content().getToolbar().showAbout();
    e.paint (g);
}

// The update plate with no notes, three notes, all nine notes with the critical flag, and three
// notes without a download link.
TARVO_GALLERY_PAGE (update_plate_no_notes, "update-plate-0-notes", 900, 405) { paintUpdatePage (g, 0, true); }
TARVO_GALLERY_PAGE (update_plate_three_notes, "update-plate-3-notes", 900, 405) { paintUpdatePage (g, 3, true); }
TARVO_GALLERY_PAGE (update_plate_nine_notes, "update-plate-9-notes-critical", 900, 405) { paintUpdatePage (g, 9, true, true); }
TARVO_GALLERY_PAGE (update_plate_no_link, "update-plate-3-notes-no-link", 900, 405) { paintUpdatePage (g, 3, false); }

TARVO_GALLERY_PAGE (notice_plate, "notice-plate", 900, 405)
{
    Editor e;
    NoticePlate::showNotice (e.content(), "You're up to date: TARVO-20 1.0.7 is the latest version.");
    e.paint (g);
}

TARVO_GALLERY_PAGE (notice_plate_long, "notice-plate-long", 900, 405)
{
    Editor e;
    NoticePlate::showOver (e.content(), "User manual",
                           "The manual was not found. Put TARVO-20-User-Manual.pdf in:\n/home/someone/Documents/"
                           "Halvik DSP/TARVO-20, then open it again from the menu. A long path such as "
                           "this one wraps by word inside the card.");
    e.paint (g);
}

namespace
{
// A question of the preset browser as its hook poses it on the editor's notice plate.
void paintQuestion (juce::Graphics& g, const juce::String& title, const juce::String& message,
                    std::optional<juce::String> field, const juce::String& okLabel)
{
    // Poses a question on the notice plate through the same pose call the preset browser uses. The
    // rename page passes a field value and the delete page passes std::nullopt, so one shows the
    // question with a field and the other without.
    Editor e;
    tarvo::ui::PlateQuestion question;
    question.title = title;
    question.message = message;
    question.field = std::move (field);
    question.okLabel = okLabel;
    question.cancelLabel = "Cancel";
    NoticePlate::pose (e.content(), question);
    e.paint (g);
}
} // namespace

TARVO_GALLERY_PAGE (notice_plate_rename, "notice-plate-rename", 900, 405)
{
    paintQuestion (g, "Rename preset", "New name:", juce::String ("Vocal Glue"), "Rename");
}

TARVO_GALLERY_PAGE (notice_plate_delete, "notice-plate-delete-for-good", 900, 405)
{
    paintQuestion (g, "Delete preset",
                   "\"Vocal Glue\" could not be moved to the recycle bin. Delete it for good? It cannot be restored.",
                   std::nullopt, "Delete for good");
}

// The file name has no blanks and is wider than the card, so it cannot break at a word the way the
// long manual path does.
TARVO_GALLERY_PAGE (notice_plate_long_word, "notice-plate-long-word", 900, 405)
{
    Editor e;
    NoticePlate::showOver (e.content(), "Load preset",
                           "Cannot read /home/someone/Documents/Halvik_DSP/TARVO-20/Presets/"
                           "A_Preset_Name_Without_Blanks_That_Is_Wider_Than_The_Card.tarvo20");
    e.paint (g);
}

// Steps 1 to 3 of the quick guide. Only step 2 has the startup setting ticked.
TARVO_GALLERY_PAGE (quick_guide_step_1, "quick-guide-step-1", 900, 405) { paintGuidePage (g, 1, false); }
TARVO_GALLERY_PAGE (quick_guide_step_2, "quick-guide-step-2-ticked", 900, 405) { paintGuidePage (g, 2, true); }
TARVO_GALLERY_PAGE (quick_guide_step_3, "quick-guide-step-3", 900, 405) { paintGuidePage (g, 3, false); }
