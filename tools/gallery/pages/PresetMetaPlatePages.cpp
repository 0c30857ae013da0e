// The preset metadata plate over a stand-in editor: empty, full of tags (with the overflow
// counter), adding a tag with a suggestion, and the pointer over SAVE.
#include "tools/gallery/GalleryPage.h"

#include "presets/FactoryPresetTags.h"
#include "ui/OverlayFrame.h"
#include "ui/Palette.h"
#include "ui/PresetMetaPlate.h"

using namespace tarvo;
using Plate = ui::PresetMetaPlate;

namespace
{
constexpr int pageWidth = 640, pageHeight = 400;
const juce::Colour standInTop { 0xff3a3f44 };
const juce::Colour standInBlue { 0xff6b8f9e };

// Something with colour and edges for the plate to blur and veil.
struct StandInEditor : juce::Component
{
    StandInEditor() { setSize (pageWidth, pageHeight); }
    void paint (juce::Graphics& g) override
    {
        g.setGradientFill (juce::ColourGradient::vertical (standInTop, 0.0f, tarvo::gallery::grounds::darkCard,
                                                           (float) getHeight()));
        g.fillAll();
        g.setColour (tarvo::gallery::grounds::plateFace);
        g.fillRect (0, 0, getWidth(), 40);
        const juce::Colour knobs[] = { tarvo::ui::colours::signal, tarvo::ui::colours::cream, standInBlue };
        for (int i = 0; i < 6; ++i)
        {
            g.setColour (knobs[i % 3]);
            g.fillEllipse (40.0f + (float) i * 100.0f, 120.0f + (float) (i % 2) * 120.0f, 70.0f, 70.0f);
        }
    }
};

juce::MouseEvent eventAt (juce::Component& c, juce::Point<float> p)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), p, {}, juce::MouseInputSource::defaultPressure,
             0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time(), p, juce::Time(), 1, false };
}

// Shown over the stand-in as showOver would, without a window: the plate is painted, not shown.
void paintPlate (juce::Graphics& g, const juce::String& title, bool editName, const Plate::Values& values,
                 const std::function<void (Plate&)>& prepare = {})
{
    StandInEditor editor;
    Plate plate (ui::makeBlurredSnapshot (editor, 13, 6.0f, 1.0f), title, editName, values, [] (const Plate::Values&) {});
    plate.setBounds (editor.getLocalBounds());
    if (prepare)
        prepare (plate);
    gallery::paintComponent (g, plate, editor.getLocalBounds());
}

juce::StringArray manyTags()
{
    return { "warm", "punchy", "glue", "vintage", "parallel", "bright", "smooth", "aggressive", "room" };
}
} // namespace

TARVO_GALLERY_PAGE (preset_meta_plate_empty, "preset-meta-plate-empty", pageWidth, pageHeight)
{
    paintPlate (g, "Save preset", true, { "My preset", "User", {}, {} });
}

TARVO_GALLERY_PAGE (preset_meta_plate_tags, "preset-meta-plate-tags", pageWidth, pageHeight)
{
    paintPlate (g, "Edit preset", false, { "Lead Vocal Smash", "Vocals", manyTags(), "Fast attack, all buttons in" });
}

TARVO_GALLERY_PAGE (preset_meta_plate_adding, "preset-meta-plate-adding", pageWidth, pageHeight)
{
    paintPlate (g, "Save preset", true, { "Snare Crack", "Drums", { "snappy", "bright" }, {} }, [] (Plate& plate) {
        plate.mouseDown (eventAt (plate, plate.layoutChips().addSlot.getCentre()));
        // Two letters of a factory tag, so that the rest of it is suggested.
        for (const auto& tag : allFactoryTags())
            if (tag.length() > 4 && ! plate.chosenTags().contains (tag))
                return plate.tagField().setText (tag.substring (0, 2), juce::dontSendNotification);
    });
}

TARVO_GALLERY_PAGE (preset_meta_plate_save_hover, "preset-meta-plate-save-hover", pageWidth, pageHeight)
{
    paintPlate (g, "Save preset", true, { "Bus Glue", "Mix Bus", { "glue" }, "Two dB on the mix" }, [] (Plate& plate) {
        plate.mouseMove (eventAt (plate, plate.saveKeyBounds().getCentre()));
    });
}
