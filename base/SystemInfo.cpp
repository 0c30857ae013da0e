/*
 * Builds the support report for one instance. describeInstance copies the format, host, audio
 * settings, bus widths and two parameter values from the processor into an InstanceDescription.
 * The caller adds the unit serial and voicing. systemInfoText then formats that description, line
 * by line through small helpers, together with machine facts (CPU, memory, OS) and the settings
 * and log paths shown through displayPath.
 */
#include "base/SystemInfo.h"

#include "base/HostIdentity.h"
#include "base/LogWriter.h"
#include "base/SettingsStore.h"
#include "engine/UnitSerials.h"
#include "parameters/ParameterIds.h"

#include <cstring>

#if JUCE_INTEL
 #include <cpuid.h>
#endif
#if JUCE_LINUX || JUCE_BSD
 #include <sys/sysinfo.h>
#endif

namespace tarvo
{
namespace
{
// The brand text of CPUID leaves 0x80000002..4; empty where the processor does not offer them.
juce::String cpuBrand()
{
#if JUCE_INTEL
    unsigned int regs[12] = {};
    // (int with clang's cpuid.h, unsigned with gcc's)
    if (static_cast<unsigned int> (__get_cpuid_max (0x80000000u, nullptr)) < 0x80000004u)
        return {};
    // Leaves 0x80000002..4 fill regs[0..3], regs[4..7] and regs[8..11] in EAX, EBX, ECX, EDX
    // order, which is the order of the brand text, 48 bytes in all.
    for (unsigned int leaf = 0; leaf < 3; ++leaf)
        __get_cpuid (0x80000002u + leaf, &regs[leaf * 4], &regs[leaf * 4 + 1], &regs[leaf * 4 + 2], &regs[leaf * 4 + 3]);
    // The extra zero byte ends the text even when all 48 bytes are used. trim drops any
    // surrounding spaces.
    char text[sizeof (regs) + 1] = {};
    std::memcpy (text, regs, sizeof (regs));
    return juce::String (text).trim();
#else
    return juce::SystemStats::getCpuModel().trim();
#endif
}

juce::uint64 physicalMemoryBytes()
{
#if JUCE_LINUX || JUCE_BSD
    struct sysinfo info {};
    // totalram counts units of mem_unit bytes, so the product is bytes. When the call fails, or on
    // other systems, JUCE's megabyte count is scaled instead.
    if (sysinfo (&info) == 0)
        return static_cast<juce::uint64> (info.totalram) * info.mem_unit;
#endif
    return static_cast<juce::uint64> (juce::SystemStats::getMemorySizeInMegabytes()) * 1048576u;
}

juce::String memoryGigabytes()
{
    // Whole megabytes plus one, then divided by 1024 to one decimal: 16,383 MB becomes 16,384 and
    // shows as "16.0".
    const auto megabytes = physicalMemoryBytes() / 1048576u + 1u;
    return juce::String (static_cast<double> (megabytes) / 1024.0, 1);
}

const char* pickText (float rawValue, const char* const (&texts)[3])
{
    // Rounds, then clamps to 0..2: 1.4 picks texts[1], and -1 or 7 pick the first or last text.
    return texts[juce::jlimit (0, 2, juce::roundToInt (rawValue))];
}

float plainParameterValue (const juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->getParameterID() == id)
            return ranged->convertFrom0to1 (ranged->getValue());
    return 0.0f;
}

int channelsOf (const juce::AudioProcessor::Bus* bus) { return bus != nullptr ? bus->getNumberOfChannels() : 0; }

juce::String productLine (const InstanceDescription& d)
{
    return "TARVO-20 1.0.7 (" + d.wrapperName + ", 64-bit, built " + juce::String (__DATE__) + ")";
}

juce::String cpuLine()
{
    return "CPU: " + cpuBrand() + ", " + juce::String (juce::SystemStats::getNumPhysicalCpus()) + " cores / "
         + juce::String (juce::SystemStats::getNumCpus()) + " threads" + (juce::SystemStats::hasAVX2() ? ", AVX2" : "")
         + "; RAM " + memoryGigabytes() + " GB";
}

juce::String audioLine (const InstanceDescription& d)
{
    static const char* const oversamplingTexts[3] = { "1x", "2x", "4x" };
    // A rate of 0 means not prepared: the rate and the millisecond figure are left out, and no
    // division by zero happens. For example, 64 samples at 48000 Hz gives "(1.33 ms)".
    const auto playing = d.sampleRate > 0.0;
    return "Audio: " + (playing ? juce::String (d.sampleRate) + " Hz" : juce::String ("not playing")) + ", buffer "
         + juce::String (d.blockSize) + ", latency " + juce::String (d.latencySamples) + " samples"
         + (playing ? " (" + juce::String (d.latencySamples * 1000.0 / d.sampleRate, 2) + " ms)" : juce::String())
         + ", OS " + pickText (d.oversampling, oversamplingTexts) + (d.offline ? ", offline render" : "");
}

juce::String layoutLine (const InstanceDescription& d)
{
    return "Layout: " + juce::String (d.inputChannels) + " in / " + juce::String (d.outputChannels)
         + " out, sidechain " + (d.sidechainOn ? "on" : "off");
}

juce::String unitLine (const InstanceDescription& d)
{
    static const char* const toleranceTexts[3] = { "Off", "Light", "Vintage" };
    // The number is padded to four digits: 7 shows as "#0007".
    const auto serial = unitSerials::shown (d.unitSerial);
    return "Unit: " + juce::String::formatted ("#%04d", serial) + ", tolerance " + pickText (d.tolerance, toleranceTexts)
         + ", voicing " + juce::String (d.voicing);
}
} // namespace

juce::String wrapperName (juce::AudioProcessor::WrapperType type)
{
    if (type == juce::AudioProcessor::wrapperType_Undefined)
        return "CLAP";
    return juce::AudioProcessor::getWrapperTypeDescription (type);
}

InstanceDescription describeInstance (const juce::AudioProcessor& processor)
{
    InstanceDescription d;
    d.wrapperName = wrapperName (processor.wrapperType);
    juce::String said;
    // Only a processor that also derives from HostIdentity has a said name. Its UTF-8 bytes are
    // decoded with their explicit length.
    if (const auto* identity = dynamic_cast<const HostIdentity*> (&processor))
        said = juce::String::fromUTF8 (identity->hostName().data(), (int) identity->hostName().size());
    d.host = said.isNotEmpty() ? said : juce::String (juce::PluginHostType().getHostDescription());
    d.sampleRate = processor.getSampleRate();
    d.blockSize = processor.getBlockSize();
    d.latencySamples = processor.getLatencySamples();
    d.offline = processor.isNonRealtime();
    // Bus 0 of each direction gives the main widths. Input bus 1 counts as the sidechain only when
    // it exists and has channels.
    d.inputChannels = channelsOf (processor.getBus (true, 0));
    d.outputChannels = channelsOf (processor.getBus (false, 0));
    d.sidechainOn = channelsOf (processor.getBus (true, 1)) > 0;
    d.oversampling = plainParameterValue (processor, paramIds::os);
    d.tolerance = plainParameterValue (processor, paramIds::tolerance);
    return d;
}

juce::String systemInfoText (const InstanceDescription& d)
{
    // Settings shows settings::folder, the folder looked up now, not the one the store has open.
    return juce::StringArray {
        productLine (d),
        "Host: " + d.host,
        "OS: " + juce::SystemStats::getOperatingSystemName() + " 64-bit",
        cpuLine(),
        audioLine (d),
        layoutLine (d),
        unitLine (d),
        "Settings: " + displayPath (settings::folder().getFullPathName()),
        "Log: " + displayPath (logFile().getFullPathName()),
    }.joinIntoString ("\n");
}
} // namespace tarvo
