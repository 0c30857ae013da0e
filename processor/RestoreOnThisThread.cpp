/*
 * Counts live scopes per thread, so nested restores keep isRunning true until the outermost scope
 * ends.
 */
#include "processor/RestoreOnThisThread.h"

namespace tarvo
{
namespace
{
thread_local int restoresOnThisThread = 0;
} // namespace

RestoreOnThisThread::RestoreOnThisThread() { ++restoresOnThisThread; }
RestoreOnThisThread::~RestoreOnThisThread() { --restoresOnThisThread; }
bool RestoreOnThisThread::isRunning() { return restoresOnThisThread > 0; }
} // namespace tarvo
