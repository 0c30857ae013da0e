/*
 * Counts heap allocations and mutex locks, per thread, while counting is switched on. The C
 * functions are intercepted by linker wrapping: each __wrap_ function notes the call and forwards
 * to its __real_ counterpart. The global operator new forms are replaced so that they count and
 * then allocate through __real_malloc or __real_posix_memalign, and every delete form frees with
 * std::free. CountingScope resets the calling thread's counters and switches counting on, its
 * destructor switches it off, and counts() reports the current thread's figures.
 */
#include "tests/alloc/AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <pthread.h>

extern "C"
{
// The linker's wrap option resolves these __real_ names to the original library functions, while
// calls to the plain names reach the __wrap_ versions below.
void* __real_malloc (std::size_t);
void* __real_calloc (std::size_t, std::size_t);
void* __real_realloc (void*, std::size_t);
int __real_posix_memalign (void**, std::size_t, std::size_t);
void* __real_aligned_alloc (std::size_t, std::size_t);
int __real_pthread_mutex_lock (pthread_mutex_t*);
}

namespace
{
// Per thread: only the thread under test is counted, never JUCE's timer or message threads.
thread_local bool counting = false;
// Being thread_local, these counters keep a scope on one thread from ever seeing allocations or
// locks made on another.
thread_local std::size_t allocations = 0;
thread_local std::size_t locks = 0;

void noteAllocation()
{
    // Outside a scope, an allocation costs only this one flag read.
    if (counting)
        ++allocations;
}
} // namespace

extern "C"
{
void* __wrap_malloc (std::size_t size)
{
    noteAllocation();
    return __real_malloc (size);
}

void* __wrap_calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __real_calloc (count, size);
}

void* __wrap_realloc (void* p, std::size_t size)
{
    noteAllocation();
    // Every realloc counts as one allocation, whether it grows or shrinks the block.
    return __real_realloc (p, size);
}

int __wrap_posix_memalign (void** p, std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __real_posix_memalign (p, alignment, size);
}

void* __wrap_aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __real_aligned_alloc (alignment, size);
}

int __wrap_pthread_mutex_lock (pthread_mutex_t* mutex)
{
    // The lock is counted before it is taken, so a lock that would block is counted as well.
    if (counting)
        ++locks;
    return __real_pthread_mutex_lock (mutex);
}
}

// The replaceable global allocation functions; every other form of new forwards to these two.
void* operator new (std::size_t size)
{
    noteAllocation();
    // A request for zero bytes becomes one byte, so operator new still returns a distinct pointer
    // that is not null.
    if (auto* p = __real_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    void* p = nullptr;
    // posix_memalign needs an alignment of at least sizeof(void*); for example, an alignment of 4
    // on a 64-bit build becomes 8.
    const auto a = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
    if (__real_posix_memalign (&p, a, size == 0 ? 1 : size) == 0)
        return p;
    throw std::bad_alloc();
}

// The other forms are replaced as well, so a sanitizer runtime's own new never meets this delete.
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return operator new (size, alignment); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms call the throwing form and turn bad_alloc into nullptr, so each allocation
    // is counted once, in the form they call.
    try { return operator new (size); } catch (const std::bad_alloc&) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try { return operator new (size, alignment); } catch (const std::bad_alloc&) { return nullptr; }
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept
{
    return operator new (size, alignment, tag);
}

// Every block handed out above comes from malloc or posix_memalign, both released by free, so one
// std::free serves all delete forms and the size and alignment arguments are not needed.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }

namespace tarvo::test
{
CountingScope::CountingScope()
{
    // Resetting before switching counting on makes each scope start from zero. Nested scopes on
    // one thread share these counters, and the inner scope's destructor stops counting for the
    // outer one as well.
    allocations = 0;
    locks = 0;
    counting = true;
}

CountingScope::~CountingScope() { counting = false; }

AudioThreadCounts CountingScope::counts() const { return { allocations, locks }; }
} // namespace tarvo::test
