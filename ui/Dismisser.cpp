/*
 * Forwards every press, any button, to onClick when set.
 */
#include "ui/Dismisser.h"

namespace tarvo::ui
{
void Dismisser::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}
} // namespace tarvo::ui
