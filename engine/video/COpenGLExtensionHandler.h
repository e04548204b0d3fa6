#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <set>
#include <string>

namespace yvo {

// What the current GL context offers: version, extension names, limits and the extension
// entry points found through the platform's lookup (null when missing).
class COpenGLExtensionHandler {
 public:
  // Reads everything from the context that is current; stencil tells whether the pixel
  // format has a stencil buffer.
  void initExtensions(bool stencilBuffer);

  bool hasExtension(const char* name) const { return extensions_.count(name) != 0; }
  // "1.2" -> 102, "2.1.2 Mesa" -> 201; 0 for an unreadable text.
  static uint32_t parseVersion(const char* text);

  uint32_t version = 0;
  uint32_t glslVersion = 0;
  bool stencilBuffer = false;
  bool multiTexture = false;
  int32_t textureUnits = 1;
  int32_t maxLights = 8;
  int32_t maxUserClipPlanes = 0;
  int32_t auxBuffers = 0;
  float maxAnisotropy = 1.0f;
  float pointSizeRange[2] = {1.0f, 1.0f};

  PFNGLACTIVETEXTUREARBPROC pGlActiveTextureARB = nullptr;
  PFNGLCLIENTACTIVETEXTUREARBPROC pGlClientActiveTextureARB = nullptr;
  PFNGLBINDFRAMEBUFFEREXTPROC pGlBindFramebufferEXT = nullptr;
  PFNGLDELETEFRAMEBUFFERSEXTPROC pGlDeleteFramebuffersEXT = nullptr;
  PFNGLGENFRAMEBUFFERSEXTPROC pGlGenFramebuffersEXT = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC pGlCheckFramebufferStatusEXT = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DEXTPROC pGlFramebufferTexture2DEXT = nullptr;
  PFNGLBINDRENDERBUFFEREXTPROC pGlBindRenderbufferEXT = nullptr;
  PFNGLDELETERENDERBUFFERSEXTPROC pGlDeleteRenderbuffersEXT = nullptr;
  PFNGLGENRENDERBUFFERSEXTPROC pGlGenRenderbuffersEXT = nullptr;
  PFNGLRENDERBUFFERSTORAGEEXTPROC pGlRenderbufferStorageEXT = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC pGlFramebufferRenderbufferEXT = nullptr;
  PFNGLPROGRAMLOCALPARAMETER4FVARBPROC pGlProgramLocalParameter4fvARB = nullptr;
  PFNGLPOINTPARAMETERFARBPROC pGlPointParameterfARB = nullptr;
  PFNGLPOINTPARAMETERFVARBPROC pGlPointParameterfvARB = nullptr;
  PFNGLPROVOKINGVERTEXPROC pGlProvokingVertex = nullptr;
  PFNGLPROVOKINGVERTEXEXTPROC pGlProvokingVertexEXT = nullptr;

 private:
  std::set<std::string> extensions_;
};

}  // namespace yvo
