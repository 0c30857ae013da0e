#pragma once

namespace tarvo
{
// One row of the ratio curve, selected by the pressed ratio buttons.
struct RatioRow
{
    float ratio;
    float thresholdOffsetDb;
    float kneeDb;
    float attackScale;
    float releaseScale;
    float fetAmount;        // extra FET distortion of the button combination
    float attackDelayMs;
};

inline constexpr int kAllButtons = 15;

// Eras 0 to 2: buttons 4:1, 8:1, 12:1, 20:1 on bits 0 to 3. Row = ratio mask.
inline constexpr RatioRow kRatioTable[16] = {
    { 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f },
    { 4.0f, 0.0f, 6.9f, 1.0f, 1.0f, 0.0f, 0.0f },
    { 8.0f, 2.0f, 1.8f, 1.15f, 1.0f, 0.0f, 0.0f },
    { 10.0f, 3.5f, 3.5f, 1.1f, 1.15f, 0.2f, 0.0f },
    { 12.0f, 4.0f, 1.5f, 1.3f, 1.0f, 0.0f, 0.0f },
    { 14.0f, 5.0f, 2.5f, 1.2f, 0.8f, 0.3f, 0.0f },
    { 15.0f, 5.5f, 2.0f, 1.25f, 0.7f, 0.3f, 0.0f },
    { 16.0f, 4.5f, 1.5f, 1.3f, 0.5f, 0.5f, 0.2f },
    { 20.0f, 5.0f, 0.2f, 1.5f, 1.0f, 0.0f, 0.0f },
    { 18.0f, 6.0f, 1.2f, 1.3f, 0.7f, 0.3f, 0.0f },
    { 18.0f, 6.0f, 1.0f, 1.35f, 0.6f, 0.4f, 0.0f },
    { 17.0f, 4.0f, 1.0f, 1.4f, 0.4f, 0.6f, 0.3f },
    { 19.0f, 6.5f, 0.9f, 1.4f, 0.6f, 0.4f, 0.0f },
    { 17.0f, 3.5f, 0.8f, 1.45f, 0.3f, 0.7f, 0.4f },
    { 17.0f, 3.0f, 0.8f, 1.45f, 0.25f, 0.8f, 0.5f },
    { 17.0f, 0.0f, 0.4f, 1.5f, 0.035f, 0.4f, 0.6f },
};

// Era 3 (AE): buttons 2:1, 4:1, 8:1, 20:1.
inline constexpr RatioRow kRatioTableAe[16] = {
    { 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f },
    { 2.0f, -1.0f, 12.0f, 0.9f, 1.0f, 0.0f, 0.0f },
    { 4.0f, 0.0f, 6.9f, 1.0f, 1.0f, 0.0f, 0.0f },
    { 5.0f, 0.5f, 6.0f, 1.0f, 1.1f, 0.1f, 0.0f },
    { 8.0f, 2.0f, 1.8f, 1.15f, 1.0f, 0.0f, 0.0f },
    { 9.0f, 3.0f, 3.5f, 1.1f, 1.1f, 0.2f, 0.0f },
    { 10.0f, 3.5f, 3.5f, 1.1f, 1.15f, 0.2f, 0.0f },
    { 12.0f, 4.0f, 2.0f, 1.25f, 0.6f, 0.4f, 0.1f },
    { 20.0f, 5.0f, 0.2f, 1.5f, 1.0f, 0.0f, 0.0f },
    { 18.0f, 6.0f, 1.2f, 1.3f, 0.8f, 0.2f, 0.0f },
    { 18.0f, 6.0f, 1.2f, 1.3f, 0.7f, 0.3f, 0.0f },
    { 17.0f, 4.5f, 1.0f, 1.4f, 0.45f, 0.5f, 0.3f },
    { 18.0f, 6.0f, 1.0f, 1.35f, 0.6f, 0.4f, 0.0f },
    { 17.0f, 4.0f, 0.9f, 1.4f, 0.35f, 0.6f, 0.4f },
    { 17.0f, 4.0f, 1.0f, 1.4f, 0.4f, 0.6f, 0.3f },
    { 17.0f, 0.0f, 0.4f, 1.5f, 0.035f, 0.4f, 0.6f },
};

// Ratio scales of voicing 2 and above, by mask.
inline constexpr float kRatioScale[16] = { 1.0f, 1.0f, 1.0f, 1.124f, 1.0f, 1.633f, 1.794f, 0.829f,
                                           1.0f, 2.015f, 0.836f, 0.824f, 0.852f, 0.84f, 0.839f, 1.22f };
inline constexpr float kRatioScaleAe[16] = { 1.0f, 1.053f, 0.975f, 1.0f, 1.0f, 1.0f, 1.0f, 0.948f,
                                             0.945f, 1.047f, 1.044f, 0.923f, 1.069f, 0.903f, 0.912f, 0.914f };

// Single-button values of voicing 4 and above, by button slot (4:1, 8:1, 12:1, 20:1). A value
// outside its "used" range (ratio > 0, offset > -50, knee >= 0) leaves the table's value.
inline constexpr float kSingleButtonRatio[4] = { -1.0f, 5.26f, 6.6f, 8.71f };
inline constexpr float kSingleButtonThresholdOffsetDb[4] = { -99.0f, 0.69f, 1.37f, 2.77f };
inline constexpr float kSingleButtonKneeDb[4] = { -1.0f, -1.0f, -1.0f, -1.0f };

// FET distortion per era.
inline constexpr float kFetEvenScale[4] = { 0.1f, 0.1f, 0.1f, 0.1f };
inline constexpr float kFetOddCoef[4] = { -0.046f, -0.041f, -0.057f, -0.0135f };

// Release-time shape over the seven release knob positions (voicing 4 and above).
inline constexpr float kReleaseCurve[7] = { 0.8f, 0.853f, 0.922f, 1.038f, 1.258f, 1.524f, 1.338f };
} // namespace tarvo
