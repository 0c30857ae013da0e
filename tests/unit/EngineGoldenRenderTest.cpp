// Golden renders: every era in every processing mode renders a fixed programme, and a fingerprint
// of each render is compared with the one recorded below. Work on the engine's speed must leave
// these alone (float rounding aside); a change of sound shows here first.
//
// TARVO_GOLDEN_PRINT=1 prints the fingerprints of the current build as table rows instead of
// checking them; paste them over kGolden only when a change of sound is intended.
#include "EngineTestSupport.h"
#include "tools/host/TestSignals.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace tarvo::testing
{
namespace
{
// Length of the programme in seconds. Every probe index must lie inside the rendered output, since
// the probes are read with unchecked indexing. The 14400 samples that the tolerance comment counts
// leave room for the largest probe, 14000.
constexpr double kSeconds = 0.3;
// Serves as both the maximum block size the runner is prepared with and the size of every block it
// processes. The recorded fingerprints come from renders done in blocks of this size.
constexpr int kBlock = 512;
// Sample indices read from each output channel as probe values. They sit at fixed spots spread
// over the render, so a change that is local in time still shows in at least one probe or in the
// sums.
constexpr std::array<int, 4> kProbes { 1000, 4321, 9000, 14000 };

// Per channel: energy, a signed sum with a fixed pseudo-random sign per sample (it sees every
// sample, so a local change cannot hide in the energy), and four probe samples.
struct Fingerprint
{
    // Holds two rows of six values, left first. Index ch * 6 + 0 is the energy, + 1 is the signed
    // sum, and + 2 to + 5 are the probes in kProbes order. toleranceFor relies on this layout
    // through index % 6.
    std::array<double, 12> values {};
};

// One processing configuration, rendered once per era. Its golden key is "era<N>/<name>".
struct Mode
{
    // Must be unique within kModes. Two modes with the same name would be checked against one
    // kGolden row.
    const char* name;
    // Called on the settings after era and voicing are set, and before they are copied to the side
    // unit.
    void (*apply) (EngineSettings&);
    // Passed to EngineRunner as its offline flag. Only render8x sets it.
    bool offline = false;
    // When set, the time-reversed, channel-swapped programme is handed to the run as the key
    // input. Otherwise no key is passed.
    bool keyed = false;
    // Becomes runner.numChannels. With 1, render copies the left output over the right, so both
    // fingerprint rows are equal, as the mono rows of kGolden show.
    int channels = 2;
    // Copied to both main and side voicing by settingsFor. Modes that do not name a voicing render
    // with 5.
    int voicing = 5;
};

// Lets modes that differ only in voicing, or not at all, share the defaults.
void noChange (EngineSettings&) {}

// Only the print order follows this list, because checks look up kGolden by key. Any mode added
// here needs a row for each era in kGolden, or the ASSERT_NE below stops that era's test.
const Mode kModes[] = {
    { "link", noChange },
    { "dualMono", [] (EngineSettings& s) { s.stereoMode = 1; } },
    { "midSide", [] (EngineSettings& s) { s.stereoMode = 2; s.main.link = 0.6f; } },
    { "worstCase", [] (EngineSettings& s)
      {
          s.oversampling = 2;
          s.stereoMode = 2;
          s.stereoSplit = true;
          s.dualUnit = 1;
          s.unitsLinked = false;
          // Fills the second unit by position in its aggregate order. Reordering the struct's
          // fields would silently change what this render exercises.
          s.unit2 = { 120.0f, 200.0f, 2, 1, 0.3f, 0.3f, -18.0f, false, false, 60.0f, 1, 0.0f, false, 1.0f, 0, 412, 0.0f, 5 };
          // side2 starts as a copy of unit2, so only its ratio mask differs from unit2.
          s.side2 = s.unit2;
          s.side2.ratioMask = 8;
          s.input2Db = 20.0f;
          s.nukeBlend = 0.5f;
          // Pairs with keyed = true on this mode, which makes render pass the reversed programme
          // as the external key.
          s.externalSidechain = true;
          s.catchMs = 2.0f;
          s.main.scHpfHz = 120.0f;
          s.main.scHpfSlope = 2;
          s.main.scTiltDb = 3.0f;
          s.main.punch = 0.5f;
          s.main.tolerance = 2;
          s.main.serial = 733;
          // This copy comes after the main-unit edits above, so the side unit inherits the
          // side-chain filter, tilt, punch, tolerance and serial. Only its attack and ratio mask
          // are then overridden.
          s.side = s.main;
          s.side.attackUs = 60.0f;
          s.side.ratioMask = 4;
          s.sideInputDb = 26.0f;
          s.sideMix = 0.8f;
      }, false, true },
    { "parallelAllButtons", [] (EngineSettings& s)
      {
          s.dualUnit = 2;
          // 15 sets all four low bits of the ratio mask.
          s.main.ratioMask = 15;
          s.main.attackUs = 20.0f;
          s.unitBlend = 0.3f;
          s.main.tolerance = 1;
          s.main.serial = 1967;
      } },
    { "colour", [] (EngineSettings& s) { s.main.colorOnly = true; s.main.ratioMask = 4; } },
    { "tracking", [] (EngineSettings& s) { s.tracking = true; s.main.ratioMask = 8; } },
    { "render8x", [] (EngineSettings& s) { s.renderOversampling = 3; s.main.punch = 0.8f; }, true },
    { "voicing1", noChange, false, false, 2, 1 },
    { "voicing3", [] (EngineSettings& s) { s.main.ratioMask = 6; }, false, false, 2, 3 },
    { "voicing4AllButtons", [] (EngineSettings& s) { s.main.ratioMask = 15; s.main.attackUs = 20.0f; }, false, false, 2, 4 },
    { "mono", [] (EngineSettings& s) { s.oversampling = 2; }, false, false, 1 },
    { "mixDryDelta", [] (EngineSettings& s) { s.mix = 0.6f; s.dryGainDb = -6.0f; s.delta = true; s.main.fetDrive = 0.8f; } },
};

// Builds the full settings for one era and mode. It starts from the test levels, drives the input
// by +32 dB and pulls the output down by 4 dB.
EngineSettings settingsFor (int era, const Mode& mode)
{
    EngineSettings s = settingsAtTestLevels();
    s.inputDb = 32.0f;
    s.outputDb = -4.0f;
    s.main.era = era;
    s.main.voicing = mode.voicing;
    // The mode runs after era and voicing are set, so a mode can change them and see them.
    mode.apply (s);
    // These copies run after the mode, so the side unit always matches the main unit's era and
    // voicing. That holds even when a mode, like worstCase, replaces the side settings with a copy
    // of main.
    s.side.era = s.main.era;
    s.side.voicing = s.main.voicing;
    return s;
}

// Returns the fixed test signal as two vectors. With reversed set, channels are swapped and each
// is played backwards, so the key input is drawn from the same samples yet differs from the
// programme sample by sample.
Stereo programme (double rate, bool reversed)
{
    // Channels 0 and 1 of this buffer are read below, so it must have at least two.
    const auto signal = host::makeDefaultSignal (rate, kSeconds);
    Stereo out;
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& dest = ch == 0 ? out.left : out.right;
        // For the reversed key, the left output takes channel 1 and the right takes channel 0.
        const int source = reversed ? 1 - ch : ch;
        // Copies the whole signal, so the programme's length is the signal's sample count.
        dest.assign (signal.getReadPointer (source), signal.getReadPointer (source) + signal.getNumSamples());
        if (reversed)
            std::reverse (dest.begin(), dest.end());
    }
    return out;
}

// Sums in double so that rounding over thousands of samples stays far below the tolerances.
Fingerprint fingerprintOf (const Stereo& out)
{
    Fingerprint f;
    // A single generator with a fixed seed serves both channels. The right channel's signs
    // continue the sequence where the left's ended, so a change in output length also changes
    // which signs the right channel gets.
    juce::Random signs (4711);
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto& x = ch == 0 ? out.left : out.right;
        double energy = 0.0, signedSum = 0.0;
        for (float v : x)
        {
            energy += (double) v * v;
            // Each sample is added or subtracted by a coin flip, so a change confined to a few
            // samples moves this sum even when the energy barely changes.
            signedSum += signs.nextBool() ? v : -v;
        }
        // Points at this channel's six-value row: offset 0 for left, 6 for right.
        auto* row = f.values.data() + ch * 6;
        row[0] = energy;
        row[1] = signedSum;
        for (size_t p = 0; p < kProbes.size(); ++p)
            row[2 + p] = x[(size_t) kProbes[p]];
    }
    return f;
}

// A fresh runner per call means no filter, detector or fade state carries over from one mode or
// era to the next.
Fingerprint render (int era, const Mode& mode)
{
    const auto settings = settingsFor (era, mode);
    // The runner is prepared with the same block size that the run uses below.
    EngineRunner runner (settings, kBlock, kEngineTestRate, mode.offline);
    // Set after construction and before the run, so the engine processes only this many channels.
    runner.numChannels = mode.channels;
    const auto input = programme (kEngineTestRate, false);
    // Built even when unused. It is passed only for keyed modes.
    const auto key = programme (kEngineTestRate, true);
    auto out = runner.run (input, kBlock, mode.keyed ? &key : nullptr);
    // With one channel only the left output is compared, copied so the right row repeats it.
    if (mode.channels == 1)
        out.right = out.left;
    return fingerprintOf (out);
}

// clang-format off
const std::map<std::string, Fingerprint> kGolden = {
    { "era0/link", { { 17.3355336, 5.08667658, -0.0708501935, -0.0189020932, 0.0149998618, -0.00320734829, 16.6248356, 0.426989178, -0.0689752102, -0.017075032, 0.015253623, 0.0103059188 } } },
    { "era0/dualMono", { { 17.1024076, 5.05673707, -0.0703492165, -0.0187984407, 0.0149010951, -0.00316440314, 16.8487091, 0.45900644, -0.0694684982, -0.0171690285, 0.0153543996, 0.0104564205 } } },
    { "era0/midSide", { { 69.7891003, 9.60278226, -0.165963292, -0.0468177795, 0.0310701989, -0.00488875061, 62.1528409, -0.643290505, -0.149935067, -0.0303354412, 0.0327667743, 0.0139239356 } } },
    { "era0/worstCase", { { 5.89467358, 3.54625548, -0.000170182902, 0.000783575932, 0.00508931465, 0.0246969089, 5.06052087, 0.441277726, -0.00795363262, -0.00392024033, 0.00405296497, -0.0195239112 } } },
    { "era0/parallelAllButtons", { { 10.7637369, 3.90157286, -0.049202621, -0.0196122527, 0.015985759, -0.00196179003, 10.4882679, 1.14973015, -0.0490469933, -0.0179481953, 0.016289454, 0.00658211112 } } },
    { "era0/colour", { { 167.350013, 10.7736961, -0.256176084, -0.0565687269, 0.0108199297, -0.00306306034, 166.430742, -4.88911214, -0.256111264, -0.0512162149, 0.0110418024, 0.00810621679 } } },
    { "era0/tracking", { { 14.656666, 5.63623637, -0.0587895513, -0.015519172, 0.0174115002, 0.0239470005, 13.9944228, 1.14042512, -0.0572539568, -0.0140023828, 0.0174167715, 0.0131131373 } } },
    { "era0/render8x", { { 17.3439633, 5.86428769, -0.0730313063, -0.0202114284, 0.0129787028, 0.00306501985, 16.6395896, 1.86461205, -0.0710811019, -0.0182719827, 0.0133938352, 0.00709350407 } } },
    { "era0/voicing1", { { 15.1824328, 3.52849605, -0.0678793192, -0.0138987601, 0.0197452828, 0.0138074905, 14.5616936, -0.625147235, -0.0659114122, -0.012152791, 0.0199361686, 0.00442456454 } } },
    { "era0/voicing3", { { 29.8495068, 6.7968057, -0.0799383521, -0.0288493633, 0.0240305047, -0.0115009323, 28.8470321, 1.63659334, -0.0788058639, -0.0262666941, 0.024408685, 0.0152703673 } } },
    { "era0/voicing4AllButtons", { { 10.7685868, 2.82339197, -0.0473187566, -0.0180598199, 0.0172978342, -0.00195889175, 10.2670465, 2.27150319, -0.0460740328, -0.0163910389, 0.0175052881, 0.00668833405 } } },
    { "era0/mono", { { 17.1109369, 5.78209983, -0.0724654794, -0.0200984776, 0.0129401032, 0.0148933232, 17.1109369, 2.40532368, -0.0724654794, -0.0200984776, 0.0129401032, 0.0148933232 } } },
    { "era0/mixDryDelta", { { 708.698234, 41.8590604, -0.690956712, -0.274942636, 0.000935270451, 0.106934853, 695.422633, 20.5875902, -0.678182125, -0.262457728, 0.00246465951, 0.0852313563 } } },
    { "era1/link", { { 15.1738758, 6.4199092, -0.0789442658, -0.0323459953, 0.00746648945, -0.00322656333, 14.6517976, 2.02843809, -0.0773009658, -0.0304518938, 0.00773787918, 0.00872024149 } } },
    { "era1/dualMono", { { 14.9900886, 6.40421957, -0.0783900023, -0.032171607, 0.00742259528, -0.00317572057, 14.8316377, 2.05085552, -0.0778477192, -0.030617252, 0.00778353633, 0.00886228681 } } },
    { "era1/midSide", { { 54.5748181, 11.7474312, -0.170745134, -0.0672965795, 0.014156092, -0.00470728427, 50.9362069, 2.94283495, -0.160848737, -0.057126388, 0.0153567558, 0.0119491369 } } },
    { "era1/worstCase", { { 6.63477298, 3.68605961, 0.00150911417, -0.00736700464, -0.00112563977, 0.0285234787, 5.97706837, 1.78503047, -0.00439587142, -0.0109618707, -0.00190662732, -0.0229822807 } } },
    { "era1/parallelAllButtons", { { 11.9054075, 5.42619658, -0.0563128591, -0.0316634178, 0.0124377143, -0.00199879706, 11.6000698, 2.32590511, -0.0558724403, -0.0298595428, 0.0127922315, 0.00630498677 } } },
    { "era1/colour", { { 350.44073, 25.0328634, -0.583461046, -0.0768978447, 0.00510815065, -0.0026544705, 349.468345, -14.4182682, -0.579398334, -0.0725300908, 0.00532269245, 0.0060172081 } } },
    { "era1/tracking", { { 13.8416118, 7.04795337, -0.0701547861, -0.0296592712, 0.00985739287, 0.0228127539, 13.3351033, 2.61340086, -0.0687320828, -0.0279019028, 0.00993806683, 0.0120895505 } } },
    { "era1/render8x", { { 15.1851322, 7.10151917, -0.0798993111, -0.0333413482, 0.00592596037, 0.00241409242, 14.668376, 3.45744141, -0.078222692, -0.0314026773, 0.00631980831, 0.00582744181 } } },
    { "era1/voicing1", { { 14.3748838, 5.69821373, -0.0781629682, -0.0267870128, 0.00994553603, 0.0112932175, 13.8765282, 1.71026611, -0.0765420198, -0.0249527991, 0.0102017457, 0.00291115791 } } },
    { "era1/voicing3", { { 29.7531111, 8.90298361, -0.0898765922, -0.0489857644, 0.0124853244, -0.0112106055, 28.7955597, 4.08814907, -0.0889219046, -0.0464525968, 0.0129147992, 0.0139192641 } } },
    { "era1/voicing4AllButtons", { { 12.0415133, 4.90315219, -0.0567259789, -0.031209752, 0.00962408446, -0.00184225291, 11.581038, 3.99946566, -0.0555796623, -0.0294082612, 0.00989851542, 0.00640884787 } } },
    { "era1/mono", { { 14.9989837, 7.03126605, -0.0793328285, -0.0331557691, 0.0059110825, 0.0131468177, 14.9989837, 3.87258258, -0.0793328285, -0.0331557691, 0.0059110825, 0.0131468177 } } },
    { "era1/mixDryDelta", { { 655.011811, 39.7465714, -0.666361868, -0.261843443, 0.00141458446, 0.10771095, 642.839198, 19.6385112, -0.654002786, -0.249922961, 0.0028655231, 0.0833026096 } } },
    { "era2/link", { { 12.4573911, 4.79902379, -0.0649249554, -0.0225077868, 0.0111213587, -0.00221164525, 12.0055881, -0.034614827, -0.0633463264, -0.0208867192, 0.0112880422, 0.00962302834 } } },
    { "era2/dualMono", { { 12.2945908, 4.78932783, -0.064463973, -0.0223802328, 0.0110560674, -0.00217909366, 12.1649237, -0.0208233963, -0.0638003945, -0.021005854, 0.0113547128, 0.00978792459 } } },
    { "era2/midSide", { { 43.7433763, 8.62083752, -0.138120472, -0.047841996, 0.0212887488, -0.0035617426, 40.3752429, -0.723482252, -0.127946734, -0.0378088206, 0.0221685674, 0.0129158497 } } },
    { "era2/worstCase", { { 4.20046519, 2.50316755, 9.29525122e-05, -0.00177988783, 0.0029422387, 0.0283701383, 3.73811819, 0.818808425, -0.00590833928, -0.00533985719, 0.00214509224, -0.0234817602 } } },
    { "era2/parallelAllButtons", { { 10.7955677, 4.35263307, -0.0487759709, -0.0251637995, 0.0169784985, -0.00161305815, 10.5109871, 1.1257598, -0.0486654043, -0.0234654546, 0.0172460023, 0.00683479756 } } },
    { "era2/colour", { { 250.401398, 19.5067069, -0.478996396, -0.0551605821, 0.00881136581, -0.00201850384, 249.102455, -19.5836678, -0.4735232, -0.0513656884, 0.00896996446, 0.00706592202 } } },
    { "era2/tracking", { { 11.1162222, 5.36407404, -0.0567936301, -0.0197513998, 0.0128128044, 0.0221734047, 10.6924959, 0.65151518, -0.0554629564, -0.0183132589, 0.0128053855, 0.0123277865 } } },
    { "era2/render8x", { { 12.4289147, 5.43867291, -0.0669023395, -0.0235236287, 0.00969181955, 0.00292533636, 11.9838357, 1.35884242, -0.0652469397, -0.0218382478, 0.00997044239, 0.00865685008 } } },
    { "era2/voicing1", { { 11.2196753, 1.73334397, -0.0523660779, -0.004111588, 0.0180921536, 0.0133740082, 10.7598256, -2.20022988, -0.0508477688, -0.00237765908, 0.0181325916, 0.00661447644 } } },
    { "era2/voicing3", { { 24.2253349, 6.86959014, -0.0756917596, -0.0343411416, 0.01821566, -0.0102024302, 23.4108702, 1.22238046, -0.0748806596, -0.0321311653, 0.0184625946, 0.0149036422 } } },
    { "era2/voicing4AllButtons", { { 10.9631077, 3.40534005, -0.0468294621, -0.0252453983, 0.017772343, -0.00142353028, 10.5125395, 2.75251259, -0.0457165837, -0.0234606564, 0.0179438367, 0.00710251927 } } },
    { "era2/mono", { { 12.2727951, 5.39709207, -0.0663874745, -0.0233865082, 0.00967048015, 0.0131212324, 12.2727951, 1.82829719, -0.0663874745, -0.0233865082, 0.00967048015, 0.0131212324 } } },
    { "era2/mixDryDelta", { { 675.742808, 40.706853, -0.67599529, -0.268121094, -0.000568354502, 0.107028194, 663.206635, 20.8636814, -0.663570881, -0.256008774, 0.000949023291, 0.0828244835 } } },
    { "era3/link", { { 39.1468089, 9.65759255, -0.138250291, -0.0451255441, 0.0134270145, -0.00491185486, 37.9213053, 1.6345893, -0.135285497, -0.0421783924, 0.0137680555, 0.0145455375 } } },
    { "era3/dualMono", { { 38.7906474, 9.63237269, -0.137567997, -0.0449434221, 0.0133690564, -0.00484786183, 38.268231, 1.66260924, -0.135957241, -0.0423485637, 0.0138275679, 0.014758043 } } },
    { "era3/midSide", { { 112.195338, 16.1961026, -0.256201237, -0.083590582, 0.0228566416, -0.00704371929, 106.481126, 2.6051487, -0.244521797, -0.0721504092, 0.0240749866, 0.0186050981 } } },
    { "era3/worstCase", { { 9.5535288, 5.21833303, 0.00086220121, -0.00973400287, 0.00209009484, 0.0268802606, 8.59809664, 2.55659007, -0.00643972075, -0.0138537902, 0.00113542553, -0.0209767558 } } },
    { "era3/parallelAllButtons", { { 12.4868195, 5.43456747, -0.0588781834, -0.0304519236, 0.0143554881, -0.0020981282, 12.1778021, 2.1558333, -0.0584074855, -0.0285736471, 0.0146976691, 0.00653409213 } } },
    { "era3/colour", { { 389.661299, 26.0521334, -0.627586186, -0.0711071491, 0.0068344092, -0.00258697569, 388.383132, -16.5872524, -0.621822119, -0.0666550249, 0.00703545474, 0.00626989454 } } },
    { "era3/tracking", { { 13.7917937, 6.85695208, -0.0706561208, -0.0268306881, 0.0116722053, 0.0227882937, 13.2881136, 2.31208641, -0.0692084432, -0.025065124, 0.0117348842, 0.0121632479 } } },
    { "era3/render8x", { { 39.1427628, 10.6941466, -0.139965534, -0.0466841012, 0.0113284448, 0.00421178341, 37.9285564, 4.15660406, -0.136942804, -0.0436699837, 0.0118372347, 0.00983883813 } } },
    { "era3/voicing1", { { 41.2465967, 8.53845022, -0.143390775, -0.0354807973, 0.0188070368, 0.019751668, 40.0148326, 0.779387942, -0.14035821, -0.0324986577, 0.0191243608, 0.00571647286 } } },
    { "era3/voicing3", { { 23.4922055, 7.89048628, -0.0948408246, -0.0337721556, 0.0101368101, -0.0101832896, 22.6979358, 1.60480925, -0.0930743814, -0.0316935182, 0.0104150912, 0.0124002174 } } },
    { "era3/voicing4AllButtons", { { 12.7602614, 4.77939652, -0.0592536926, -0.0293886662, 0.0119682383, -0.00203571469, 12.2619581, 3.68329136, -0.0580331683, -0.0275007337, 0.0122264065, 0.00668272376 } } },
    { "era3/mono", { { 38.7804876, 10.5872143, -0.139273345, -0.0464911014, 0.0113144033, 0.0214909464, 38.7804876, 4.78827126, -0.139273345, -0.0464911014, 0.0113144033, 0.0214909464 } } },
    { "era3/mixDryDelta", { { 594.858253, 37.8169012, -0.629734874, -0.254540116, -0.00223191828, 0.108392552, 584.144226, 20.1601198, -0.618332028, -0.24330017, -0.000811631791, 0.0794397891 } } },
};
// clang-format on

bool printing() { return std::getenv ("TARVO_GOLDEN_PRINT") != nullptr; }

// Prints one row in exactly the kGolden syntax, ready to paste.
void print (const std::string& key, const Fingerprint& f)
{
    std::printf ("    { \"%s\", { {", key.c_str());
    for (size_t i = 0; i < f.values.size(); ++i)
        std::printf ("%s%.9g", i == 0 ? " " : ", ", f.values[i]);
    std::printf (" } } },\n");
}

// Float rounding of a reordered but equivalent computation moves a sample by well under 1e-6
// even after the feedback detector; the sums gather such differences over 14400 samples. A
// change of sound (a coefficient, a stage order) moves them by orders of magnitude more.
double toleranceFor (size_t index, double golden)
{
    // Slots 0 and 1 are the sums. Slots 2 to 5 are the probe samples of either channel.
    const auto slot = index % 6;
    if (slot == 0 || slot == 1)
        return 1.0e-4 + 2.0e-5 * std::abs (golden);   // energy and signed sum
    // A fixed bound, since a single sample gathers no rounding from other samples.
    return 2.0e-5;                                     // a single sample
}

// The parameter is the era, so each era is a separate test that passes or fails on its own.
class EngineGoldenRender : public ::testing::TestWithParam<int> {};

TEST_P (EngineGoldenRender, EveryModeRendersAsRecorded)
{
    const int era = GetParam();
    // Every mode is rendered even in print mode, so one run prints the complete table for this
    // era.
    for (const auto& mode : kModes)
    {
        const auto key = "era" + std::to_string (era) + "/" + mode.name;
        const auto actual = render (era, mode);
        // In print mode nothing is checked, so the test passes whatever the build renders.
        if (printing())
        {
            print (key, actual);
            continue;
        }

        const auto golden = kGolden.find (key);
        // ASSERT ends this era's test at the first missing key, leaving the remaining modes
        // unchecked until a row is added.
        ASSERT_NE (golden, kGolden.end()) << key << " has no recorded fingerprint: run with TARVO_GOLDEN_PRINT=1";
        // Each failure names the key and the value index, so index % 6 tells which quantity moved
        // and index / 6 tells which channel.
        for (size_t i = 0; i < actual.values.size(); ++i)
            EXPECT_NEAR (actual.values[i], golden->second.values[i], toleranceFor (i, golden->second.values[i]))
                << key << ", value " << i;
    }
}

// Eras 0 to 3, matching the era prefixes recorded in kGolden. An era added here needs its own rows
// there.
INSTANTIATE_TEST_SUITE_P (Eras, EngineGoldenRender, ::testing::Values (0, 1, 2, 3));
} // namespace
} // namespace tarvo::testing
