#pragma once

namespace tarvo
{
// Character of the four hardware revisions: 0 "Rev A", 1 "Rev D/LN", 2 "Rev F", 3 "AE".
// Columns: 0 input offset dB, 1 second-order FET coefficient, 2 input-coupling high-pass Hz,
// 3 transformer drive per unit of drive, 4 transformer split Hz, 5 output-stage scale,
// 6 output-stage bias, 7 presence Hz, 8 presence gain dB, 9 output low-pass Hz,
// 10 output-coupling high-pass Hz, 11 noise floor dB, 12 release scale, 13 slow-release factor,
// 14 slow-attack time ms (0 = none), 15 unused.
// Every era index is clamped to 0..3 before the table is read.
inline constexpr int kNumEras = 4;
inline constexpr int kEraColumns = 16;

// The names of the revisions, as the era choice and its pages print them.
inline constexpr const char* kEraNames[kNumEras] = { "Rev A", "Rev D/LN", "Rev F", "AE" };

inline constexpr float kEraTable[kNumEras][kEraColumns] = {
    { 5.0f, -0.04f,  18.0f, 0.15f, 120.0f, 0.2f,  0.3f,  3000.0f, 0.0f, 22000.0f, 10.0f, -84.0f, 1.0f, 4.0f,  0.0f, 0.0f },
    { 0.0f, -0.036f, 10.0f, 0.1f,  110.0f, 0.08f, 0.18f, 3000.0f, 0.0f, 28000.0f, 6.0f,  -96.0f, 1.0f, 3.0f,  0.0f, 0.0f },
    { 0.0f, -0.05f,  35.0f, 0.16f, 140.0f, 0.09f, 0.0f,  3500.0f, 1.5f, 30000.0f, 20.0f, -92.0f, 1.4f, 3.5f, 0.0f, 0.0f },
    { 0.0f, -0.03f,  15.0f, 0.09f, 110.0f, 0.07f, 0.15f, 3000.0f, 0.0f, 26000.0f, 8.0f,  -98.0f, 1.0f, 4.0f,  10.0f, 0.0f },
};

// Headroom reference (dBFS) of each era, used when the headroom follows the era.
inline constexpr float kEraDefaultHeadroomDb[kNumEras] = { -13.0f, -18.0f, -18.0f, -18.0f };

inline constexpr int clampEra (int era) noexcept { return era < 0 ? 0 : (era > 3 ? 3 : era); }
} // namespace tarvo
