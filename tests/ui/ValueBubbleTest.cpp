// The shared value bubble: what it shows, where it sits, how it paints, and values typed into it
// with real key events after a Ctrl+click on a knob.
#include "tests/support/EventWait.h"
#include "tests/ui/KnobRig.h"

#include "ui/Fonts.h"
#include "ui/TextLine.h"

namespace tarvo::test::ui
{
namespace
{
class ValueBubble : public KnobRig
{
protected:
    // Ctrl+click, select-all is preselected: the typed text replaces the value.
    void typeValue (const juce::String& text, const juce::KeyPress& closeKey)
    {
        ctrlClick();
        ASSERT_TRUE (bubble.isTyping());
        window->typeText (text);
        window->pressKey (closeKey);
        runPostedMessages(); // the field hands its keys on from posted messages
    }

    const juce::KeyPress returnKey { juce::KeyPress::returnKey };
    const juce::KeyPress escapeKey { juce::KeyPress::escapeKey };
};

float nameWidth (const juce::String& name) { return tarvo::ui::textLineWidth (tarvo::ui::font (tarvo::ui::Face::barlowCondensedSemiBold, 10.0f, 0.14f), name); }
float valueWidth (const juce::String& value) { return tarvo::ui::textLineWidth (tarvo::ui::font (tarvo::ui::Face::barlowCondensedBold, 12.5f, 0.06f), value); }
} // namespace

TEST_F (ValueBubble, ShowsTheParametersNameAndTextWhileTheKnobIsPlayed)
{
    bind ("input");
    set ("input", 0.0f);
    dragBy (-50.0f);
    EXPECT_TRUE (bubble.isVisible());
    EXPECT_EQ (bubble.getNameText(), "Input");
    EXPECT_EQ (bubble.getValueText(), "12.0 dB");

    // Above the face, centred on it, sized from the two texts.
    const auto w = nameWidth ("Input") + 6.0f + valueWidth ("12.0 dB") + 18.0f;
    const auto face = (knob->faceBounds().toNearestInt() + knob->getPosition()).toFloat(); // whole pixels first
    const auto expected = juce::Rectangle<float> (face.getCentreX() - w / 2.0f, face.getY() - 32.0f, w, 27.0f)
                              .getSmallestIntegerContainer();
    EXPECT_EQ (bubble.getBounds(), expected);
}

TEST_F (ValueBubble, StaysInsideItsParentNearTheEdges)
{
    bind ("input", 26.0f, { 30, 30 });
    wheel (1.0f);
    EXPECT_EQ (bubble.getX(), 2);
    EXPECT_EQ (bubble.getY(), 2) << "near the top it may cover the control";

    knob->setCentrePosition (390, 150);
    wheel (1.0f);
    EXPECT_EQ (bubble.getRight(), content.getWidth() - 2);
}

TEST_F (ValueBubble, FadesOutAfterATouchAndComesBackWithTheNext)
{
    bind ("input");
    wheel (1.0f);
    EXPECT_TRUE (bubble.isVisible());
    // Held 700 ms, then six fade ticks.
    tarvo::test::waitFor ([&] { return ! bubble.isVisible(); }, [] { pumpMessages (10); });
    EXPECT_FALSE (bubble.isVisible());
    EXPECT_EQ (bubble.getFadeLevel(), 0.0f);

    wheel (1.0f);
    EXPECT_TRUE (bubble.isVisible());
    waitForFullBubble();
    EXPECT_EQ (bubble.getFadeLevel(), 1.0f);
    EXPECT_EQ (bubble.getValueText(), parameter ("input").getCurrentValueAsText());
}

TEST_F (ValueBubble, PaintsItsBodyAndPointerAtFullLevel)
{
    bind ("input");
    wheel (1.0f);
    waitForFullBubble();
    ASSERT_EQ (bubble.getFadeLevel(), 1.0f);

    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto image = renderComponent (bubble, scale);
        const auto h = (float) bubble.getHeight() - 6.0f;
        const auto cx = ((float) bubble.getWidth() - 1.0f) / 2.0f + 0.5f;
        const auto at = [scale] (float v) { return juce::roundToInt (v * scale); };
        EXPECT_TRUE (pixelNear (image, at (cx), at (h + 1.5f), juce::Colour (0xff262e35), 8)) << "pointer, scale " << scale;
        // The body's gradient near its bottom edge, left of the texts' glow.
        EXPECT_TRUE (pixelNear (image, at (5.0f), at (h - 2.5f), juce::Colour (0xee282f37), 12)) << "body, scale " << scale;
    }
}

TEST_F (ValueBubble, TypedTextSetsTheParameterAsOneUndoStep)
{
    bind ("input");
    struct Case
    {
        const char* typed;
        float expected; // dB, from 10
        int undoSteps;
    };
    const Case cases[] {
        { "12.5", 12.5f, 1 },
        { "100", 48.0f, 1 },  // clamped to the range
        { "-7", 0.0f, 1 },
        { "off", 10.0f, 0 },  // a word this parameter does not know
        { "abc", 10.0f, 0 },
        { "", 10.0f, 0 },     // the preselected text deleted
    };
    for (const auto& c : cases)
    {
        set ("input", 10.0f);
        const auto steps = undoSteps();
        ctrlClick();
        ASSERT_TRUE (bubble.isTyping());
        ASSERT_NE (bubble.getTypeInField(), nullptr);
        EXPECT_EQ (bubble.getTypeInField()->getText(), "10.0") << "the value without its unit";
        EXPECT_EQ (bubble.getTypeInField()->getHighlightedText(), "10.0") << "preselected";
        window->pressKey (juce::KeyPress (juce::KeyPress::backspaceKey));
        window->typeText (c.typed);
        window->pressKey (returnKey);
        runPostedMessages();

        EXPECT_FALSE (bubble.isTyping()) << c.typed;
        EXPECT_NEAR (plain ("input"), c.expected, 0.001f) << c.typed;
        EXPECT_EQ (undoSteps(), steps + c.undoSteps) << c.typed;
        EXPECT_EQ (bubble.getValueText(), parameter ("input").getCurrentValueAsText()) << "shows the result";
    }
}

// The type-in field at UI sizes 100, 150 and 200 %: its digits stand centred and clear of its top
// and bottom borders, and the preselected text shows in the amber selection, not the framework's.
TEST_F (ValueBubble, TypeInDigitsFitTheFieldAndTheSelectionIsAmber)
{
    bind ("input");
    set ("input", 10.0f);
    ctrlClick();
    ASSERT_TRUE (bubble.isTyping());
    auto& field = *bubble.getTypeInField();
    ASSERT_EQ (field.getHighlightedText(), "10.0");
    for (const float scale : { 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = renderComponent (field, scale);
        int top = -1, bottom = -1;
        bool amber = false, cold = false;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                if (c.getBrightness() > 0.75f)
                {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
                amber = amber || (c.getRed() > c.getBlue() + 60 && c.getBrightness() < 0.75f);
                cold = cold || c.getBlue() > c.getRed() + 30;
            }
        ASSERT_GE (top, 0) << "the digits show";
        const auto clearance = 2.0f * scale; // the 1-px border and at least one pixel more
        EXPECT_GE ((float) top, clearance);
        EXPECT_LE ((float) bottom, (float) image.getHeight() - 1.0f - clearance);
        EXPECT_NEAR (0.5f * (float) (top + bottom + 1), 0.5f * (float) image.getHeight(), 1.0f * scale) << "centred";
        EXPECT_TRUE (amber) << "the selection in amber";
        EXPECT_FALSE (cold) << "no framework teal";
    }
    window->pressKey (escapeKey);
}

TEST_F (ValueBubble, AWordTheParameterKnowsIsAValue)
{
    bind ("scHpf");
    set ("scHpf", 120.0f);
    typeValue ("off", returnKey);
    EXPECT_EQ (plain ("scHpf"), 0.0f);
    EXPECT_EQ (bubble.getValueText(), "Off");
}

// JUCE's own reader makes 0 of any word; the bubble does not let that through.
TEST_F (ValueBubble, AnUnknownWordLeavesAParameterWithJucesReaderAlone)
{
    juce::AudioParameterFloat level (juce::ParameterID { "level", 1 }, "Level",
                                     juce::NormalisableRange<float> (0.0f, 10.0f), 5.0f);
    ASSERT_EQ (static_cast<juce::RangedAudioParameter&> (level).getValueForText ("off"), 0.0f);
    tarvo::ui::Knob k (level, nullptr, 26.0f);
    k.bubble = &bubble;
    k.setCentrePosition (100, 100);
    content.addAndMakeVisible (k);
    window = std::make_unique<DesktopWindow> (content);

    window->click ({ 100.0f, 100.0f }, ctrl.withFlags (juce::ModifierKeys::leftButtonModifier));
    ASSERT_TRUE (bubble.isTyping());
    window->typeText ("off");
    window->pressKey (returnKey);
    runPostedMessages();
    EXPECT_FALSE (bubble.isTyping());
    EXPECT_EQ (level.get(), 5.0f);
    window.reset();
}

TEST_F (ValueBubble, EscapeAndASecondTypeInNeverCommit)
{
    bind ("input");
    set ("input", 10.0f);
    const auto steps = undoSteps();

    typeValue ("33", escapeKey);
    EXPECT_FALSE (bubble.isTyping());
    EXPECT_EQ (plain ("input"), 10.0f);
    EXPECT_EQ (bubble.getValueText(), "10.0 dB");

    ctrlClick();
    window->typeText ("33");
    ctrlClick(); // opens a new field over the first one
    EXPECT_TRUE (bubble.isTyping());
    EXPECT_EQ (plain ("input"), 10.0f);
    window->pressKey (escapeKey);
    runPostedMessages();
    EXPECT_EQ (plain ("input"), 10.0f);
    EXPECT_EQ (undoSteps(), steps);
}

TEST_F (ValueBubble, ClickingElsewhereCommits)
{
    bind ("input");
    set ("input", 10.0f);
    ctrlClick();
    window->typeText ("20");
    window->click ({ 20.0f, 280.0f }); // the content takes the keyboard focus
    runPostedMessages();
    EXPECT_FALSE (bubble.isTyping());
    EXPECT_EQ (plain ("input"), 20.0f);
}

TEST_F (ValueBubble, TouchesWhileTypingLeaveTheFieldOpen)
{
    bind ("input");
    set ("input", 10.0f);
    ctrlClick();
    wheel (1.0f); // a touch while typing: the value moves, the field and its text stay
    EXPECT_TRUE (bubble.isTyping());
    EXPECT_EQ (bubble.getValueText(), "");
    window->pressKey (escapeKey);
    runPostedMessages();
    EXPECT_EQ (bubble.getValueText(), parameter ("input").getCurrentValueAsText());
}
} // namespace tarvo::test::ui
