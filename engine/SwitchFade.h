#pragma once

// Changes that move the signal in time (oversampling index, lookahead delay, wet pad, dry
// alignment) would click if applied on a running signal. They are requested here, the output
// fades out over 20 ms, the change is applied at the sample where the fade-out ends, and the
// output fades back in (30 ms after an index change, 20 ms otherwise). Gains are raised-cosine.
// Counts are host-rate samples. Audio thread only.

#include <cstdint>

namespace tarvo
{
struct SwitchFade
{
    int32_t pendingOversamplingIndex = -1;   // -1: none waiting
    int32_t pendingLookahead = -1;           // -1: none waiting
    int32_t pendingLookaheadWindow = 0;
    int32_t fadeInCount = 0, fadeInLength = 1;     // counts down
    int32_t fadeOutCount = 0, fadeOutLength = 1;   // counts down

    bool isPending() const noexcept { return pendingOversamplingIndex >= 0 || pendingLookahead >= 0; }
    bool isReadyToApply() const noexcept { return isPending() && fadeOutCount == 0; }
    bool isFading() const noexcept { return isPending() || fadeInCount > 0; }

    // Host samples left before a pending change can apply; a sub-block must end there so the
    // silence between fade-out and switch does not depend on the host's block size.
    int32_t samplesUntilSwitch() const noexcept { return isPending() ? fadeOutCount : 0; }

    // Asks for a change. A change already waiting is replaced and its fade-out runs on; a new one
    // starts a fade-out of fadeLength samples from the level the output has now (also in the
    // middle of a fade-in), so the gain never jumps up.
    void request (int32_t index, int32_t lookahead, int32_t window, int32_t fadeLength) noexcept;

    // The active configuration was asked for again while a change waited: drop the change and
    // fade back in from the level reached.
    void cancelPending() noexcept;

    void clearPending() noexcept { pendingOversamplingIndex = pendingLookahead = -1; }
    void startFadeIn (int32_t length) noexcept { fadeInLength = fadeInCount = length; }
    void clear() noexcept;

    // Gain of the next output sample; advances the fade.
    float nextGain() noexcept;
};
} // namespace tarvo
