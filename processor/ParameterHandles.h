#pragma once

#include <JuceHeader.h>

#include <atomic>

namespace tarvo
{
// One field per parameter, in host order. With Field = std::atomic<float>* it holds the value handle
// of every parameter, taken once when the processor is built: the audio thread reads parameters only
// through these, one atomic load each, no lookup by id. With Field = float it holds plain values.
template <typename Field>
struct PerParameter
{
    Field input {};
    Field output {};
    Field attack {};
    Field release {};
    Field ratio1 {};
    Field ratio2 {};
    Field ratio3 {};
    Field ratio4 {};
    Field era {};
    Field dualUnit {};
    Field era2 {};
    Field unitBlend {};
    Field fetDrive {};
    Field xfmrDrive {};
    Field headroom {};
    Field scHpf {};
    Field scHpfSlope {};
    Field scTilt {};
    Field scExt {};
    Field scListen {};
    Field stereoMode {};
    Field link {};
    Field nukeBlend {};
    Field mix {};
    Field dryGain {};
    Field delta {};
    Field autoGain {};
    Field colorOnly {};
    Field noise {};
    Field catchTime {};  // "catch" (a keyword in C++)
    Field os {};
    Field osRender {};
    Field tracking {};
    Field scale {};
    Field unitLink {};
    Field input2 {};
    Field output2 {};
    Field attack2 {};
    Field release2 {};
    Field unit2Ratio1 {};
    Field unit2Ratio2 {};
    Field unit2Ratio3 {};
    Field unit2Ratio4 {};
    Field unit2On {};
    Field headroomAuto {};
    Field tolerance {};
    Field unitSerial {};
    Field punch {};
    Field scHpf2 {};
    Field sideInput {};
    Field sideOutput {};
    Field sideAttack {};
    Field sideRelease {};
    Field sideRatio1 {};
    Field sideRatio2 {};
    Field sideRatio3 {};
    Field sideRatio4 {};
    Field sideMix {};
    Field stereoEdit {};
    Field stereoSplit {};
    Field side2Input {};
    Field side2Output {};
    Field side2Attack {};
    Field side2Release {};
    Field side2Ratio1 {};
    Field side2Ratio2 {};
    Field side2Ratio3 {};
    Field side2Ratio4 {};
};

using ParameterHandles = PerParameter<std::atomic<float>*>;
using ParameterValues = PerParameter<float>; // plain values (dB, ms, choice index, 0/1 ...)

// Calls visit (id, field of each record...) once per parameter, in host order: the one place that
// pairs the parameter ids with the fields.
template <typename Visit, typename... Records>
void forEachParameter (Visit&& visit, Records&... records)
{
    visit ("input", records.input...);
    visit ("output", records.output...);
    visit ("attack", records.attack...);
    visit ("release", records.release...);
    visit ("ratio1", records.ratio1...);
    visit ("ratio2", records.ratio2...);
    visit ("ratio3", records.ratio3...);
    visit ("ratio4", records.ratio4...);
    visit ("era", records.era...);
    visit ("dualUnit", records.dualUnit...);
    visit ("era2", records.era2...);
    visit ("unitBlend", records.unitBlend...);
    visit ("fetDrive", records.fetDrive...);
    visit ("xfmrDrive", records.xfmrDrive...);
    visit ("headroom", records.headroom...);
    visit ("scHpf", records.scHpf...);
    visit ("scHpfSlope", records.scHpfSlope...);
    visit ("scTilt", records.scTilt...);
    visit ("scExt", records.scExt...);
    visit ("scListen", records.scListen...);
    visit ("stereoMode", records.stereoMode...);
    visit ("link", records.link...);
    visit ("nukeBlend", records.nukeBlend...);
    visit ("mix", records.mix...);
    visit ("dryGain", records.dryGain...);
    visit ("delta", records.delta...);
    visit ("autoGain", records.autoGain...);
    visit ("colorOnly", records.colorOnly...);
    visit ("noise", records.noise...);
    visit ("catch", records.catchTime...);
    visit ("os", records.os...);
    visit ("osRender", records.osRender...);
    visit ("tracking", records.tracking...);
    visit ("scale", records.scale...);
    visit ("unitLink", records.unitLink...);
    visit ("input2", records.input2...);
    visit ("output2", records.output2...);
    visit ("attack2", records.attack2...);
    visit ("release2", records.release2...);
    visit ("unit2Ratio1", records.unit2Ratio1...);
    visit ("unit2Ratio2", records.unit2Ratio2...);
    visit ("unit2Ratio3", records.unit2Ratio3...);
    visit ("unit2Ratio4", records.unit2Ratio4...);
    visit ("unit2On", records.unit2On...);
    visit ("headroomAuto", records.headroomAuto...);
    visit ("tolerance", records.tolerance...);
    visit ("unitSerial", records.unitSerial...);
    visit ("punch", records.punch...);
    visit ("scHpf2", records.scHpf2...);
    visit ("sideInput", records.sideInput...);
    visit ("sideOutput", records.sideOutput...);
    visit ("sideAttack", records.sideAttack...);
    visit ("sideRelease", records.sideRelease...);
    visit ("sideRatio1", records.sideRatio1...);
    visit ("sideRatio2", records.sideRatio2...);
    visit ("sideRatio3", records.sideRatio3...);
    visit ("sideRatio4", records.sideRatio4...);
    visit ("sideMix", records.sideMix...);
    visit ("stereoEdit", records.stereoEdit...);
    visit ("stereoSplit", records.stereoSplit...);
    visit ("side2Input", records.side2Input...);
    visit ("side2Output", records.side2Output...);
    visit ("side2Attack", records.side2Attack...);
    visit ("side2Release", records.side2Release...);
    visit ("side2Ratio1", records.side2Ratio1...);
    visit ("side2Ratio2", records.side2Ratio2...);
    visit ("side2Ratio3", records.side2Ratio3...);
    visit ("side2Ratio4", records.side2Ratio4...);
}

ParameterHandles takeParameterHandles (juce::AudioProcessorValueTreeState&);

// The plain default value of every parameter.
ParameterValues takeParameterDefaults (juce::AudioProcessorValueTreeState&);
} // namespace tarvo
