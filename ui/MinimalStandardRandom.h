#pragma once

#include <cstdint>

// The one random generator of the toolkit's textures: Park and Miller's minimal standard generator.
// Every texture seeds its own state with a fixed value and draws in a fixed order, so that every
// window and every process shows the same picture. The state must start in 1..2147483646; zero
// would stay zero and a negative state would give negative draws.
namespace tarvo::ui
{
// One draw: state = state x 16807 mod 2147483647 (2^31 - 1); returns state / (2^31 - 1), in 0..1.
inline double nextUniform (std::int64_t& state) noexcept
{
    constexpr std::int64_t multiplier = 16807;
    constexpr std::int64_t modulus = 2147483647;
    state = (state * multiplier) % modulus;
    return static_cast<double> (state) / static_cast<double> (modulus);
}
} // namespace tarvo::ui
