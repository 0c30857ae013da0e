// tarvo-render: renders a WAV file (or a built-in test programme) through the built TARVO-20
// VST3 or CLAP, the way a host does, and prints the latency and the levels in and out.
#include "tools/host/Renderer.h"
#include "tools/host/TestSignals.h"

#include <iostream>

namespace
{
void printUsage()
{
    std::cout << "usage: tarvo-render [--plugin PATH | --format vst3|clap] [--in IN.wav] [--out OUT.wav]\n"
                 "                    [--sidechain SC.wav] [--block N] [--rate HZ] [--offline] [--mono]\n"
                 "                    [--set id=value]... [--state FILE] [--save-state FILE] [--program NAME]\n"
                 "                    [--seconds S]\n"
                 "With no --in it renders a built-in programme of drum hits over a held chord, S seconds long\n"
                 "(default 4).\n";
}

// Everything parse reads from the command line. The output defaults to tarvo-render-out.wav in the
// working directory, and an empty input or state File means "not given".
struct Arguments
{
    juce::File plugin, input, output { juce::File::getCurrentWorkingDirectory().getChildFile ("tarvo-render-out.wav") };
    juce::File sidechain, state, saveState;
    juce::String program;
    double seconds = 4.0; // length of the built-in programme
    juce::StringPairArray settings;
    // order keeps the --set ids in the order typed, since settings is looked up by id. An id given
    // twice appears twice in order and is applied both times with its last value.
    juce::StringArray order;
    tarvo::host::RenderOptions options;
    bool mono = false;
};

// Reads from index 1, as index 0 is the program name; a later option overrides an earlier one.
// Returns false with error set on an unknown argument or on a --set without '='.
bool parse (const juce::StringArray& args, Arguments& a, juce::String& error)
{
    a.plugin = tarvo::host::builtVst3();
    for (int i = 1; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Consumes the following argument by advancing i. Past the end it gives an empty string,
        // so a trailing "--block" becomes 1 after clamping, and any --format other than "clap"
        // picks the VST3.
        auto next = [&]() -> juce::String { return i + 1 < args.size() ? args[++i] : juce::String(); };
        const auto cwd = juce::File::getCurrentWorkingDirectory();
        if (arg == "--plugin") a.plugin = cwd.getChildFile (next());
        else if (arg == "--format") a.plugin = next() == "clap" ? tarvo::host::builtClap() : tarvo::host::builtVst3();
        else if (arg == "--in") a.input = cwd.getChildFile (next());
        else if (arg == "--out") a.output = cwd.getChildFile (next());
        else if (arg == "--sidechain") a.sidechain = cwd.getChildFile (next());
        else if (arg == "--state") a.state = cwd.getChildFile (next());
        else if (arg == "--save-state") a.saveState = cwd.getChildFile (next());
        else if (arg == "--program") a.program = next();
        else if (arg == "--block") a.options.blockSize = juce::jlimit (1, 65536, next().getIntValue());
        else if (arg == "--rate") a.options.sampleRate = juce::jlimit (8000.0, 768000.0, next().getDoubleValue());
        else if (arg == "--seconds") a.seconds = juce::jlimit (0.1, 600.0, next().getDoubleValue());
        else if (arg == "--offline") a.options.offline = true;
        else if (arg == "--mono") a.mono = true;
        else if (arg == "--set")
        {
            const auto pair = next();
            if (! pair.contains ("="))
            {
                error = "--set wants id=value, got '" + pair + "'";
                return false;
            }
            a.order.add (pair.upToFirstOccurrenceOf ("=", false, false));
            // Only the first '=' splits, so "gain=a=b" sets gain to "a=b".
            a.settings.set (a.order[a.order.size() - 1], pair.fromFirstOccurrenceOf ("=", false, false));
        }
        else
        {
            error = "unknown argument '" + arg + "'";
            return false;
        }
    }
    return true;
}

// Matches a program by its whole name or by the part after " - ", so "Warm" finds "Bass - Warm".
// The first match in index order wins.
bool applyProgram (tarvo::host::HostedPlugin& plugin, const juce::String& wanted)
{
    for (int p = 0; p < plugin.numPrograms(); ++p)
    {
        const auto name = plugin.programName (p);
        if (name == wanted || name.endsWith (" - " + wanted))
        {
            // The plug-in loads a program on its own message thread, but always before it writes
            // its state: asking for the state is the wait, with no time limit to lose a race to.
            plugin.setProgram (p);
            plugin.getState();
            return true;
        }
    }
    return false;
}

int run (const Arguments& a)
{
    juce::String error;
    auto plugin = tarvo::host::loadPlugin (a.plugin, error);
    if (plugin == nullptr)
    {
        std::cerr << "tarvo-render: " << error << "\n";
        return 1;
    }

    juce::AudioBuffer<float> input, sidechain;
    // rate is handed to readWav and is then used for rendering and for the written file, so
    // whatever readWav leaves in it sets the output rate.
    double rate = a.options.sampleRate;
    if (a.input != juce::File())
        input = tarvo::host::readWav (a.input, rate, error);
    else
        input = tarvo::host::makeDefaultSignal (rate, a.seconds);
    if (a.sidechain != juce::File())
    {
        double scRate = rate;
        sidechain = tarvo::host::readWav (a.sidechain, scRate, error);
    }
    // Both reads share error, so this one check catches a failure in either.
    if (error.isNotEmpty())
    {
        std::cerr << "tarvo-render: " << error << "\n";
        return 1;
    }

    // 1 channel with --mono, else the input's count capped at 2: a 6-channel file gives 2 in and 2
    // out. The sidechain bus gets up to 2 channels, or none without --sidechain.
    const auto channels = a.mono ? 1 : juce::jmin (2, input.getNumChannels());
    if (! plugin->setLayout ({ channels, channels, sidechain.getNumChannels() > 0 ? juce::jmin (2, sidechain.getNumChannels()) : 0 }))
    {
        std::cerr << "tarvo-render: the plug-in refused the bus layout\n";
        return 1;
    }

    // State first, then the program, then each --set, so each later step overrides the earlier
    // ones on any parameter they share.
    if (a.state != juce::File())
    {
        juce::MemoryBlock block;
        if (! a.state.loadFileAsData (block) || ! plugin->setState (block))
        {
            std::cerr << "tarvo-render: cannot load state " << a.state.getFullPathName() << "\n";
            return 1;
        }
    }
    if (a.program.isNotEmpty() && ! applyProgram (*plugin, a.program))
    {
        std::cerr << "tarvo-render: no program named '" << a.program << "'\n";
        return 1;
    }
    for (const auto& id : a.order)
        if (! plugin->setParameter (id, a.settings[id].getFloatValue()))
        {
            std::cerr << "tarvo-render: unknown parameter '" << id << "'\n";
            return 1;
        }
    plugin->pumpMessages (50);

    // Copied so that the rate actually in use replaces the one parsed from --rate.
    auto options = a.options;
    options.sampleRate = rate;
    // Without a sidechain, render gets nullptr rather than an empty buffer.
    const auto output = tarvo::host::render (*plugin, input, sidechain.getNumChannels() > 0 ? &sidechain : nullptr, options);

    if (! tarvo::host::writeWav (a.output, output, rate, error))
    {
        std::cerr << "tarvo-render: " << error << "\n";
        return 1;
    }
    // The state is saved after rendering, so it holds what the plug-in holds at the end of the
    // run.
    if (a.saveState != juce::File())
        a.saveState.replaceWithData (plugin->getState().getData(), plugin->getState().getSize());

    plugin->pumpMessages (50); // a VST3 wrapper tells its host about a new latency asynchronously
    const auto in = tarvo::host::measureLevels (input);
    const auto out = tarvo::host::measureLevels (output);
    std::cout << "plug-in: " << plugin->name() << " " << plugin->version() << " (" << plugin->formatName() << ")\n"
              << "latency: " << plugin->latencySamples() << " samples\n"
              << "in:  peak " << juce::String (in.peakDb, 2) << " dBFS, rms " << juce::String (in.rmsDb, 2) << " dBFS\n"
              << "out: peak " << juce::String (out.peakDb, 2) << " dBFS, rms " << juce::String (out.rmsDb, 2) << " dBFS\n"
              << "wrote " << a.output.getFullPathName() << "\n";
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::StringArray args;
    for (int i = 0; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // Checked over the whole line before parsing, so --help anywhere prints the usage and exits
    // with 0, even next to an argument that parse would refuse.
    if (args.contains ("--help") || args.contains ("-h"))
    {
        printUsage();
        return 0;
    }
    Arguments a;
    juce::String error;
    // Exit codes: 2 for a bad command line, 1 from run when loading, reading, configuring or
    // writing fails, and 0 on success.
    if (! parse (args, a, error))
    {
        std::cerr << "tarvo-render: " << error << "\n";
        printUsage();
        return 2;
    }
    return run (a);
}
