// The unit menu on the serial plate: four characterised units and a random one.
#include "editor/Faceplate.h"

#include "parameters/ParameterIds.h"
#include "processor/TarvoProcessor.h"
#include "ui/Juce8Compat.h"
#include "ui/MenuLook.h"
#include "ui/ScaledMenu.h"
#include "ui/TipRow.h"

namespace tarvo::editor
{
// The faceplate is drawn from the drawing vocabulary throughout.
using namespace tarvo::ui;

// The four rows of the unit menu, in menu order; unitDescription looks a serial up here, so any
// serial not listed gets the generic description instead.
const std::array<Faceplate::UnitPreset, 4> Faceplate::unitPresets { {
    { unitSerials::matchedPair, "MATCHED PAIR", "matched pair: left and right identical, no drift" },
    { unitSerials::lightDrift, "LIGHT DRIFT", "light drift: the 1.0 default unit, a well-kept original" },
    { unitSerials::warmLeftSide, "WARM LEFT SIDE", "warm left side: the left channel is a little darker and fuller" },
    { unitSerials::vintageWorn, "VINTAGE WORN", "vintage worn: the most drift, old caps and a tired FET" },
} };

namespace
{
const juce::String middleDot = juce::String::fromUTF8 (" \xc2\xb7 ");

// Pads to at least four digits with leading zeros: serial 42 reads "#0042".
juce::String serialText (int serial) { return "#" + juce::String (serial).paddedLeft ('0', 4); }

// A characterised unit, or 2020 that is reported as one. (1 is never drawn.)
bool isReservedSerial (int serial)
{
    // The serial goes through unitSerials::shown before the lookup, so a serial that is shown as a
    // characterised one counts as reserved too.
    const auto shown = unitSerials::shown (serial);
    return std::find (std::begin (unitSerials::characterised), std::end (unitSerials::characterised), shown)
        != std::end (unitSerials::characterised);
}
} // namespace

// A linear search over the four presets in which the first match wins; the text is used as the
// tooltip of each preset row.
juce::String Faceplate::unitDescription (int serial)
{
    for (const auto& preset : unitPresets)
        if (preset.serial == serial)
            return serialText (serial) + middleDot + juce::String::fromUTF8 (preset.description);
    return serialText (serial) + middleDot + "a unit with its own small part differences";
}

// Rejection sampling: nextInt (9998) returns 0..9997, so adding 2 gives the range in the comment.
// Any reserved draw is thrown away and drawn again until a free serial comes up.
int Faceplate::drawRandomUnitSerial (juce::Random& random)
{
    int serial = 0;
    do
        serial = random.nextInt (9998) + 2; // 2..9999; 1 is the matched pair
    while (isReservedSerial (serial));
    return serial;
}

void Faceplate::randomUnitSerial()
{
    // Being thread_local, one generator per thread lives across calls, so later draws go on with
    // its sequence.
    thread_local juce::Random random; // seeded randomly on the thread's first draw
    setUnit (drawRandomUnitSerial (random));
}

void Faceplate::setUnit (int serial)
{
    // The processor is marked as having a chosen unit before the parameter is written.
    processor.unitChosen.exchange (true);
    auto& parameter = param (paramIds::unitSerial);
    // The begin/end pair makes the host record the jump as one complete edit.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) serial));
    parameter.endChangeGesture();
    // Run after the write so the plate shows the serial just set.
    refreshDisplayedSerial();
}

juce::PopupMenu Faceplate::buildUnitMenu()
{
    // Created on the first build and then kept, because showUnitMenu dereferences menuLookAndFeel
    // after this returns.
    if (menuLookAndFeel == nullptr)
        menuLookAndFeel = std::make_unique<A1MenuLookAndFeel>();

    juce::PopupMenu menu;
    menu.setLookAndFeel (menuLookAndFeel.get());
    menu.addSectionHeader (juce::String::fromUTF8 ("UNIT · TOLERANCE"));

    // The actions act on this panel only while it lives: a rebuilt panel is a new one.
    juce::Component::SafePointer<Faceplate> self (this);
    for (const auto& preset : unitPresets)
    {
        juce::PopupMenu::Item item (serialText (preset.serial) + middleDot + preset.label);
        item.isEnabled = true;
        // Only the row whose serial is displayed gets the tick; a random serial ticks no row.
        item.isTicked = preset.serial == displayedSerial;
        // Copied out so the lambda holds the int by value.
        const auto serial = preset.serial;
        item.action = [self, serial] {
            // The SafePointer reads null once this faceplate is deleted, so an action picked from
            // a menu that outlived it does nothing.
            if (self != nullptr)
                self->setUnit (serial);
        };
        menu.addItem (makeTipItem (std::move (item), unitDescription (serial)));
    }
    menu.addSeparator();

    juce::PopupMenu::Item random (juce::String::fromUTF8 ("RANDOM UNIT\xe2\x80\xa6"));
    random.action = [self] {
        if (self != nullptr)
            self->randomUnitSerial();
    };
    menu.addItem (makeTipItem (std::move (random), juce::String::fromUTF8 ("RANDOM UNIT · pick a new unit with its own small part differences")));
    // Gives the rows ids, without which the actions would not run under JUCE 7.
    compat::numberActionRows (menu);
    return menu;
}

void Faceplate::showUnitMenu()
{
    auto menu = buildUnitMenu();
    // Anchors the menu to the serial plate in screen coordinates, drawn with the look that
    // buildUnitMenu created.
    showScaledMenu (std::move (menu), *menuLookAndFeel, *this,
                    juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (serialPlateArea())));
}
} // namespace tarvo::editor
