#pragma once

#include <cstddef>

// Counts heap allocations and mutex locks made by the calling thread while a CountingScope is
// alive. The test binary replaces operator new and wraps the C allocation functions and
// pthread_mutex_lock at link time (see tests/CMakeLists.txt), so JUCE's own buffers are counted
// as well as anything the standard library allocates.
namespace tarvo::test
{
struct AudioThreadCounts
{
    std::size_t allocations = 0;
    std::size_t locks = 0;
};

class CountingScope
{
public:
    CountingScope();
    ~CountingScope();
    AudioThreadCounts counts() const;

    CountingScope (const CountingScope&) = delete;
    CountingScope& operator= (const CountingScope&) = delete;
};
} // namespace tarvo::test
