#pragma once

namespace tarvo
{
// A processor whose state restore reports whether it read and applied the state, for plug-in
// formats whose hosts expect that answer (CLAP's state.load).
class CheckedStateRestore
{
public:
    virtual ~CheckedStateRestore() = default;
    virtual bool restoreState (const void* data, int sizeInBytes) = 0;
};
} // namespace tarvo
