/*
 * Keeps one lazily created singleton timer. Start arms a one-minute, one-shot wait; when it ends,
 * the cache is emptied only if no editor is open. Stop disarms it without creating the singleton,
 * and the destructor run at shutdown empties the cache in any case.
 */
#include "editor/CacheKeeper.h"

#include "editor/TarvoEditor.h"
#include "ui/ImageCache.h"

namespace tarvo::editor
{
namespace
{
constexpr int keepMilliseconds = 60000;

class CacheKeeper final : private juce::Timer, private juce::DeletedAtShutdown
{
public:
    ~CacheKeeper() override
    {
        stopTimer();
        tarvo::ui::clearImageCache();
        clearSingletonInstance();
    }

    void start() { startTimer (keepMilliseconds); }
    void stop() { stopTimer(); } // a callback already due but not yet delivered is dropped too

    JUCE_DECLARE_SINGLETON (CacheKeeper, false)

private:
    void timerCallback() override
    {
        // One-shot, so each start gives a single check.
        stopTimer();
        if (TarvoEditor::openEditorCount() == 0)
            tarvo::ui::clearImageCache();
    }
};

JUCE_IMPLEMENT_SINGLETON (CacheKeeper)
} // namespace

void startCacheKeeper() { CacheKeeper::getInstance()->start(); }

void stopCacheKeeper()
{
    if (auto* keeper = CacheKeeper::getInstanceWithoutCreating())
        keeper->stop();
}
} // namespace tarvo::editor
