#include "tests/blackbox/AllocationCounter.h"

#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <new>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
// Per thread: only the thread under test counts, never JUCE's timer or message threads.
thread_local int countingDepth = 0;
thread_local std::size_t allocations = 0;

void note()
{
    if (countingDepth > 0)
        ++allocations;
}

template <typename Function>
Function original (const char* name)
{
    return reinterpret_cast<Function> (dlsym (RTLD_DEFAULT, name));
}

using Malloc = void* (*) (std::size_t);
using Calloc = void* (*) (std::size_t, std::size_t);
using Realloc = void* (*) (void*, std::size_t);
using Memalign = void* (*) (std::size_t, std::size_t);
using PosixMemalign = int (*) (void**, std::size_t, std::size_t);
using New = void* (*) (std::size_t);
using NewNothrow = void* (*) (std::size_t, const std::nothrow_t&);
using NewAligned = void* (*) (std::size_t, std::align_val_t);
using NewAlignedNothrow = void* (*) (std::size_t, std::align_val_t, const std::nothrow_t&);

// One counting wrapper per allocation function; each forwards to what the library would have called.
void* countedMalloc (std::size_t n) { note(); static const auto f = original<Malloc> ("malloc"); return f (n); }
void* countedCalloc (std::size_t a, std::size_t b) { note(); static const auto f = original<Calloc> ("calloc"); return f (a, b); }
void* countedRealloc (void* p, std::size_t n) { note(); static const auto f = original<Realloc> ("realloc"); return f (p, n); }
void* countedMemalign (std::size_t a, std::size_t n) { note(); static const auto f = original<Memalign> ("memalign"); return f (a, n); }
void* countedAlignedAlloc (std::size_t a, std::size_t n) { note(); static const auto f = original<Memalign> ("aligned_alloc"); return f (a, n); }
int countedPosixMemalign (void** p, std::size_t a, std::size_t n) { note(); static const auto f = original<PosixMemalign> ("posix_memalign"); return f (p, a, n); }
void* countedNew (std::size_t n) { note(); static const auto f = original<New> ("_Znwm"); return f (n); }
void* countedNewArray (std::size_t n) { note(); static const auto f = original<New> ("_Znam"); return f (n); }
void* countedNewNothrow (std::size_t n, const std::nothrow_t& t) { note(); static const auto f = original<NewNothrow> ("_ZnwmRKSt9nothrow_t"); return f (n, t); }
void* countedNewArrayNothrow (std::size_t n, const std::nothrow_t& t) { note(); static const auto f = original<NewNothrow> ("_ZnamRKSt9nothrow_t"); return f (n, t); }
void* countedNewAligned (std::size_t n, std::align_val_t a) { note(); static const auto f = original<NewAligned> ("_ZnwmSt11align_val_t"); return f (n, a); }
void* countedNewArrayAligned (std::size_t n, std::align_val_t a) { note(); static const auto f = original<NewAligned> ("_ZnamSt11align_val_t"); return f (n, a); }
void* countedNewAlignedNothrow (std::size_t n, std::align_val_t a, const std::nothrow_t& t) { note(); static const auto f = original<NewAlignedNothrow> ("_ZnwmSt11align_val_tRKSt9nothrow_t"); return f (n, a, t); }

struct Hook
{
    const char* symbol;
    void* replacement;
};

const Hook hooks[] = {
    { "malloc", (void*) &countedMalloc },
    { "calloc", (void*) &countedCalloc },
    { "realloc", (void*) &countedRealloc },
    { "memalign", (void*) &countedMemalign },
    { "aligned_alloc", (void*) &countedAlignedAlloc },
    { "posix_memalign", (void*) &countedPosixMemalign },
    { "_Znwm", (void*) &countedNew },
    { "_Znam", (void*) &countedNewArray },
    { "_ZnwmRKSt9nothrow_t", (void*) &countedNewNothrow },
    { "_ZnamRKSt9nothrow_t", (void*) &countedNewArrayNothrow },
    { "_ZnwmSt11align_val_t", (void*) &countedNewAligned },
    { "_ZnamSt11align_val_t", (void*) &countedNewArrayAligned },
    { "_ZnwmSt11align_val_tRKSt9nothrow_t", (void*) &countedNewAlignedNothrow },
};

void* replacementFor (const char* symbol)
{
    for (const auto& h : hooks)
        if (std::strcmp (h.symbol, symbol) == 0)
            return h.replacement;
    return nullptr;
}

bool writeSlot (void** slot, void* value)
{
    const auto page = (std::uintptr_t) sysconf (_SC_PAGESIZE);
    auto* start = (void*) ((std::uintptr_t) slot & ~(page - 1));
    // The slot may sit in a read-only (RELRO) page. It stays writable: a lazily bound slot on the
    // same page is written by the dynamic linker later.
    if (mprotect (start, page, PROT_READ | PROT_WRITE) != 0)
        return false;
    *slot = value;
    return true;
}

// Points every import slot of one library (PLT and GOT relocations) for a hooked function at
// its counting wrapper.
bool hookLibrary (const dl_phdr_info& info)
{
    const ElfW (Dyn)* dynamic = nullptr;
    for (int i = 0; i < info.dlpi_phnum; ++i)
        if (info.dlpi_phdr[i].p_type == PT_DYNAMIC)
            dynamic = (const ElfW (Dyn)*) (info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
    if (dynamic == nullptr)
        return false;

    const ElfW (Sym)* symbols = nullptr;
    const char* names = nullptr;
    const ElfW (Rela)* tables[2] {};
    std::size_t sizes[2] {};
    for (auto* d = dynamic; d->d_tag != DT_NULL; ++d)
        switch (d->d_tag)
        {
            case DT_SYMTAB: symbols = (const ElfW (Sym)*) d->d_un.d_ptr; break;
            case DT_STRTAB: names = (const char*) d->d_un.d_ptr; break;
            case DT_JMPREL: tables[0] = (const ElfW (Rela)*) d->d_un.d_ptr; break;
            case DT_PLTRELSZ: sizes[0] = d->d_un.d_val; break;
            case DT_RELA: tables[1] = (const ElfW (Rela)*) d->d_un.d_ptr; break;
            case DT_RELASZ: sizes[1] = d->d_un.d_val; break;
            default: break;
        }
    if (symbols == nullptr || names == nullptr)
        return false;

    bool ok = true;
    for (int t = 0; t < 2; ++t)
        for (std::size_t k = 0; tables[t] != nullptr && k < sizes[t] / sizeof (ElfW (Rela)); ++k)
        {
            const auto& r = tables[t][k];
            const auto type = ELF64_R_TYPE (r.r_info);
            if (type != R_X86_64_JUMP_SLOT && type != R_X86_64_GLOB_DAT)
                continue;
            if (auto* replacement = replacementFor (names + symbols[ELF64_R_SYM (r.r_info)].st_name))
                ok = writeSlot ((void**) (info.dlpi_addr + r.r_offset), replacement) && ok;
        }
    return ok;
}

bool isPluginLibrary (const dl_phdr_info& info)
{
    const std::string name = info.dlpi_name != nullptr ? info.dlpi_name : "";
    return name.find ("TARVO-20") != std::string::npos;
}

// The dynamic linker gives a library loaded with dlopen its thread-local storage lazily: a
// thread's first access allocates the thread's block, with the linker's own call to malloc, which
// no import slot of the library shows. The blocks the calling thread has so far, over all plug-in
// libraries.
std::size_t threadLocalBlocksOfThisThread()
{
    std::size_t blocks = 0;
    dl_iterate_phdr ([] (dl_phdr_info* info, std::size_t, void* data)
                     {
                         if (isPluginLibrary (*info) && info->dlpi_tls_modid != 0 && info->dlpi_tls_data != nullptr)
                             ++*static_cast<std::size_t*> (data);
                         return 0;
                     },
                     &blocks);
    return blocks;
}
} // namespace

namespace tarvo::test
{
bool countPluginAllocations()
{
    // Every call hooks every loaded plug-in library again: a library loaded anew after an unload
    // has fresh slots, and writing a slot twice does no harm.
    struct Result
    {
        int libraries = 0;
        bool ok = true;
    } result;
    dl_iterate_phdr ([] (dl_phdr_info* info, std::size_t, void* data)
                     {
                         auto& r = *static_cast<Result*> (data);
                         if (isPluginLibrary (*info))
                         {
                             ++r.libraries;
                             r.ok = hookLibrary (*info) && r.ok;
                         }
                         return 0;
                     },
                     &result);
    return result.ok && result.libraries > 0;
}

AllocationCounter::AllocationCounter() : start (allocations), startBlocks (threadLocalBlocksOfThisThread()) { ++countingDepth; }
AllocationCounter::~AllocationCounter() { --countingDepth; }
// Each thread-local block that appeared meanwhile is one allocation of the dynamic linker's.
std::size_t AllocationCounter::count() const { return allocations - start + (threadLocalBlocksOfThisThread() - startBlocks); }
} // namespace tarvo::test
