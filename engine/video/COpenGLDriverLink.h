#pragma once

#include "engine/foundation/RefCounted.h"

namespace yvo {

class COpenGLDriver;

// Shared by an OpenGL driver and every object it hands out (textures, render targets, shader
// materials). Such objects can outlive the driver: fonts, sprites and cached content are often
// released after it, at exit or when a scene is dropped. Once the driver is gone its context
// and every GL name in it are gone too, so those objects then free only their own memory.
class COpenGLDriverLink : public RefCounted {
 public:
  explicit COpenGLDriverLink(COpenGLDriver* driver) : driver_(driver) {}

  // The driver, or null once it is being destroyed.
  COpenGLDriver* getDriver() const { return driver_; }
  void detach() { driver_ = nullptr; }

 private:
  COpenGLDriver* driver_;
};

}  // namespace yvo
