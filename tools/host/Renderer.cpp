/*
 * Renders a whole input through a hosted plug-in in blocks: it prepares the plug-in once, then for
 * each block copies input and sidechain into scratch buffers, processes in place and gathers the
 * main outputs into a buffer of the input's length.
 */
#include "tools/host/Renderer.h"

namespace tarvo::host
{
juce::AudioBuffer<float> render (HostedPlugin& plugin, const juce::AudioBuffer<float>& input,
                                 const juce::AudioBuffer<float>* sidechain, const RenderOptions& options)
{
    const auto l = plugin.layout();
    plugin.prepare (options.sampleRate, options.blockSize, options.offline);

    const auto total = input.getNumSamples();
    juce::AudioBuffer<float> output (l.mainOut, total);
    juce::AudioBuffer<float> block (juce::jmax (l.mainIn, l.mainOut), options.blockSize);
    // At least one channel, so the buffer is valid when the plug-in has no sidechain.
    juce::AudioBuffer<float> scBlock (juce::jmax (1, l.sidechain), options.blockSize);
    const juce::MidiBuffer noMidi;

    for (int start = 0; start < total; start += options.blockSize)
    {
        // The last block may be short: 1000 samples at 256 give 256, 256, 256 and 232.
        const auto n = juce::jmin (options.blockSize, total - start);
        block.setSize (block.getNumChannels(), n, false, false, true);
        block.clear();
        // An input with fewer channels repeats its last one, so a mono input feeds both channels
        // of a stereo bus.
        for (int ch = 0; ch < l.mainIn; ++ch)
            block.copyFrom (ch, 0, input, juce::jmin (ch, input.getNumChannels() - 1), start, n);

        const juce::AudioBuffer<float>* sc = nullptr;
        if (sidechain != nullptr && l.sidechain > 0)
        {
            scBlock.setSize (scBlock.getNumChannels(), n, false, false, true);
            // Copies only the samples the sidechain still has from start on, none past its end.
            for (int ch = 0; ch < scBlock.getNumChannels(); ++ch)
                scBlock.copyFrom (ch, 0, *sidechain, juce::jmin (ch, sidechain->getNumChannels() - 1),
                                  juce::jmin (start, sidechain->getNumSamples()),
                                  juce::jmin (n, juce::jmax (0, sidechain->getNumSamples() - start)));
            sc = &scBlock;
        }

        // Processing is in place, and only the first mainOut channels of block are kept.
        plugin.process (block, sc, noMidi, options.bypassed);
        for (int ch = 0; ch < l.mainOut; ++ch)
            output.copyFrom (ch, start, block, ch, 0, n);
    }
    return output;
}
} // namespace tarvo::host
