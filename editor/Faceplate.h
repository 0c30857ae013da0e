#pragma once

#include <JuceHeader.h>

#include "editor/KnobTwins.h"
#include "editor/ProcessorMeterSource.h"
#include "engine/UnitSerials.h"
#include "ui/Buttons.h"
#include "ui/EraSelector.h"
#include "ui/Knob.h"
#include "ui/LiveClock.h"
#include "ui/VuMeter.h"

#include <array>
#include <memory>

class TarvoProcessor;

namespace tarvo::ui
{
class ValueBubble;
class A1MenuLookAndFeel;
} // namespace tarvo::ui

namespace tarvo::editor
{
// The hardware front panel of one compressor unit, 900 x 293: INPUT / OUTPUT / ATTACK / RELEASE
// knobs, four latching ratio keys with an ALL key, four meter-mode keys, the VU meter, the lamp
// switch (BYPASS on unit 1, UNIT 2 ON on unit 2), the era switch and the serial plate that opens
// the unit menu. A panel is bound for its whole life to one set of parameter ids: the editor
// builds a new one when the edited stereo side or the unit link changes. Message thread only.
class Faceplate : public juce::Component, public tarvo::ui::LiveClock::Part
{
public:
    // stereoEditSide: 0 L / Mid, 1 Both, 2 R / Side. linked: unit 2 follows unit 1's parameters.
    Faceplate (TarvoProcessor& processor, ui::ValueBubble& bubble, int unit, bool linked, int stereoEditSide);
    ~Faceplate() override;

    // The quick guide's targets: 1 INPUT, 2 OUTPUT, else the ATTACK / RELEASE / ratio-key block.
    juce::Rectangle<int> getGuideArea (int step) const;
    // The Dual Unit choice (0 Off, 1 Serial, 2 Parallel); the artwork of unit 2 depends on it.
    void setDualUnitMode (int mode);
    void setEra (int era);

    // The unit menu on the serial plate (unit 1).
    void showUnitMenu();
    juce::PopupMenu buildUnitMenu();
    static juce::String unitDescription (int serial);
    void setUnit (int serial);
    void randomUnitSerial();
    // A serial from 2..9999 that is none of the characterised units (nor 2020, shown as 1967).
    static int drawRandomUnitSerial (juce::Random& random);

    // With Both edited and the stereo split on, carry knob changes and ratio-key clicks over to
    // the R / Side twins.
    void mirrorKnob (ui::Knob& knob, const char* twinId);
    void mirrorRatioKeys();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    // The signal lamp's step on its editor's live clock; at rest once a step would not show.
    void timerCallback() override;
    bool isAtRest() const override;
    void parentHierarchyChanged() override { followClockOf (*this); }

    // The characterised units of the unit menu.
    struct UnitPreset
    {
        int serial;
        const char* label;
        const char* description;
    };
    static const std::array<UnitPreset, 4> unitPresets;

    // Regions of the panel, in its own pixels.
    static juce::Rectangle<int> serialPlateArea() { return { 4, 72, 26, 150 }; }
    static juce::Rectangle<int> lampArea() { return { 788, 5, 74, 74 }; }

    // The shadow an object at centre on the panel casts away from the panel light.
    static void castShadow (juce::Graphics& g, const juce::Path& path, juce::Point<float> centre);
    // What the plate prints: the era title (with the Dual Unit mode on unit 2) and the serial.
    juce::String plateTitle() const;
    juce::String serialPlateText() const;
    // The name of this panel's cached layers: "plate/<serial>" (unit 1), "plate/unit2/<mode>".
    juce::String layerName() const;

    // Read-outs for the editor and its tests.
    int getUnit() const { return unit; }
    bool isLinked() const { return linked; }
    int getStereoEditSide() const { return stereoEditSide; }
    int getDualUnitMode() const { return dualUnitMode; }
    int getEra() const { return era; }
    int getDisplayedSerial() const { return displayedSerial; }
    int getCachedEra() const { return cachedEra; }
    float getLampLevel() const { return lampLevel; }
    bool isLampOn() const { return lampOn; }
    ui::Knob& getOutputKnob() { return outputKnob; }
    ui::Knob& getInputKnob() { return inputKnob; }
    ui::Knob& getAttackKnob() { return attackKnob; }
    ui::Knob& getReleaseKnob() { return releaseKnob; }
    ui::KeyButton& getRatioKey (int index) { return *ratioKeys[(size_t) index]; } // 0 = ratio 1
    ui::KeyButton& getAllKey() { return allKey; }
    ui::KeyButton& getMeterKey (int mode) { return *meterKeys[(size_t) mode]; }
    ui::VuMeter& getMeter() { return meter; }
    ui::BatToggle& getBypassKey() { return bypassKey; }
    ui::EraSelector& getEraSelector() { return eraSelector; }
    const juce::Image& getPlateImage() const { return plateImage; }
    const juce::Image& getChannelsImage() const { return channelsImage; }
    const juce::Image& getOverImage() const { return overImage; }

    // No drawing of its own; it takes the clicks so that its tooltip shows over the logo.
    class LogoTip : public juce::Component, public juce::SettableTooltipClient
    {
    };

private:
    juce::RangedAudioParameter& param (const juce::String& id) const;
    juce::String knobId (const char* mainId, const char* unit2Id, const char* sideId, const char* side2Id) const;
    bool unlinkedUnit2() const { return unit == 2 && ! linked; }
    bool mirroringActive() const;

    void placeKnob (ui::Knob& knob, int x, int y, int style);
    void coupleInputToOutput();
    void makeRatioKeys();
    void makeMeterKeys();
    void bindUnitSerial();
    bool allRatiosOn() const;
    void toggleAllButtons();
    void updateMeterKeys();
    void refreshDisplayedSerial();
    void repaintClipped (juce::Rectangle<int> area);
    void endOpenGestures();

    // The artwork: the three cached layers at the pixel scale, and the live glows and lamp.
    void updateLayers (float scale);
    void renderPlateLayer (juce::Graphics& g, float scale) const;
    void paintSerialPlate (juce::Graphics& g) const;
    juce::Image renderLegendLayer (float scale) const;
    void renderOverLayer (juce::Graphics& g) const;
    void paintKeyGlows (juce::Graphics& g) const;
    void paintKeyGlow (juce::Graphics& g, juce::Rectangle<float> face, bool redKey) const;
    void updateLampShadows (float scale);
    void paintSignalLamp (juce::Graphics& g) const;
    struct LampStep
    {
        bool on;
        float level;
    };
    LampStep nextLampStep() const;
    bool lampChanges (const LampStep&) const;

    int displayedSerial = tarvo::unitSerials::lightDrift;
    std::unique_ptr<juce::ParameterAttachment> unitSerialAttachment;
    std::unique_ptr<ui::A1MenuLookAndFeel> menuLookAndFeel;
    float lampLevel = 0.0f;
    bool lampOn = false;
    TarvoProcessor& processor;
    int era = 1;
    const int unit;
    int dualUnitMode = 0;
    const int stereoEditSide;
    const bool linked;

    juce::Image plateImage, channelsImage, overImage;
    const juce::Rectangle<int> channelsArea { 448, 50, 324, 206 };
    float cachedScale = 0.0f;
    int cachedEra = -1;
    juce::Image lampShadowImage, lampGlowImage; // the signal lamp's shadows at lampShadowScale
    float lampShadowScale = 0.0f;

    ui::Knob outputKnob, inputKnob, attackKnob, releaseKnob;

    std::array<std::unique_ptr<ui::KeyButton>, 4> ratioKeys;
    std::array<std::unique_ptr<juce::ButtonParameterAttachment>, 4> ratioAttachments;
    std::array<juce::RangedAudioParameter*, 4> ratioParams {};
    ui::KeyButton allKey { false, false };
    int savedRatioMask = 1;
    std::array<std::unique_ptr<ui::KeyButton>, 4> meterKeys;
    ProcessorMeterSource meterSource;
    ui::VuMeter meter;
    ui::BatToggle bypassKey;
    std::unique_ptr<juce::ButtonParameterAttachment> unit2OnAttachment;
    ui::EraSelector eraSelector;
    LogoTip logoTip;

    bool outputGestureOpen = false;
    // Gestures this panel holds open during a drag, so that a rebuild mid-drag can close them.
    tarvo::editor::KnobTwins knobTwins; // the R / Side twins of a Both edit

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Faceplate)
};
} // namespace tarvo::editor
