// The processor's editor factory lives with the editor, so that the processor's layer never
// includes the editor's: JUCE calls it through the processor's virtual createEditor.
#include "editor/TarvoEditor.h"
#include "processor/TarvoProcessor.h"

juce::AudioProcessorEditor* TarvoProcessor::createEditor() { return new TarvoEditor (*this); }
