#include "tools/host/HostedPlugin.h"
#include "tools/host/ParameterDirectory.h"

namespace tarvo::host
{
namespace
{
juce::AudioChannelSet channelSet (int channels)
{
    if (channels <= 0)
        return juce::AudioChannelSet::disabled();
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

// Hosts the VST3 through JUCE's own VST3 hosting code, as a JUCE-based DAW would.
class Vst3HostedPlugin final : public HostedPlugin
{
public:
    Vst3HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> pluginInstance, juce::PluginDescription desc)
        : instance (std::move (pluginInstance)), description (std::move (desc))
    {
        for (auto* p : instance->getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                byNumericId[hosted->getParameterID()] = hosted;
    }

    ~Vst3HostedPlugin() override { release(); }

    juce::String formatName() const override { return "VST3"; }
    juce::String name() const override { return description.name; }
    juce::String vendor() const override { return description.manufacturerName; }
    juce::String version() const override { return description.version; }
    juce::StringArray categories() const override { return juce::StringArray::fromTokens (description.category, "|", ""); }

    bool setLayout (const BusLayout& wanted) override
    {
        release(); // a host changes buses only on an inactive plug-in
        auto l = instance->getBusesLayout();
        if (l.inputBuses.isEmpty() || l.outputBuses.isEmpty())
            return false;
        l.inputBuses.getReference (0) = channelSet (wanted.mainIn);
        l.outputBuses.getReference (0) = channelSet (wanted.mainOut);
        if (l.inputBuses.size() > 1)
            l.inputBuses.getReference (1) = channelSet (wanted.sidechain);
        else if (wanted.sidechain > 0)
            return false;
        return instance->setBusesLayout (l);
    }

    BusLayout layout() const override
    {
        BusLayout l;
        l.mainIn = instance->getChannelCountOfBus (true, 0);
        l.mainOut = instance->getChannelCountOfBus (false, 0);
        l.sidechain = instance->getBusCount (true) > 1 && instance->getBus (true, 1)->isEnabled()
                          ? instance->getChannelCountOfBus (true, 1) : 0;
        return l;
    }

    bool prepare (double sampleRate, int maxBlockSize, bool offline) override
    {
        release();
        instance->setNonRealtime (offline);
        instance->setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
        instance->prepareToPlay (sampleRate, maxBlockSize);
        scratch.setSize (juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()),
                         maxBlockSize);
        prepared = true;
        return true;
    }

    void release() override
    {
        if (prepared)
            instance->releaseResources();
        prepared = false;
    }

    void process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain,
                  const juce::MidiBuffer& midi, bool bypassed) override
    {
        const auto l = layout();
        const auto n = main.getNumSamples();
        scratch.setSize (scratch.getNumChannels(), n, false, false, true);
        scratch.clear();
        for (int ch = 0; ch < l.mainIn; ++ch)
            scratch.copyFrom (ch, 0, main, ch, 0, n);
        for (int ch = 0; ch < l.sidechain && sidechain != nullptr; ++ch)
            scratch.copyFrom (l.mainIn + ch, 0, *sidechain, juce::jmin (ch, sidechain->getNumChannels() - 1), 0, n);

        midiScratch = midi;
        if (bypassed)
            instance->processBlockBypassed (scratch, midiScratch);
        else
            instance->processBlock (scratch, midiScratch);

        for (int ch = 0; ch < l.mainOut && ch < main.getNumChannels(); ++ch)
            main.copyFrom (ch, 0, scratch, ch, 0, n);
    }

    int latencySamples() override { return instance->getLatencySamples(); }

    // In the plug-in's own order; parameters the wrapper adds (bypass, programs) are left out.
    std::vector<ParameterInfo> parameters() override
    {
        std::map<juce::String, juce::String> idByNumericId;
        for (const auto& id : parameterDirectory())
            idByNumericId[juce::String (numericParameterId (id))] = id;

        std::vector<ParameterInfo> result;
        for (auto* p : instance->getParameters())
        {
            auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
            const auto known = hosted != nullptr ? idByNumericId.find (hosted->getParameterID()) : idByNumericId.end();
            if (known == idByNumericId.end())
                continue;

            ParameterInfo info;
            info.id = known->second;
            info.name = p->getName (1024);
            info.label = p->getLabel();
            info.defaultValue = p->getDefaultValue(); // normalised: JUCE's VST3 params carry no plain range
            info.numSteps = p->isDiscrete() ? p->getNumSteps() : 0;
            info.automatable = p->isAutomatable();
            result.push_back (info);
        }
        return result;
    }

    bool setParameter (const juce::String& id, float plainValue) override
    {
        auto* p = find (id);
        if (p == nullptr)
            return false;
        p->setValueNotifyingHost (normalisedFromPlain (*p, plainValue));
        return true;
    }

    float getParameter (const juce::String& id) override
    {
        auto* p = find (id);
        return p != nullptr ? p->getValue() : 0.0f;
    }

    juce::String parameterText (const juce::String& id) override
    {
        auto* p = find (id);
        return p != nullptr ? p->getCurrentValueAsText() : juce::String();
    }

    juce::MemoryBlock getState() override
    {
        juce::MemoryBlock block;
        instance->getStateInformation (block);
        return block;
    }

    bool setState (const juce::MemoryBlock& block) override
    {
        instance->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        return true;
    }

    int numPrograms() override { return instance->getNumPrograms(); }
    juce::String programName (int index) override { return instance->getProgramName (index); }
    void setProgram (int index) override { instance->setCurrentProgram (index); }

    void pumpMessages (int milliseconds) override
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

private:
    juce::AudioProcessorParameter* find (const juce::String& id)
    {
        const auto it = byNumericId.find (juce::String (numericParameterId (id)));
        return it != byNumericId.end() ? it->second : nullptr;
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::PluginDescription description;
    std::map<juce::String, juce::AudioProcessorParameter*> byNumericId;
    juce::AudioBuffer<float> scratch;
    juce::MidiBuffer midiScratch;
    bool prepared = false;
};
} // namespace

std::unique_ptr<HostedPlugin> loadVst3 (const juce::File& bundle, juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());
    if (types.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return {};
    }
    auto instance = format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
    if (instance == nullptr)
        return {};
    return std::make_unique<Vst3HostedPlugin> (std::move (instance), *types[0]);
}

std::unique_ptr<HostedPlugin> loadPlugin (const juce::File& file, juce::String& error)
{
    if (file.hasFileExtension ("clap"))
        return loadClap (file, error);
    return loadVst3 (file, error);
}
} // namespace tarvo::host
