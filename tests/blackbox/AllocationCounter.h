#pragma once

#include <cstddef>

// Counts the heap allocations that the loaded TARVO-20 plug-ins make on the calling thread while
// an AllocationCounter is alive. countPluginAllocations() points the plug-in libraries' own
// import slots for malloc, calloc, realloc, the aligned forms and operator new at counting
// wrappers, so allocations by the plug-in's code (JUCE and the standard library's inline code
// included) are seen, and the host's own (the test's host code, JUCE's VST3 hosting) are not. The
// block of thread-local storage the dynamic linker allocates for a plug-in library on a thread's
// first access to it counts as well.
namespace tarvo::test
{
// Call after loading a plug-in; hooks every loaded TARVO-20 library once. False when a library
// could not be hooked.
bool countPluginAllocations();

class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    std::size_t count() const;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

private:
    std::size_t start, startBlocks;
};
} // namespace tarvo::test
