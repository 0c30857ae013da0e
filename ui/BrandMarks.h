#pragma once

#include <JuceHeader.h>

// The maker's logo and lettering as shared vector paths in fixed design spaces, drawn on the
// faceplates' serial plates, the VU meter's scale and the about card.
namespace tarvo::ui::brand
{
// Design height of the whole logo: the mark's square is 256 units; the lettering stands to its
// right, and the logo is about 1058 units wide.
constexpr float logoDesignHeight = 256.0f;

// Design height of the lettering alone, measured from the top of its letters.
constexpr float wordmarkDesignHeight = 86.0f;

// The shared logo path, built once on first use (safe against concurrent first calls) and never
// changed afterwards.
const juce::Path& logoMark();

// The mark alone, without the lettering: the logo's left 256 x 256 square, same design space.
const juce::Path& markAlone();

// A copy of the lettering whose design box has its top-left corner at (x, y) and the given height.
juce::Path wordmark (float x, float y, float height);

// A copy of the path scaled uniformly by height / designHeight, then moved by (x, y).
juce::Path placePath (const juce::Path& path, float designHeight, float x, float y, float height);
} // namespace tarvo::ui::brand
