/*
 * Turns the processor's bus rules into CLAP port configurations, and describes them and the ports
 * of the selected one to the host. The constructor asks the processor about each mono/stereo
 * combination and keeps the ones it accepts. select() applies one of these to the processor and
 * records its index. describe() reports any configuration by index, while portCount() and
 * describePort() always read the one current() returns.
 */
#include "plugin/clap/ClapPortConfigs.h"

#include "plugin/BusLayouts.h"

namespace tarvo::clap
{
namespace
{
// Any channel count other than 1 is reported as stereo.
const char* portType (int channels) { return channels == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO; }

const char* channelsName (int channels) { return channels == 1 ? "Mono" : "Stereo"; }

juce::String configName (const PortConfig& c)
{
    // Example: mainIn 2, mainOut 1, sidechain 1 gives "Stereo to mono, mono side chain"; a
    // sidechain of 0 leaves the side-chain part off.
    juce::String name = juce::String (channelsName (c.mainIn)) + " to " + juce::String (channelsName (c.mainOut)).toLowerCase();
    if (c.sidechain > 0)
        name << ", " << juce::String (channelsName (c.sidechain)).toLowerCase() << " side chain";
    return name;
}

void copyName (const juce::String& text, char* dest, size_t size) { text.copyToUTF8 (dest, size); }

void fillPort (clap_audio_port_info_t& info, clap_id id, const char* name, uint32_t flags, int channels, clap_id inPlace)
{
    info = {};
    info.id = id;
    copyName (name, info.name, sizeof (info.name));
    info.flags = flags;
    info.channel_count = static_cast<uint32_t> (channels);
    info.port_type = portType (channels);
    info.in_place_pair = inPlace;
}
} // namespace

juce::AudioProcessor::BusesLayout PortConfig::busesLayout() const
{
    return tarvo::busesLayoutFor (mainIn, mainOut, sidechain);
}

PortConfigs::PortConfigs (juce::AudioProcessor& p) : processor (p)
{
    // Stereo first: the first accepted configuration is the default (stereo with a stereo side chain).
    for (const int mainIn : { 2, 1 })
        for (const int mainOut : { 2, 1 })
            for (const int sidechain : { 2, 1, 0 })
            {
                PortConfig c;
                // Each digit is 0 to 2, so ids are unique and readable: stereo in, mono out,
                // stereo side chain gives 2*100 + 1*10 + 2 = 212.
                c.id = static_cast<clap_id> (mainIn * 100 + mainOut * 10 + sidechain);
                c.mainIn = mainIn;
                c.mainOut = mainOut;
                c.sidechain = sidechain;
                if (processor.checkBusesLayoutSupported (c.busesLayout()))
                    configs.push_back (c);
            }
    // current() reads configs[selected] with selected starting at 0, so at least one entry is
    // needed.
    jassert (! configs.empty());
}

const PortConfig* PortConfigs::find (clap_id id) const
{
    for (const auto& c : configs)
        if (c.id == id)
            return &c;
    return nullptr;
}

bool PortConfigs::select (clap_id id)
{
    for (size_t i = 0; i < configs.size(); ++i)
        if (configs[i].id == id)
        {
            // The selection changes only when the processor takes the layout; on refusal the
            // previous one stays in force.
            if (! processor.setBusesLayout (configs[i].busesLayout()))
                return false;
            selected = i;
            return true;
        }
    // An unknown id also leaves the selection unchanged.
    return false;
}

bool PortConfigs::describe (uint32_t index, clap_audio_ports_config_t& info) const
{
    if (index >= configs.size())
        return false;
    const auto& c = configs[index];
    info = {};
    info.id = c.id;
    copyName (configName (c), info.name, sizeof (info.name));
    info.input_port_count = static_cast<uint32_t> (c.inputPortCount());
    // Every configuration has exactly one output port; a side-chain adds a second input port.
    info.output_port_count = 1;
    info.has_main_input = true;
    info.main_input_channel_count = static_cast<uint32_t> (c.mainIn);
    info.main_input_port_type = portType (c.mainIn);
    info.has_main_output = true;
    info.main_output_channel_count = static_cast<uint32_t> (c.mainOut);
    info.main_output_port_type = portType (c.mainOut);
    return true;
}

uint32_t PortConfigs::portCount (bool isInput) const
{
    return isInput ? static_cast<uint32_t> (current().inputPortCount()) : 1u;
}

bool PortConfigs::describePort (uint32_t index, bool isInput, clap_audio_port_info_t& info) const
{
    // There is always one output port, and one or two input ports, so input index 1 can only be
    // the side chain.
    if (index >= portCount (isInput))
        return false;
    const auto& c = current();
    // Main in and out are offered as an in-place pair only when their channel counts match; mono
    // in with stereo out gets CLAP_INVALID_ID.
    const auto inPlace = c.mainIn == c.mainOut ? mainPortId : CLAP_INVALID_ID;
    if (! isInput)
        fillPort (info, mainPortId, "Output", CLAP_AUDIO_PORT_IS_MAIN, c.mainOut, inPlace);
    else if (index == 0)
        fillPort (info, mainPortId, "Input", CLAP_AUDIO_PORT_IS_MAIN, c.mainIn, inPlace);
    else
        fillPort (info, sidechainPortId, "Sidechain", 0, c.sidechain, CLAP_INVALID_ID);
    return true;
}
} // namespace tarvo::clap
