/*
 * Builds a GLSL program when constructed and, if it links, registers itself as a new material
 * type. On set, it switches to the program and lets the base renderer apply its fixed-function
 * states, passing itself as the services object, then runs the constant callback, binds a texture
 * or null on every layer unit and applies the basic states. During OnRender the callback sets
 * uniforms by name through setVertexShaderConstant or setPixelShaderConstant, which find the
 * uniform in the list gathered at link time and pick the glUniform call by its type. After
 * construction, the calls that touch GL return early once the link reports no driver.
 */
#include "engine/video/COpenGLSLMaterialRenderer.h"

#include <string>
#include <vector>

#include "engine/foundation/CLogWriter.h"
#include "engine/video/CMaterial.h"
#include "engine/video/COpenGLDriver.h"

namespace yvo {

namespace {

void logShaderInfo(const char* text) {
  CLogWriter::getInstance()->log(text, 1);
}

}  // namespace

COpenGLSLMaterialRenderer::COpenGLSLMaterialRenderer(COpenGLDriver* driver,
                                                     const char* vertexProgram, const char*,
                                                     int32_t, const char* pixelProgram, const char*,
                                                     int32_t, IShaderConstantCallback* callback,
                                                     IMaterialRenderer* baseRenderer,
                                                     int32_t userData)
    : link_(RefPointer<COpenGLDriverLink>::retain(driver->getLink())),
      callback_(RefPointer<IShaderConstantCallback>::retain(callback)),
      baseRenderer_(RefPointer<IMaterialRenderer>::retain(baseRenderer)),
      userData_(userData) {
  // Without GLSL support nothing is built or registered, so getMaterialType stays -1.
  if (!driver->queryFeature(kFeatureGlsl)) return;
  if (build(vertexProgram, pixelProgram))
    materialType_ = driver->addMaterialRenderer(driver->getMaterialRendererCount(), this, nullptr);
}

COpenGLSLMaterialRenderer::~COpenGLSLMaterialRenderer() {
  // With the driver gone its context is gone too, so the program is not deleted.
  if (driver() == nullptr) return;
  const COpenGLExtensionHandler& gl = driver()->getExtensions();
  if (program_ != 0 && gl.pGlDeleteObjectARB != nullptr) gl.pGlDeleteObjectARB(program_);
}

void COpenGLSLMaterialRenderer::logInfo(GLhandleARB object) {
  const COpenGLExtensionHandler& gl = driver()->getExtensions();
  GLint length = 0;
  gl.pGlGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
  if (length <= 0) return;
  // One spare zeroed byte keeps the text terminated even if the log fills the whole length given;
  // a reported length of 40 gives a 41-byte buffer.
  std::vector<GLcharARB> text(static_cast<size_t>(length) + 1, '\0');
  gl.pGlGetInfoLogARB(object, length, nullptr, text.data());
  logShaderInfo(text.data());
}

bool COpenGLSLMaterialRenderer::compile(GLenum type, const char* text) {
  const COpenGLExtensionHandler& gl = driver()->getExtensions();
  GLhandleARB shader = gl.pGlCreateShaderObjectARB(type);
  gl.pGlShaderSourceARB(shader, 1, &text, nullptr);
  gl.pGlCompileShaderARB(shader);
  GLint status = 0;
  gl.pGlGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &status);
  if (!status) {
    logShaderInfo("GLSL shader failed to compile");
    logInfo(shader);
    gl.pGlDeleteObjectARB(shader);
    return false;
  }
  gl.pGlAttachObjectARB(program_, shader);
  // Attached shaders live as long as the program.
  gl.pGlDeleteObjectARB(shader);
  return true;
}

bool COpenGLSLMaterialRenderer::build(const char* vertexProgram, const char* pixelProgram) {
  const COpenGLExtensionHandler& gl = driver()->getExtensions();
  // Every entry point that build, compile and logInfo call is checked here, so none of them is
  // reached through null later.
  if (gl.pGlCreateProgramObjectARB == nullptr || gl.pGlCreateShaderObjectARB == nullptr ||
      gl.pGlShaderSourceARB == nullptr || gl.pGlCompileShaderARB == nullptr ||
      gl.pGlGetObjectParameterivARB == nullptr || gl.pGlAttachObjectARB == nullptr ||
      gl.pGlLinkProgramARB == nullptr || gl.pGlDeleteObjectARB == nullptr ||
      gl.pGlGetInfoLogARB == nullptr || gl.pGlGetActiveUniformARB == nullptr)
    return false;
  // Created before compiling so compile can attach each shader to it.
  program_ = gl.pGlCreateProgramObjectARB();
  // A null text skips that stage, so a program may have only a vertex or only a fragment shader.
  if (vertexProgram != nullptr && !compile(GL_VERTEX_SHADER_ARB, vertexProgram)) return false;
  if (pixelProgram != nullptr && !compile(GL_FRAGMENT_SHADER_ARB, pixelProgram)) return false;
  gl.pGlLinkProgramARB(program_);
  GLint status = 0;
  gl.pGlGetObjectParameterivARB(program_, GL_OBJECT_LINK_STATUS_ARB, &status);
  if (!status) {
    logShaderInfo("GLSL shader program failed to link");
    logInfo(program_);
    return false;
  }
  // Only names and types are stored; setUniform looks the location up on every call.
  GLint count = 0;
  gl.pGlGetObjectParameterivARB(program_, GL_OBJECT_ACTIVE_UNIFORMS_ARB, &count);
  // A program with no active uniforms still counts as built.
  if (count <= 0) return true;
  GLint maxLength = 0;
  gl.pGlGetObjectParameterivARB(program_, GL_OBJECT_ACTIVE_UNIFORM_MAX_LENGTH_ARB, &maxLength);
  if (maxLength <= 0) {
    logShaderInfo("GLSL: failed to retrieve uniform information");
    return false;
  }
  std::vector<GLcharARB> name(static_cast<size_t>(maxLength) + 1, '\0');
  for (GLint i = 0; i < count; ++i) {
    GLint size = 0;
    GLenum type = 0;
    std::fill(name.begin(), name.end(), '\0');
    gl.pGlGetActiveUniformARB(program_, static_cast<GLuint>(i), maxLength, nullptr, &size, &type,
                              name.data());
    Uniform uniform;
    uniform.name = String(name.data());
    uniform.type = type;
    uniforms_.append(uniform);
  }
  return true;
}

void COpenGLSLMaterialRenderer::OnSetMaterial(const CMaterial& material,
                                              const CMaterial& lastMaterial,
                                              bool resetAllRenderStates,
                                              IMaterialRendererServices*) {
  if (driver() == nullptr) return;
  const COpenGLExtensionHandler& gl = driver()->getExtensions();
  // The base renderer gets the material as both current and last with reset set, so it applies all
  // of its states. It gets this object as services, so its basic-state call reaches the driver
  // through setBasicRenderStates here.
  if (material.materialType != lastMaterial.materialType || resetAllRenderStates) {
    if (program_ != 0 && gl.pGlUseProgramObjectARB != nullptr) gl.pGlUseProgramObjectARB(program_);
    if (baseRenderer_) baseRenderer_->OnSetMaterial(material, material, true, this);
  }
  // The callback runs on every call, not only on a type change.
  if (callback_) callback_->OnSetMaterial(material);
  const int32_t used = material.getUsedLayers();
  // Runs after the base renderer, so every unit up to kMaxLayers ends with this material's layer
  // texture, or null past the used layers, whatever the base bound.
  for (int32_t unit = 0; unit < CMaterial::kMaxLayers; ++unit)
    driver()->setActiveTexture(unit, unit < used ? material.layers[unit].texture : nullptr);
  driver()->setBasicRenderStates(material, lastMaterial, resetAllRenderStates);
}

bool COpenGLSLMaterialRenderer::OnRender(IMaterialRendererServices*, int32_t) {
  // Constants are set on each draw, and only with a built program and a live driver.
  if (callback_ && program_ != 0 && driver() != nullptr) callback_->OnSetConstants(this, userData_);
  return true;
}

void COpenGLSLMaterialRenderer::OnUnsetMaterial() {
  if (driver() == nullptr) return;
  const COpenGLExtensionHandler& gl = driver()->getExtensions();
  // Program 0 returns GL to fixed-function drawing before the base renderer undoes its own states.
  if (gl.pGlUseProgramObjectARB != nullptr) gl.pGlUseProgramObjectARB(0);
  if (baseRenderer_) baseRenderer_->OnUnsetMaterial();
}

bool COpenGLSLMaterialRenderer::isTransparent() const {
  return baseRenderer_ ? baseRenderer_->isTransparent() : false;
}

void COpenGLSLMaterialRenderer::setBasicRenderStates(const CMaterial& material,
                                                     const CMaterial& lastMaterial,
                                                     bool resetAllRenderStates) {
  if (driver() != nullptr)
    driver()->setBasicRenderStates(material, lastMaterial, resetAllRenderStates);
}

void COpenGLSLMaterialRenderer::setVertexShaderConstant(const float*, int32_t, int32_t) {
  // Register-numbered constants have no GLSL form; the call only logs.
  logShaderInfo("Cannot set constant, please use high level shader call instead.");
}

void COpenGLSLMaterialRenderer::setPixelShaderConstant(const float*, int32_t, int32_t) {
  logShaderInfo("Cannot set constant, use high level shader call.");
}

bool COpenGLSLMaterialRenderer::setVertexShaderConstant(const char* name, const float* floats,
                                                        int32_t count) {
  return setUniform(name, floats, count);
}

bool COpenGLSLMaterialRenderer::setPixelShaderConstant(const char* name, const float* floats,
                                                       int32_t count) {
  return setUniform(name, floats, count);
}

IVideoDriver* COpenGLSLMaterialRenderer::getVideoDriver() {
  return driver();
}

// Succeeds only for a name among the active uniforms gathered in build. count is a number of
// floats and is divided by the element size: a vec3 uniform with count 6 sets two vectors, and
// count 7 still sets two, ignoring the last float.
bool COpenGLSLMaterialRenderer::setUniform(const char* name, const float* floats, int32_t count) {
  if (name == nullptr || floats == nullptr || count < 0 || driver() == nullptr) return false;
  const Uniform* found = nullptr;
  for (uint32_t i = 0; i < uniforms_.size(); ++i) {
    if (uniforms_[i].name == String(name)) {
      found = &uniforms_[i];
      break;
    }
  }
  if (found == nullptr) return false;
  const COpenGLExtensionHandler& gl = driver()->getExtensions();
  if (gl.pGlGetUniformLocationARB == nullptr) return false;
  const GLint location = gl.pGlGetUniformLocationARB(program_, name);
  switch (found->type) {
    case GL_FLOAT:
      if (gl.pGlUniform1fvARB) gl.pGlUniform1fvARB(location, count, floats);
      break;
    case GL_FLOAT_VEC2_ARB:
      if (gl.pGlUniform2fvARB) gl.pGlUniform2fvARB(location, count / 2, floats);
      break;
    case GL_FLOAT_VEC3_ARB:
      if (gl.pGlUniform3fvARB) gl.pGlUniform3fvARB(location, count / 3, floats);
      break;
    case GL_FLOAT_VEC4_ARB:
      if (gl.pGlUniform4fvARB) gl.pGlUniform4fvARB(location, count / 4, floats);
      break;
    case GL_FLOAT_MAT2_ARB:
      // Matrices are passed with transpose false, so the floats must already be in the
      // column-major order GL reads.
      if (gl.pGlUniformMatrix2fvARB) gl.pGlUniformMatrix2fvARB(location, count / 4, false, floats);
      break;
    case GL_FLOAT_MAT3_ARB:
      if (gl.pGlUniformMatrix3fvARB) gl.pGlUniformMatrix3fvARB(location, count / 9, false, floats);
      break;
    case GL_FLOAT_MAT4_ARB:
      if (gl.pGlUniformMatrix4fvARB) gl.pGlUniformMatrix4fvARB(location, count / 16, false, floats);
      break;
    default:
      // Integers and samplers come as integers in the same memory.
      if (gl.pGlUniform1ivARB)
        gl.pGlUniform1ivARB(location, count, reinterpret_cast<const GLint*>(floats));
      break;
  }
  return true;
}

}  // namespace yvo
