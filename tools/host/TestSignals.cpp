/*
 * Builds a stereo test programme, reads and writes WAV files through JUCE's WavAudioFormat, and
 * measures a buffer's peak and RMS level. makeDefaultSignal first writes the chord with setSample,
 * which overwrites, and then mixes the kicks and snares on top with addSample, so the drums must
 * come after the chord pass. The snare noise comes from a Random with a fixed seed, so every run
 * produces the same signal.
 */
#include "tools/host/TestSignals.h"

namespace tarvo::host
{
namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// A kick every half second, a snare-like noise burst on the off-beats, under a held A3 chord.
void addKick (juce::AudioBuffer<float>& out, int start, double rate)
{
    // Clamped to the samples left so that a kick near the end stops at the buffer's end: at 48 kHz
    // a kick is 12000 samples, but one starting at 190000 of 192000 gets 2000.
    const auto length = juce::jmin (static_cast<int> (0.25 * rate), out.getNumSamples() - start);
    float phase = 0.0f;
    for (int i = 0; i < length; ++i)
    {
        const auto t = static_cast<float> (i / rate);
        // The pitch falls from 160 Hz at t = 0 toward 50 Hz; at t = 0.1 s it is 50 + 110·e^-3,
        // about 55.5 Hz.
        const auto freq = 50.0f + 110.0f * std::exp (-t * 30.0f);
        // Phase is accumulated step by step rather than computed as freq·t, so the sine stays
        // continuous while its frequency changes.
        phase += twoPi * freq / static_cast<float> (rate);
        const auto v = 0.7f * std::sin (phase) * std::exp (-t * 9.0f);
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.addSample (ch, start + i, v);
    }
}

void addSnare (juce::AudioBuffer<float>& out, int start, double rate, juce::Random& random)
{
    // A burst of 0.18 s, clamped to the end of the buffer like the kick.
    const auto length = juce::jmin (static_cast<int> (0.18 * rate), out.getNumSamples() - start);
    for (int i = 0; i < length; ++i)
    {
        const auto t = static_cast<float> (i / rate);
        const auto envelope = std::exp (-t * 22.0f);
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.addSample (ch, start + i, 0.35f * envelope * (random.nextFloat() * 2.0f - 1.0f));
    }
}
} // namespace

juce::AudioBuffer<float> makeDefaultSignal (double sampleRate, double seconds)
{
    const auto numSamples = static_cast<int> (sampleRate * seconds);
    juce::AudioBuffer<float> out (2, numSamples);
    out.clear();

    // An A major triad at 0.06 each, so the chord alone peaks at no more than 0.18.
    const float chord[] = { 220.0f, 277.18f, 329.63f };
    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = static_cast<float> (i / sampleRate);
        float v = 0.0f;
        for (auto f : chord)
            v += 0.06f * std::sin (twoPi * f * t);
        out.setSample (0, i, v);
        out.setSample (1, i, v * 0.9f);
    }

    juce::Random random (20);
    // At 48 kHz a beat is 24000 samples, and the snare lands 12000 samples after each kick.
    const auto beat = static_cast<int> (0.5 * sampleRate);
    for (int start = 0; start < numSamples; start += beat)
    {
        addKick (out, start, sampleRate);
        // The loop condition already keeps each kick inside the buffer; the snare starts half a
        // beat later and needs its own check.
        if (start + beat / 2 < numSamples)
            addSnare (out, start + beat / 2, sampleRate, random);
    }
    return out;
}

juce::AudioBuffer<float> readWav (const juce::File& file, double& sampleRate, juce::String& error)
{
    juce::WavAudioFormat wav;
    // The reader is given the stream and owns it from then on; it also deletes it if opening
    // fails.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
    {
        error = "cannot read WAV file " + file.getFullPathName();
        return {};
    }
    juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    sampleRate = reader->sampleRate;
    return buffer;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, juce::String& error)
{
    // Deleted first so the WAV is written into a new file rather than appended to an existing one.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (buffer.getNumChannels()), 32, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot create a WAV writer";
        return false;
    }
    // The stream is released only once the writer exists; on a failure above, the unique_ptr still
    // deletes it.
    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

Levels measureLevels (const juce::AudioBuffer<float>& buffer)
{
    Levels levels;
    // An empty buffer reports the -100 dB floor for both values.
    if (buffer.getNumSamples() == 0)
        return levels;
    float peak = 0.0f;
    double sumSquares = 0.0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        peak = juce::jmax (peak, buffer.getMagnitude (ch, 0, buffer.getNumSamples()));
        const auto rms = buffer.getRMSLevel (ch, 0, buffer.getNumSamples());
        // Per-channel RMS values are combined as the root of their mean square: channels at 0.5
        // and 0 give sqrt(0.125), about 0.354, or about -9 dB.
        sumSquares += static_cast<double> (rms) * rms;
    }
    const auto rms = std::sqrt (sumSquares / buffer.getNumChannels());
    levels.peakDb = juce::Decibels::gainToDecibels (peak, -100.0f);
    levels.rmsDb = juce::Decibels::gainToDecibels (static_cast<float> (rms), -100.0f);
    return levels;
}
} // namespace tarvo::host
