/*
 * Loads ARB assembly vertex and fragment program text into GL program objects and uses them as a
 * material renderer that sits on top of an optional base renderer's fixed-function states. The
 * constructor compiles each given program and registers the renderer with the driver only when
 * every given program compiled. Per draw, OnSetMaterial binds the programs, textures and basic
 * states, OnRender hands shader constants to the callback, and OnUnsetMaterial disables the
 * program targets again. The driver is reached through a shared link that yields null once the
 * driver is gone, and every method here that touches GL after construction checks for that first.
 */
#include "engine/video/COpenGLShaderMaterialRenderer.h"

#include <GL/glext.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/foundation/CLogWriter.h"
#include "engine/video/CMaterial.h"
#include "engine/video/COpenGLDriver.h"

namespace yvo {

COpenGLShaderMaterialRenderer::COpenGLShaderMaterialRenderer(
    COpenGLDriver* driver, const char* vertexProgram, const char* pixelProgram,
    IShaderConstantCallback* callback, IMaterialRenderer* baseRenderer, int32_t userData)
    : link_(RefPointer<COpenGLDriverLink>::retain(driver->getLink())),
      callback_(RefPointer<IShaderConstantCallback>::retain(callback)),
      baseRenderer_(RefPointer<IMaterialRenderer>::retain(baseRenderer)),
      userData_(userData) {
  // A failed compile returns before registration, so materialType_ stays -1. A failed vertex
  // program also means the pixel program is never loaded.
  if (vertexProgram != nullptr &&
      !loadProgram(GL_VERTEX_PROGRAM_ARB, vertexProgram, vertexProgram_,
                   "Vertex shader compilation failed at position %d:\n%s"))
    return;
  if (pixelProgram != nullptr &&
      !loadProgram(GL_FRAGMENT_PROGRAM_ARB, pixelProgram, pixelProgram_,
                   "Pixel shader compilation failed at position %d:\n%s"))
    return;
  // Passing the current renderer count as the index places this renderer at the next free slot.
  // The id returned is what getMaterialType reports.
  materialType_ = driver->addMaterialRenderer(driver->getMaterialRendererCount(), this, nullptr);
}

COpenGLShaderMaterialRenderer::~COpenGLShaderMaterialRenderer() {
  // With the driver gone, its context and the program names went with it, so nothing is deleted.
  if (driver() == nullptr) return;
  const COpenGLExtensionHandler& gl = driver()->getExtensions();
  if (gl.pGlDeleteProgramsARB == nullptr) return;
  if (vertexProgram_ != 0) gl.pGlDeleteProgramsARB(1, &vertexProgram_);
  if (pixelProgram_ != 0) gl.pGlDeleteProgramsARB(1, &pixelProgram_);
}

// Writes a generated name into name before compiling, so a failed compile still leaves a nonzero
// name for the destructor to delete. Returns false without generating anything when an entry point
// is missing.
bool COpenGLShaderMaterialRenderer::loadProgram(GLenum target, const char* text, GLuint& name,
                                                const char* failure) {
  const COpenGLExtensionHandler& gl = driver()->getExtensions();
  if (gl.pGlGenProgramsARB == nullptr || gl.pGlBindProgramARB == nullptr ||
      gl.pGlProgramStringARB == nullptr)
    return false;
  gl.pGlGenProgramsARB(1, &name);
  gl.pGlBindProgramARB(target, name);
  // Drains older errors so that the check after glProgramStringARB sees only the error raised by
  // this compile.
  while (glGetError() != GL_NO_ERROR) {
  }
  gl.pGlProgramStringARB(target, GL_PROGRAM_FORMAT_ASCII_ARB,
                         static_cast<GLsizei>(std::strlen(text)), text);
  if (glGetError() == GL_NO_ERROR) return true;
  GLint position = -1;
  glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
  const char* error = reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
  const std::string message = error != nullptr ? error : "";
  // The 16 extra bytes cover the widest printed int (11 characters) that replaces %d. The message
  // replaces %s, so snprintf has room for the whole line.
  std::string line(std::strlen(failure) + 16 + message.size(), '\0');
  const int written =
      std::snprintf(&line[0], line.size(), failure, static_cast<int>(position), message.c_str());
  // A negative snprintf result leaves an empty line rather than a huge size.
  line.resize(written > 0 ? static_cast<size_t>(written) : 0);
  CLogWriter::getInstance()->log(line.c_str(), 1);
  return false;
}

void COpenGLShaderMaterialRenderer::OnSetMaterial(const CMaterial& material,
                                                  const CMaterial& lastMaterial,
                                                  bool resetAllRenderStates,
                                                  IMaterialRendererServices* services) {
  if (driver() == nullptr) return;
  const COpenGLExtensionHandler& gl = driver()->getExtensions();
  // Programs and the base states are rebound only when the material type changes or a full reset
  // is asked for. The callback, textures and basic states below run on every call.
  if (material.materialType != lastMaterial.materialType || resetAllRenderStates) {
    if (vertexProgram_ != 0 && gl.pGlBindProgramARB != nullptr) {
      glEnable(GL_VERTEX_PROGRAM_ARB);
      gl.pGlBindProgramARB(GL_VERTEX_PROGRAM_ARB, vertexProgram_);
    }
    if (pixelProgram_ != 0 && gl.pGlBindProgramARB != nullptr) {
      glEnable(GL_FRAGMENT_PROGRAM_ARB);
      gl.pGlBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, pixelProgram_);
    }
    // Passing the material as its own last material, with reset forced, makes the base renderer
    // set all of its states instead of only the ones that differ.
    if (baseRenderer_) baseRenderer_->OnSetMaterial(material, material, true, services);
  }
  if (callback_) callback_->OnSetMaterial(material);
  const int32_t used = material.getUsedLayers();
  // Walks every unit, not just the used ones. For example, with two used layers, units 0 and 1 get
  // their textures and all higher units get null, so no texture from an earlier material stays
  // bound.
  for (int32_t unit = 0; unit < CMaterial::kMaxLayers; ++unit)
    driver()->setActiveTexture(unit, unit < used ? material.layers[unit].texture : nullptr);
  driver()->setBasicRenderStates(material, lastMaterial, resetAllRenderStates);
}

bool COpenGLShaderMaterialRenderer::OnRender(IMaterialRendererServices* services, int32_t) {
  // Constants are requested only when at least one program exists to receive them.
  if (callback_ && (vertexProgram_ != 0 || pixelProgram_ != 0) && driver() != nullptr)
    callback_->OnSetConstants(services, userData_);
  return true;
}

void COpenGLShaderMaterialRenderer::OnUnsetMaterial() {
  if (driver() == nullptr) return;
  // Disables only the targets this renderer enabled, leaving the other target as the base renderer
  // or driver left it.
  if (vertexProgram_ != 0) glDisable(GL_VERTEX_PROGRAM_ARB);
  if (pixelProgram_ != 0) glDisable(GL_FRAGMENT_PROGRAM_ARB);
  if (baseRenderer_) baseRenderer_->OnUnsetMaterial();
}

bool COpenGLShaderMaterialRenderer::isTransparent() const {
  // Without a base renderer the material counts as opaque.
  return baseRenderer_ ? baseRenderer_->isTransparent() : false;
}

}  // namespace yvo
