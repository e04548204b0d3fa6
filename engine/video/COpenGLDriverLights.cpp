/*
 * Mirrors the base driver's fog, dynamic-light, clip-plane and ambient settings into
 * fixed-function OpenGL. Each dynamic light stored by CNullDriver has a HardwareLight entry at the
 * same index, which records the GL_LIGHTn it occupies, or a negative value when it has none.
 * assignHardwareLight claims the first GL light that is not enabled and uploads the light's
 * parameters. turnLightOn releases slots and hands them on. User clip planes keep their equation
 * and enabled flag in clipPlanes_ and reach GL through enableClipPlane.
 */
#include "engine/video/COpenGLDriver.h"
#include "engine/video/COpenGLDriverInternal.h"

namespace yvo {

void COpenGLDriver::setFog(Color color, bool linear, float start, float end, float density,
                           bool pixelFog, bool rangeFog) {
  // The base class gets the same arguments first; the GL calls below push those values to the
  // current context.
  CNullDriver::setFog(color, linear, start, end, density, pixelFog, rangeFog);
  glFogi(GL_FOG_MODE, linear ? GL_LINEAR : GL_EXP);
  // With the fog-coordinate extension present, fog is driven by fragment depth rather than by
  // per-vertex fog coordinates.
  if (extensions_.hasExtension("GL_EXT_fog_coord"))
    glFogi(GL_FOG_COORDINATE_SOURCE, GL_FRAGMENT_DEPTH);
  // Linear fog reads only start and end, and GL_EXP reads only density, so the unused values are
  // not sent.
  if (linear) {
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
  } else {
    glFogf(GL_FOG_DENSITY, density);
  }
  // pixelFog selects fog quality through the hint, while rangeFog goes only to the base class.
  glHint(GL_FOG_HINT, pixelFog ? GL_NICEST : GL_FASTEST);
  GLfloat c[4];
  // Channels in 0..255 become 0..1 floats, e.g. 255 gives 1.0 and 128 gives about 0.502.
  colorToFloats(color, c);
  glFogfv(GL_FOG_COLOR, c);
}

void COpenGLDriver::deleteAllDynamicLights() {
  // Every GL light up to maxLights is switched off, not just those this driver assigned, so all
  // slots are free for the next addDynamicLight.
  for (int32_t i = 0; i < extensions_.maxLights; ++i) glDisable(static_cast<GLenum>(GL_LIGHT0 + i));
  hardwareLights_.clear();
  CNullDriver::deleteAllDynamicLights();
}

int32_t COpenGLDriver::addDynamicLight(const DynamicLight& light) {
  // The base class's index is reused as the index into hardwareLights_, which keeps the two lists
  // aligned while lights are added through here.
  const int32_t index = CNullDriver::addDynamicLight(light);
  hardwareLights_.push_back(HardwareLight());
  assignHardwareLight(index);
  return index;
}

void COpenGLDriver::assignHardwareLight(int32_t index) {
  // GL transforms light position and spot direction by the modelview matrix current when they are
  // set, so the world transform is reset to identity first.
  setTransformMatrix(kTransformWorld, Matrix4::identity());
  int32_t glLight = -1;
  // Slot choice relies on GL's own enabled state. When all maxLights slots are enabled the light
  // gets no slot and nothing is uploaded.
  for (int32_t i = 0; i < extensions_.maxLights; ++i) {
    if (!glIsEnabled(static_cast<GLenum>(GL_LIGHT0 + i))) {
      glLight = i;
      break;
    }
  }
  if (glLight < 0) return;
  hardwareLights_[static_cast<size_t>(index)].glLight = glLight;
  const DynamicLight& light = lights_[static_cast<uint32_t>(index)];
  const GLenum id = static_cast<GLenum>(GL_LIGHT0 + glLight);
  GLfloat data[4];
  switch (light.type) {
    // This type gets a spot cone: direction with w 0, position with w 1, falloff as the spot
    // exponent and outerCone as the cutoff angle in degrees.
    case 1:
      data[0] = light.direction.x;
      data[1] = light.direction.y;
      data[2] = light.direction.z;
      data[3] = 0.0f;
      glLightfv(id, GL_SPOT_DIRECTION, data);
      data[0] = light.position.x;
      data[1] = light.position.y;
      data[2] = light.position.z;
      data[3] = 1.0f;
      glLightfv(id, GL_POSITION, data);
      glLightf(id, GL_SPOT_EXPONENT, light.falloff);
      glLightf(id, GL_SPOT_CUTOFF, light.outerCone);
      break;
    case 2:
      // A position with w 0 makes GL treat the light as directional, with the vector pointing
      // toward the light, hence the negated direction.
      data[0] = -light.direction.x;
      data[1] = -light.direction.y;
      data[2] = -light.direction.z;
      data[3] = 0.0f;
      glLightfv(id, GL_POSITION, data);
      glLightf(id, GL_SPOT_EXPONENT, 0.0f);
      // A cutoff of 180 is GL's value for no cone, clearing any cone left in this slot by an
      // earlier light.
      glLightf(id, GL_SPOT_CUTOFF, 180.0f);
      break;
    default:
      data[0] = light.position.x;
      data[1] = light.position.y;
      data[2] = light.position.z;
      data[3] = 1.0f;
      glLightfv(id, GL_POSITION, data);
      glLightf(id, GL_SPOT_EXPONENT, 0.0f);
      glLightf(id, GL_SPOT_CUTOFF, 180.0f);
      break;
  }
  const Colorf* colors[3] = {&light.diffuse, &light.specular, &light.ambient};
  const GLenum names[3] = {GL_DIFFUSE, GL_SPECULAR, GL_AMBIENT};
  for (int k = 0; k < 3; ++k) {
    const GLfloat c[4] = {colors[k]->r, colors[k]->g, colors[k]->b, colors[k]->a};
    glLightfv(id, names[k], c);
  }
  glLightf(id, GL_CONSTANT_ATTENUATION, light.attenuation[0]);
  glLightf(id, GL_LINEAR_ATTENUATION, light.attenuation[1]);
  glLightf(id, GL_QUADRATIC_ATTENUATION, light.attenuation[2]);
  // Enabling last is what marks the slot as taken for the next assignHardwareLight scan.
  glEnable(id);
}

void COpenGLDriver::turnLightOn(int32_t index, bool on) {
  if (index < 0 || static_cast<size_t>(index) >= hardwareLights_.size()) return;
  HardwareLight& light = hardwareLights_[static_cast<size_t>(index)];
  light.on = on;
  if (on) {
    // A light that already holds a slot only updates its flag; one without a slot tries to claim a
    // free GL light.
    if (light.glLight < 0) assignHardwareLight(index);
    return;
  }
  if (light.glLight < 0) return;
  glDisable(static_cast<GLenum>(GL_LIGHT0 + light.glLight));
  light.glLight = -1;
  // The freed slot goes to the first light, in index order, that is on but has no GL light, so
  // lights beyond the hardware limit get a turn when another is switched off.
  for (size_t i = 0; i < hardwareLights_.size(); ++i) {
    if (hardwareLights_[i].on && hardwareLights_[i].glLight < 0) {
      assignHardwareLight(static_cast<int32_t>(i));
      break;
    }
  }
}

void COpenGLDriver::uploadClipPlane(int32_t index) {
  // No bounds check here, so callers validate index first. GL transforms the equation by the
  // modelview current at this call.
  const ClipPlane& p = clipPlanes_[static_cast<size_t>(index)].plane;
  const GLdouble equation[4] = {p.a, p.b, p.c, p.d};
  glClipPlane(static_cast<GLenum>(GL_CLIP_PLANE0 + index), equation);
}

bool COpenGLDriver::setClipPlane(int32_t index, const ClipPlane& plane, bool enable) {
  if (index < 0 || static_cast<size_t>(index) >= clipPlanes_.size()) return false;
  clipPlanes_[static_cast<size_t>(index)].plane = plane;
  // Returns false only for an index outside clipPlanes_.
  enableClipPlane(index, enable);
  return true;
}

void COpenGLDriver::enableClipPlane(int32_t index, bool enable) {
  if (index < 0 || static_cast<size_t>(index) >= clipPlanes_.size()) return;
  UserClipPlane& plane = clipPlanes_[static_cast<size_t>(index)];
  const GLenum id = static_cast<GLenum>(GL_CLIP_PLANE0 + index);
  if (!enable) {
    glDisable(id);
  } else if (!plane.enabled) {
    uploadClipPlane(index);
    glEnable(id);
  }
  plane.enabled = enable;
}

void COpenGLDriver::setAmbientLight(const Colorf& color) {
  const GLfloat c[4] = {color.r, color.g, color.b, color.a};
  // Sets the scene-wide ambient term that GL adds on top of each light's own ambient.
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
}

}  // namespace yvo
