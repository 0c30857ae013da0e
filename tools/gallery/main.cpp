// tarvo-gallery OUTDIR [--scale S] [--compare REFDIR [--tolerance N]]: renders every registered page
// (painters and widgets) headlessly into OUTDIR as "<page>@<scale>x.png", at scales 1 and 2 unless
// one scale is given. With --compare every written page is checked against the picture of the same
// name in REFDIR (kept from an earlier build): a page that is missing there, differs in size or has a
// channel off by more than N (default 1) is listed, and the tool exits with 1.
#include "tools/gallery/GalleryPage.h"
#include "tools/gallery/PictureCompare.h"

#include <JuceHeader.h>

#include <iostream>

namespace
{
juce::String scaleSuffix (float scale) { return "@" + juce::String (scale) + "x"; }

bool writePage (const tarvo::gallery::GalleryPage& page, float scale, const juce::File& folder)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) page.width * scale),
                       juce::roundToInt ((float) page.height * scale), true);
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        page.paint (g);
    }

    const auto file = folder.getChildFile (page.name + scaleSuffix (scale) + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

int usage()
{
    std::cerr << "usage: tarvo-gallery OUTDIR [--scale S] [--compare REFDIR [--tolerance N]]\n";
    return 2;
}

// Removes "name value" from args; the value, or empty when the option is absent.
juce::String takeOption (juce::StringArray& args, const char* name)
{
    const auto at = args.indexOf (name);
    if (at < 0)
        return {};
    const auto value = args[at + 1];
    args.removeRange (at, 2);
    return value.isEmpty() ? juce::String ("?") : value;
}

// Prints one line per page that differs from its reference; true when none does.
bool reportDifference (const juce::File& written, const juce::File& reference, int tolerance)
{
    const auto difference = tarvo::gallery::comparePictures (written, reference, tolerance);
    if (! difference.comparable)
    {
        std::cout << "differs: " << written.getFileName() << " (no reference of the same size)\n";
        return false;
    }
    if (difference.pixelsOver == 0)
        return true;
    std::cout << "differs: " << written.getFileName() << " pixels=" << difference.pixelsOver
              << " largest=" << difference.largest << "\n";
    return false;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInit;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    std::vector<float> scales { 1.0f, 2.0f };
    if (const auto scaleText = takeOption (args, "--scale"); scaleText.isNotEmpty())
    {
        const auto scale = scaleText.getFloatValue();
        if (scale <= 0.0f || scale > 8.0f)
            return usage();
        scales = { scale };
    }
    const auto referenceText = takeOption (args, "--compare");
    const auto toleranceText = takeOption (args, "--tolerance");
    const auto tolerance = toleranceText.isEmpty() ? 1 : toleranceText.getIntValue();
    if (args.size() != 1 || referenceText == "?" || tolerance < 0 || (toleranceText.isNotEmpty() && referenceText.isEmpty()))
        return usage();
    const auto reference = juce::File::getCurrentWorkingDirectory().getChildFile (referenceText);

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    if (! folder.createDirectory())
    {
        std::cerr << "tarvo-gallery: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    int written = 0, differing = 0;
    for (const auto& page : tarvo::gallery::allPages())
    {
        for (const auto scale : scales)
        {
            if (! writePage (page, scale, folder))
            {
                std::cerr << "tarvo-gallery: cannot write " << page.name << scaleSuffix (scale) << "\n";
                return 1;
            }
            ++written;
            const auto fileName = page.name + scaleSuffix (scale) + ".png";
            if (referenceText.isNotEmpty()
                && ! reportDifference (folder.getChildFile (fileName), reference.getChildFile (fileName), tolerance))
                ++differing;
        }
    }
    std::cout << "tarvo-gallery: " << written << " pictures in " << folder.getFullPathName() << "\n";
    if (referenceText.isNotEmpty())
        std::cout << "tarvo-gallery: " << differing << " of them differ from " << reference.getFullPathName()
                  << " by more than " << tolerance << "\n";
    return differing == 0 ? 0 : 1;
}
