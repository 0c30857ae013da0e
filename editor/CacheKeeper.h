#pragma once

// Empties the process-wide texture cache a minute after the last editor closed, so an editor
// reopened within that minute draws without rendering its textures again. Message thread only.
namespace tarvo::editor
{
// Starts (or restarts) the minute; when it ends with no editor open, the cache is emptied.
void startCacheKeeper();

// Ends a running minute without emptying the cache. In the plug-in the cache is drawn from only
// while an editor is open; widgets drawn alone (the faceplate's tests) end the minute an editor
// closed earlier in the process left running, so that it cannot empty the cache under them.
void stopCacheKeeper();
} // namespace tarvo::editor
