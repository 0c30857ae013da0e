/*
 * Builds the advanced drawer panel: knobs, lamps and segmented selectors for the sidechain,
 * saturation, headroom, oversampling and dual-unit settings, placed at fixed panel coordinates.
 * Three parameter attachments keep the view in step. The stereo mode shows or hides the LINK knob.
 * The dual-unit and unit-link parameters, together with the unit picker, drive updateHints, which
 * enables, dims and retitles the unit-2 controls and picks which sidechain filter knob is shown.
 * The two filter knobs are coupled through twins, so one knob can set both filters while both
 * units are picked.
 */
#include "editor/AdvancedDrawer.h"

#include "editor/PanelPainting.h"
#include "editor/PanelQueries.h"
#include "parameters/ParameterIds.h"
#include "processor/TarvoProcessor.h"
#include "ui/TextPainters.h"

namespace tarvo::editor
{
namespace
{
// The alpha of a control that is disabled because its dual-unit mode is off.
constexpr float dimmedAlpha = 0.4f;
constexpr float autoHeadroomZone = 0.12f; // share of the HEADROOM travel that means AUTO
// The decibel ends handed with the AUTO zone to the HEADROOM knob's detent.
constexpr float headroomLowDb = -24.0f;
constexpr float headroomHighDb = -6.0f;

juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}
} // namespace

AdvancedDrawer::AdvancedDrawer (TarvoProcessor& p, ui::ValueBubble& b) : Panel (p, b, 405.0f)
{
    // Each callback ignores the value it is given and reads the parameters again, so it sees every
    // related setting.
    stereoModeAttachment = std::make_unique<juce::ParameterAttachment> (parameter (paramIds::stereoMode),
                                                                        [this] (float) { showLinkKnob(); });
    dualUnitAttachment = std::make_unique<juce::ParameterAttachment> (parameter (paramIds::dualUnit),
                                                                      [this] (float) { updateHints(); });
    unitLinkAttachment = std::make_unique<juce::ParameterAttachment> (parameter (paramIds::unitLink),
                                                                      [this] (float) { updateHints(); });
    captions = drawerCaptions();

    // The two filter knob pointers are kept so updateHints can show one and hide the other.
    scHpfKnob = &knob (paramIds::scHpf, 136.8f, 30.0f, { "OFF", "500" },
                       utf8 ("SIDECHAIN HPF \xc2\xb7 less bass triggering the compressor"));
    scHpf2Knob = &knob (paramIds::scHpf2, 136.8f, 30.0f, { "OFF", "500" },
                        utf8 ("SIDECHAIN HPF, UNIT 2 \xc2\xb7 less bass triggering unit 2"));
    scales.pop_back(); // one scale for the two filter knobs
    // While both units are picked, one filter knob sets both filters.
    const auto bothUnits = [this] { return unitPicker.unit1 && unitPicker.unit2 && dualUnitState (processor).unlinked; };
    // Each knob is coupled to the other unit's filter parameter.
    twins.couple (*scHpfKnob, parameter (paramIds::scHpf2), bothUnits, KnobTwins::Follow::sameValue);
    twins.couple (*scHpf2Knob, parameter (paramIds::scHpf), bothUnits, KnobTwins::Follow::sameValue);
    unitPicker.setBounds (22, 19, 57, 25);
    addAndMakeVisible (unitPicker);
    segmented (paramIds::scHpfSlope, 202.3f, 19.5f, { "6", "12", "24" }, { 26.0f, 26.0f, 26.0f },
               utf8 ("SIDECHAIN HPF SLOPE \xc2\xb7 dB per octave"));
    knob (paramIds::scTilt, 349.1f, 30.0f, { "-6", "+6" }, "SIDECHAIN TILT");
    lamp (paramIds::scExt, 404.0f, 23.0f, "EXTERNAL SIDECHAIN");
    lamp (paramIds::scListen, 479.0f, 23.0f, "SIDECHAIN LISTEN");
    lamp (paramIds::delta, 576.6f, 23.0f, utf8 ("DELTA \xc2\xb7 hear only what the compressor takes away"));
    knob (paramIds::dryGain, 657.7f, 30.0f, { "OFF", "+6" },
          utf8 ("DRY \xc2\xb7 adds the uncompressed signal on top (parallel compression), as far as MIX is up"));
    knob (paramIds::fetDrive, 103.2f, 94.0f, { "0", "100" }, utf8 ("FET DRIVE \xc2\xb7 amount of FET distortion"));
    knob (paramIds::xfmrDrive, 184.4f, 94.0f, { "0", "100" }, utf8 ("TRANSFORMER \xc2\xb7 saturation"));
    lamp (paramIds::noise, 248.4f, 87.0f, utf8 ("NOISE \xc2\xb7 vintage hiss"));
    auto& headroom = knob (paramIds::headroom, 372.4f, 94.0f, { "AUTO", "-6" },
                           utf8 ("HEADROOM \xc2\xb7 internal operating level; fully left = AUTO (set per Era)"));
    knob (paramIds::nukeBlend, 453.9f, 94.0f, { "0", "100" }, utf8 ("NUKE \xc2\xb7 parallel all-buttons layer"));
    knob (paramIds::punch, 539.5f, 94.0f, { "0", "100" },
          utf8 ("PUNCH \xc2\xb7 gives transients back at high ratios and with all buttons (0 = off)"));
    knob (paramIds::catchTime, 624.5f, 94.0f, { "OFF", "2" }, utf8 ("CATCH \xc2\xb7 short lookahead (fixed latency)"));
    segmented (paramIds::os, 49.2f, 147.5f, { "1x", "2x", "4x" }, { 26.0f, 26.0f, 26.0f },
               utf8 ("OVERSAMPLING \xc2\xb7 during playback"));
    segmented (paramIds::osRender, 191.6f, 147.5f, { "SAME", "2x", "4x", "8x" }, { 36.3f, 26.0f, 26.0f, 26.0f },
               utf8 ("RENDER OVERSAMPLING \xc2\xb7 offline bounce"));
    lamp (paramIds::tracking, 382.6f, 151.0f, utf8 ("TRACKING \xc2\xb7 zero latency for recording"));
    segmented (paramIds::era2, 464.7f, 147.5f, { "A", "D", "F", "AE" }, { 26.0f, 26.0f, 26.0f, 26.0f },
               utf8 ("ERA 2 \xc2\xb7 revision of the second unit (Dual Unit)"));
    // This must be taken right after the ERA 2 selector is created, while that selector is still
    // the last one added.
    era2Selector = selectors.back().get();
    unitBlendKnob = &knob (paramIds::unitBlend, 650.2f, 158.0f, { "1", "2" },
                           utf8 ("UNIT BLEND \xc2\xb7 balance of the two units in parallel"));
    linkKnob = &knob (paramIds::link, linkPosition.x, linkPosition.y, { "0", "100" },
                      utf8 ("LINK \xc2\xb7 how much the two sides share one detector (100 = fully linked)"));
    scales.pop_back(); // the LINK scale is drawn live: the knob comes and goes with the stereo mode

    // The leftmost 12 % of the knob's travel sets the AUTO parameter, and those changes go through
    // the processor's undo manager.
    headroom.setDetent (parameter (paramIds::headroomAuto), "AUTO", autoHeadroomZone, headroomLowDb, headroomHighDb,
                        &processor.undoManager);
    unitPicker.onChange = [this] { updateHints(); };

    // Only the stereo-mode attachment gets an initial update. The dual-unit state is applied by
    // the direct updateHints call, so the view matches the stored values from the start.
    stereoModeAttachment->sendInitialUpdate();
    updateHints();
}

void AdvancedDrawer::showLinkKnob()
{
    if (linkKnob != nullptr)
        linkKnob->setVisible (juce::roundToInt (paramValue (processor, paramIds::stereoMode)) == 0);
    // paint draws the LINK label and scale only while the knob is visible, so they need a repaint
    // when it changes.
    repaint();
}

void AdvancedDrawer::updateHints()
{
    const auto s = dualUnitState (processor);
    if (era2Selector != nullptr)
    {
        era2Selector->setEnabled (s.on);
        era2Selector->setAlpha (s.on ? 1.0f : dimmedAlpha);
        era2Selector->setTooltip (s.on ? utf8 ("ERA 2 \xc2\xb7 revision of the second unit (Dual Unit)")
                                       : "Era of unit 2. Turn DUAL UNIT on (SER or PAR) to use it.");
    }
    if (unitBlendKnob != nullptr)
    {
        unitBlendKnob->setEnabled (s.parallel);
        unitBlendKnob->setAlpha (s.parallel ? 1.0f : dimmedAlpha);
        unitBlendKnob->setTooltip (s.parallel ? utf8 ("UNIT BLEND \xc2\xb7 balance of the two units in parallel")
                                              : "Unit 1/unit 2 balance in PAR mode. Set DUAL UNIT to PAR to use it.");
    }
    unitPicker.unit2Available = s.unlinked;
    unitPicker.locked = s.linked;
    // Without unlinked units, the picker is forced to unit 1 alone, which shows only the unit-1
    // filter knob.
    if (! s.unlinked)
    {
        unitPicker.unit1 = true;
        unitPicker.unit2 = false;
    }
    unitPicker.repaint();
    if (scHpfKnob != nullptr && scHpf2Knob != nullptr)
    {
        // Exactly one filter knob is visible. With both units picked, the unit-1 knob shows and,
        // through twins, sets both filters.
        scHpfKnob->setVisible (unitPicker.unit1);
        scHpf2Knob->setVisible (! unitPicker.unit1);
    }
    twins.closeInactive(); // a unit picked off mid-drag ends its filter's gesture
}

void AdvancedDrawer::paint (juce::Graphics& g)
{
    paintCachedBackground (g, "drawer");
    // The rest of the drawer comes from the cached background; only the LINK label and scale are
    // drawn live.
    if (linkKnob == nullptr || ! linkKnob->isVisible())
        return;
    const auto& style = ui::panelStyle (panelEra (processor));
    ui::drawLabel (g, "LINK", linkPosition.x - 43.0f, 25.5f, style);
    drawPanelKnobScale (g, linkPosition, { "0", "100" }, style);
}

void AdvancedDrawer::paintBackground (juce::Graphics& g, const ui::PanelStyle& style)
{
    paintDrawerSurface (g, style);
}
} // namespace tarvo::editor
