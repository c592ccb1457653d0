#pragma once

/** What the panel's meters show, as the audio thread last left it. */
struct MeterValues
{
    float inputLevelDb = -100.0f;
    bool inputClip = false;
    float outputLevelDb = -100.0f;
    bool outputClip = false;
    float gainReductionDb = 0.0f;
};
