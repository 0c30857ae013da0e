// Pages of the maker's brand marks, the about information's painters and the about card in its
// update states, each card shown over a stand-in of the about plate's dark glass body.
#include "tools/gallery/GalleryPage.h"

#include "editor/AboutCard.h"
#include "editor/AboutInformation.h"
#include "ui/BrandMarks.h"
#include "ui/Palette.h"

using namespace tarvo;
using tarvo::gallery::caption;

namespace
{
constexpr int cardWidth = 960;
constexpr int cardHeight = 420;
constexpr int margin = 20;
const juce::Colour veiledEditor { 0xff202427 }; // stands in for the editor behind the plate
const juce::Colour brandGround { 0xff1b1e21 };
const juce::Colour badgeFrame { 0x30ffffff };   // marks the badge's bounds

// The veiled editor behind the about plate and the plate's glass body under the card.
void paintPlateBody (juce::Graphics& g, int width, int height, juce::Rectangle<float> card)
{
    // The page is filled twice: first with the editor colour, then with the shadow colour over the
    // full width and height. Only after that is the rounded body laid on top.
    g.fillAll (veiledEditor);
    g.setColour (ui::colours::shadow::cast);
    g.fillRect (0, 0, width, height);

    juce::Path body;
    // The body has a corner radius of 10. Its gradient runs from the card's top edge to its bottom
    // edge, so the shading follows the card's bounds, not the page's.
    body.addRoundedRectangle (card, 10.0f);
    g.setGradientFill (juce::ColourGradient::vertical (ui::colours::plate::aboutTop, card.getY(),
                                                       ui::colours::plate::aboutBottom, card.getBottom()));
    g.fillPath (body);
}

void paintCardPage (juce::Graphics& g, editor::AboutCard& card)
{
    // The card keeps its own size and is placed at (margin, margin). The plate body gets a page 2
    // × margin larger, so a 960 × 420 card gets a 1000 × 460 page, the size each about-card page
    // declares.
    const juce::Rectangle<int> bounds (margin, margin, card.getWidth(), card.getHeight());
    paintPlateBody (g, card.getWidth() + 2 * margin, card.getHeight() + 2 * margin, bounds.toFloat());
    gallery::paintComponent (g, card, bounds);
}

// A record whose update check answers when told to, as the toolbar's does.
struct CheckingInfo
{
    // This holds the callback the card hands over when a check starts. It is stored here and never
    // called, so the card is never told that the check ended.
    std::function<void (const juce::String&)> completion;

    editor::AboutInfo make()
    {
        auto info = editor::brand::aboutInfo();
        // The lambda captures this, so the record that make() returns refers back to the
        // CheckingInfo. The checking page therefore keeps the CheckingInfo on the stack for as
        // long as the card.
        info.onCheckForUpdates = [this] (std::function<void (const juce::String&)> done) { completion = std::move (done); };
        return info;
    }
};

editor::AboutInfo withStatus (int status, const juce::String& latest = {})
{
    auto info = editor::brand::aboutInfo();
    // Status and version are copied into the lambda, so every call of the provider gives back the
    // same fixed answer.
    info.updateProvider = [status, latest] { return editor::AboutUpdate { status, latest }; };
    return info;
}
} // namespace

TARVO_GALLERY_PAGE (brand_logo, "brand-logo", 620, 250)
{
    g.fillAll (brandGround);
    float y = 12.0f;
    for (const auto height : { 22.0f, 48.0f, 96.0f })
    {
        g.setColour (ui::colours::brand::logoInk);
        g.fillPath (ui::brand::placePath (ui::brand::logoMark(), ui::brand::logoDesignHeight, 12.0f, y, height));
        // The caption's x grows with the mark's height by a fixed factor, so it stays clear of the
        // mark. At height 48 it is 12 + 48 × 1058.1 / 256 + 12 ≈ 222.4.
        caption (g, "logo " + juce::String (height, 0), 12.0f + height * 1058.1f / 256.0f + 12.0f, y);
        // Rows step by height + 18, so the three marks start at y 12, 52 and 118.
        y += height + 18.0f;
    }
}

TARVO_GALLERY_PAGE (brand_wordmark, "brand-wordmark", 540, 130)
{
    g.fillAll (gallery::grounds::plateFace);
    float y = 12.0f;
    for (const auto height : { 12.0f, 24.0f, 48.0f })
    {
        g.setColour (tarvo::ui::colours::slate);
        g.fillPath (ui::brand::wordmark (12.0f, y, height));
        // As with the logo, the caption moves right with the height. At 24 it lands at 12 + 24 ×
        // 706.1 / 86 + 12 ≈ 221.1, and the rows start at y 12, 34 and 68.
        caption (g, "wordmark " + juce::String (height, 0), 12.0f + height * 706.1f / 86.0f + 12.0f, y);
        y += height + 10.0f;
    }
}

TARVO_GALLERY_PAGE (about_artwork, "about-artwork", 620, 220)
{
    g.fillAll (brandGround);
    const juce::Rectangle<float> badge (10.0f, 10.0f, 268.0f, 128.0f);
    g.setColour (badgeFrame);
    // The frames outline the exact rectangle each painter is handed.
    g.drawRect (badge, 1.0f);
    editor::brand::paintBadge (g, badge);
    caption (g, "badge 268 x 128", 10.0f, 144.0f);

    const juce::Rectangle<float> name (300.0f, 10.0f, 268.0f, 52.0f);
    g.drawRect (name, 1.0f);
    editor::brand::paintProductName (g, name);
    caption (g, "product name 268 x 52", 300.0f, 66.0f);

    const juce::Rectangle<float> small (300.0f, 100.0f, 64.0f, 64.0f);
    editor::brand::paintBadge (g, small);
    editor::brand::paintProductName (g, { 380.0f, 110.0f, 120.0f, 24.0f });
    // The maker logo's box has zero width and only a height of 22.
    editor::brand::paintMakerLogo (g, { 380.0f, 150.0f, 0.0f, 22.0f });
    caption (g, "small sizes", 300.0f, 190.0f);
}

TARVO_GALLERY_PAGE (about_card_not_checked, "about-card-not-checked", cardWidth + 2 * margin, cardHeight + 2 * margin)
{
    auto info = withStatus (editor::AboutUpdate::notChecked);
    // The web address is set so this card is drawn with one present.
    info.webUrl = "https://www.halvikdsp.example"; // as a build with the maker's site: the web key shows
    editor::AboutCard card (info);
    paintCardPage (g, card);
}

// The build's own record: in a build without the maker's addresses (the placeholders) the update
// row says checks are not set up and there is no web key.
TARVO_GALLERY_PAGE (about_card_this_build, "about-card-this-build", cardWidth + 2 * margin, cardHeight + 2 * margin)
{
    // This page uses the record exactly as the build returns it, with nothing overridden.
    editor::AboutCard card (editor::brand::aboutInfo());
    paintCardPage (g, card);
}

TARVO_GALLERY_PAGE (about_card_checking, "about-card-checking", cardWidth + 2 * margin, cardHeight + 2 * margin)
{
    CheckingInfo checking;
    editor::AboutCard card (checking.make());
    // The check is started, but the completion is only stored, so the painted card reflects a
    // check that has begun and not finished.
    card.checkForUpdates();
    paintCardPage (g, card);
}

TARVO_GALLERY_PAGE (about_card_update_available, "about-card-update-available", cardWidth + 2 * margin, cardHeight + 2 * margin)
{
    auto info = withStatus (editor::AboutUpdate::updateAvailable, "1.1.0");
    // A build number is set on the same record that reports the newer version 1.1.0.
    info.build = 123;
    editor::AboutCard card (info);
    paintCardPage (g, card);
}

TARVO_GALLERY_PAGE (about_card_up_to_date, "about-card-up-to-date", cardWidth + 2 * margin, cardHeight + 2 * margin)
{
    editor::AboutCard card (withStatus (editor::AboutUpdate::upToDate));
    paintCardPage (g, card);
}

TARVO_GALLERY_PAGE (about_card_plain, "about-card-without-artwork", cardWidth + 2 * margin, cardHeight + 2 * margin)
{
    auto info = withStatus (editor::AboutUpdate::checkFailed);
    // All three painter hooks are cleared, on a record that also reports a failed check, so one
    // page covers both.
    info.paintBadge = nullptr;
    info.paintProductName = nullptr;
    info.paintMakerLogo = nullptr;
    editor::AboutCard card (info);
    paintCardPage (g, card);
}

TARVO_GALLERY_PAGE (about_card_keys, "about-card-keys", 560, 150)
{
    g.fillAll (gallery::grounds::darkCard);
    const auto accent = tarvo::ui::colours::brand::red;
    struct State
    {
        const char* name;
        bool highlighted, down, enabled;
    };
    // There are four states. Hover sets highlighted only, down sets both highlighted and down, and
    // disabled clears enabled.
    const State states[] = { { "normal", false, false, true }, { "hover", true, false, true },
                             { "down", true, true, true }, { "disabled", false, false, false } };
    float x = 10.0f;
    for (const auto& state : states)
    {
        // The null pointer is cast so that both entries of the braced list have the type const
        // juce::Colour*; the loop variable's type is deduced from it. An accent gives a CHECK key
        // at y 10, and no accent gives a MANUAL key at y 60.
        for (const auto* keyAccent : { &accent, static_cast<const juce::Colour*> (nullptr) })
        {
            editor::AboutCard::Key key (keyAccent != nullptr ? "CHECK" : "MANUAL", {}, keyAccent);
            key.setEnabled (state.enabled);
            key.setBounds (0, 0, 110, 36);
            const auto y = keyAccent != nullptr ? 10.0f : 60.0f;
            // The state is saved inside the inner loop, so each translation is undone before the
            // next key. Each key sits at (0, 0) in its own bounds and is placed by the transform
            // alone.
            juce::Graphics::ScopedSaveState saved (g);
            g.addTransform (juce::AffineTransform::translation (x, y));
            key.paintButton (g, state.highlighted, state.down);
        }
        caption (g, state.name, x, 110.0f);
        // The columns fall at x 10, 140, 270 and 400, so the last key ends at 510 on the 560 px
        // page.
        x += 130.0f;
    }
}
