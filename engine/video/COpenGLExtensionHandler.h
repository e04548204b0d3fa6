/*
 * Collects what one GL context can do into plain public fields: the parsed GL and GLSL versions,
 * capability flags, numeric limits and one function pointer per extension entry point.
 * initExtensions fills them, either from the current context or from a Source whose function
 * pointers stand in for the GL query calls, so tests can feed fake answers. Until that call every
 * field keeps the default written beside it, and every entry point is null. Renderers read the
 * fields directly and must test a pointer before calling through it.
 */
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
  // Where the handler reads GL from; the real context by default, a fake in tests.
  struct Source {
    // Same shape as glGetString: returns the text for a GL name such as GL_VERSION.
    const char* (*getString)(GLenum name);
    // Same shapes as glGetIntegerv and glGetFloatv: the queried value is written through the
    // pointer.
    void (*getIntegerv)(GLenum name, GLint* value);
    void (*getFloatv)(GLenum name, GLfloat* value);
    GLenum (*getError)();
    // Looks an entry point up by name; the void pointer must be cast to the matching PFN type
    // before use.
    void* (*getProcAddress)(const char* name);
  };
  // The Source that reads the real current context; the one-argument initExtensions passes it on.
  static Source currentContext();

  // Reads everything from the context that is current; stencil tells whether the pixel
  // format has a stencil buffer.
  void initExtensions(bool stencilBuffer) { initExtensions(stencilBuffer, currentContext()); }
  void initExtensions(bool stencilBuffer, const Source& gl);

  // Exact, case-sensitive match on a whole extension name, so a prefix of a listed name does not
  // count; false for every name before initExtensions has run.
  bool hasExtension(const char* name) const { return extensions_.count(name) != 0; }
  // "1.2" -> 102, "2.1.2 Mesa" -> 201; 0 for an unreadable text.
  static uint32_t parseVersion(const char* text);

  // Encoded as parseVersion encodes it, so versions compare as plain integers: 2.1 is 201 and
  // passes a test against 200, while 1.5 is 105 and does not.
  uint32_t version = 0;
  uint32_t glslVersion = 0;
  bool stencilBuffer = false;
  bool multiTexture = false;
  bool textureCompression = false;
  int32_t textureUnits = 1;
  int32_t maxLights = 8;
  int32_t maxUserClipPlanes = 0;
  int32_t auxBuffers = 0;
  float maxAnisotropy = 1.0f;
  int32_t maxIndices = 65535;
  int32_t maxTextureSize = 0;
  // Each range is a {minimum, maximum} pair, {1, 1} until initExtensions reads it.
  float lineWidthRange[2] = {1.0f, 1.0f};
  float pointSizeRange[2] = {1.0f, 1.0f};
  float smoothLineWidthRange[2] = {1.0f, 1.0f};
  float smoothPointSizeRange[2] = {1.0f, 1.0f};

  // Each pointer is tested on its own before use; the GLSL renderer checks every pointer that its
  // build and compile steps call before creating a program.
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
  PFNGLGENPROGRAMSARBPROC pGlGenProgramsARB = nullptr;
  PFNGLBINDPROGRAMARBPROC pGlBindProgramARB = nullptr;
  PFNGLPROGRAMSTRINGARBPROC pGlProgramStringARB = nullptr;
  PFNGLDELETEPROGRAMSARBPROC pGlDeleteProgramsARB = nullptr;
  PFNGLPROGRAMLOCALPARAMETER4FVARBPROC pGlProgramLocalParameter4fvARB = nullptr;
  PFNGLCREATESHADEROBJECTARBPROC pGlCreateShaderObjectARB = nullptr;
  PFNGLSHADERSOURCEARBPROC pGlShaderSourceARB = nullptr;
  PFNGLCOMPILESHADERARBPROC pGlCompileShaderARB = nullptr;
  PFNGLCREATEPROGRAMOBJECTARBPROC pGlCreateProgramObjectARB = nullptr;
  PFNGLATTACHOBJECTARBPROC pGlAttachObjectARB = nullptr;
  PFNGLLINKPROGRAMARBPROC pGlLinkProgramARB = nullptr;
  PFNGLUSEPROGRAMOBJECTARBPROC pGlUseProgramObjectARB = nullptr;
  PFNGLDELETEOBJECTARBPROC pGlDeleteObjectARB = nullptr;
  PFNGLGETINFOLOGARBPROC pGlGetInfoLogARB = nullptr;
  PFNGLGETOBJECTPARAMETERIVARBPROC pGlGetObjectParameterivARB = nullptr;
  PFNGLGETUNIFORMLOCATIONARBPROC pGlGetUniformLocationARB = nullptr;
  PFNGLUNIFORM4FVARBPROC pGlUniform4fvARB = nullptr;
  PFNGLUNIFORM1IVARBPROC pGlUniform1ivARB = nullptr;
  PFNGLUNIFORM1FVARBPROC pGlUniform1fvARB = nullptr;
  PFNGLUNIFORM2FVARBPROC pGlUniform2fvARB = nullptr;
  PFNGLUNIFORM3FVARBPROC pGlUniform3fvARB = nullptr;
  PFNGLUNIFORMMATRIX2FVARBPROC pGlUniformMatrix2fvARB = nullptr;
  PFNGLUNIFORMMATRIX3FVARBPROC pGlUniformMatrix3fvARB = nullptr;
  PFNGLUNIFORMMATRIX4FVARBPROC pGlUniformMatrix4fvARB = nullptr;
  PFNGLGETACTIVEUNIFORMARBPROC pGlGetActiveUniformARB = nullptr;
  // The core and ATI forms of the separate stencil calls are separate fields, and either one may
  // be null.
  PFNGLSTENCILFUNCSEPARATEPROC pGlStencilFuncSeparate = nullptr;
  PFNGLSTENCILOPSEPARATEPROC pGlStencilOpSeparate = nullptr;
  PFNGLSTENCILFUNCSEPARATEATIPROC pGlStencilFuncSeparateATI = nullptr;
  PFNGLSTENCILOPSEPARATEATIPROC pGlStencilOpSeparateATI = nullptr;
  PFNGLCOMPRESSEDTEXIMAGE2DPROC pGlCompressedTexImage2D = nullptr;
  PFNGLDRAWBUFFERSARBPROC pGlDrawBuffersARB = nullptr;
  PFNGLDRAWBUFFERSATIPROC pGlDrawBuffersATI = nullptr;
  PFNGLGENBUFFERSARBPROC pGlGenBuffersARB = nullptr;
  PFNGLBINDBUFFERARBPROC pGlBindBufferARB = nullptr;
  PFNGLBUFFERDATAARBPROC pGlBufferDataARB = nullptr;
  PFNGLDELETEBUFFERSARBPROC pGlDeleteBuffersARB = nullptr;
  PFNGLBUFFERSUBDATAARBPROC pGlBufferSubDataARB = nullptr;
  PFNGLGETBUFFERSUBDATAARBPROC pGlGetBufferSubDataARB = nullptr;
  PFNGLMAPBUFFERARBPROC pGlMapBufferARB = nullptr;
  PFNGLUNMAPBUFFERARBPROC pGlUnmapBufferARB = nullptr;
  PFNGLISBUFFERARBPROC pGlIsBufferARB = nullptr;
  PFNGLGETBUFFERPARAMETERIVARBPROC pGlGetBufferParameterivARB = nullptr;
  PFNGLGETBUFFERPOINTERVARBPROC pGlGetBufferPointervARB = nullptr;
  PFNGLPOINTPARAMETERFARBPROC pGlPointParameterfARB = nullptr;
  PFNGLPOINTPARAMETERFVARBPROC pGlPointParameterfvARB = nullptr;
  PFNGLPROVOKINGVERTEXPROC pGlProvokingVertex = nullptr;
  PFNGLPROVOKINGVERTEXEXTPROC pGlProvokingVertexEXT = nullptr;

 private:
  // Extension names as a sorted set, so a name listed twice is kept once.
  std::set<std::string> extensions_;
};

}  // namespace yvo
