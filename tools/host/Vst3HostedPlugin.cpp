/*
 * Wraps a plug-in instance created by JUCE's VST3PluginFormat behind the HostedPlugin interface.
 * Parameters are addressed by the directory's string ids, which numericParameterId maps to the
 * numeric ids JUCE gives its hosted parameters. A parameter listener records the plug-in's own
 * value and gesture changes in an edit log and skips those the host causes inside a
 * HostWriteScope. Audio passes through a scratch buffer sized in prepare, holding main inputs
 * followed by side-chain channels. The editor is either JUCE's own window or a Vst3EmbeddedView on
 * an X window, and only one of them at a time.
 */
#include "plugin/BusLayouts.h"
#include "tests/support/MessageQueue.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/HostWindow.h"
#include "tools/host/ParameterDirectory.h"
#include "tools/host/ParameterEditLog.h"
#include "tools/host/Vst3EmbeddedView.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

namespace tarvo::host
{
namespace
{
// Hosts the VST3 through JUCE's own VST3 hosting code, as a JUCE-based DAW would.
class Vst3HostedPlugin final : public HostedPlugin, private juce::AudioProcessorParameter::Listener
{
public:
    Vst3HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> pluginInstance, juce::PluginDescription desc,
                      juce::String nameOfTheHost)
        : instance (std::move (pluginInstance)), description (std::move (desc)), hostName (std::move (nameOfTheHost))
    {
        // byNumericId gets every hosted parameter; only those whose numeric id has a directory id
        // also go into idByIndex and get a listener.
        for (auto* p : instance->getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            {
                byNumericId[hosted->getParameterID()] = hosted;
                // JUCE hands the VST3 parameter id over as a decimal string, which is converted
                // back to the 32-bit number here.
                const auto id = parameterIdFor (static_cast<std::uint32_t> (hosted->getParameterID().getLargeIntValue()));
                if (id.isNotEmpty())
                {
                    idByIndex[p->getParameterIndex()] = id;
                    p->addListener (this);
                }
            }
    }

    // The editor is closed and the plug-in released while the instance is still alive; the
    // listeners are removed last.
    ~Vst3HostedPlugin() override
    {
        closeEditor();
        release();
        for (auto* p : instance->getParameters())
            p->removeListener (this);
    }

    juce::String formatName() const override { return "VST3"; }
    juce::String name() const override { return description.name; }
    juce::String vendor() const override { return description.manufacturerName; }
    juce::String version() const override { return description.version; }
    juce::StringArray categories() const override { return juce::StringArray::fromTokens (description.category, "|", ""); }

    bool setLayout (const BusLayout& wanted) override
    {
        release(); // a prepared plug-in keeps its buses
        return instance->setBusesLayout (tarvo::busesLayoutFor (wanted.mainIn, wanted.mainOut, wanted.sidechain));
    }

    BusLayout layout() const override
    {
        BusLayout l;
        l.mainIn = instance->getChannelCountOfBus (true, 0);
        l.mainOut = instance->getChannelCountOfBus (false, 0);
        // The side chain counts only when a second input bus exists and is enabled; otherwise it
        // is reported as 0.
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
        // Sized for the larger of the total input and output channel counts so that processBlock
        // can work in place on one buffer.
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
        // Keeps the channel count and reuses the existing allocation, so blocks up to maxBlockSize
        // do not reallocate on the audio path.
        scratch.setSize (scratch.getNumChannels(), n, false, false, true);
        scratch.clear();
        for (int ch = 0; ch < l.mainIn; ++ch)
            scratch.copyFrom (ch, 0, main, ch, 0, n);
        // Side-chain bus channels beyond those supplied repeat the last one: a mono side chain
        // into a two-channel bus feeds channel 0 to both.
        for (int ch = 0; ch < l.sidechain && sidechain != nullptr; ++ch)
            scratch.copyFrom (l.mainIn + ch, 0, *sidechain, juce::jmin (ch, sidechain->getNumChannels() - 1), 0, n);

        // Copied so that the plug-in may change the MIDI without touching the caller's buffer.
        midiScratch = midi;
        if (bypassed)
            instance->processBlockBypassed (scratch, midiScratch);
        else
            instance->processBlock (scratch, midiScratch);

        // Main channels beyond the plug-in's output count keep the samples they came in with.
        for (int ch = 0; ch < l.mainOut && ch < main.getNumChannels(); ++ch)
            main.copyFrom (ch, 0, scratch, ch, 0, n);
    }

    int latencySamples() override { return instance->getLatencySamples(); }

    // JUCE's hosted instance caches the latency; the component's audio processor answers for itself.
    int latencyReportedByThePlugin() override
    {
        auto* component = vst3Component();
        if (component == nullptr)
            return -1;
        // Queries the component for IAudioProcessor; -1 means there was no component or no
        // processor interface.
        Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor (component);
        return processor != nullptr ? static_cast<int> (processor->getLatencySamples()) : -1;
    }

    // In the plug-in's own order; parameters the wrapper adds (bypass, programs) are left out.
    std::vector<ParameterInfo> parameters() override
    {
        // Reverse map from the numeric id, written as the same decimal string JUCE uses, to the
        // directory id.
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

            const auto& id = known->second;
            ParameterInfo info;
            info.id = id;
            info.name = p->getName (1024);
            info.label = p->getLabel();
            // The range is reported in plain units by converting the normalised ends 0 and 1.
            info.minValue = plainFromNormalised (id, 0.0f);
            info.maxValue = plainFromNormalised (id, 1.0f);
            info.defaultValue = plainFromNormalised (id, p->getDefaultValue());
            // Continuous parameters report 0 steps.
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
        // Marks this thread as the host's, so the listener call that setValueNotifyingHost
        // triggers is not logged as a plug-in edit.
        const HostWriteScope writing (*this);
        p->setValueNotifyingHost (normalisedFromPlain (id, plainValue));
        return true;
    }

    float getParameter (const juce::String& id) override
    {
        auto* p = find (id);
        // An unknown id reads as 0.
        return p != nullptr ? plainFromNormalised (id, p->getValue()) : 0.0f;
    }

    // JUCE's hosted parameter is such a copy: getParameter reads it too.
    float heldValue (const juce::String& id) override { return getParameter (id); }

    juce::String parameterText (const juce::String& id) override
    {
        auto* p = find (id);
        return p != nullptr ? p->getCurrentValueAsText() : juce::String();
    }

    juce::String textAtKnobPosition (const juce::String& id, float position) override
    {
        auto* p = find (id);
        // position is a normalised value, turned into text without changing the parameter.
        return p != nullptr ? p->getText (position, 1024) : juce::String(); // the controller's getParamStringByValue
    }

    // Hands over the edits the listener callbacks collected.
    std::vector<ParameterEdit> takeParameterEdits() override { return edits.take(); }

    juce::MemoryBlock getState() override
    {
        juce::MemoryBlock block;
        instance->getStateInformation (block);
        return block;
    }

    bool setState (const juce::MemoryBlock& block) override
    {
        // Restoring state can move many parameters; the scope keeps those changes out of the edit
        // log.
        const HostWriteScope writing (*this);
        instance->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        return true;
    }

    // JUCE's VST3 wrapper publishes no program list for a single program; the host then shows
    // that one as "Default", as for CLAP.
    int numPrograms() override { return juce::jmax (1, instance->getNumPrograms()); }
    juce::String programName (int index) override
    {
        // With no programs, numPrograms answers 1 and index 0 is named "Default"; any other index
        // gets an empty name.
        return instance->getNumPrograms() == 0 ? (index == 0 ? "Default" : "") : instance->getProgramName (index);
    }
    void setProgram (int index) override
    {
        const HostWriteScope writing (*this);
        instance->setCurrentProgram (index);
    }

    // The host's message loop, and nothing else: an idle JUCE host calls the plug-in only for its
    // parameter dispatcher's writes (offering no run loop while no editor is open).
    void pumpMessages (int milliseconds) override
    {
        // Runs JUCE's message loop for the given number of milliseconds before returning.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    bool openEditor() override
    {
        // Only one editor kind at a time: a second call answers true if JUCE's editor is open and
        // false if an embedded view is.
        if (editor != nullptr || embedded != nullptr)
            return editor != nullptr;
        // The window is created first and dropped again if the plug-in has no editor.
        window = std::make_unique<HostWindow>();
        editor.reset (instance->createEditorIfNeeded());
        if (editor == nullptr)
        {
            window.reset();
            return false;
        }
        window->setSize (editor->getWidth(), editor->getHeight());
        window->addAndMakeVisible (*editor);
        return true;
    }

    bool embedEditor (juce::uint64 xWindow, double, std::function<void (int, int)> onResizeRequest) override
    {
        // VST3 on Linux has no host scale: the plug-in reads the desktop's scale itself.
        if (editor != nullptr || embedded != nullptr)
            return false;
        // Embedding needs the plug-in's VST3 component, which is null when the instance exposes
        // none.
        auto* component = vst3Component();
        if (component == nullptr)
            return false;
        // The description's file path serves as the bundle in which the embedded view looks for
        // the plug-in's factory.
        embedded = Vst3EmbeddedView::open (juce::File (description.fileOrIdentifier), *component, xWindow,
                                           std::move (onResizeRequest), openingSizeIsMinimum, hostName);
        return embedded != nullptr;
    }

    // Read only when embedEditor opens the view, so this must be called before it.
    void keepOpeningSizeAsMinimum() override { openingSizeIsMinimum = true; }

    void closeEditor() override
    {
        // The embedded view goes first; it needs no drained messages.
        embedded.reset();
        // JUCE's X11 embedding posts a resize callback holding a raw pointer to the embedding
        // component whenever the plug-in's window is configured: run every callback already posted
        // before that component goes, so none is delivered to a deleted one.
        if (editor != nullptr)
            tarvo::test::drainPostedMessages();
        editor.reset(); // JUCE's VST3 host tells the plug-in's view it is removed
        window.reset();
    }

    // An embedded view answers with the plug-in's own size; with no editor open the size is empty.
    juce::Rectangle<int> editorSize() override
    {
        if (embedded != nullptr)
            return embedded->size();
        return editor != nullptr ? editor->getLocalBounds() : juce::Rectangle<int>();
    }

    void resizeEditor (int width, int height) override
    {
        if (embedded != nullptr)
            embedded->resize (width, height);
        // Independent checks, but openEditor and embedEditor never leave both set.
        if (editor != nullptr)
            editor->setBoundsConstrained ({ editor->getX(), editor->getY(), width, height });
    }

    Steinberg::Vst::IComponent* vst3Component() override
    {
        // The visitor is called only for a VST3 client, so the component stays null otherwise.
        struct ComponentOf final : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            Steinberg::Vst::IComponent* component = nullptr;
        } visitor;
        instance->getExtensions (visitor);
        return visitor.component;
    }

private:

    // Changes the host makes itself are not the plug-in's edits. JUCE's VST3 host reports the
    // plug-in's edits on the plug-in's own message thread, so the host's thread tells them apart.
    class HostWriteScope
    {
    public:
        // Stores the calling thread's id; the destructor clears it again when the scope ends.
        explicit HostWriteScope (Vst3HostedPlugin& p) : owner (p) { owner.hostWriter = juce::Thread::getCurrentThreadId(); }
        ~HostWriteScope() { owner.hostWriter = nullptr; }

    private:
        Vst3HostedPlugin& owner;
    };

    bool openingSizeIsMinimum = false;

    // Only callbacks on the writing thread count as the host's; a callback on another thread
    // during a host write is still logged.
    bool isHostWriting() const { return hostWriter.load() == juce::Thread::getCurrentThreadId(); }

    void parameterValueChanged (int index, float newValue) override
    {
        const auto it = idByIndex.find (index);
        // Each edit records whether it arrived on the message thread.
        if (it != idByIndex.end() && ! isHostWriting())
            edits.add ({ it->second, ParameterEdit::Kind::value, plainFromNormalised (it->second, newValue),
                         juce::MessageManager::existsAndIsCurrentThread() });
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        const auto it = idByIndex.find (index);
        if (it != idByIndex.end() && ! isHostWriting())
            edits.add ({ it->second, starting ? ParameterEdit::Kind::beginGesture : ParameterEdit::Kind::endGesture, 0.0f,
                         juce::MessageManager::existsAndIsCurrentThread() });
    }

    juce::AudioProcessorParameter* find (const juce::String& id)
    {
        // The directory id is turned into the decimal numeric key byNumericId was built with.
        const auto it = byNumericId.find (juce::String (numericParameterId (id)));
        return it != byNumericId.end() ? it->second : nullptr;
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<juce::AudioProcessorEditor> editor; // before the instance goes
    std::unique_ptr<Vst3EmbeddedView> embedded;         // likewise
    juce::PluginDescription description;
    const juce::String hostName; // the name the component's context answers, empty for JUCE's own
    std::map<juce::String, juce::AudioProcessorParameter*> byNumericId;
    std::map<int, juce::String> idByIndex; // written before any listener can run
    ParameterEditLog edits;
    // Atomic because the listener callbacks may run on another thread than the one writing.
    std::atomic<juce::Thread::ThreadID> hostWriter { nullptr };
    juce::AudioBuffer<float> scratch;
    juce::MidiBuffer midiScratch;
    bool prepared = false;
};
} // namespace

std::unique_ptr<HostedPlugin> loadVst3 (const juce::File& bundle, juce::String& error, const juce::String& hostName)
{
    // The contexts JUCE's hosting makes for this instance (the factory's, the component's) answer
    // the name; those of instances loaded later their own again.
    juce::VST3PluginFormat::setHostName (hostName);
    // Resets the name on every return, so instances loaded later get JUCE's default name again.
    const juce::ScopeGuard nameGiven { [] { juce::VST3PluginFormat::setHostName ({}); } };
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());
    if (types.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return {};
    }
    // Only the first type found in the bundle is created; 48000 Hz and 512 samples are
    // placeholders until prepare sets the real values.
    auto instance = format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
    if (instance == nullptr)
        return {};
    return std::make_unique<Vst3HostedPlugin> (std::move (instance), *types[0], hostName);
}

std::unique_ptr<HostedPlugin> loadPlugin (const juce::File& file, juce::String& error, const juce::String& hostName)
{
    // Only the .clap extension goes to the CLAP loader; any other file is treated as a VST3
    // bundle.
    if (file.hasFileExtension ("clap"))
        return loadClap (file, error, hostName);
    return loadVst3 (file, error, hostName);
}
} // namespace tarvo::host
