// tarvo-gallery OUTDIR [--scale S]: renders every registered page (painters and widgets) headlessly
// into OUTDIR as "<page>@<scale>x.png", at scales 1 and 2 unless one scale is given.
#include "tools/gallery/GalleryPage.h"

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
    std::cerr << "usage: tarvo-gallery OUTDIR [--scale S]\n";
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInit;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    std::vector<float> scales { 1.0f, 2.0f };
    if (const auto at = args.indexOf ("--scale"); at >= 0)
    {
        const auto scale = args[at + 1].getFloatValue();
        if (scale <= 0.0f || scale > 8.0f)
            return usage();
        scales = { scale };
        args.removeRange (at, 2);
    }
    if (args.size() != 1)
        return usage();

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    if (! folder.createDirectory())
    {
        std::cerr << "tarvo-gallery: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    int written = 0;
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
        }
    }
    std::cout << "tarvo-gallery: " << written << " pictures in " << folder.getFullPathName() << "\n";
    return 0;
}
