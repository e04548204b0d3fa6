#include "engine/video/COpenGLExtensionHandler.h"

#include <cmath>
#include <cstdlib>

#include "engine/foundation/CLogWriter.h"
#include "platform/WindowSystem.h"

namespace yvo {

namespace {

template <typename T>
void load(T& pointer, const char* name) {
  pointer = reinterpret_cast<T>(platform::windowSystem().getGLProcAddress(name));
}

}  // namespace

uint32_t COpenGLExtensionHandler::parseVersion(const char* text) {
  if (text == nullptr) return 0;
  const double value = std::strtod(text, nullptr);
  const uint32_t major = static_cast<uint32_t>(std::floor(value));
  const uint32_t minor = static_cast<uint32_t>(std::floor((value - major) * 10.0 + 0.5));
  return major * 100 + minor;
}

void COpenGLExtensionHandler::initExtensions(bool stencil) {
  version = parseVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  if (version < 102)
    CLogWriter::getInstance()->log("OpenGL driver version is not 1.2 or better.", 2);
  else
    CLogWriter::getInstance()->log("OpenGL driver version is 1.2 or better.", 1);

  extensions_.clear();
  if (const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS))) {
    std::string all(list);
    size_t start = 0;
    while (start <= all.size()) {
      size_t end = all.find(' ', start);
      if (end == std::string::npos) end = all.size();
      if (end > start) extensions_.insert(all.substr(start, end - start));
      start = end + 1;
    }
  }

  stencilBuffer = stencil;
  multiTexture = hasExtension("GL_ARB_multitexture");
  load(pGlActiveTextureARB, "glActiveTextureARB");
  load(pGlClientActiveTextureARB, "glClientActiveTextureARB");
  load(pGlBindFramebufferEXT, "glBindFramebufferEXT");
  load(pGlDeleteFramebuffersEXT, "glDeleteFramebuffersEXT");
  load(pGlGenFramebuffersEXT, "glGenFramebuffersEXT");
  load(pGlCheckFramebufferStatusEXT, "glCheckFramebufferStatusEXT");
  load(pGlFramebufferTexture2DEXT, "glFramebufferTexture2DEXT");
  load(pGlBindRenderbufferEXT, "glBindRenderbufferEXT");
  load(pGlDeleteRenderbuffersEXT, "glDeleteRenderbuffersEXT");
  load(pGlGenRenderbuffersEXT, "glGenRenderbuffersEXT");
  load(pGlRenderbufferStorageEXT, "glRenderbufferStorageEXT");
  load(pGlFramebufferRenderbufferEXT, "glFramebufferRenderbufferEXT");
  load(pGlProgramLocalParameter4fvARB, "glProgramLocalParameter4fvARB");
  load(pGlPointParameterfARB, "glPointParameterfARB");
  load(pGlPointParameterfvARB, "glPointParameterfvARB");
  load(pGlProvokingVertex, "glProvokingVertex");
  load(pGlProvokingVertexEXT, "glProvokingVertexEXT");

  GLint value = 0;
  if (version >= 103 || multiTexture) {
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &value);
    textureUnits = value;
  }
  glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, pointSizeRange);
  glGetIntegerv(GL_MAX_LIGHTS, &value);
  maxLights = value;
  if (hasExtension("GL_EXT_texture_filter_anisotropic"))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
  value = 0;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &value);
  maxUserClipPlanes = value;
  value = 0;
  glGetIntegerv(GL_AUX_BUFFERS, &value);
  auxBuffers = value;

  glslVersion = 0;
  if (hasExtension("GL_ARB_shading_language_100") || version >= 200) {
    glGetError();
    const GLubyte* text = glGetString(GL_SHADING_LANGUAGE_VERSION_ARB);
    glslVersion =
        glGetError() == GL_INVALID_ENUM ? 100 : parseVersion(reinterpret_cast<const char*>(text));
    if (glslVersion == 0) glslVersion = 100;
  }

  if (pGlActiveTextureARB == nullptr || pGlClientActiveTextureARB == nullptr) {
    CLogWriter::getInstance()->log(
        "Failed to load OpenGL's multitexture extension, proceeding without.", 2);
    multiTexture = false;
  } else if (textureUnits < 2) {
    CLogWriter::getInstance()->log(
        "Warning: OpenGL device only has one texture unit. Disabling multitexturing.", 2);
    multiTexture = false;
  }
  if (textureUnits > 4) textureUnits = 4;
  if (textureUnits < 1) textureUnits = 1;
}

}  // namespace yvo
