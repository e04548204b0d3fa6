#pragma once

#include <GL/gl.h>

#include "engine/foundation/Color.h"

namespace yvo {

// Helpers shared by the OpenGL driver's source files only.
inline void colorToFloats(Color color, GLfloat* out) {
  out[0] = color.getRed() / 255.0f;
  out[1] = color.getGreen() / 255.0f;
  out[2] = color.getBlue() / 255.0f;
  out[3] = color.getAlpha() / 255.0f;
}

}  // namespace yvo
