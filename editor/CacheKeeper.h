#pragma once

// Empties the process-wide texture cache a minute after the last editor closed, so an editor
// reopened within that minute draws without rendering its textures again. Message thread only.
namespace tarvo::editor
{
// Starts (or restarts) the minute; when it ends with no editor open, the cache is emptied.
void startCacheKeeper();
} // namespace tarvo::editor
