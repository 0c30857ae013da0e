#include "engine/DeltaNormaliser.h"

namespace tarvo
{
namespace
{
// Static gain through unit 1 and unit 2 for one channel. outputGain is that channel's unit-1
// output level, unit2InputGain and unit2OutputGain its unit-2 levels when the units are unlinked.
float unitsGain (const Routing& r, float outputGain, float linkedUnit2Output, float unit2InputGain,
                 float unlinkedUnit2Output, float unitBlend) noexcept
{
    const float unit2Output = r.unitsLinked ? linkedUnit2Output : unlinkedUnit2Output;

    if (r.serial)   // linked: unit 1 at unity, unit 2 applies the output level
        return unit2InputGain * (r.unitsLinked ? linkedUnit2Output : outputGain * unit2Output);

    if (r.parallel)
        return (1.0f - unitBlend) * outputGain + unitBlend * unit2InputGain * unit2Output;

    return outputGain;
}

// The nuke layer hears the input and runs at the unit-1 output level.
float withNuke (float units, float nukeOutput, float nukeBlend) noexcept
{
    return nukeBlend > 0.0f ? units + (nukeOutput - units) * nukeBlend : units;
}

float inverse (float gain) noexcept { return gain > 0.0f ? 1.0f / gain : 0.0f; }
} // namespace

DeltaNormalisers deltaNormalisers (const Routing& r, const WetPathGains& g, bool splitOutput) noexcept
{
    const float first = withNuke (unitsGain (r, g.output, g.output, g.unit2Input, g.unit2Output, g.unitBlend),
                                  g.output, g.nukeBlend);

    DeltaNormalisers n;
    n.first = inverse (g.input * first);
    n.second = n.first;

    if (splitOutput)
    {
        // Second channel of the split path: its own input offset H and output level G (linked in
        // series unit 1 runs at G/K and unit 2 at K, which again makes G).
        const float second = withNuke (unitsGain (r, g.sideOutput, g.sideOutput, g.sideUnit2Input,
                                                  g.sideUnit2Output, g.unitBlend),
                                       g.sideOutput, g.nukeBlend);
        n.second = inverse (g.input * g.sideInput * second);
    }
    return n;
}
} // namespace tarvo
