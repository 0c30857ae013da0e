/*
 * Draws and runs the 39-pixel bar across the top of the editor content: the logo key that opens
 * the quick guide, the preset name field with its step, default, save and save-as keys, undo and
 * redo, the peak lamp, the four unit slot keys and the menu key. The constructor builds the keys,
 * then listens to the preset broadcaster and the update checker; a message from either repaints
 * the whole bar, and update results also go to handleUpdateResult. Each timer tick drains the
 * processor's peakHold into a hold deadline and moves the slot keys to the processor's active
 * slot. The background is painted once per physical pixel scale and kept in the shared image
 * cache. The update banner's width follows its text, and it narrows the space left for the preset
 * name.
 */
#include "editor/Toolbar.h"

#include "base/MeterRest.h"
#include "editor/ContentWidth.h"
#include "editor/EditorContent.h"
#include "editor/PanelPainting.h"
#include "editor/PresetSaveAs.h"
#include "online/UpdateChecker.h"
#include "presets/FactoryPreset.h"
#include "presets/PresetMeta.h"
#include "presets/PresetMetaCache.h"
#include "presets/PresetsFolder.h"
#include "presets/UserPresetLibrary.h"
#include "processor/TarvoProcessor.h"
#include "ui/Fonts.h"
#include "ui/HardwareDetails.h"
#include "ui/ImageCache.h"
#include "ui/ImagePixels.h"
#include "ui/Palette.h"
#include "ui/PixelAlignedImage.h"
#include "ui/Shadows.h"
#include "ui/TextLine.h"
#include "ui/TextPainters.h"

namespace
{
using tarvo::ui::ToolButton;

// For example, a peak seen when the counter reads 10000 sets the deadline to 11500, and the lamp
// stays lit until a tick finds the counter past 11500.
constexpr int peakHoldMs = 1500;  // the lamp stays lit this long after the last peak over 0 dBFS
// Covers the PEAK label at x 694 and the glow ellipse (714 to 741, 5.5 to 32.5), so switching the
// lamp off also clears its glow.
const juce::Rectangle<int> peakRepaintArea { 684, 2, 60, 34 }; // the lamp's area grown by 10 px

// The bar, top to bottom; the logo key; the preset name's field.
const juce::Colour barTop { 0xff34414a };
const juce::Colour barBottom { 0xff262f35 };
const juce::Colour logoKeyShadow { 0x87000000 };
const juce::Colour logoKeyTopEdge { 0x40ffffff };
const juce::Colour nameField { 0xff0c0c0d };
const juce::Colour nameFieldOutline { 0xff2f3134 };
const juce::Colour nameInk { 0xffece6d2 };

// The peak lamp: its label, the well it sits in, its glow, the lens lit and dark (centre to edge).
const juce::Colour peakLabelInk { tarvo::ui::colours::text::caption.withAlpha ((juce::uint8) 0xaa) };
const juce::Colour peakLampWell { 0xb2000000 };
const juce::Colour peakGlow { 0x73ff3b2a };
const juce::Colour litPeakCentre { 0xffff8a70 };
const juce::Colour litPeakEdge { 0xffb3160c };
const juce::Colour darkPeakCentre { 0xff5a2420 };
const juce::Colour darkPeakEdge { 0xff1c0907 };

// The literals passed here carry non-ASCII characters as UTF-8 escapes, and fromUTF8 reads them as
// UTF-8 rather than as single-byte characters.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// An icon key: the glyph drawn centred in the key in the ink colour the key passes.
void setGlyph (ToolButton& key, const char* glyph, float height)
{
    // Only the pointer is captured, so the glyph must outlive the key; each caller passes a string
    // literal, which lasts for the whole run.
    key.drawIcon = [glyph, height] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink)
    { tarvo::editor::drawGlyph (g, area, ink, glyph, height); };
}
} // namespace

// The preset library reference comes from the processor and is used for every preset action below.
TarvoEditor::Toolbar::Toolbar (TarvoEditor& ownerEditor, TarvoProcessor& p)
    : editor (ownerEditor),
      processor (p),
      presets (p.presets()),
      prevKey (utf8 ("\xe2\x80\xb9"), false),
      nextKey (utf8 ("\xe2\x80\xba"), false),
      saveKey ("Save", false),
      saveAsKey ("Save As", false),
      undoKey ("undo", false),
      redoKey ("redo", false),
      menuKey ("menu", false),
      defaultKey ("default", false)
{
    setSize (tarvo::editor::contentWidth, TarvoEditor::toolbarHeight);
    buildKeys();
    presets.presetChangeBroadcaster.addChangeListener (this);
    tarvo::online::UpdateChecker::getInstance().addChangeListener (this);
    setTooltip (presetsTip());
}

// Undoes both registrations made in the constructor, so neither broadcaster calls back into a
// deleted toolbar.
TarvoEditor::Toolbar::~Toolbar()
{
    presets.presetChangeBroadcaster.removeChangeListener (this);
    tarvo::online::UpdateChecker::getInstance().removeChangeListener (this);
}

// Shared by the step, save and save-as keys and by the bar itself; tooltipAt hands the bar's copy
// out only over the name field.
juce::String TarvoEditor::Toolbar::presetsTip()
{
    return utf8 ("PRESETS \xc2\xb7 click the name for the list, arrows step through, Save / Save As keep your own");
}

void TarvoEditor::Toolbar::buildKeys()
{
    // One table row per text or icon key: the key member, its place in logical bar pixels, its
    // tooltip and its click action.
    struct KeySpec
    {
        ToolButton& key;
        juce::Rectangle<int> bounds;
        juce::String tooltip;
        std::function<void()> click;
    };
    const KeySpec keys[] = {
        { prevKey, { 114, 8, 22, 23 }, presetsTip(), [this] { stepPreset (-1); } },
        { nextKey, { 424, 8, 22, 23 }, presetsTip(), [this] { stepPreset (1); } },
        { defaultKey, { 452, 8, 24, 23 }, utf8 ("LOAD DEFAULT \xc2\xb7 back to the default preset"), [this] { presets.loadDefaultPreset(); } },
        { saveKey, { 482, 8, 40, 23 }, presetsTip(), [this] { save(); } },
        { saveAsKey, { 528, 8, 54, 23 }, presetsTip(), [this] { askSaveAs(); } },
        { undoKey, { 588, 7, 28, 24 }, utf8 ("UNDO \xc2\xb7 undo the last change"), [this] { processor.undoManager.undo(); } },
        { redoKey, { 622, 7, 28, 24 }, utf8 ("REDO \xc2\xb7 redo"), [this] { processor.undoManager.redo(); } },
        { menuKey, { 859, 6, 29, 25 }, utf8 ("MENU \xc2\xb7 window size and panel options"), [this] { showMenu(); } },
    };
    for (const auto& spec : keys)
    {
        spec.key.setBounds (spec.bounds);
        spec.key.setTooltip (spec.tooltip);
        // The std::function is copied into the key, so the table can go out of scope when
        // buildKeys returns.
        spec.key.onClick = spec.click;
        addAndMakeVisible (spec.key);
    }
    setGlyph (defaultKey, "\xe2\x9f\xb2", 14.0f); // ⟲
    setGlyph (undoKey, "\xe2\x86\xb6", 15.0f);    // ↶
    setGlyph (redoKey, "\xe2\x86\xb7", 15.0f);    // ↷
    setGlyph (menuKey, "\xe2\x98\xb0", 15.0f);    // ☰

    // Slot keys sit 30 px apart and are 24 px wide, leaving a 6 px gap between neighbours.
    const int slotX[] = { 739, 769, 799, 829 };
    const char* const slotNames[] = { "A", "B", "C", "D" };
    // The active slot is read only here; after that, followActiveSlot on each timer tick keeps the
    // keys in step.
    const int active = processor.getActiveSlot();
    for (int i = 0; i < 4; ++i)
    {
        auto key = std::make_unique<ToolButton> (slotNames[i], true);
        key->setBounds (slotX[i], 8, 24, 23);
        key->setTooltip (utf8 ("UNIT SLOT \xc2\xb7 four full settings snapshots, recalled at matched loudness. Click to switch"));
        key->setClickingTogglesState (true);
        // The radio group turns the other slot keys off when one turns on. The initial state is
        // set without notification, so no click message and no selectSlot call happen while the
        // keys are built.
        key->setRadioGroupId (slotRadioGroup, juce::dontSendNotification);
        key->setToggleState (i == active, juce::dontSendNotification);
        key->onClick = [this, i] { processor.selectSlot (i); };
        addAndMakeVisible (*key);
        slotKeys[(size_t) i] = std::move (key);
    }
}

//==============================================================================
// Presets

void TarvoEditor::Toolbar::stepPreset (int direction)
{
    // Rescanning before counting picks up user preset files added or removed on disk since the
    // last step.
    presets.rescanUserPresets();
    const int numFactory = tarvo::numFactoryPresets();
    const auto userFiles = presets.getUserPresets();
    const int total = numFactory + userFiles.size();
    if (total == 0)
        return;

    // A user preset file that cannot be read is stepped past, so the keys never stick on it.
    int target = presets.getCurrentPreset().index;
    for (int tries = 0; tries < total; ++tries)
    {
        if (direction < 0)
            target = target < 0 ? total - 1 : (target + total - 1) % total;
        else
            target = target < 0 ? 0 : (target + 1) % total;
        if (target < numFactory || tarvo::isReadablePresetFile (userFiles[target - numFactory]))
            break;
    }
    // A failed load shows a notice only for a user file; a factory preset that fails to load shows
    // none.
    if (! presets.loadPreset (target) && target >= numFactory)
        showNotice (tarvo::presetNotLoadedMessage (userFiles[target - numFactory])); // changed since the look
}

void TarvoEditor::Toolbar::save()
{
    const auto current = presets.getCurrentPreset();
    if (presets.isUserPresetIndex (current.index))
    {
        // Saving over the preset keeps its category, tags and description. The processor logs a
        // failed write; the notice tells the user.
        const auto file = presets.getUserPresets()[current.index - tarvo::numFactoryPresets()];
        // The metadata is read from the file before it is overwritten, then written back with the
        // new settings under the same name.
        if (! presets.saveUserPresetWithMeta (current.name, tarvo::readPresetMeta (file)))
            showNotice (tarvo::editor::presetSaveFailedNotice (current.name, tarvo::presetsFolder()));
    }
    else
        askSaveAs();
}

//==============================================================================
// Timer, change messages, mouse and tooltips

void TarvoEditor::Toolbar::timerCallback()
{
    // The millisecond counter wraps around, which is why the comparison below uses a signed
    // difference instead of a plain less-than.
    const auto now = juce::Time::getMillisecondCounter();
    // Exchanging with zero reads and clears the peak held since the last tick in one step, so a
    // peak arriving between two ticks is neither lost nor counted twice.
    if (processor.peakHold.exchange (0.0f) > tarvo::peakLampLevel)
        peakUntilMs = now + (juce::uint32) peakHoldMs;

    // Wrap-safe "now is before peakUntilMs".
    const bool lit = (juce::int32) (peakUntilMs - now) > 0;
    // The repaint happens only when the lamp changes state, and covers only the lamp's area, not
    // the whole bar.
    if (lit != peakLit)
    {
        peakLit = lit;
        repaint (peakRepaintArea);
    }

    followActiveSlot();
}

// A host state restore or undo may change the active slot while the window is open.
void TarvoEditor::Toolbar::followActiveSlot()
{
    // The clamp keeps an out-of-range slot number from indexing past the four keys.
    const int active = juce::jlimit (0, 3, processor.getActiveSlot());
    auto& key = *slotKeys[(size_t) active];
    // Turning this key on through its radio group turns the previously lit slot key off.
    if (! key.getToggleState())
        key.setToggleState (true, juce::dontSendNotification);
}

void TarvoEditor::Toolbar::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A preset change alters the name, and an update result alters the banner; both lie in the
    // same field, so the whole bar is repainted.
    repaint();
    if (source == &tarvo::online::UpdateChecker::getInstance())
        handleUpdateResult();
}

void TarvoEditor::Toolbar::mouseUp (const juce::MouseEvent& e)
{
    const auto position = e.position;
    // Right-button releases over the logo fall through to the checks below.
    if (logoArea.contains (position) && ! e.mods.isRightButtonDown())
    {
        editor.getContent().showQuickGuide();
        return;
    }
    // The banner lies inside the name field, so it is tested before the name; otherwise a click on
    // the banner would open the preset list.
    if (bannerBounds().contains (position))
    {
        showUpdatePlate();
        return;
    }
    // The callback is optional, and it receives the field's rounded bounds so the list can be
    // placed against it.
    if (nameArea.contains (position) && onPresetNameClick)
        onPresetNameClick (nameArea.toNearestInt());
}

juce::String TarvoEditor::Toolbar::getTooltip()
{
    // The tooltip window asks for this text, so the result depends on where the pointer is inside
    // the bar.
    return tooltipAt (getMouseXYRelative().toFloat());
}

juce::String TarvoEditor::Toolbar::tooltipAt (juce::Point<float> position)
{
    if (logoArea.contains (position))
        return utf8 ("TARVO-20 \xc2\xb7 click for the Quick guide (About: \xe2\x98\xb0 > About TARVO-20)");
    // Growing the small lamp's area by 3 px makes it easier to hover.
    if (peakArea.expanded (3.0f).contains (position))
        return utf8 ("PEAK \xc2\xb7 lights when the output goes over 0 dBFS \xc2\xb7 \xe2\x98\xb0 > Output Safety adds a soft ceiling at 0 dBFS");
    // Over the name field, this returns the presets tip set on the bar in the constructor.
    if (nameArea.contains (position))
        return SettableTooltipClient::getTooltip();
    return {};
}

//==============================================================================
// Painting

void TarvoEditor::Toolbar::paint (juce::Graphics& g)
{
    paintBackground (g);
    paintLogo (g);
    paintName (g);
    paintPeak (g);
    paintBanner (g);
}

void TarvoEditor::Toolbar::paintBackground (juce::Graphics& g)
{
    // The cache key includes the physical scale, so each display scale gets its own bitmap; at
    // scale 2.0 the bitmap is 1800 x 78.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto key = tarvo::ui::cacheKey (0, scale, "toolbarbg");
    auto& cache = tarvo::ui::imageCache();
    auto found = cache.find (key);
    if (found == cache.end())
    {
        // The shading pass reads and writes pixels: a software image keeps that cheap.
        auto image = tarvo::ui::paintedImage (juce::roundToInt (tarvo::editor::contentWidthF * scale),
                                              juce::roundToInt (39.0f * scale), [scale] (juce::Graphics& ig)
        {
            ig.addTransform (juce::AffineTransform::scale (scale));
            ig.setGradientFill (juce::ColourGradient::vertical (barTop, 0.0f, barBottom, 38.0f));
            ig.fillRect (0.0f, 0.0f, tarvo::editor::contentWidthF, 38.0f);
            ig.setColour (juce::Colours::black);
            ig.fillRect (0.0f, 38.0f, tarvo::editor::contentWidthF, 1.0f);
        }, juce::SoftwareImageType());
        tarvo::editor::shadePanelImage (image, juce::roundToInt (38.0f * scale));
        const auto native = tarvo::ui::nativeCopyOf (image);
        // Nothing is stored on failure, so the next paint tries again instead of reusing an empty
        // image.
        if (! native.isValid())
            return; // no pixels (a lost display, a failed allocation): no background, tried again next paint
        tarvo::ui::storeImage (key, native);
        // The lookup is repeated after storing because the earlier iterator pointed at end.
        found = cache.find (key);
    }
    tarvo::ui::drawPixelAligned (g, found->second, { 0.0f, 0.0f, tarvo::editor::contentWidthF, 39.0f });
}

void TarvoEditor::Toolbar::paintLogo (juce::Graphics& g)
{
    using namespace tarvo::ui;
    juce::Path key;
    key.addRoundedRectangle (12.0f, 7.0f, 24.0f, 24.0f, 5.0f);
    dropShadow (g, key, logoKeyShadow, 0.0f, 3.0f, 5.0f);
    g.setColour (tarvo::ui::colours::brand::redShade); // the key's side
    // The side is filled 2 px lower than the key face, so a red-shade edge shows below the face
    // and the key looks raised.
    g.fillRoundedRectangle (12.0f, 9.0f, 24.0f, 24.0f, 5.0f);
    g.setGradientFill (juce::ColourGradient::vertical (tarvo::ui::colours::brand::red, 7.0f, tarvo::ui::colours::brand::redDeep, 31.0f));
    g.fillPath (key);
    innerShadow (g, key, logoKeyTopEdge, 0.0f, 1.0f, 0.0f);
    g.setColour (colours::cream);
    g.fillPath (hourglassPath ({ 19.3125f, 11.5f, 9.375f, 15.0f })); // the mark at 0.9375 of 10 x 16

    // The product word, its second letter drawn as the mark.
    const auto wordFont = font (Face::barlowCondensedBlack, 22.0f, 0.01f);
    drawText (g, "T", 44.0f, 8.0f, 22.0f, anchorLeft, wordFont, colours::cream);
    g.setColour (colours::signal);
    // The mark fills the gap between the T, drawn at x 44, and RVO, which starts at x 66.24.
    g.fillPath (hourglassPath ({ 55.9f, 11.1f, 9.24f, 15.84f }));
    drawText (g, "RVO", 66.24f, 8.0f, 22.0f, anchorLeft, wordFont, colours::cream);
}

void TarvoEditor::Toolbar::paintName (juce::Graphics& g)
{
    juce::Path field;
    field.addRoundedRectangle (nameArea, 3.0f);
    g.setColour (nameField);
    g.fillPath (field);
    tarvo::ui::innerShadow (g, field, juce::Colours::black, 0.0f, 1.0f, 3.0f);
    g.setColour (nameFieldOutline);
    // The outline sits half a pixel inside the field (141.9, 6, 276, 26), so its 1-px stroke lands
    // on whole pixels.
    g.drawRoundedRectangle (142.4f, 6.5f, 275.0f, 25.0f, 3.0f, 1.0f);
    // A name too long for the field ends with an ellipsis inside it (before the banner, if shown).
    g.setColour (nameInk);
    tarvo::ui::drawTextInBox (g, tarvo::ui::font (tarvo::ui::Face::barlowCondensedSemiBold, 12.0f, 0.06f), presets.getCurrentPreset().name,
                              nameTextBounds(), juce::Justification::centredLeft, true);
}

juce::Rectangle<float> TarvoEditor::Toolbar::nameTextBounds() const
{
    constexpr float left = 154.9f, rightInset = 8.0f, bannerGap = 6.0f;
    const auto banner = bannerBounds();
    // Example: a 60-px banner starts at 352.9, so the name text ends at 346.9, making the text box
    // 192 px wide.
    const float right = banner.isEmpty() ? nameArea.getRight() - rightInset : banner.getX() - bannerGap;
    return { left, nameArea.getY(), right - left, nameArea.getHeight() };
}

void TarvoEditor::Toolbar::paintPeak (juce::Graphics& g)
{
    tarvo::ui::drawText (g, "PEAK", 694.0f, 12.0f, 14.0f, tarvo::ui::anchorLeft, tarvo::ui::font (tarvo::ui::Face::barlowCondensedSemiBold, 10.0f, 0.16f),
                         peakLabelInk);
    const float x0 = 722.0f, y0 = 13.5f;
    // The lamp's centre is 5.5 px in from the 11-px lens's corner, at 727.5, 19.
    const float cx = x0 + 5.5f, cy = 19.0f;
    g.setColour (peakLampWell);
    g.fillEllipse (x0 - 1.5f, y0 - 1.5f, 14.0f, 14.0f);
    if (peakLit)
    {
        // The radial glow fades to transparent 12 px from the centre and is drawn in a 27-px
        // circle behind the lens.
        g.setGradientFill (juce::ColourGradient (peakGlow, cx, cy, peakGlow.withAlpha ((juce::uint8) 0), cx + 12.0f, cy, true));
        g.fillEllipse (x0 - 8.0f, y0 - 8.0f, 27.0f, 27.0f);
        g.setGradientFill (juce::ColourGradient (litPeakCentre, cx - 2.0f, cy - 2.5f, litPeakEdge,
                                                 cx + 3.0f, y0 + 11.0f, true));
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (darkPeakCentre, cx - 2.0f, cy - 2.5f, darkPeakEdge,
                                                 cx + 3.0f, y0 + 11.0f, true));
    }
    g.fillEllipse (x0, y0, 11.0f, 11.0f);
    // The highlight on the lens is brighter when the lamp is lit (alpha 191) than when it is dark
    // (alpha 71).
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (peakLit ? 191 : 71)));
    g.fillEllipse (x0 + 2.5f, y0 + 2.0f, 3.0f, 2.2f);
}

//==============================================================================
// Update banner

juce::String TarvoEditor::Toolbar::bannerText() const
{
    auto& checker = tarvo::online::UpdateChecker::getInstance();
    // With no update available, the text is empty, so the banner bounds are empty and the banner
    // is neither painted nor tested for clicks.
    if (! checker.isUpdateAvailable())
        return {};
    return "UPDATE " + checker.getUpdateInfo().latest;
}

juce::Rectangle<float> TarvoEditor::Toolbar::bannerBounds() const { return bannerBoundsFor (bannerText()); }

void TarvoEditor::Toolbar::paintBanner (juce::Graphics& g) { paintBannerFor (g, bannerText()); }

juce::Rectangle<float> TarvoEditor::Toolbar::bannerBoundsFor (const juce::String& text)
{
    if (text.isEmpty())
        return {};
    // Inside the right end of the name field (141.9, 6, 276, 26), 5 px in from its edges.
    const float width = tarvo::ui::textLineWidth (tarvo::ui::font (tarvo::ui::Face::barlowCondensedBold, 10.0f, 0.12f), text) + 16.0f;
    // Example: text 40 px wide gives a banner 56 px wide at x 356.9, whose right edge 412.9 is 5
    // px inside the field's right end at 417.9.
    return { 141.9f + 276.0f - 5.0f - width, 11.0f, width, 16.0f };
}

void TarvoEditor::Toolbar::paintBannerFor (juce::Graphics& g, const juce::String& text)
{
    const auto r = bannerBoundsFor (text);
    if (r.isEmpty())
        return;
    g.setColour (tarvo::ui::colours::amber::light.withAlpha ((juce::uint8) 0x29));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (tarvo::ui::colours::amber::light.withAlpha ((juce::uint8) 0x99));
    // The stroke is inset by half a pixel to fall on whole pixels, and the width and height are
    // clamped at zero for a very small rectangle.
    g.drawRoundedRectangle (r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (r.getWidth() - 1.0f, 0.0f),
                            juce::jmax (r.getHeight() - 1.0f, 0.0f), 4.0f, 1.0f);
    tarvo::ui::drawText (g, text, r.getCentreX(), r.getY(), r.getHeight(), tarvo::ui::anchorCentre,
                         tarvo::ui::font (tarvo::ui::Face::barlowCondensedBold, 10.0f, 0.12f), tarvo::ui::colours::amber::ink);
}
