#pragma once

// For the per-sample path of the unit model: its steps are small and run once per sample and
// lane at up to 8x the host rate; left as calls they cost spills and reloads around every one.
#if defined(__GNUC__) || defined(__clang__)
 #define TARVO_FORCE_INLINE inline __attribute__ ((always_inline))
#elif defined(_MSC_VER)
 #define TARVO_FORCE_INLINE __forceinline
#else
 #define TARVO_FORCE_INLINE inline
#endif
