#pragma once

#include "plugin/clap/ClapHostProxy.h"

#include <JuceHeader.h>

#include <clap/ext/gui.h>

#include <memory>

namespace tarvo::clap
{
// The processor's editor embedded in a host window (clap.gui, X11 only, never floating).
//
// The editor lives on JUCE's message thread, which in a CLAP host is the library's own thread (see
// ClapMessageThread.cpp); that thread also runs JUCE's X11 event loop, so the editor draws and
// takes input without the host's timer or fd support. The host's main-thread calls take a
// juce::MessageManagerLock. The editor sits in a holder window that JUCE places into the host's
// window; the holder follows the editor's size and asks the host to resize when the editor
// changes it (UI scale, second unit, drawer).
//
// Window scale: the editor scales itself (its UI scale, saved with the state) and the window
// shows it 1:1; the host's scale (set_scale) is taken note of and otherwise ignored, so a host's
// DPI scaling never enlarges the editor a second time.
class ClapGui
{
public:
    ClapGui (juce::AudioProcessor&, const ClapHostProxy&);
    ~ClapGui(); // call with the message manager locked (the instance's destroy does)

    bool isApiSupported (const char* api, bool floating) const;
    bool preferredApi (const char** api, bool* floating) const;
    bool create (const char* api, bool floating);
    void destroy();
    bool setScale (double scale);
    bool getSize (uint32_t* width, uint32_t* height);
    bool canResize() const;
    bool getResizeHints (clap_gui_resize_hints_t*);
    bool adjustSize (uint32_t* width, uint32_t* height);
    bool setSize (uint32_t width, uint32_t height);
    bool setParent (const clap_window_t*);
    bool setTransient (const clap_window_t*) { return false; }
    void suggestTitle (const char*) {}
    bool show();
    bool hide();

private:
    class Holder;

    void deleteEditor();

    juce::AudioProcessor& processor;
    const ClapHostProxy& host;
    std::unique_ptr<Holder> holder; // owns nothing: the editor is deleted through the processor
    juce::AudioProcessorEditor* editor = nullptr;
};
} // namespace tarvo::clap
