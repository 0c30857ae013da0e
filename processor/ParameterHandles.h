#pragma once

#include <JuceHeader.h>

#include <atomic>

namespace tarvo
{
// The value handle of every parameter, in host order, taken once when the processor is built. The
// audio thread reads parameters only through these: one atomic load each, no lookup by id.
struct ParameterHandles
{
    std::atomic<float>* input = nullptr;
    std::atomic<float>* output = nullptr;
    std::atomic<float>* attack = nullptr;
    std::atomic<float>* release = nullptr;
    std::atomic<float>* ratio1 = nullptr;
    std::atomic<float>* ratio2 = nullptr;
    std::atomic<float>* ratio3 = nullptr;
    std::atomic<float>* ratio4 = nullptr;
    std::atomic<float>* era = nullptr;
    std::atomic<float>* dualUnit = nullptr;
    std::atomic<float>* era2 = nullptr;
    std::atomic<float>* unitBlend = nullptr;
    std::atomic<float>* fetDrive = nullptr;
    std::atomic<float>* xfmrDrive = nullptr;
    std::atomic<float>* headroom = nullptr;
    std::atomic<float>* scHpf = nullptr;
    std::atomic<float>* scHpfSlope = nullptr;
    std::atomic<float>* scTilt = nullptr;
    std::atomic<float>* scExt = nullptr;
    std::atomic<float>* scListen = nullptr;
    std::atomic<float>* stereoMode = nullptr;
    std::atomic<float>* link = nullptr;
    std::atomic<float>* nukeBlend = nullptr;
    std::atomic<float>* mix = nullptr;
    std::atomic<float>* dryGain = nullptr;
    std::atomic<float>* delta = nullptr;
    std::atomic<float>* autoGain = nullptr;
    std::atomic<float>* colorOnly = nullptr;
    std::atomic<float>* noise = nullptr;
    std::atomic<float>* catchTime = nullptr;  // "catch" (a keyword in C++)
    std::atomic<float>* os = nullptr;
    std::atomic<float>* osRender = nullptr;
    std::atomic<float>* tracking = nullptr;
    std::atomic<float>* scale = nullptr;
    std::atomic<float>* unitLink = nullptr;
    std::atomic<float>* input2 = nullptr;
    std::atomic<float>* output2 = nullptr;
    std::atomic<float>* attack2 = nullptr;
    std::atomic<float>* release2 = nullptr;
    std::atomic<float>* unit2Ratio1 = nullptr;
    std::atomic<float>* unit2Ratio2 = nullptr;
    std::atomic<float>* unit2Ratio3 = nullptr;
    std::atomic<float>* unit2Ratio4 = nullptr;
    std::atomic<float>* unit2On = nullptr;
    std::atomic<float>* headroomAuto = nullptr;
    std::atomic<float>* tolerance = nullptr;
    std::atomic<float>* unitSerial = nullptr;
    std::atomic<float>* punch = nullptr;
    std::atomic<float>* scHpf2 = nullptr;
    std::atomic<float>* sideInput = nullptr;
    std::atomic<float>* sideOutput = nullptr;
    std::atomic<float>* sideAttack = nullptr;
    std::atomic<float>* sideRelease = nullptr;
    std::atomic<float>* sideRatio1 = nullptr;
    std::atomic<float>* sideRatio2 = nullptr;
    std::atomic<float>* sideRatio3 = nullptr;
    std::atomic<float>* sideRatio4 = nullptr;
    std::atomic<float>* sideMix = nullptr;
    std::atomic<float>* stereoEdit = nullptr;
    std::atomic<float>* stereoSplit = nullptr;
    std::atomic<float>* side2Input = nullptr;
    std::atomic<float>* side2Output = nullptr;
    std::atomic<float>* side2Attack = nullptr;
    std::atomic<float>* side2Release = nullptr;
    std::atomic<float>* side2Ratio1 = nullptr;
    std::atomic<float>* side2Ratio2 = nullptr;
    std::atomic<float>* side2Ratio3 = nullptr;
    std::atomic<float>* side2Ratio4 = nullptr;
};

ParameterHandles takeParameterHandles (juce::AudioProcessorValueTreeState&);
} // namespace tarvo
