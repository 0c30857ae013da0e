// The fuzz build has no editor layer (nothing in it opens a window): the processor's editor
// factory, which the plug-ins take from the editor, gives none here.
#include "processor/TarvoProcessor.h"

juce::AudioProcessorEditor* TarvoProcessor::createEditor() { return nullptr; }
