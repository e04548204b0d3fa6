/*
 * Queries an OpenGL context for its version, extension list, implementation limits and extension
 * entry points, and fills this handler's fields from them. Every query in initExtensions goes
 * through a Source of function pointers. currentContext builds a Source that forwards to the
 * context current on the calling thread and to the window system's proc-address lookup, so the
 * same parsing can run against any other Source. The extension names are collected before
 * capability flags are derived from them, and the multitexture settings are settled only after the
 * entry points and unit count are known.
 */
#include "engine/video/COpenGLExtensionHandler.h"

#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "engine/foundation/CLogWriter.h"
#include "platform/WindowSystem.h"

namespace yvo {

namespace {

const char* realGetString(GLenum name) {
  return reinterpret_cast<const char*>(glGetString(name));
}
void realGetIntegerv(GLenum name, GLint* value) {
  glGetIntegerv(name, value);
}
void realGetFloatv(GLenum name, GLfloat* value) {
  glGetFloatv(name, value);
}
GLenum realGetError() {
  return glGetError();
}
void* realGetProcAddress(const char* name) {
  return reinterpret_cast<void*>(platform::windowSystem().getGLProcAddress(name));
}

}  // namespace

// Reads the leading number of a version string as major*100 plus one minor digit. For example
// "2.1.0 Vendor" gives strtod 2.1, major 2, minor floor(0.1*10 + 0.5) = 1, so 201. A null text
// gives 0.
uint32_t COpenGLExtensionHandler::parseVersion(const char* text) {
  if (text == nullptr) return 0;
  const double value = std::strtod(text, nullptr);
  const uint32_t major = static_cast<uint32_t>(std::floor(value));
  // The +0.5 absorbs binary error, since 2.1 is stored as slightly below 2.1.
  const uint32_t minor = static_cast<uint32_t>(std::floor((value - major) * 10.0 + 0.5));
  return major * 100 + minor;
}

COpenGLExtensionHandler::Source COpenGLExtensionHandler::currentContext() {
  return Source{realGetString, realGetIntegerv, realGetFloatv, realGetError, realGetProcAddress};
}

void COpenGLExtensionHandler::initExtensions(bool stencil, const Source& gl) {
  // Casts the void* from getProcAddress to the exact function-pointer type of the member passed
  // in. Each member gets whatever the lookup returns, and the checks at the end treat null as
  // unavailable.
  auto load = [&gl](auto& pointer, const char* name) {
    pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(gl.getProcAddress(name));
  };
  version = parseVersion(gl.getString(GL_VERSION));
  // Below 1.2 only a warning is logged, and initialization continues either way.
  if (version < 102)
    CLogWriter::getInstance()->log("OpenGL driver version is not 1.2 or better.", 2);
  else
    CLogWriter::getInstance()->log("OpenGL driver version is 1.2 or better.", 1);

  extensions_.clear();
  // A null extension string leaves the set empty.
  if (const char* list = gl.getString(GL_EXTENSIONS)) {
    std::string all(list);
    size_t start = 0;
    // Splits on single spaces. The <= bound lets the last name, which has no trailing space, end
    // at size. Empty pieces from doubled or trailing spaces fail end > start. For "A B", A spans
    // 0..1 and B spans 2..3; start then becomes 4 and the loop ends.
    while (start <= all.size()) {
      size_t end = all.find(' ', start);
      if (end == std::string::npos) end = all.size();
      if (end > start) extensions_.insert(all.substr(start, end - start));
      start = end + 1;
    }
  }

  stencilBuffer = stencil;
  // This flag is provisional and is re-checked at the end against the loaded pointers and the unit
  // count.
  multiTexture = hasExtension("GL_ARB_multitexture");
  textureCompression = hasExtension("GL_ARB_texture_compression");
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
  load(pGlGenProgramsARB, "glGenProgramsARB");
  load(pGlBindProgramARB, "glBindProgramARB");
  load(pGlProgramStringARB, "glProgramStringARB");
  load(pGlDeleteProgramsARB, "glDeleteProgramsARB");
  load(pGlProgramLocalParameter4fvARB, "glProgramLocalParameter4fvARB");
  load(pGlCreateShaderObjectARB, "glCreateShaderObjectARB");
  load(pGlShaderSourceARB, "glShaderSourceARB");
  load(pGlCompileShaderARB, "glCompileShaderARB");
  load(pGlCreateProgramObjectARB, "glCreateProgramObjectARB");
  load(pGlAttachObjectARB, "glAttachObjectARB");
  load(pGlLinkProgramARB, "glLinkProgramARB");
  load(pGlUseProgramObjectARB, "glUseProgramObjectARB");
  load(pGlDeleteObjectARB, "glDeleteObjectARB");
  load(pGlGetInfoLogARB, "glGetInfoLogARB");
  load(pGlGetObjectParameterivARB, "glGetObjectParameterivARB");
  load(pGlGetUniformLocationARB, "glGetUniformLocationARB");
  load(pGlUniform4fvARB, "glUniform4fvARB");
  load(pGlUniform1ivARB, "glUniform1ivARB");
  load(pGlUniform1fvARB, "glUniform1fvARB");
  load(pGlUniform2fvARB, "glUniform2fvARB");
  load(pGlUniform3fvARB, "glUniform3fvARB");
  load(pGlUniformMatrix2fvARB, "glUniformMatrix2fvARB");
  load(pGlUniformMatrix3fvARB, "glUniformMatrix3fvARB");
  load(pGlUniformMatrix4fvARB, "glUniformMatrix4fvARB");
  load(pGlGetActiveUniformARB, "glGetActiveUniformARB");
  load(pGlStencilFuncSeparate, "glStencilFuncSeparate");
  load(pGlStencilOpSeparate, "glStencilOpSeparate");
  load(pGlStencilFuncSeparateATI, "glStencilFuncSeparateATI");
  load(pGlStencilOpSeparateATI, "glStencilOpSeparateATI");
  load(pGlCompressedTexImage2D, "glCompressedTexImage2D");
  load(pGlDrawBuffersARB, "glDrawBuffersARB");
  load(pGlDrawBuffersATI, "glDrawBuffersATI");
  load(pGlGenBuffersARB, "glGenBuffersARB");
  load(pGlBindBufferARB, "glBindBufferARB");
  load(pGlBufferDataARB, "glBufferDataARB");
  load(pGlDeleteBuffersARB, "glDeleteBuffersARB");
  load(pGlBufferSubDataARB, "glBufferSubDataARB");
  load(pGlGetBufferSubDataARB, "glGetBufferSubDataARB");
  load(pGlMapBufferARB, "glMapBufferARB");
  load(pGlUnmapBufferARB, "glUnmapBufferARB");
  load(pGlIsBufferARB, "glIsBufferARB");
  load(pGlGetBufferParameterivARB, "glGetBufferParameterivARB");
  load(pGlGetBufferPointervARB, "glGetBufferPointervARB");
  load(pGlPointParameterfARB, "glPointParameterfARB");
  load(pGlPointParameterfvARB, "glPointParameterfvARB");
  load(pGlProvokingVertex, "glProvokingVertex");
  load(pGlProvokingVertexEXT, "glProvokingVertexEXT");

  GLint value = 0;
  textureUnits = 1;
  // The unit count is queried only from GL 1.3 or with the multitexture extension; otherwise it
  // stays 1.
  if (version >= 103 || multiTexture) {
    gl.getIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &value);
    textureUnits = value;
  }
  // Preset values, 8 here and 65535 below, remain if the query leaves its output unwritten.
  value = 8;
  gl.getIntegerv(GL_MAX_LIGHTS, &value);
  maxLights = value;
  if (hasExtension("GL_EXT_texture_filter_anisotropic"))
    gl.getFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
  // maxIndices is queried only from 1.2; below that it keeps its earlier value.
  if (version >= 102) {
    value = 65535;
    gl.getIntegerv(GL_MAX_ELEMENTS_INDICES, &value);
    maxIndices = value;
  }
  value = 0;
  gl.getIntegerv(GL_MAX_TEXTURE_SIZE, &value);
  maxTextureSize = value;
  value = 0;
  gl.getIntegerv(GL_MAX_CLIP_PLANES, &value);
  maxUserClipPlanes = value;
  value = 0;
  gl.getIntegerv(GL_AUX_BUFFERS, &value);
  auxBuffers = value;
  gl.getFloatv(GL_ALIASED_LINE_WIDTH_RANGE, lineWidthRange);
  gl.getFloatv(GL_ALIASED_POINT_SIZE_RANGE, pointSizeRange);
  gl.getFloatv(GL_SMOOTH_LINE_WIDTH_RANGE, smoothLineWidthRange);
  gl.getFloatv(GL_SMOOTH_POINT_SIZE_RANGE, smoothPointSizeRange);

  glslVersion = 0;
  if (hasExtension("GL_ARB_shading_language_100") || version >= 200) {
    // Clears any pending error so the check after the string query reflects only that query.
    gl.getError();
    const char* text = gl.getString(GL_SHADING_LANGUAGE_VERSION_ARB);
    // An invalid-enum error is taken as GLSL 1.00, and a string that parses to 0 is also mapped to
    // 100.
    glslVersion = gl.getError() == GL_INVALID_ENUM ? 100 : parseVersion(text);
    if (glslVersion == 0) glslVersion = 100;
  }

  // A missing entry point, or fewer than two units, turns multitexturing off regardless of the
  // extension string.
  if (pGlActiveTextureARB == nullptr || pGlClientActiveTextureARB == nullptr) {
    CLogWriter::getInstance()->log(
        "Failed to load OpenGL's multitexture extension, proceeding without.", 2);
    multiTexture = false;
  } else if (textureUnits < 2) {
    CLogWriter::getInstance()->log(
        "Warning: OpenGL device only has one texture unit. Disabling multitexturing.", 2);
    multiTexture = false;
  }
  // The clamp to 1..4 comes after the multitexture check, so a reported 0 disables multitexturing
  // and is then raised to 1.
  if (textureUnits > 4) textureUnits = 4;
  if (textureUnits < 1) textureUnits = 1;
}

}  // namespace yvo
