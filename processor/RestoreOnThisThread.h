#pragma once

namespace tarvo
{
// Marks the calling thread as running a state restore for the scope's length, so that parameter
// listeners on that thread can tell the restore's own writes from others.
class RestoreOnThisThread
{
public:
    RestoreOnThisThread();
    ~RestoreOnThisThread();
    RestoreOnThisThread (const RestoreOnThisThread&) = delete;
    RestoreOnThisThread& operator= (const RestoreOnThisThread&) = delete;

    static bool isRunning();
};
} // namespace tarvo
