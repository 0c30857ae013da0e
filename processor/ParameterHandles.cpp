#include "processor/ParameterHandles.h"

namespace tarvo
{
namespace
{
struct HandleEntry
{
    const char* id;
    std::atomic<float>* ParameterHandles::*handle;
};

constexpr HandleEntry handleEntries[] = {
    { "input", &ParameterHandles::input },
    { "output", &ParameterHandles::output },
    { "attack", &ParameterHandles::attack },
    { "release", &ParameterHandles::release },
    { "ratio1", &ParameterHandles::ratio1 },
    { "ratio2", &ParameterHandles::ratio2 },
    { "ratio3", &ParameterHandles::ratio3 },
    { "ratio4", &ParameterHandles::ratio4 },
    { "era", &ParameterHandles::era },
    { "dualUnit", &ParameterHandles::dualUnit },
    { "era2", &ParameterHandles::era2 },
    { "unitBlend", &ParameterHandles::unitBlend },
    { "fetDrive", &ParameterHandles::fetDrive },
    { "xfmrDrive", &ParameterHandles::xfmrDrive },
    { "headroom", &ParameterHandles::headroom },
    { "scHpf", &ParameterHandles::scHpf },
    { "scHpfSlope", &ParameterHandles::scHpfSlope },
    { "scTilt", &ParameterHandles::scTilt },
    { "scExt", &ParameterHandles::scExt },
    { "scListen", &ParameterHandles::scListen },
    { "stereoMode", &ParameterHandles::stereoMode },
    { "link", &ParameterHandles::link },
    { "nukeBlend", &ParameterHandles::nukeBlend },
    { "mix", &ParameterHandles::mix },
    { "dryGain", &ParameterHandles::dryGain },
    { "delta", &ParameterHandles::delta },
    { "autoGain", &ParameterHandles::autoGain },
    { "colorOnly", &ParameterHandles::colorOnly },
    { "noise", &ParameterHandles::noise },
    { "catch", &ParameterHandles::catchTime },
    { "os", &ParameterHandles::os },
    { "osRender", &ParameterHandles::osRender },
    { "tracking", &ParameterHandles::tracking },
    { "scale", &ParameterHandles::scale },
    { "unitLink", &ParameterHandles::unitLink },
    { "input2", &ParameterHandles::input2 },
    { "output2", &ParameterHandles::output2 },
    { "attack2", &ParameterHandles::attack2 },
    { "release2", &ParameterHandles::release2 },
    { "unit2Ratio1", &ParameterHandles::unit2Ratio1 },
    { "unit2Ratio2", &ParameterHandles::unit2Ratio2 },
    { "unit2Ratio3", &ParameterHandles::unit2Ratio3 },
    { "unit2Ratio4", &ParameterHandles::unit2Ratio4 },
    { "unit2On", &ParameterHandles::unit2On },
    { "headroomAuto", &ParameterHandles::headroomAuto },
    { "tolerance", &ParameterHandles::tolerance },
    { "unitSerial", &ParameterHandles::unitSerial },
    { "punch", &ParameterHandles::punch },
    { "scHpf2", &ParameterHandles::scHpf2 },
    { "sideInput", &ParameterHandles::sideInput },
    { "sideOutput", &ParameterHandles::sideOutput },
    { "sideAttack", &ParameterHandles::sideAttack },
    { "sideRelease", &ParameterHandles::sideRelease },
    { "sideRatio1", &ParameterHandles::sideRatio1 },
    { "sideRatio2", &ParameterHandles::sideRatio2 },
    { "sideRatio3", &ParameterHandles::sideRatio3 },
    { "sideRatio4", &ParameterHandles::sideRatio4 },
    { "sideMix", &ParameterHandles::sideMix },
    { "stereoEdit", &ParameterHandles::stereoEdit },
    { "stereoSplit", &ParameterHandles::stereoSplit },
    { "side2Input", &ParameterHandles::side2Input },
    { "side2Output", &ParameterHandles::side2Output },
    { "side2Attack", &ParameterHandles::side2Attack },
    { "side2Release", &ParameterHandles::side2Release },
    { "side2Ratio1", &ParameterHandles::side2Ratio1 },
    { "side2Ratio2", &ParameterHandles::side2Ratio2 },
    { "side2Ratio3", &ParameterHandles::side2Ratio3 },
    { "side2Ratio4", &ParameterHandles::side2Ratio4 },
};
} // namespace

ParameterHandles takeParameterHandles (juce::AudioProcessorValueTreeState& parameters)
{
    ParameterHandles handles;
    for (const auto& entry : handleEntries)
    {
        handles.*entry.handle = parameters.getRawParameterValue (entry.id);
        jassert (handles.*entry.handle != nullptr);
    }
    return handles;
}
} // namespace tarvo
