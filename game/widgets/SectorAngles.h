#pragma once

namespace plimova {

// Sine of an angle in degrees, from a table of the whole degrees: the angle is truncated
// toward zero and taken modulo 360. The sector nodes measure from 12 o'clock clockwise, so
// sectorSine gives the horizontal offset and sectorSine(a + 90) the upward one.
float sectorSine(float degrees);

}  // namespace plimova
