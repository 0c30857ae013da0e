/*
 * Builds the strip panel's lamps, selectors, keys and MIX knobs, and keeps them in step with the
 * processor. Attachments on stereoMode, stereoEdit and dualUnit rerun updateStereoLabels or
 * updateUnitLinkEnabled, so labels, the visible MIX knob and the link key follow changes from any
 * source. LEARN starts or cancels the processor's level measurement, and a 100 ms timer polls
 * until it ends to put the lamp out. ADVANCED stores its state on the processor and either reports
 * it through onAdvancedToggled or applies it itself.
 */
#include "editor/Strip.h"

#include "editor/PanelPainting.h"
#include "editor/PanelQueries.h"
#include "parameters/ParameterIds.h"
#include "processor/TarvoProcessor.h"
#include "ui/HardwareDetails.h"
#include "ui/Juce8Compat.h"
#include "ui/Palette.h"
#include "ui/ScaledMenu.h"

namespace tarvo::editor
{
namespace
{
constexpr int learnPollMs = 100; // how soon the LEARN lamp goes off after the measurement ends
constexpr int stereoBoth = 1;    // "stereoEdit": L / Mid, Both, R / Side
// Plain stereoMode value for M/S; the L/R menu item picks between 0 and 1.
constexpr int stereoModeMidSide = 2;

juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

const char* const advancedClosedText = "ADVANCED \xe2\x96\xbe"; // ▾
const char* const advancedOpenText = "ADVANCED \xe2\x96\xb4";   // ▴
} // namespace

Strip::Strip (TarvoProcessor& p, ui::ValueBubble& b) : Panel (p, b, 332.0f), GatedTimer (this)
{
    captions = stripCaptions();

    lamp (paramIds::autoGain, 80.3f, 29.0f, utf8 ("AUTO GAIN \xc2\xb7 keeps loudness matched while you tweak"));
    lamp (paramIds::colorOnly, 147.5f, 29.0f, utf8 ("COLOR \xc2\xb7 no compression, circuit colour only"));
    // No parameter backs this lamp; its state is set only by toggleLearn, the constructor and the
    // timer, so the pointer is kept.
    learnLamp = lamp (nullptr, 215.1f, 29.0f,
                      utf8 ("LEARN \xc2\xb7 listens to your track, sets INPUT, then matches the level to bypass "
                            "(about 6 s); click again to cancel"));
    addAndMakeVisible (modeLabel);
    segmented (paramIds::stereoEdit, 287.5f, 25.5f, { "LEFT", "=", "RIGHT" }, { 36.0f, 24.0f, 38.9f },
               utf8 ("STEREO SIDE \xc2\xb7 LEFT / MID or RIGHT / SIDE: the panel shows and sets only that side; = "
                     "makes the other side the same as the active one and links them"));
    // segmented appends to selectors, so back() is the stereo-side selector only until the next
    // segmented call.
    sideSelector = selectors.back().get();
    segmented (paramIds::dualUnit, 457.6f, 25.5f, { "OFF", "SER", "PAR" }, { 29.6f, 29.9f, 30.1f },
               utf8 ("DUAL UNIT \xc2\xb7 SER / PAR add a second unit under the first (series or parallel)"));
    unitLinkKey.setBounds (566, 25, 59, 26);
    unitLinkKey.setTooltip (utf8 ("UNIT LINK \xc2\xb7 on: both units share INPUT, OUTPUT, ATTACK, RELEASE and RATIO. "
                                  "Off: unit 2 has its own (starting from unit 1's settings)"));
    addAndMakeVisible (unitLinkKey);
    // Both MIX knobs share one spot; updateStereoLabels keeps exactly one of them visible.
    mixKnob = &knob (paramIds::mix, 672.6f, 36.0f, { "0", "100" }, utf8 ("MIX \xc2\xb7 dry / compressed blend"));
    sideMixKnob = &knob (paramIds::sideMix, 672.6f, 36.0f, { "0", "100" },
                         utf8 ("MIX \xc2\xb7 dry / compressed blend (right / side)"));

    learnLamp->onClick = [this] { toggleLearn(); };
    modeLabel.setBounds (244, 17, 42, 30);
    modeLabel.eraProvider = [this] { return panelEra (processor); };
    modeLabel.onClick = [this] { showStereoModeMenu(); };

    // Only a move onto Both from LEFT or RIGHT merges, passing the side that was being edited;
    // moves between sides leave the split alone.
    sideSelector->onChange = [this] (int oldIndex, int newIndex) {
        if (newIndex == stereoBoth && oldIndex != stereoBoth)
            processor.mergeStereoSplit (oldIndex);
    };

    // These callbacks run on every later change of the parameter, whether from the host, undo or a
    // control.
    stereoModeAttachment = std::make_unique<juce::ParameterAttachment> (parameter (paramIds::stereoMode),
                                                                        [this] (float) { updateStereoLabels(); });
    stereoEditAttachment = std::make_unique<juce::ParameterAttachment> (parameter (paramIds::stereoEdit),
                                                                        [this] (float) { updateStereoLabels(); });
    unitLinkAttachment = std::make_unique<juce::ButtonParameterAttachment> (parameter (paramIds::unitLink), unitLinkKey,
                                                                            &processor.undoManager);
    // Tagged with its paramId like the other controls, so code that finds controls by that
    // property finds this key.
    unitLinkKey.getProperties().set ("paramId", paramIds::unitLink);
    dualUnitAttachment = std::make_unique<juce::ParameterAttachment> (parameter (paramIds::dualUnit),
                                                                      [this] (float) { updateUnitLinkEnabled(); });
    // The attachment reports only changes, so the key's starting state is set here once.
    updateUnitLinkEnabled();

    // Must follow the sideMix knob call directly, since pop_back drops the last scale added.
    scales.pop_back(); // one scale for MIX and its right/side twin
    // sideMix follows MIX only while stereoEdit is Both and stereoSplit is on; then both sides
    // move together.
    twins.couple (*mixKnob, parameter (paramIds::sideMix), [this] {
        return juce::roundToInt (paramValue (processor, paramIds::stereoEdit)) == stereoBoth
               && paramValue (processor, paramIds::stereoSplit) > 0.5f;
    }, KnobTwins::Follow::sameChange);
    twins.closeWhenChanged (parameter (paramIds::stereoSplit));
    twins.closeWhenChanged (parameter (paramIds::stereoEdit));
    // Initial sync of labels and knob visibility, for the same reason as updateUnitLinkEnabled
    // above.
    updateStereoLabels();

    advancedKey.setButtonText (utf8 (advancedClosedText));
    advancedKey.setBounds (783, 24, 91, 29);
    advancedKey.setTooltip (utf8 ("ADVANCED \xc2\xb7 sidechain, character and quality settings"));
    advancedKey.onClick = [this] { toggleAdvanced(); };
    addAndMakeVisible (advancedKey);

    // An editor opened while a level set is measuring shows it, and a click cancels it.
    if (processor.isAutoSetMeasuring())
    {
        // dontSendNotification keeps onClick, and so toggleLearn, from firing and cancelling the
        // running measurement.
        learnLamp->setToggleState (true, juce::dontSendNotification);
        startTimer (learnPollMs);
    }
}

Strip::~Strip()
{
    // Stops polling before the lamp and the rest of the strip are destroyed.
    stopTimer();
}

void Strip::toggleLearn()
{
    // The processor's measuring flag decides between start and cancel, so a measurement started
    // before the editor opened is cancelled on click.
    if (! processor.isAutoSetMeasuring())
    {
        processor.beginAutoSet();
        learnLamp->setToggleState (true, juce::dontSendNotification);
        startTimer (learnPollMs);
    }
    else
    {
        processor.cancelAutoSet();
        learnLamp->setToggleState (false, juce::dontSendNotification);
        stopTimer();
    }
}

void Strip::timerCallback()
{
    // Every 100 ms: while measuring nothing changes; once the measurement ends by itself the lamp
    // goes off and polling stops.
    if (processor.isAutoSetMeasuring())
        return;
    learnLamp->setToggleState (false, juce::dontSendNotification);
    stopTimer();
}

void Strip::updateStereoLabels()
{
    const int mode = juce::roundToInt (paramValue (processor, paramIds::stereoMode));
    const int side = juce::roundToInt (paramValue (processor, paramIds::stereoEdit));
    if (sideSelector != nullptr)
    {
        // The middle segment, index 1, is Both in either mode; only the outer labels change for
        // M/S.
        sideSelector->labels = mode == stereoModeMidSide ? juce::StringArray { "MID", "=", "SIDE" }
                                                         : juce::StringArray { "LEFT", "=", "RIGHT" };
        sideSelector->repaint();
    }
    if (mixKnob != nullptr && sideMixKnob != nullptr)
    {
        // Side index 2 (RIGHT or SIDE) shows the sideMix knob; LEFT and Both show MIX.
        mixKnob->setVisible (side != 2);
        sideMixKnob->setVisible (side == 2);
    }
    modeLabel.midSide = mode == stereoModeMidSide;
    modeLabel.repaint();
    repaint();
}

void Strip::updateUnitLinkEnabled()
{
    const bool usable = dualUnitState (processor).unitLinkUsable;
    unitLinkKey.setEnabled (usable);
    // A disabled key is also dimmed to 40 % opacity so the change is visible.
    unitLinkKey.setAlpha (usable ? 1.0f : 0.4f);
}

void Strip::setStereoMode (float plainValue)
{
    auto& p = parameter (paramIds::stereoMode);
    p.beginChangeGesture();
    // The plain value is snapped to the range and normalised, inside one gesture so the host
    // records a single edit.
    p.setValueNotifyingHost (p.convertTo0to1 (p.getNormalisableRange().snapToLegalValue (plainValue)));
    p.endChangeGesture();
}

void Strip::showStereoModeMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLook);
    // The menu actions check this pointer, so a strip deleted while the menu is open is not
    // touched.
    juce::Component::SafePointer<Strip> safe (this);

    juce::PopupMenu::Item leftRight ("L/R");
    leftRight.shortcutKeyDescription = utf8 ("LEFT \xc2\xb7 RIGHT");
    leftRight.isTicked = ! modeLabel.midSide;
    leftRight.action = [safe] {
        if (safe == nullptr)
            return;
        auto& p = safe->processor;
        // L/R keeps a split or a single edited side as Dual Mono; Link would merge them.
        const bool split = paramValue (p, paramIds::stereoSplit) > 0.5f
                           || juce::roundToInt (paramValue (p, paramIds::stereoEdit)) != stereoBoth;
        safe->setStereoMode (split ? 1.0f : 0.0f);
    };
    menu.addItem (std::move (leftRight));

    juce::PopupMenu::Item midSide ("M/S");
    midSide.shortcutKeyDescription = utf8 ("MID \xc2\xb7 SIDE");
    midSide.isTicked = modeLabel.midSide;
    midSide.action = [safe] {
        if (safe != nullptr)
            safe->setStereoMode (2.0f);
    };
    menu.addItem (std::move (midSide));
    ui::compat::numberActionRows (menu);

    ui::showScaledMenu (std::move (menu), menuLook, modeLabel, juce::PopupMenu::Options().withMinimumWidth (170));
}

void Strip::toggleAdvanced()
{
    // The new state is stored on the processor first; with onAdvancedToggled set, the owner
    // decides when to call setAdvancedOpen.
    const bool open = ! advancedOpen;
    processor.advancedOpen.store (open);
    if (onAdvancedToggled)
        onAdvancedToggled (open);
    else
        setAdvancedOpen (open);
}

void Strip::setAdvancedOpen (bool open)
{
    advancedOpen = open;
    advancedKey.setToggleState (open, juce::dontSendNotification);
    advancedKey.setButtonText (utf8 (open ? advancedOpenText : advancedClosedText));
}

void Strip::paint (juce::Graphics& g)
{
    paintCachedBackground (g, "strip");
}

void Strip::paintBackground (juce::Graphics& g, const ui::PanelStyle& style)
{
    paintStripSurface (g, style);
}

void Strip::paintOverChildren (juce::Graphics& g)
{
    if (sideSelector == nullptr)
        return;
    const int side = juce::roundToInt (paramValue (processor, paramIds::stereoEdit));
    // With Both selected there is no single side, so no lamp is drawn.
    if (side == stereoBoth)
        return;
    // An amber lamp over the edited side's segment.
    const int i = juce::jlimit (0, sideSelector->labels.size() - 1, side);
    const float cx = (float) sideSelector->getX() + sideSelector->segmentBounds (i).getCentreX();
    // Centred on the segment and 3.5 px above the selector, in strip coordinates because the
    // selector's position is added.
    const float cy = (float) sideSelector->getY() - 3.5f;
    // A radial gradient fading to transparent over 5 px forms the glow, with a 2 px ink dot drawn
    // on top at its centre.
    g.setGradientFill (juce::ColourGradient (tarvo::ui::colours::amber::light.withAlpha ((juce::uint8) 0x8c), cx, cy, tarvo::ui::colours::amber::light.withAlpha ((juce::uint8) 0x00), cx + 5.0f, cy,
                                             true));
    g.fillEllipse (cx - 5.0f, cy - 5.0f, 10.0f, 10.0f);
    g.setColour (tarvo::ui::colours::amber::ink);
    g.fillEllipse (cx - 1.0f, cy - 1.0f, 2.0f, 2.0f);
}
} // namespace tarvo::editor
