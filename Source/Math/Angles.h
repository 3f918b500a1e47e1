#pragma once

// Angle helpers in degrees.

// The same direction expressed in [-180, 180].
float NormalizeAngle(float degrees);
// Interpolates between two angles the shorter way round; the result is normalised.
float LerpAngle(float from, float to, float t);
