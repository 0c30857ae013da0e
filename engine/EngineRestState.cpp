#include "engine/Engine.h"

namespace tarvo
{
// Until the rest-state comparison exists the engine never claims to be at rest, so the
// processor keeps processing silence rather than skip anything that still moves.
void Engine::captureRestState() {}
bool Engine::isAtRest() const { return false; }
bool Engine::isSettled() const { return false; }
void Engine::skipBlock (int) {}
void Engine::flushAllTinyStates() {}
} // namespace tarvo
