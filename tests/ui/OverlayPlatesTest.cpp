// The about plate, the update plate and the notice plate over a plain parent shown on a headless
// desktop: layout, a few painted points, hover, and every way each one closes.
#include "editor/AboutPlate.h"
#include "editor/NoticePlate.h"
#include "editor/UpdatePlate.h"
#include "editor/AboutInformation.h"
#include "tests/support/EventWait.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/Fonts.h"
#include "ui/OverlayFrame.h"
#include "ui/TextLine.h"
#include "ui/WordBreak.h"
#include "ui/WrappedTextLayout.h"

#include <gtest/gtest.h>

namespace
{
namespace rig = tarvo::test::ui;
using rig::pixelNear;
using rig::pumpMessages;

const juce::KeyPress escape (juce::KeyPress::escapeKey);
const juce::KeyPress shiftEscape (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0);

// What lies under the plates: one flat grey, so its blurred snapshot is the same grey. Like the
// editor, it deletes the plates still open on it when it goes.
struct Backdrop : juce::Component
{
    ~Backdrop() override { tarvo::ui::deleteOpenOverlays (*this); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff606060)); }
};

// The veil 0x800a0c0e over the grey backdrop.
const juce::Colour veiledGrey (0xff353637);

// Pixels of light text (labels, notes) inside area.
int litPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += image.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
    return count;
}

// A parent on the desktop for one test, and the way to tell whether a plate is still there.
class PlateRig
{
public:
    explicit PlateRig (int width = 900, int height = 405)
    {
        parent.setSize (width, height);
        window = std::make_unique<rig::DesktopWindow> (parent);
    }

    template <typename Plate>
    bool isOpen (const juce::Component::SafePointer<Plate>& plate) const
    {
        return plate != nullptr && plate->isVisible();
    }

    // After a dismissal: hidden at once, and deleted once the posted message is handled.
    template <typename Plate>
    testing::AssertionResult closedAndDeleted (juce::Component::SafePointer<Plate>& plate)
    {
        if (plate != nullptr && plate->isVisible())
            return testing::AssertionFailure() << "still visible";
        tarvo::test::waitFor ([&] { return plate == nullptr; }, [] { pumpMessages (10); });
        if (plate != nullptr)
            return testing::AssertionFailure() << "hidden but never deleted";
        if (parent.getNumChildComponents() != 0)
            return testing::AssertionFailure() << "the parent still has children";
        return testing::AssertionSuccess();
    }

    Backdrop parent;
    std::unique_ptr<rig::DesktopWindow> window;
};

//==============================================================================
TEST (AboutPlateTest, CardShrinksToFitDownToThirtyPercent)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<float> card;
        float scale;
    };
    const float s = 872.0f / 960.0f; // the 28-px margin of a 900-wide plate
    const Case cases[] = {
        { 900, 600, { 14.0f, (600.0f - 420.0f * s) / 2.0f, 872.0f, 420.0f * s }, s },
        { 1200, 700, { 120.0f, 140.0f, 960.0f, 420.0f }, 1.0f }, // never enlarged
        { 900, 154, { 306.0f, 14.0f, 288.0f, 126.0f }, 0.3f },
        { 900, 100, { 306.0f, -13.0f, 288.0f, 126.0f }, 0.3f },  // overflows, centred
    };
    for (const auto& c : cases)
    {
        AboutPlate plate ({}, tarvo::editor::brand::aboutInfo());
        plate.setSize (c.width, c.height);
        const auto card = plate.cardBounds();
        EXPECT_NEAR (card.getX(), c.card.getX(), 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR (card.getY(), c.card.getY(), 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR (card.getWidth(), c.card.getWidth(), 0.01f);
        EXPECT_NEAR (card.getHeight(), c.card.getHeight(), 0.01f);
        EXPECT_EQ (plate.getCard().getBounds(), juce::Rectangle<int> (0, 0, 960, 420)) << "laid out at full size";
        EXPECT_NEAR (plate.getCard().getTransform().mat00, c.scale, 1.0e-5f);
    }
    EXPECT_NEAR (872.0f / 960.0f * 420.0f, 381.5f, 0.01f);
}

TEST (AboutPlateTest, PaintsVeilAndCardAndClosesByEscapeOrAClickOutside)
{
    const tarvo::test::ScopedHome home ("about-plate");
    PlateRig plates (900, 600);
    juce::Component::SafePointer<AboutPlate> plate (&AboutPlate::showOver (plates.parent, tarvo::editor::brand::aboutInfo()));
    ASSERT_TRUE (plates.isOpen (plate));
    EXPECT_EQ (plate->getBounds(), plates.parent.getLocalBounds());
    EXPECT_TRUE (plate->hasKeyboardFocus (true));

    const auto image = rig::renderComponent (plates.parent);
    EXPECT_TRUE (pixelNear (image, 450, 40, veiledGrey, 3)) << "veiled blur above the card";
    // The card's outer rim (0x99000000) darkens the card's left edge below the veil's grey.
    EXPECT_LT (image.getPixelAt (14, 300).getBrightness(), veiledGrey.getBrightness() - 0.03f);

    // Shift+Escape is swallowed without closing; a click on the card's body does nothing.
    EXPECT_TRUE (plates.window->pressKey (shiftEscape));
    plates.window->click ({ 450.0f, 590.0f - 109.25f - 20.0f });
    rig::runPostedMessages();
    EXPECT_TRUE (plates.isOpen (plate));

    EXPECT_TRUE (plates.window->pressKey (escape));
    EXPECT_TRUE (plates.closedAndDeleted (plate));

    plate = &AboutPlate::showOver (plates.parent, tarvo::editor::brand::aboutInfo());
    plates.window->click ({ 450.0f, 100.0f }); // just above the card (its top is at 109.25)
    EXPECT_TRUE (plates.closedAndDeleted (plate));
}

//==============================================================================
tarvo::online::UpdateInfo updateWith (int notes, const juce::String& url = "https://example.org/tarvo-20.zip")
{
    tarvo::online::UpdateInfo info;
    info.latest = "1.1.0";
    info.released = "2026-12-01";
    info.downloadUrl = url;
    for (int i = 0; i < notes; ++i)
        info.notes.add ("Note " + juce::String (i + 1));
    return info;
}

TEST (UpdatePlateTest, CardHeightFollowsUpToSixNotesAndKeysSitOnItsBottomRow)
{
    struct Case
    {
        int notes;
        float height;
    };
    for (const auto& c : { Case { 0, 150.0f }, Case { 3, 204.0f }, Case { 6, 258.0f }, Case { 9, 258.0f } })
    {
        UpdatePlate plate ({}, updateWith (c.notes));
        plate.setSize (900, 405);
        const auto card = plate.cardBounds();
        EXPECT_EQ (card, juce::Rectangle<float> (230.0f, 202.5f - c.height / 2.0f, 440.0f, c.height)) << c.notes;
        EXPECT_EQ (plate.laterBounds(), juce::Rectangle<float> (card.getRight() - 92.0f, card.getY() + c.height - 46.0f, 64.0f, 26.0f));
        EXPECT_EQ (plate.downloadBounds(), juce::Rectangle<float> (card.getRight() - 196.0f, card.getY() + c.height - 46.0f, 96.0f, 26.0f));
    }
    UpdatePlate none ({}, updateWith (0));
    none.setSize (900, 405);
    EXPECT_FLOAT_EQ (none.laterBounds().getY() - none.cardBounds().getY(), 104.0f);
}

TEST (UpdatePlateTest, DownloadKeyOnlyForAnHttpsAddress)
{
    for (const auto& [url, offered] : { std::pair<const char*, bool> { "https://example.org/t.zip", true },
                                        { "HTTPS://x", true }, { "https://", false },
                                        { "http://example.org/t.zip", false }, { "", false },
                                        { "ftp://example.org/t.zip", false },
                                        { "https://example.org/t 1.zip", false }, // refused by the opener
                                        { "https://example.org/t.zip\n--help", false } })
    {
        UpdatePlate plate ({}, updateWith (2, url));
        plate.setSize (900, 405);
        EXPECT_EQ (! plate.downloadBounds().isEmpty(), offered) << url;
        if (! offered)
        {
            EXPECT_EQ (plate.downloadBounds(), juce::Rectangle<float>()) << url;
        }
    }
}

TEST (UpdatePlateTest, PaintsNotesUpToSixAndTheDownloadKeyOnlyWithALink)
{
    const auto render = [] (int notes, const juce::String& url) {
        Backdrop parent;
        parent.setSize (900, 405);
        UpdatePlate::showOver (parent, updateWith (notes, url));
        return rig::renderComponent (parent);
    };
    const auto withLink = render (9, "https://example.org/t.zip");
    const auto withoutLink = render (9, "https://example.org/t 1.zip"); // https, but the opener refuses it

    UpdatePlate geometry ({}, updateWith (9));
    geometry.setSize (900, 405);
    const auto download = geometry.downloadBounds().toNearestInt();
    const auto card = geometry.cardBounds();
    EXPECT_TRUE (pixelNear (withLink, 450, 30, veiledGrey, 3)) << "veiled blur above the card";

    // The DOWNLOAD key's label is there only with a link.
    EXPECT_GT (litPixels (withLink, download), 20);
    EXPECT_EQ (litPixels (withoutLink, download), 0);
    EXPECT_GT (litPixels (withoutLink, geometry.laterBounds().toNearestInt()), 20);

    // Note rows: light text in row 6, nothing in the row a seventh note would take.
    const auto hasText = [&withLink, &card] (float rowTop) {
        for (int y = (int) (card.getY() + rowTop); y < (int) (card.getY() + rowTop + 16.0f); ++y)
            for (int x = (int) card.getX() + 28; x < (int) card.getX() + 120; ++x)
                if (withLink.getPixelAt (x, y).getBrightness() > 0.6f)
                    return true;
        return false;
    };
    EXPECT_TRUE (hasText (96.0f + 18.0f * 5.0f));
    EXPECT_FALSE (hasText (96.0f + 18.0f * 6.0f));
}

TEST (UpdatePlateTest, HoverFollowsThePointerAndEveryClosingPathWorks)
{
    const tarvo::test::ScopedHome home ("update-plate");
    const tarvo::test::RecordingOpener opener (home.home());
    PlateRig plates;
    const auto url = juce::String ("https://example.org/tarvo-20-1.1.0.zip");
    juce::Component::SafePointer<UpdatePlate> plate (&UpdatePlate::showOver (plates.parent, updateWith (3, url)));
    ASSERT_TRUE (plates.isOpen (plate));
    EXPECT_TRUE (plate->hasKeyboardFocus (true));
    const auto download = plate->downloadBounds().getCentre(), later = plate->laterBounds().getCentre();
    const auto betweenKeys = juce::Point<float> (plate->laterBounds().getX() - 4.0f, later.y);

    plates.window->moveTo (download);
    EXPECT_EQ (plate->getHover(), UpdatePlate::overDownload);
    plates.window->moveTo (later);
    EXPECT_EQ (plate->getHover(), UpdatePlate::overLater);
    plates.window->moveTo (betweenKeys);
    EXPECT_EQ (plate->getHover(), UpdatePlate::none);

    // On the card between the keys nothing happens; Shift+Escape is swallowed.
    plates.window->click (betweenKeys);
    EXPECT_TRUE (plates.window->pressKey (shiftEscape));
    EXPECT_TRUE (plates.isOpen (plate));

    // DOWNLOAD hands the address to the browser and closes in the same click.
    plates.window->click (download);
    EXPECT_TRUE (plates.closedAndDeleted (plate));
    const auto args = opener.waitForArguments();
    ASSERT_EQ (args.size(), 2);
    EXPECT_EQ (args[1], url);

    plate = &UpdatePlate::showOver (plates.parent, updateWith (3, url));
    plates.window->click (plate->laterBounds().getCentre());
    EXPECT_TRUE (plates.closedAndDeleted (plate));

    plate = &UpdatePlate::showOver (plates.parent, updateWith (3, url));
    plates.window->click ({ plate->cardBounds().getX() - 2.0f, 200.0f }); // just outside the card
    EXPECT_TRUE (plates.closedAndDeleted (plate));

    plate = &UpdatePlate::showOver (plates.parent, updateWith (3, url));
    EXPECT_TRUE (plates.window->pressKey (escape));
    EXPECT_TRUE (plates.closedAndDeleted (plate));

    // Without a link the DOWNLOAD place is plain card: no hover, no browser, no closing.
    opener.forget();
    plate = &UpdatePlate::showOver (plates.parent, updateWith (3, "http://example.org/t.zip"));
    plates.window->moveTo (download);
    EXPECT_EQ (plate->getHover(), UpdatePlate::none);
    plates.window->click (download);
    rig::runPostedMessages();
    EXPECT_TRUE (plates.isOpen (plate));
    EXPECT_FALSE (opener.started());
    plate->dismiss();
    EXPECT_TRUE (plates.closedAndDeleted (plate));

    // A feed's https address with white space or a control character gets no DOWNLOAD key (the
    // opener would refuse it): a click there leaves the plate open and reaches no browser.
    for (const auto* unsafe : { "https://example.org/t.zip --new-window", "https://example.org/t.zip\t-x",
                                "https://example.org/t.zip\xc2\x85" })
    {
        plate = &UpdatePlate::showOver (plates.parent, updateWith (3, juce::String::fromUTF8 (unsafe)));
        EXPECT_TRUE (plate->downloadBounds().isEmpty()) << unsafe;
        plates.window->click (download);
        rig::runPostedMessages();
        EXPECT_TRUE (plates.isOpen (plate)) << unsafe;
        EXPECT_FALSE (opener.started()) << unsafe;
        plate->dismiss();
        EXPECT_TRUE (plates.closedAndDeleted (plate)) << unsafe;
    }
}

//==============================================================================
TEST (NoticePlateTest, ShowsTitleAndWrappedMessageAndClosesEveryWay)
{
    PlateRig plates;
    const juce::String message ("Could not check for updates. Check the connection and try again later.");
    juce::Component::SafePointer<NoticePlate> plate (&NoticePlate::showNotice (plates.parent, message));
    ASSERT_TRUE (plates.isOpen (plate));
    EXPECT_EQ (plate->getTitle(), "TARVO-20");
    EXPECT_EQ (plate->getMessage(), message);
    EXPECT_TRUE (plate->hasKeyboardFocus (true));

    // The card is centred; the message wraps inside it (two lines at 344 px), so it is taller
    // than a one-line notice.
    const auto card = plate->cardBounds();
    EXPECT_FLOAT_EQ (card.getCentreX(), 450.0f);
    EXPECT_FLOAT_EQ (card.getCentreY(), 202.5f);
    NoticePlate oneLine ("TARVO-20", "Short.");
    oneLine.setSize (900, 405);
    EXPECT_GT (card.getHeight(), oneLine.cardBounds().getHeight() + 10.0f);

    const auto image = rig::renderComponent (plates.parent);
    EXPECT_TRUE (pixelNear (image, 450, 20, veiledGrey, 3));
    EXPECT_GT (litPixels (image, plate->okBounds().toNearestInt()), 10) << "the OK key's label";
    EXPECT_GT (litPixels (image, card.withTrimmedTop (56.0f).withHeight (16.0f).toNearestInt()), 40) << "the message";

    // A click on the card and Shift+Escape do nothing; every other way closes.
    plates.window->click ({ card.getCentreX() - 100.0f, card.getCentreY() });
    EXPECT_TRUE (plates.window->pressKey (shiftEscape));
    EXPECT_TRUE (plates.isOpen (plate));
    plates.window->click (plate->okBounds().getCentre());
    EXPECT_TRUE (plates.closedAndDeleted (plate));

    plate = &NoticePlate::showNotice (plates.parent, message);
    plates.window->click ({ 450.0f, card.getY() - 3.0f });
    EXPECT_TRUE (plates.closedAndDeleted (plate));

    for (const auto& key : { escape, juce::KeyPress (juce::KeyPress::returnKey) })
    {
        plate = &NoticePlate::showNotice (plates.parent, message);
        EXPECT_TRUE (plates.window->pressKey (key));
        EXPECT_TRUE (plates.closedAndDeleted (plate));
    }
}

// A file path without blanks, as a failed load names it: far wider than the card's 344 px.
const juce::String path ("/home/someone/Documents/Halvik_DSP/TARVO-20/Presets/"
                         "An_Extremely_Long_Preset_Name_Without_Any_Blanks_At_All_That_Goes_On.tarvo20");

TEST (NoticePlateTest, AWordWiderThanTheCardIsBrokenAcrossLinesInsideIt)
{
    const auto messageFont = tarvo::ui::font (tarvo::ui::Face::barlowRegular, 13.0f, 0.0f);
    ASSERT_GT (tarvo::ui::textLineWidth (messageFont, path), 2.0f * 344.0f);

    // Every piece fits; together they are the word; short words stay whole.
    const auto broken = tarvo::ui::withLongWordsBroken ("Cannot read " + path + " now.", messageFont, 344.0f);
    const auto pieces = juce::StringArray::fromTokens (broken, " \n", "");
    EXPECT_GE (pieces.size(), 3);
    for (const auto& piece : pieces)
        EXPECT_LE (tarvo::ui::textLineWidth (messageFont, piece), 344.0f) << piece;
    EXPECT_EQ (broken.removeCharacters ("\n"), "Cannot read " + path + " now.");
    EXPECT_TRUE (broken.startsWith ("Cannot read "));

    PlateRig plates;
    juce::Component::SafePointer<NoticePlate> plate (&NoticePlate::showNotice (plates.parent, "Cannot read " + path));
    const auto card = plate->cardBounds();
    const auto image = rig::renderComponent (plates.parent);
    // The text stands in the card's 28 px margins, never past them: nothing lit in the right margin
    // of the message rows, and the message takes at least three rows.
    const auto rows = juce::Rectangle<float> (card.getX(), card.getY() + 56.0f, card.getWidth(),
                                              plate->okBounds().getY() - 9.0f - card.getY() - 56.0f);
    EXPECT_EQ (litPixels (image, rows.withTrimmedLeft (card.getWidth() - 26.0f).toNearestInt()), 0);
    EXPECT_GE (rows.getHeight(), 3.0f * 16.0f);
    for (int line = 0; line < 3; ++line)
        EXPECT_GT (litPixels (image, rows.withTrimmedTop ((float) line * 19.0f).withHeight (16.0f).toNearestInt()), 20) << line;
}

// Breaking a long word measures it piece by piece, so the plate lays its message out once: paints,
// the pointer moving over the keys and a new plate size all reuse that layout.
TEST (NoticePlateTest, LaysItsMessageOutOnceWhateverPaintsAndMouseMovesFollow)
{
    PlateRig plates;
    juce::Component::SafePointer<NoticePlate> plate (&NoticePlate::showNotice (plates.parent, "Cannot read " + path));
    const auto card = plate->cardBounds();
    for (int round = 0; round < 3; ++round)
    {
        plates.window->moveTo (plate->okBounds().getCentre());
        rig::renderComponent (plates.parent);
        plates.window->moveTo (card.getCentre());
        rig::renderComponent (plates.parent);
    }
    plate->setSize (plate->getWidth() - 100, plate->getHeight());
    rig::renderComponent (*plate);
    EXPECT_EQ (plate->messageLayoutCount(), 1);
    EXPECT_EQ (plate->cardBounds().getHeight(), card.getHeight()) << "the same layout";
}

// The kept layout is the one a fresh layout of the same text and width gives; a new text or a new
// width lays out again, the same ones do not.
TEST (WrappedTextLayoutTest, LaysOutAgainForANewTextOrWidthOnly)
{
    const auto messageFont = tarvo::ui::font (tarvo::ui::Face::barlowRegular, 13.0f, 0.0f);
    tarvo::ui::WrappedTextLayout kept (messageFont, juce::Colours::white, 3.0f);
    struct Step
    {
        const char* what;
        juce::String text;
        float width;
        int layouts;
    };
    const Step steps[] = {
        { "first", "Cannot read " + path, 344.0f, 1 },
        { "the same", "Cannot read " + path, 344.0f, 1 },
        { "a new text", "Short.", 344.0f, 2 },
        { "a new width", "Short.", 200.0f, 3 },
        { "the long text at that width", "Cannot read " + path, 200.0f, 4 },
        { "the same again", "Cannot read " + path, 200.0f, 4 },
    };
    for (const auto& step : steps)
    {
        const auto& layout = kept.layout (step.text, step.width);
        EXPECT_EQ (kept.layoutCount(), step.layouts) << step.what;
        tarvo::ui::WrappedTextLayout fresh (messageFont, juce::Colours::white, 3.0f);
        const auto& expected = fresh.layout (step.text, step.width);
        EXPECT_EQ (layout.getNumLines(), expected.getNumLines()) << step.what;
        EXPECT_EQ (layout.getHeight(), expected.getHeight()) << step.what;
    }
}
} // namespace
