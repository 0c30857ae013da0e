// Engine: block processing. Input stage at the host rate, strips at the running rate between the
// oversampler's up- and down-sampling, output stage at the host rate.

#include "engine/Engine.h"

#include "engine/MidSide.h"
#include "engine/SampleSanity.h"
#include "engine/OutputClipper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace tarvo
{
namespace
{
constexpr int32_t kPadRingMask = kPadRingSize - 1;
constexpr float kHissSmoothing = 0.35f;   // one-pole on the uniform source: a darker hiss
constexpr float kLoudnessFloorDb = -100.0f;
constexpr int kStereoLink = 0;
constexpr int kStereoMidSide = 2;
constexpr int kDryFollowsMixVoicing = 5;

// Mix, dry add and delta for one channel (or one side of a split pair).
float mixChannel (float d, float wet, float mix, bool shortcutToDry, float dryAdd, float delta,
                  float normaliser) noexcept
{
    float out = shortcutToDry ? d : d + (wet - d) * mix;
    if (dryAdd > 0.0f)
        out += dryAdd * d;
    if (delta > 0.0f)
        out += (d - wet * normaliser - out) * delta;   // the removed part fades in
    return out;
}
} // namespace

float Engine::process (juce::AudioBuffer<float>& buffer, int numChannels, const juce::AudioBuffer<float>* sidechain)
{
    // The block is processed as at most two channels; any channel beyond the second is left
    // untouched.
    const int numCh = std::min ({ buffer.getNumChannels(), numChannels, 2 });
    const int numSamples = buffer.getNumSamples();
    // Returning 0 also skips the measurement taps and the loudness update, so neither moves while
    // unprepared.
    if (numCh <= 0 || numSamples <= 0 || inputCopy.getNumSamples() == 0)
        return 0.0f;   // nothing to do, or not prepared yet

    // Zeroed at the start of each call, so what the sub-blocks write into these during this call
    // is what gets returned and metered.
    gainReduction1Db = gainReduction2Db = 0.0f;
    // Runs before any tap, so a cancel or superseded request since the last block stops its run
    // before it sums this block's samples.
    dropCancelledMeasurements();

    // Each sub-block reads the side chain at its own offset up to start + n, so a side chain
    // shorter than the host block is not used at all.
    const bool sidechainInUse = settings.externalSidechain && sidechain != nullptr
                                && sidechain->getNumChannels() > 0 && sidechain->getNumSamples() >= numSamples;

    for (int start = 0; start < numSamples;)
    {
        // Example: maxBlockSize 512, a 512-sample block and a switch due in 100 samples give a
        // 100-sample sub-block; the next sub-block applies the switch at its start and runs the
        // remaining 412.
        int n = std::min (maxBlockSize, numSamples - start);
        if (switchFade.samplesUntilSwitch() > 0)
            n = std::min (n, (int) switchFade.samplesUntilSwitch());   // switch where the fade-out ends
        processSubBlock (buffer, numCh, start, n, sidechainInUse ? sidechain : nullptr);
        start += n;
    }

    // The loudness meter and the auto-gain output side run once per host block, after all
    // sub-blocks, over the whole buffer.
    updateLoudness();
    finishAutoGain (buffer, numCh, numSamples);
    // Relaxed is enough: the meter value is read alone, with no other data depending on it.
    gainReduction2MeterDb.store (gainReduction2Db, std::memory_order_relaxed);
    return gainReduction1Db;
}

void Engine::processSubBlock (juce::AudioBuffer<float>& buffer, int numCh, int start, int n,
                              const juce::AudioBuffer<float>* sidechain) noexcept
{
    // The pending switch lands at a sub-block boundary, before this sub-block reads any setting.
    if (switchFade.isReadyToApply())
        applyPendingSwitch();

    // inputCopy holds this sub-block from index 0, before the input gain; the measurement taps and
    // the dry path both read it.
    copyInput (buffer, numCh, start, n);
    startAutoGainAndTapInput (numCh, n);
    tapInputLevel (numCh, n);

    float* channels[2] = { buffer.getWritePointer (0, start), numCh > 1 ? buffer.getWritePointer (1, start) : nullptr };
    applyInputGain (channels, numCh, n);

    if (sidechain != nullptr)
        copySidechain (*sidechain, start, n);
    // Built even when the side chain is off; only passed on when it is in use.
    const float* key[2] = { sidechainCopy.getReadPointer (0), sidechainCopy.getReadPointer (1) };
    // The lookahead works at the host rate, before the strips and any oversampling.
    lookahead.process (channels, numCh, n, sidechain != nullptr ? key : nullptr, unit1Curve());

    runStrips (channels, numCh, n, sidechain != nullptr);
    runOutputStage (channels, numCh, n);
}

void Engine::copyInput (juce::AudioBuffer<float>& buffer, int numCh, int start, int n) noexcept
{
    for (int ch = 0; ch < numCh; ++ch)
    {
        // A cleared host buffer leaves its contents alone and gives a silent dry copy.
        if (buffer.hasBeenCleared())
        {
            inputCopy.clear (ch, 0, n);
            continue;
        }
        // The sample is zeroed in the host buffer itself, so the wet path sees the same silence as
        // the dry copy.
        zeroUnusable (buffer.getWritePointer (ch, start), n);   // a broken upstream's sample counts as silence
        inputCopy.copyFrom (ch, 0, buffer, ch, start, n);
    }
}

void Engine::applyInputGain (float* const* channels, int numCh, int n) noexcept
{
    // Without a ramp, one constant gain is applied per channel as a vector multiply; during a
    // ramp, each sample's gain is shared by both channels.
    if (! inputGain.isSmoothing())
    {
        const float gain = inputGain.getTargetValue();
        for (int ch = 0; ch < numCh; ++ch)
            juce::FloatVectorOperations::multiply (channels[ch], gain, n);
        return;
    }

    for (int i = 0; i < n; ++i)
    {
        const float gain = inputGain.getNextValue();
        for (int ch = 0; ch < numCh; ++ch)
            channels[ch][i] *= gain;
    }
}

void Engine::copySidechain (const juce::AudioBuffer<float>& sidechain, int start, int n) noexcept
{
    // A mono side chain keys both lanes.
    const int second = sidechain.getNumChannels() > 1 ? 1 : 0;
    // clear (start, count) empties both lanes at once, so a cleared side chain keys silence.
    if (sidechain.hasBeenCleared())
    {
        sidechainCopy.clear (0, n);
        return;
    }
    // Copied to offset 0, matching inputCopy's layout.
    sidechainCopy.copyFrom (0, 0, sidechain, 0, start, n);
    sidechainCopy.copyFrom (1, 0, sidechain, second, start, n);
    zeroUnusable (sidechainCopy.getWritePointer (0), n);
    zeroUnusable (sidechainCopy.getWritePointer (1), n);
}

void Engine::runStrips (float* const* channels, int numCh, int n, bool sidechainInUse) noexcept
{
    const float* key[2] = { sidechainCopy.getReadPointer (0), sidechainCopy.getReadPointer (1) };

    // Index 0 means no oversampling: the strips run at the host rate on the buffer directly.
    if (oversamplingIndex < 1)
    {
        processCore (channels, numCh, n, sidechainInUse ? key : nullptr);
        return;
    }

    // The oversampler always gets a channel pair (its integer-latency delay line is built for
    // two); a mono block is paired with a silent scratch channel.
    auto& oversampler = *oversamplers[(size_t) oversamplingIndex];
    float* pair[2] = { channels[0], numCh > 1 ? channels[1] : monoPartner.getWritePointer (0) };
    // Cleared each sub-block because the down stage writes its output back into this scratch
    // channel.
    if (numCh < 2)
        monoPartner.clear (0, 0, n);
    // The block points straight into the host buffer, so processSamplesDown leaves the result in
    // place.
    juce::dsp::AudioBlock<float> block (pair, 2, (size_t) n);
    auto up = oversampler.processSamplesUp (block);

    if (sidechainInUse)
    {
        auto keyBlock = juce::dsp::AudioBlock<float> (sidechainCopy).getSubBlock (0, (size_t) n);
        // The key has its own oversampler per index, so its filter state never mixes with the
        // audio chain's.
        auto keyUp = sidechainOversamplers[(size_t) oversamplingIndex]->processSamplesUp (keyBlock);
        key[0] = keyUp.getChannelPointer (0);
        key[1] = keyUp.getChannelPointer (1);
    }

    float* upChannels[2] = { up.getChannelPointer (0), numCh > 1 ? up.getChannelPointer (1) : nullptr };
    // The up block holds n times the oversampling factor samples.
    processCore (upChannels, numCh, (int) up.getNumSamples(), sidechainInUse ? key : nullptr);
    oversampler.processSamplesDown (block);
}

// Reads current values without advancing any ramp.
WetPathGains Engine::currentWetPathGains() const noexcept
{
    WetPathGains g;
    g.input = inputGain.getCurrentValue();
    g.output = outputGain.getCurrentValue();
    g.unit2Output = unit2OutputGain.getCurrentValue();
    g.unit2Input = unit2InputGain.getCurrentValue();
    g.unitBlend = unitBlendRamp.getCurrentValue();
    g.nukeBlend = nukeBlendRamp.getCurrentValue();
    g.sideInput = sideInputGain.getCurrentValue();
    g.sideOutput = sideOutputGain.getCurrentValue();
    g.sideUnit2Input = sideUnit2InputGain.getCurrentValue();
    g.sideUnit2Output = sideUnit2OutputGain.getCurrentValue();
    return g;
}

void Engine::runOutputStage (float* const* channels, int numCh, int n) noexcept
{
    const bool splitOutput = settings.stereoSplit && settings.stereoMode != kStereoLink && numCh == 2;
    const bool midSideSplit = splitOutput && settings.stereoMode == kStereoMidSide;
    const bool dryFollowsMix = settings.main.voicing >= kDryFollowsMixVoicing;
    const bool deltaOn = settings.delta;
    // Hiss is never added while delta is on.
    const bool hissOn = noiseLevel > 0.0f && ! deltaOn;

    if (outputStageIsSteady (splitOutput, hissOn))
    {
        runSteadyOutputStage (channels, numCh, n, dryFollowsMix, splitOutput, midSideSplit);
        return;
    }

    DeltaNormalisers normaliser;
    // Normalisers are only computed while delta is on or its ramp has not yet settled at zero.
    if (deltaOn || deltaRamp.isSmoothing() || deltaRamp.getCurrentValue() > 0.0f)
        normaliser = deltaNormalisers (routingFor (settings), currentWetPathGains(), splitOutput);

    const float* dryIn[2] = { inputCopy.getReadPointer (0), inputCopy.getReadPointer (1) };
    float* padData[2] = { padRing.getWritePointer (0), padRing.getWritePointer (1) };
    float* dryData[2] = { dryRing.getWritePointer (0), dryRing.getWritePointer (1) };
    const bool switchFading = switchFade.isFading();   // a fade never starts inside a sub-block

    for (int i = 0; i < n; ++i)
    {
        const float mix = mixRamp.getNextValue();
        const bool mixSettledAtZero = mix <= 0.0f && ! mixRamp.isSmoothing();
        // The side ramp only advances when the output is split.
        const float sideMix = splitOutput ? sideMixRamp.getNextValue() : mix;
        const float dry = dryGain.getNextValue();
        const float delta = deltaRamp.getNextValue();

        // Wet through the pad ring (always written, so a new pad delay finds real history), dry
        // aligned to the latency the wet path has now.
        float wet[2] {}, d[2] {}, out[2] {};
        for (int ch = 0; ch < numCh; ++ch)
        {
            padData[ch][padWritePos] = channels[ch][i];
            // The mask turns a negative difference into a ring index: write position 3 with pad
            // delay 10 reads index 2041.
            wet[ch] = padData[ch][(padWritePos - padDelay) & kPadRingMask];
            dryData[ch][dryWritePos] = dryIn[ch][i];
            // The dry path is delayed by the active latency so it lines up with the wet path; a
            // latency of 0 reads the sample just written.
            d[ch] = dryData[ch][(dryWritePos - activeLatency) & kPadRingMask];
        }
        padWritePos = (padWritePos + 1) & kPadRingMask;
        dryWritePos = (dryWritePos + 1) & kPadRingMask;

        if (splitOutput)
        {
            float d1 = d[0], d2 = d[1], w1 = wet[0], w2 = wet[1];
            if (midSideSplit)
            {
                encodeMidSide (d1, d2);
                encodeMidSide (w1, w2);
            }
            // In a split, the first channel (mid in M-S) takes the main mix and the second (side)
            // takes the side mix, each with its own dry add.
            const float first = mixChannel (d1, w1, mix, false, dryFollowsMix ? mix * dry : dry, delta, normaliser.first);
            const float second = mixChannel (d2, w2, sideMix, false, dryFollowsMix ? sideMix * dry : dry, delta, normaliser.second);
            out[0] = first;
            out[1] = second;
            if (midSideSplit)
                decodeMidSide (out[0], out[1]);
        }
        else
        {
            for (int ch = 0; ch < numCh; ++ch)
                out[ch] = mixChannel (d[ch], wet[ch], mix, mixSettledAtZero, dryFollowsMix ? mix * dry : dry,
                                      delta, normaliser.first);
        }

        // Auto gain compares the summed dry power with the output power, sample by sample.
        if (! deltaOn && liveAutoGain.isRunning (settings.autoGain))
        {
            float drySquares = 0.0f, outSquares = 0.0f;
            for (int ch = 0; ch < numCh; ++ch)
            {
                drySquares += d[ch] * d[ch];
                outSquares += out[ch] * out[ch];
            }
            const float gain = liveAutoGain.step (drySquares, outSquares, settings.autoGain);
            for (int ch = 0; ch < numCh; ++ch)
                out[ch] *= gain;
        }

        const float trim = slotTrimGain.getNextValue();
        float power = 0.0f;
        for (int ch = 0; ch < numCh; ++ch)
        {
            out[ch] *= trim;
            power += out[ch] * out[ch];
        }
        // A one-pole follower: with coefficient 0.99, a prior value of 0 and a sample power of 1,
        // the new value is 0.01.
        loudnessPower = power + (loudnessPower - power) * loudnessCoef;

        // The fade multiplies after the soft clip, so a fade-out reaches true silence.
        const float fade = switchFading ? switchFade.nextGain() : 1.0f;
        for (int ch = 0; ch < numCh; ++ch)
        {
            if (hissOn)
            {
                // nextFloat lies in [0, 1), so 2u - 1 is uniform in [-1, 1) before the smoothing.
                const float u = noiseRandom.nextFloat();
                noiseState[ch] += kHissSmoothing * ((2.0f * u - 1.0f) - noiseState[ch]);
                out[ch] += noiseState[ch] * noiseLevel;
            }
            // Hiss is added before the clip, so it passes through the clip along with the signal.
            channels[ch][i] = outputSoftClip (out[ch]) * fade;
        }
    }
}

// Nothing moves: no ramp, no delta, no auto gain, no hiss, no switch fade. The general loop would
// do the same, sample for sample.
bool Engine::outputStageIsSteady (bool splitOutput, bool hissOn) const noexcept
{
    return ! hissOn && ! settings.delta && ! deltaRamp.isSmoothing() && deltaRamp.getCurrentValue() <= 0.0f
           && ! mixRamp.isSmoothing() && ! (splitOutput && sideMixRamp.isSmoothing()) && ! dryGain.isSmoothing()
           && ! slotTrimGain.isSmoothing() && ! liveAutoGain.isRunning (settings.autoGain) && ! switchFade.isFading();
}

// The steady output stage a run at a time: each run records its wet and dry samples in the rings
// and reads the aligned ones back as straight arrays. A run never wraps a ring position and is
// never longer than the ring room past a delay, so its writes cannot overwrite a sample it still
// has to read.
void Engine::runSteadyOutputStage (float* const* channels, int numCh, int n, bool dryFollowsMix, bool splitOutput,
                                   bool midSideSplit) noexcept
{
    // Since no ramp is moving, the targets equal the values the general loop would step through.
    SteadyOutput o;
    o.mix = mixRamp.getTargetValue();
    o.sideMix = splitOutput ? sideMixRamp.getTargetValue() : o.mix;
    const float dry = dryGain.getTargetValue();
    o.dryAdd = dryFollowsMix ? o.mix * dry : dry;
    o.sideDryAdd = dryFollowsMix ? o.sideMix * dry : dry;
    o.trim = slotTrimGain.getTargetValue();
    o.split = splitOutput;
    o.midSide = midSideSplit;

    // The delays are masked so the ring room left past a delay, used below, stays within
    // 1..kPadRingSize.
    const int wetDelay = padDelay & kPadRingMask;
    const int dryDelay = activeLatency & kPadRingMask;
    for (int done = 0; done < n;)
    {
        const int wetRead = (padWritePos - wetDelay) & kPadRingMask;
        const int dryRead = (dryWritePos - dryDelay) & kPadRingMask;
        // Example: with n 512 and write position 2000, the first run is 48 samples long; the write
        // position then wraps to 0 and the next run takes the rest.
        const int length = std::min ({ n - done, kPadRingSize - padWritePos, kPadRingSize - dryWritePos,
                                       kPadRingSize - wetRead, kPadRingSize - dryRead,
                                       kPadRingSize - wetDelay, kPadRingSize - dryDelay });

        const float* wet[2] {};
        const float* d[2] {};
        float* out[2] {};
        for (int ch = 0; ch < numCh; ++ch)
        {
            float* pad = padRing.getWritePointer (ch);
            float* dryLine = dryRing.getWritePointer (ch);
            // Each run is written into the rings before it is mixed, so a delay of 0 reads the
            // samples just copied.
            std::copy (channels[ch] + done, channels[ch] + done + length, pad + padWritePos);
            const float* dryIn = inputCopy.getReadPointer (ch, done);
            std::copy (dryIn, dryIn + length, dryLine + dryWritePos);
            wet[ch] = pad + wetRead;
            d[ch] = dryLine + dryRead;
            out[ch] = channels[ch] + done;
        }
        mixSteadyRun (o, wet, d, out, numCh, length);
        padWritePos = (padWritePos + length) & kPadRingMask;
        dryWritePos = (dryWritePos + length) & kPadRingMask;
        done += length;
    }

    // Measured after trim and before the clip, as in the general loop.
    float power = loudnessPower;
    for (int i = 0; i < n; ++i)
    {
        float samplePower = 0.0f;
        for (int ch = 0; ch < numCh; ++ch)
            samplePower += channels[ch][i] * channels[ch][i];
        power = samplePower + (power - samplePower) * loudnessCoef;
    }
    loudnessPower = power;

    // With no hiss and no fade, this gives the general loop's clip of each sample times 1.
    for (int ch = 0; ch < numCh; ++ch)
        if (anyMagnitudeAbove (channels[ch], n, kOutputClipKnee))   // rare: only then is the clip more than the identity
            for (int i = 0; i < n; ++i)
                channels[ch][i] = outputSoftClip (channels[ch][i]);
}

// Mix, dry add and trim of one run. Every value in a local, so the loops vectorise (a store
// through out could otherwise change o).
void Engine::mixSteadyRun (const SteadyOutput& o, const float* const* wet, const float* const* d, float* const* out,
                           int numCh, int n) noexcept
{
    const float mix = o.mix, sideMix = o.sideMix, dryAdd = o.dryAdd, sideDryAdd = o.sideDryAdd, trim = o.trim;
    if (o.split)
    {
        // Per channel of the pair, each with its own mix; in M-S the pair is encoded first.
        const auto mixPair = [=] (auto encoded)
        {
            for (int i = 0; i < n; ++i)
            {
                float d1 = d[0][i], d2 = d[1][i], w1 = wet[0][i], w2 = wet[1][i];
                if constexpr (decltype (encoded)::value)
                {
                    encodeMidSide (d1, d2);
                    encodeMidSide (w1, w2);
                }
                float first = mixChannel (d1, w1, mix, false, dryAdd, 0.0f, 1.0f);
                float second = mixChannel (d2, w2, sideMix, false, sideDryAdd, 0.0f, 1.0f);
                if constexpr (decltype (encoded)::value)
                    decodeMidSide (first, second);
                out[0][i] = first * trim;
                out[1][i] = second * trim;
            }
        };
        if (o.midSide)
            mixPair (std::true_type {});
        else
            mixPair (std::false_type {});
        return;
    }

    // Mix is a settled target here, so a zero mix passes the dry samples straight through.
    const bool shortcutToDry = mix <= 0.0f;
    for (int ch = 0; ch < numCh; ++ch)
    {
        const float* const dry = d[ch];
        const float* const wetIn = wet[ch];
        float* const x = out[ch];
        for (int i = 0; i < n; ++i)
            x[i] = mixChannel (dry[i], wetIn[i], mix, shortcutToDry, dryAdd, 0.0f, 1.0f) * trim;
    }
}

void Engine::updateLoudness() noexcept
{
    // Reported as the peak of a sine with that power: a power of 0.5 gives a level of 1, which is
    // 0 dB.
    const float level = std::sqrt (loudnessPower) * juce::MathConstants<float>::sqrt2;
    const float db = level > 0.0f ? std::max (20.0f * std::log10 (level), kLoudnessFloorDb) : kLoudnessFloorDb;
    loudnessDb.store (db, std::memory_order_relaxed);
}
} // namespace tarvo
