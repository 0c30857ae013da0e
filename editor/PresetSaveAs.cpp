/*
 * Turns the Save preset plate's values into a saved user preset. savePresetAs resolves the target
 * file and asks first when that file exists and is not the current user preset; otherwise it saves
 * at once through saveNow. Each path hands reply its answer, either directly or from a notice's
 * callback once that notice is answered. Parents are held as SafePointers so late callbacks see
 * when the component is gone.
 */
#include "editor/PresetSaveAs.h"

#include "presets/PresetMeta.h"
#include "presets/PresetsFolder.h"
#include "presets/FactoryPreset.h"
#include "presets/UserPresetLibrary.h"
#include "processor/PresetManager.h"
#include "editor/NoticePlate.h"

namespace tarvo::editor
{
namespace
{
using Values = ui::PresetMetaPlate::Values;
using Reply = ui::PresetMetaPlate::Reply;

// The save dialog's notices, in front of the dialog: the answer is true for OK, false for CANCEL,
// Escape, or when the editor goes first.
void openAlert (juce::Component& parent, const juce::String& message, bool askOkCancel, NoticePlate::Answer done)
{
    if (askOkCancel)
        NoticePlate::ask (parent, "Save preset", message, std::move (done));
    else
        NoticePlate::showOver (parent, "Save preset", message, std::move (done));
}

PresetMeta metaOf (const Values& values)
{
    PresetMeta meta;
    meta.category = values.category;
    meta.tags = values.tags;
    meta.description = values.description;
    return meta;
}

juce::File currentUserPresetFile (const PresetManager& presets)
{
    // User preset indices follow the factory ones; index numFactoryPresets() + 2 selects the third
    // user preset. A non-user index gives an empty File.
    const auto index = presets.getCurrentPreset().index;
    if (! presets.isUserPresetIndex (index))
        return {};
    return presets.getUserPresets()[index - numFactoryPresets()];
}

void saveNow (PresetManager& presets, juce::Component::SafePointer<juce::Component> parent, const Values& values,
              Reply reply)
{
    // reply's own result is returned, ending the function on success.
    if (presets.saveUserPresetWithMeta (values.name, metaOf (values)))
        return reply (true);

    // The parent was deleted; the failure is answered without a notice.
    if (parent == nullptr)
        return reply (false);
    openAlert (*parent, presetSaveFailedNotice (values.name, presetsFolder()), false,
               [reply] (bool) { reply (false); });
}
} // namespace

juce::String replacePresetQuestion (const juce::String& name)
{
    return "A user preset named \"" + name + "\" already exists. Replace it?";
}

juce::String presetSaveFailedNotice (const juce::String& name, const juce::File& folder)
{
    // A known folder that yields no file for the name means the name itself is unusable.
    if (folder != juce::File() && userPresetFileFor (folder, name) == juce::File())
        return "\"" + name + "\" cannot be used as a preset name.";
    juce::String notice = "The preset \"" + name + "\" could not be saved.";
    // The folder path is shown only when a folder is known.
    if (folder != juce::File())
        notice << " Check that this folder can be written to:\n" << folder.getFullPathName();
    return notice;
}

void savePresetAs (PresetManager& presets, juce::Component& alertParent, const Values& values, Reply reply)
{
    const auto target = userPresetFileFor (presetsFolder(), values.name);
    // Re-saving the loaded user preset under its own name overwrites it without asking, as does
    // any name whose file does not exist yet.
    const bool takenByAnother = target != juce::File() && target.exists() && target != currentUserPresetFile (presets);

    juce::Component::SafePointer<juce::Component> parent (&alertParent);
    if (! takenByAnother)
        return saveNow (presets, parent, values, std::move (reply));

    // The presets live as long as the processor, which outlives its editor: while the alert's parent
    // exists, so do the presets.
    openAlert (alertParent, replacePresetQuestion (presetDisplayName (target)), true,
               [&presets, parent, values, reply] (bool replace) {
                   // Both CANCEL and a vanished parent answer false, which keeps the plate open.
                   if (replace && parent != nullptr)
                       saveNow (presets, parent, values, reply);
                   else
                       reply (false);
               });
}
} // namespace tarvo::editor
