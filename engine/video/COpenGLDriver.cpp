#include "engine/video/COpenGLDriver.h"

#include <cstring>

#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/WString.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/COpenGLMaterialRenderer.h"
#include "engine/video/COpenGLSLMaterialRenderer.h"
#include "engine/video/COpenGLShaderMaterialRenderer.h"
#include "engine/video/COpenGLTexture.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/IMaterialRenderer.h"
#include "platform/WindowSystem.h"

namespace yvo {

namespace {

const char* const kForeignTexture = "Fatal Error: Tried to set a texture not owned by this driver.";

void logLine(const char* text, int32_t level) {
  CLogWriter::getInstance()->log(text, level);
}

// The GL product a x b of two column-major matrices (b applied first).
Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
  float out[16];
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
      out[c * 4 + r] = sum;
    }
  }
  return Matrix4(out);
}

void loadProjection(const Matrix4& matrix) {
  Matrix4 copy(matrix);
  copy[12] = -copy[12];
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(copy.data());
}

void colorToFloats(Color color, GLfloat* out) {
  out[0] = color.getRed() / 255.0f;
  out[1] = color.getGreen() / 255.0f;
  out[2] = color.getBlue() / 255.0f;
  out[3] = color.getAlpha() / 255.0f;
}

GLint wrapMode(uint8_t wrap, const COpenGLExtensionHandler& ext) {
  switch (wrap) {
    case 1:
      return GL_CLAMP;
    case 2:
      return (ext.version >= 102 || ext.hasExtension("GL_SGIS_texture_edge_clamp"))
                 ? GL_CLAMP_TO_EDGE
                 : GL_CLAMP;
    case 3:
      return (ext.version > 102 || ext.hasExtension("GL_ARB_texture_border_clamp") ||
              ext.hasExtension("GL_SGIS_texture_border_clamp"))
                 ? GL_CLAMP_TO_BORDER
                 : GL_CLAMP;
    case 4:
      return (ext.version >= 104 || ext.hasExtension("GL_ARB_texture_mirrored_repeat"))
                 ? GL_MIRRORED_REPEAT
                 : GL_REPEAT;
    default:
      return GL_REPEAT;
  }
}

}  // namespace

platform::GLFormat COpenGLDriver::pixelFormatFor(const CDeviceParameters& parameters) {
  platform::GLFormat format;
  const bool sixteen = parameters.bits <= 16;
  format.redBits = sixteen ? 5 : 8;
  format.greenBits = sixteen ? 6 : 8;
  format.blueBits = sixteen ? 5 : 8;
  format.alphaBits = parameters.bits == 32 ? 8 : 0;
  format.depthBits = 24;
  format.stencilBits = parameters.stencilBuffer ? 1 : 0;
  format.samples = parameters.antiAlias > 16 ? 16 : parameters.antiAlias;
  format.doubleBuffer = true;
  return format;
}

std::u16string COpenGLDriver::makeName(const char* versionText) {
  std::u16string name(u"OpenGL ");
  if (versionText == nullptr) return name;
  for (const char* p = versionText; *p != '\0' && *p != ' '; ++p)
    name.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
  return name;
}

COpenGLDriver::COpenGLDriver(const CDeviceParameters& parameters, IFilesManager* filesManager,
                             platform::WindowId window)
    : CNullDriver(parameters, filesManager), antiAlias_(parameters.antiAlias), window_(window) {}

COpenGLDriver* COpenGLDriver::create(const CDeviceParameters& parameters,
                                     IFilesManager* filesManager, platform::WindowId window) {
  COpenGLDriver* driver = new COpenGLDriver(parameters, filesManager, window);
  if (!driver->initDriver(parameters)) {
    driver->release();
    return nullptr;
  }
  return driver;
}

bool COpenGLDriver::initDriver(const CDeviceParameters& parameters) {
  platform::WindowSystem& ws = platform::windowSystem();
  if (!ws.isWindow(window_)) {
    logLine("Cannot create a GL device context.", 3);
    return false;
  }
  context_ = ws.createGLContext(window_);
  if (context_ == 0) {
    logLine("Cannot create a GL rendering context.", 3);
    return false;
  }
  if (!ws.makeGLContextCurrent(window_, context_)) {
    logLine("Cannot activate GL rendering context", 3);
    ws.deleteGLContext(context_);
    context_ = 0;
    return false;
  }
  ws.getGLFormat(context_, format_);
  if (parameters.stencilBuffer && format_.stencilBits == 0)
    logLine("Cannot create a GL device with stencil buffer, disabling stencil shadows.", 2);
  antiAlias_ = format_.samples > 1 ? format_.samples : 0;
  if (format_.alphaBits > 0)
    backBufferFormat_ = format_.redBits == 8 ? A8R8G8B8 : A1R5G5B5;
  else
    backBufferFormat_ = format_.redBits == 8 ? R8G8B8 : R5G6B5;

  genericDriverInit(screenSize_, format_.stencilBits > 0);
  ws.setSwapInterval(parameters.vsync ? 1 : 0);
  exposedData_.words[0] = window_;
  exposedData_.words[1] = context_;
  exposedData_.words[2] = window_;
  return true;
}

void COpenGLDriver::genericDriverInit(const Dimension2d& screenSize, bool stencilBuffer) {
  name_ = makeName(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  {
    std::u16string line(u"Using renderer: ");
    line += name_;
    CLogWriter::getInstance()->log(WString(line.c_str()), 1);
  }
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  if (renderer != nullptr && vendor != nullptr) {
    std::string line(renderer);
    line += vendor;
    logLine(line.c_str(), 1);
    vendor_ = String(vendor);
  }

  for (IDriverTexture*& texture : currentTexture_) texture = nullptr;
  extensions_.initExtensions(stencilBuffer);
  if (extensions_.glslVersion != 0) {
    char line[64];
    std::snprintf(line, sizeof line, "GLSL version: %u.%u", extensions_.glslVersion / 100,
                  extensions_.glslVersion % 100);
    logLine(line, 1);
  } else {
    logLine("GLSL not available.", 1);
  }

  glReadBuffer(GL_FRONT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glViewport(0, 0, screenSize.width, screenSize.height);
  const GLfloat ambient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  if (extensions_.hasExtension("GL_EXT_separate_specular_color"))
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  glClearDepth(1.0);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  if (extensions_.pGlProvokingVertex != nullptr)
    extensions_.pGlProvokingVertex(GL_FIRST_VERTEX_CONVENTION_EXT);
  else if (extensions_.pGlProvokingVertexEXT != nullptr)
    extensions_.pGlProvokingVertexEXT(GL_FIRST_VERTEX_CONVENTION_EXT);
  if (antiAlias_ > 1) {
    if (extensions_.hasExtension("GL_ARB_multisample")) glEnable(GL_MULTISAMPLE_ARB);
    glEnable(GL_LINE_SMOOTH);
  }
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POINT_SMOOTH_HINT, GL_FASTEST);

  clipPlanes_.assign(static_cast<size_t>(extensions_.maxUserClipPlanes), UserClipPlane());
  for (int32_t i = 0; i < kTransformCount; ++i) setTransformMatrix(i, Matrix4::identity());
  COpenGLMaterialRenderer::registerAll(this);
  resetRenderStates_ = 1;
  enter3DMode();
  setFog(fog_.color, fog_.linear, fog_.start, fog_.end, fog_.density, fog_.pixelFog, fog_.rangeFog);
  flipMatrix_ = Matrix4::identity();
  flipMatrix_[5] = -1.0f;
  flipMatrix_[9] = 1.0f;
}

COpenGLDriver::~COpenGLDriver() {
  if (context_ != 0) {
    deleteAllDynamicLights();
    platform::WindowSystem& ws = platform::windowSystem();
    if (!ws.makeGLContextCurrent(window_, 0)) logLine("Release of dc and rc failed.", 2);
    ws.deleteGLContext(context_);
  }
}

void COpenGLDriver::selectTextureUnit(int32_t unit) {
  if (extensions_.multiTexture && extensions_.pGlActiveTextureARB != nullptr)
    extensions_.pGlActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0_ARB + unit));
}

bool COpenGLDriver::setActiveTexture(int32_t unit, IDriverTexture* texture) {
  if (unit < 0 || unit >= extensions_.textureUnits) return false;
  if (currentTexture_[unit] == texture) return true;
  selectTextureUnit(unit);
  currentTexture_[unit] = texture;
  if (texture == nullptr) {
    glDisable(GL_TEXTURE_2D);
    return true;
  }
  if (texture->getDriverType() != 3) {
    currentTexture_[unit] = nullptr;
    glDisable(GL_TEXTURE_2D);
    logLine(kForeignTexture, 3);
    return false;
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, static_cast<COpenGLTexture*>(texture)->getOpenGLTextureName());
  return true;
}

void COpenGLDriver::disableTextures(int32_t fromUnit) {
  for (int32_t unit = fromUnit; unit < extensions_.textureUnits; ++unit) {
    if (currentTexture_[unit] == nullptr) continue;
    selectTextureUnit(unit);
    currentTexture_[unit] = nullptr;
    glDisable(GL_TEXTURE_2D);
  }
}

void COpenGLDriver::forgetTexture(const IDriverTexture* texture) {
  for (IDriverTexture*& bound : currentTexture_) {
    if (bound == texture) bound = nullptr;
  }
  if (renderTargetTexture_ == texture) {
    renderTargetTexture_ = nullptr;
    renderTargetSize_ = Dimension2d(0, 0);
  }
}

void COpenGLDriver::applyMaterial() {
  if (resetRenderStates_ || lastMaterial_ != material_) {
    const int32_t count = materialRenderers_.getCount();
    if (lastMaterial_.materialType != material_.materialType && lastMaterial_.materialType >= 0 &&
        lastMaterial_.materialType < count) {
      if (IMaterialRenderer* old = materialRenderers_.getRenderer(lastMaterial_.materialType))
        old->OnUnsetMaterial();
    }
    if (material_.materialType >= 0 && material_.materialType < count) {
      if (IMaterialRenderer* renderer = materialRenderers_.getRenderer(material_.materialType))
        renderer->OnSetMaterial(material_, lastMaterial_, resetRenderStates_ != 0, this);
    }
    lastMaterial_ = material_;
    resetRenderStates_ = 0;
  }
  if (material_.materialType >= 0 && material_.materialType < materialRenderers_.getCount()) {
    if (IMaterialRenderer* renderer = materialRenderers_.getRenderer(material_.materialType))
      renderer->OnRender(this, 1);
  }
}

void COpenGLDriver::loadModelView() {
  glMatrixMode(GL_MODELVIEW);
  if (renderMode_ == 1)
    glLoadMatrixf(matrices_[kTransformWorld].data());
  else
    glLoadMatrixf(multiply(matrices_[kTransformView], matrices_[kTransformWorld]).data());
}

bool COpenGLDriver::enter3DMode() {
  if (renderMode_ != 2) {
    if (extensions_.hasExtension("GL_ARB_texture_env_combine"))
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_MODULATE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    renderMode_ = 2;
    loadModelView();
    loadProjection(matrices_[kTransformProjection]);
    resetRenderStates_ = 1;
  }
  applyMaterial();
  return true;
}

void COpenGLDriver::loadPixelProjection() {
  const Dimension2d size = getRenderTargetSize();
  float ortho[16] = {};
  ortho[0] = size.width > 0 ? 2.0f / size.width : 0.0f;
  ortho[5] = size.height > 0 ? -2.0f / size.height : 0.0f;
  ortho[10] = 1.0f / 20000.0f;
  ortho[12] = -1.0f;
  ortho[13] = 1.0f;
  ortho[15] = 1.0f;
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(ortho);
}

bool COpenGLDriver::enter2DMode() {
  if (renderMode_ != 1) {
    if (extensions_.hasExtension("GL_ARB_texture_env_combine"))
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_MODULATE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    renderMode_ = 1;
    resetRenderStates_ = 1;
    transformationChanged_ = 1;
  }
  if (transformationChanged_) {
    loadPixelProjection();
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(matrices_[kTransformWorld].data());
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    transformationChanged_ = 0;
  }
  applyMaterial();
  return true;
}

void COpenGLDriver::setTransformMatrix(int32_t state, const Matrix4& matrix) {
  if (state < 0 || state >= kTransformCount) return;
  matrices_[state] = matrix;
  transformationChanged_ = 1;
  if (renderMode_ == 0) return;
  switch (state) {
    case kTransformView:
    case kTransformWorld:
      loadModelView();
      for (size_t i = 0; i < clipPlanes_.size(); ++i) {
        if (clipPlanes_[i].enabled) uploadClipPlane(static_cast<int32_t>(i));
      }
      break;
    case kTransformProjection:
      loadProjection(matrix);
      break;
    default: {
      const int32_t layer = state - kTransformTexture0;
      if (layer >= extensions_.textureUnits) break;
      Matrix4 texture(matrix);
      IDriverTexture* bound = material_.layers[layer].texture;
      const bool flipped = bound != nullptr && bound->isRenderTarget();
      if (flipped) texture = multiply(texture, flipMatrix_);
      selectTextureUnit(layer);
      glMatrixMode(GL_TEXTURE);
      if (!flipped && matrix.isIdentity()) {
        glLoadIdentity();
      } else {
        const GLfloat m[16] = {texture[0], texture[1], 0, 0, texture[4], texture[5], 0, 0,
                               0,          0,          1, 0, texture[8], texture[9], 0, 1};
        glLoadMatrixf(m);
      }
      break;
    }
  }
}

void COpenGLDriver::setMaterial(const CMaterial& material) {
  material_ = material;
}

void COpenGLDriver::clearBuffers(bool backBuffer, bool zBuffer, bool stencilBuffer, Color color) {
  GLbitfield mask = 0;
  if (backBuffer) {
    GLfloat c[4];
    colorToFloats(color, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (zBuffer) {
    glDepthMask(GL_TRUE);
    lastMaterial_.zWriteEnable = 1;
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (stencilBuffer) mask |= GL_STENCIL_BUFFER_BIT;
  if (mask != 0) glClear(mask);
}

bool COpenGLDriver::beginScene(bool clearBackBuffer, bool clearZBuffer, Color color,
                               void* presentWindow, const Rect* sourceRect) {
  CNullDriver::beginScene(clearBackBuffer, clearZBuffer, color, presentWindow, sourceRect);
  clearBuffers(clearBackBuffer, clearZBuffer, false, color);
  return true;
}

bool COpenGLDriver::endScene() {
  CNullDriver::endScene();
  glFlush();
  return platform::windowSystem().swapBuffers(window_);
}

void COpenGLDriver::clearZBuffer() {
  glDepthMask(GL_TRUE);
  lastMaterial_.zWriteEnable = 1;
  glClear(GL_DEPTH_BUFFER_BIT);
}

bool COpenGLDriver::queryFeature(int32_t feature) const {
  if (getFeatureEnabled(feature) == 0) return false;
  switch (feature) {
    case kFeatureRenderToTarget:
    case kFeatureBilinearFilter:
    case kFeatureMipMaps:
    case kFeatureNonSquareTextures:
    case kFeatureColorMask:
      return true;
    case kFeatureMultitexture:
      return extensions_.multiTexture;
    case kFeatureAutomaticMipMaps:
      return extensions_.hasExtension("GL_SGIS_generate_mipmap");
    case kFeatureStencilBuffer:
      return extensions_.stencilBuffer;
    case kFeatureArbVertexProgram:
      return extensions_.hasExtension("GL_ARB_vertex_program");
    case kFeatureArbFragmentProgram:
      return extensions_.hasExtension("GL_ARB_fragment_program");
    case kFeatureGlsl:
      return extensions_.hasExtension("GL_ARB_shading_language_100") || extensions_.version >= 200;
    case kFeatureNonPowerOfTwoTextures:
      return extensions_.hasExtension("GL_ARB_texture_non_power_of_two");
    case kFeatureFramebufferObjects:
      return extensions_.hasExtension("GL_EXT_framebuffer_object");
    case kFeatureVertexBufferObjects:
      return extensions_.hasExtension("GL_ARB_vertex_buffer_object");
    case kFeatureAlphaToCoverage:
      return extensions_.hasExtension("GL_ARB_multisample");
    default:
      return false;
  }
}

void COpenGLDriver::setViewport(const Rect& area) {
  const Dimension2d size = getRenderTargetSize();
  Rect rect(area);
  if (rect.right > size.width) rect.right = size.width;
  if (rect.bottom > size.height) rect.bottom = size.height;
  if (rect.left < 0) rect.left = 0;
  if (rect.top < 0) rect.top = 0;
  if (rect.left > rect.right) rect.left = rect.right;
  if (rect.top > rect.bottom) rect.top = rect.bottom;
  if (rect.getWidth() > 0 && rect.getHeight() > 0)
    glViewport(rect.left, size.height - rect.bottom, rect.getWidth(), rect.getHeight());
  viewport_ = rect;
}

void COpenGLDriver::onScreenResize(const Dimension2d& size) {
  CNullDriver::onScreenResize(size);
  glViewport(0, 0, size.width, size.height);
  transformationChanged_ = 1;
}

Dimension2d COpenGLDriver::getRenderTargetSize() const {
  if (renderTargetSize_.width != 0) return renderTargetSize_;
  return getScreenSize();
}

bool COpenGLDriver::setRenderTarget(IDriverTexture* texture, bool clearBackBuffer,
                                    bool clearZBuffer, Color color) {
  if (texture != nullptr && texture->getDriverType() != 3) {
    logLine(kForeignTexture, 3);
    return false;
  }
  if (extensions_.multiTexture) setActiveTexture(0, nullptr);
  resetRenderStates_ = 1;
  if (renderTargetTexture_ != nullptr) {
    if (renderTargetTexture_->isFrameBufferObject()) {
      renderTargetTexture_->unbindRenderTarget();
    } else {
      const Dimension2d size = renderTargetTexture_->getSize();
      glBindTexture(GL_TEXTURE_2D,
                    static_cast<COpenGLTexture*>(renderTargetTexture_)->getOpenGLTextureName());
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, size.width, size.height);
      // The binding was changed behind the unit records.
      currentTexture_[0] = nullptr;
    }
  }
  if (texture != nullptr) {
    const Dimension2d size = texture->getSize();
    glViewport(0, 0, size.width, size.height);
    renderTargetTexture_ = texture;
    texture->bindRenderTarget();
    renderTargetSize_ = size;
    currentTarget_ = 1;
  } else {
    glViewport(0, 0, screenSize_.width, screenSize_.height);
    renderTargetTexture_ = nullptr;
    renderTargetSize_ = Dimension2d(0, 0);
    currentTarget_ = 0;
  }
  transformationChanged_ = 1;
  clearBuffers(clearBackBuffer, clearZBuffer, false, color);
  return true;
}

bool COpenGLDriver::setRenderTarget(int32_t target, bool clearBackBuffer, bool clearZBuffer,
                                    Color color) {
  if (target != currentTarget_) setRenderTarget(nullptr, false, false, Color(0));
  if (target == 1) {
    logLine(
        "Fatal Error: For render textures call setRenderTarget with the actual texture as first "
        "parameter.",
        3);
    return false;
  }
  if (stereo_ && target == 3) {
    glDrawBuffer(GL_BACK_LEFT);
  } else if (stereo_ && target == 4) {
    glDrawBuffer(GL_BACK_RIGHT);
  } else if (target >= 5 && target - 5 < extensions_.auxBuffers) {
    glDrawBuffer(static_cast<GLenum>(GL_AUX0 + target - 5));
  } else {
    glDrawBuffer(doubleBuffer_ ? GL_BACK_LEFT : GL_FRONT_LEFT);
    if (target != 0) return false;
  }
  currentTarget_ = target;
  clearBuffers(clearBackBuffer, clearZBuffer, false, color);
  return true;
}

void COpenGLDriver::setBasicRenderStates(const CMaterial& material, const CMaterial& last,
                                         bool resetAll) {
  if (resetAll || last.colorMaterial != material.colorMaterial) {
    static const GLenum kTracks[6] = {0,           GL_DIFFUSE,  GL_AMBIENT,
                                      GL_EMISSION, GL_SPECULAR, GL_AMBIENT_AND_DIFFUSE};
    if (material.colorMaterial == 0 || material.colorMaterial > 5) {
      glDisable(GL_COLOR_MATERIAL);
    } else {
      glColorMaterial(GL_FRONT_AND_BACK, kTracks[material.colorMaterial]);
      glEnable(GL_COLOR_MATERIAL);
    }
  }
  if (resetAll || last.ambientColor != material.ambientColor ||
      last.diffuseColor != material.diffuseColor || last.emissiveColor != material.emissiveColor ||
      last.specularColor != material.specularColor || last.shininess != material.shininess ||
      last.colorMaterial != material.colorMaterial) {
    GLfloat c[4];
    const uint8_t track = material.colorMaterial;
    if (track != 2 && track != 5) {
      colorToFloats(material.ambientColor, c);
      glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
    }
    if (track != 1 && track != 5) {
      colorToFloats(material.diffuseColor, c);
      glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
    }
    if (track != 3) {
      colorToFloats(material.emissiveColor, c);
      glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
    }
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.shininess);
    const bool separate = extensions_.hasExtension("GL_EXT_separate_specular_color");
    if (material.shininess != 0.0f && track != 4) {
      colorToFloats(material.specularColor, c);
      glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
      if (separate) glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    } else {
      const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
      glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
      if (separate) glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
    }
  }

  const int32_t units = extensions_.multiTexture ? extensions_.textureUnits : 1;
  for (int32_t i = 0; i < units && i < material.usedLayerCount && i < CMaterial::kMaxLayers; ++i) {
    const MaterialLayer& layer = material.layers[i];
    const MaterialLayer& old = last.layers[i];
    if (layer.texture == nullptr) continue;
    if (!resetAll && layer.bilinearFilter == old.bilinearFilter &&
        layer.trilinearFilter == old.trilinearFilter &&
        layer.anisotropicFilter == old.anisotropicFilter && layer.texture == old.texture)
      continue;
    selectTextureUnit(i);
    const bool smooth = layer.bilinearFilter || layer.trilinearFilter;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    GLint minify = smooth ? GL_LINEAR : GL_NEAREST;
    if (layer.texture->hasMipMaps()) {
      minify = layer.trilinearFilter  ? GL_LINEAR_MIPMAP_LINEAR
               : layer.bilinearFilter ? GL_LINEAR_MIPMAP_NEAREST
                                      : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    if (extensions_.hasExtension("GL_EXT_texture_filter_anisotropic")) {
      float value = layer.anisotropicFilter == 0 ? 1.0f : layer.anisotropicFilter;
      if (value > extensions_.maxAnisotropy) value = extensions_.maxAnisotropy;
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, value);
    }
  }

  if (resetAll || last.wireframe != material.wireframe || last.pointCloud != material.pointCloud) {
    glPolygonMode(GL_FRONT_AND_BACK, material.wireframe    ? GL_LINE
                                     : material.pointCloud ? GL_POINT
                                                           : GL_FILL);
  }
  if (resetAll || last.gouraudShading != material.gouraudShading)
    glShadeModel(material.gouraudShading ? GL_SMOOTH : GL_FLAT);
  if (resetAll || last.lighting != material.lighting) {
    if (material.lighting)
      glEnable(GL_LIGHTING);
    else
      glDisable(GL_LIGHTING);
  }
  if (resetAll || last.zBuffer != material.zBuffer) {
    static const GLenum kFunctions[8] = {GL_ALWAYS,   GL_LEQUAL, GL_EQUAL,   GL_LESS,
                                         GL_NOTEQUAL, GL_GEQUAL, GL_GREATER, GL_NEVER};
    if (material.zBuffer == 0) {
      glDisable(GL_DEPTH_TEST);
    } else {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(kFunctions[material.zBuffer & 7]);
    }
  }
  if (resetAll || last.zWriteEnable != material.zWriteEnable)
    glDepthMask(material.zWriteEnable ? GL_TRUE : GL_FALSE);
  if (resetAll || last.backfaceCulling != material.backfaceCulling ||
      last.frontfaceCulling != material.frontfaceCulling) {
    if (material.backfaceCulling && material.frontfaceCulling) {
      glCullFace(GL_FRONT_AND_BACK);
      glEnable(GL_CULL_FACE);
    } else if (material.backfaceCulling) {
      glCullFace(GL_BACK);
      glEnable(GL_CULL_FACE);
    } else if (material.frontfaceCulling) {
      glCullFace(GL_FRONT);
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
  }
  if (resetAll || last.fogEnable != material.fogEnable) {
    if (material.fogEnable)
      glEnable(GL_FOG);
    else
      glDisable(GL_FOG);
  }
  if (resetAll || last.normalizeNormals != material.normalizeNormals) {
    if (material.normalizeNormals)
      glEnable(GL_NORMALIZE);
    else
      glDisable(GL_NORMALIZE);
  }
  if (resetAll || last.colorMask != material.colorMask) {
    glColorMask((material.colorMask & 4) ? GL_TRUE : GL_FALSE,
                (material.colorMask & 2) ? GL_TRUE : GL_FALSE,
                (material.colorMask & 1) ? GL_TRUE : GL_FALSE,
                (material.colorMask & 8) ? GL_TRUE : GL_FALSE);
  }
  if (resetAll || last.thickness != material.thickness) {
    glPointSize(material.thickness);
    glLineWidth(material.thickness);
  }

  if (extensions_.hasExtension("GL_ARB_multisample")) {
    if (material.antiAliasing & 16)
      glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE_ARB);
    else if (last.antiAliasing & 16)
      glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE_ARB);
    if (antiAlias_ > 1 && (material.antiAliasing & 3)) {
      glEnable(GL_MULTISAMPLE_ARB);
      if (extensions_.hasExtension("GL_NV_multisample_filter_hint"))
        glHint(GL_MULTISAMPLE_FILTER_HINT_NV, GL_NICEST);
    } else {
      glDisable(GL_MULTISAMPLE_ARB);
    }
  }
  if (antiAlias_ > 1) {
    if (material.antiAliasing & 4)
      glEnable(GL_LINE_SMOOTH);
    else if (last.antiAliasing & 4)
      glDisable(GL_LINE_SMOOTH);
    if (material.antiAliasing & 8)
      glEnable(GL_POINT_SMOOTH);
    else if (last.antiAliasing & 8)
      glDisable(GL_POINT_SMOOTH);
  }

  for (int32_t i = 0; i < units && i < CMaterial::kMaxLayers; ++i) {
    selectTextureUnit(i);
    const GLint wrap = wrapMode(material.layers[i].wrapMode, extensions_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }
  selectTextureUnit(0);
}

void COpenGLDriver::setVertexShaderConstant(const float* data, int32_t startRegister,
                                            int32_t constantAmount) {
  if (extensions_.pGlProgramLocalParameter4fvARB == nullptr || data == nullptr) return;
  for (int32_t i = 0; i < constantAmount; ++i)
    extensions_.pGlProgramLocalParameter4fvARB(
        GL_VERTEX_PROGRAM_ARB, static_cast<GLuint>(startRegister + i), data + 4 * i);
}

void COpenGLDriver::setPixelShaderConstant(const float* data, int32_t startRegister,
                                           int32_t constantAmount) {
  if (extensions_.pGlProgramLocalParameter4fvARB == nullptr || data == nullptr) return;
  for (int32_t i = 0; i < constantAmount; ++i)
    extensions_.pGlProgramLocalParameter4fvARB(
        GL_FRAGMENT_PROGRAM_ARB, static_cast<GLuint>(startRegister + i), data + 4 * i);
}

bool COpenGLDriver::setVertexShaderConstant(const char* name, const float* floats, int32_t count) {
  return setPixelShaderConstant(name, floats, count);
}

bool COpenGLDriver::setPixelShaderConstant(const char*, const float*, int32_t) {
  logLine(
      "Error: Please call services->setPixelShaderConstant(), not "
      "VideoDriver->setPixelShaderConstant().",
      1);
  return false;
}

int32_t COpenGLDriver::addHighLevelShaderMaterial(const char* vertexProgram,
                                                  const char* vertexEntry, int32_t vertexTarget,
                                                  const char* pixelProgram, const char* pixelEntry,
                                                  int32_t pixelTarget,
                                                  IShaderConstantCallback* callback,
                                                  int32_t baseMaterialType, int32_t userData) {
  RefPointer<COpenGLSLMaterialRenderer> renderer =
      RefPointer<COpenGLSLMaterialRenderer>::adopt(new COpenGLSLMaterialRenderer(
          this, vertexProgram, vertexEntry, vertexTarget, pixelProgram, pixelEntry, pixelTarget,
          callback, getMaterialRenderer(baseMaterialType), userData));
  return renderer->getMaterialType();
}

int32_t COpenGLDriver::addShaderMaterial(const char* vertexProgram, const char* pixelProgram,
                                         IShaderConstantCallback* callback,
                                         int32_t baseMaterialType, int32_t userData) {
  RefPointer<COpenGLShaderMaterialRenderer> renderer =
      RefPointer<COpenGLShaderMaterialRenderer>::adopt(
          new COpenGLShaderMaterialRenderer(this, vertexProgram, pixelProgram, callback,
                                            getMaterialRenderer(baseMaterialType), userData));
  return renderer->getMaterialType();
}

void COpenGLDriver::setFog(Color color, bool linear, float start, float end, float density,
                           bool pixelFog, bool rangeFog) {
  CNullDriver::setFog(color, linear, start, end, density, pixelFog, rangeFog);
  glFogi(GL_FOG_MODE, linear ? GL_LINEAR : GL_EXP);
  if (extensions_.hasExtension("GL_EXT_fog_coord"))
    glFogi(GL_FOG_COORDINATE_SOURCE, GL_FRAGMENT_DEPTH);
  if (linear) {
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
  } else {
    glFogf(GL_FOG_DENSITY, density);
  }
  glHint(GL_FOG_HINT, pixelFog ? GL_NICEST : GL_FASTEST);
  GLfloat c[4];
  colorToFloats(color, c);
  glFogfv(GL_FOG_COLOR, c);
}

void COpenGLDriver::deleteAllDynamicLights() {
  for (int32_t i = 0; i < extensions_.maxLights; ++i) glDisable(static_cast<GLenum>(GL_LIGHT0 + i));
  hardwareLights_.clear();
  CNullDriver::deleteAllDynamicLights();
}

int32_t COpenGLDriver::addDynamicLight(const DynamicLight& light) {
  const int32_t index = CNullDriver::addDynamicLight(light);
  hardwareLights_.push_back(HardwareLight());
  assignHardwareLight(index);
  return index;
}

void COpenGLDriver::assignHardwareLight(int32_t index) {
  setTransformMatrix(kTransformWorld, Matrix4::identity());
  int32_t glLight = -1;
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
      data[0] = -light.direction.x;
      data[1] = -light.direction.y;
      data[2] = -light.direction.z;
      data[3] = 0.0f;
      glLightfv(id, GL_POSITION, data);
      glLightf(id, GL_SPOT_EXPONENT, 0.0f);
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
  glEnable(id);
}

void COpenGLDriver::turnLightOn(int32_t index, bool on) {
  if (index < 0 || static_cast<size_t>(index) >= hardwareLights_.size()) return;
  HardwareLight& light = hardwareLights_[static_cast<size_t>(index)];
  light.on = on;
  if (on) {
    if (light.glLight < 0) assignHardwareLight(index);
    return;
  }
  if (light.glLight < 0) return;
  glDisable(static_cast<GLenum>(GL_LIGHT0 + light.glLight));
  light.glLight = -1;
  for (size_t i = 0; i < hardwareLights_.size(); ++i) {
    if (hardwareLights_[i].on && hardwareLights_[i].glLight < 0) {
      assignHardwareLight(static_cast<int32_t>(i));
      break;
    }
  }
}

void COpenGLDriver::uploadClipPlane(int32_t index) {
  const ClipPlane& p = clipPlanes_[static_cast<size_t>(index)].plane;
  const GLdouble equation[4] = {p.a, p.b, p.c, p.d};
  glClipPlane(static_cast<GLenum>(GL_CLIP_PLANE0 + index), equation);
}

bool COpenGLDriver::setClipPlane(int32_t index, const ClipPlane& plane, bool enable) {
  if (index < 0 || static_cast<size_t>(index) >= clipPlanes_.size()) return false;
  clipPlanes_[static_cast<size_t>(index)].plane = plane;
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

void COpenGLDriver::setScissorRect(const Rect& area) {
  glScissor(area.left, screenSize_.height - area.bottom, area.getWidth(), area.getHeight());
}

void COpenGLDriver::enableScissor(bool on) {
  if (on)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
}

void COpenGLDriver::setAmbientLight(const Colorf& color) {
  const GLfloat c[4] = {color.r, color.g, color.b, color.a};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
}

IDriverTexture* COpenGLDriver::createTextureFromImage(CSoftwareImage* image) {
  return new COpenGLTexture(image, this);
}

IDriverTexture* COpenGLDriver::createRenderTargetTexture(const Dimension2d& size,
                                                         ColorFormat format) {
  const bool mipMaps = getTextureCreationFlag(kTextureCreateMipMaps);
  setTextureCreationFlag(kTextureCreateMipMaps, false);
  IDriverTexture* result = nullptr;
  if (queryFeature(kFeatureFramebufferObjects)) {
    COpenGLFBOTexture* target = new COpenGLFBOTexture(size, format, this);
    COpenGLFBODepthTexture* depth = new COpenGLFBODepthTexture(size, this, false);
    if (depth->attach(target)) {
      result = target;
    } else {
      target->release();
    }
    depth->release();
  } else {
    Dimension2d capped(size.width < screenSize_.width ? size.width : screenSize_.width,
                       size.height < screenSize_.height ? size.height : screenSize_.height);
    const auto isPower = [](int32_t v) { return v > 0 && (v & (v - 1)) == 0; };
    if (isPower(size.width) && isPower(size.height)) {
      const auto floorPower = [](int32_t v) {
        int32_t p = 1;
        while (p * 2 <= v) p *= 2;
        return p;
      };
      capped = Dimension2d(floorPower(capped.width), floorPower(capped.height));
    }
    IDriverTexture* blank = createBlankTexture(capped, A8R8G8B8);
    if (blank != nullptr) static_cast<COpenGLTexture*>(blank)->markRenderTarget();
    result = blank;
  }
  setTextureCreationFlag(kTextureCreateMipMaps, mipMaps);
  return result;
}

// ---- Drawing ----

namespace {

GLenum primitiveMode(int32_t type) {
  switch (type) {
    case kPrimitiveLineStrip:
      return GL_LINE_STRIP;
    case kPrimitiveLineLoop:
      return GL_LINE_LOOP;
    case kPrimitiveLines:
      return GL_LINES;
    case kPrimitiveTriangleStrip:
      return GL_TRIANGLE_STRIP;
    case kPrimitiveTriangleFan:
      return GL_TRIANGLE_FAN;
    case kPrimitiveTriangles:
      return GL_TRIANGLES;
    case kPrimitiveQuadStrip:
      return GL_QUAD_STRIP;
    case kPrimitiveQuads:
      return GL_QUADS;
    case kPrimitivePolygon:
      return GL_POLYGON;
    default:
      return GL_POINTS;
  }
}

GLsizei drawnVertexCount(int32_t type, uint32_t p) {
  switch (type) {
    case kPrimitiveLineStrip:
      return GLsizei(p + 1);
    case kPrimitiveLines:
      return GLsizei(2 * p);
    case kPrimitiveTriangleStrip:
    case kPrimitiveTriangleFan:
      return GLsizei(p + 2);
    case kPrimitiveTriangles:
      return GLsizei(3 * p);
    case kPrimitiveQuadStrip:
      return GLsizei(2 * p + 2);
    case kPrimitiveQuads:
      return GLsizei(4 * p);
    default:
      return GLsizei(p);
  }
}

void glColor(Color color) {
  glColor4ub(GLubyte(color.getRed()), GLubyte(color.getGreen()), GLubyte(color.getBlue()),
             GLubyte(color.getAlpha()));
}

bool isValidRect(const Rect& r) {
  return r.right >= r.left && r.bottom >= r.top;
}

// Cuts the target (and the source's left/top edges alike) to a box; false when nothing is left.
bool cutToBox(int32_t& x, int32_t& y, int32_t& width, int32_t& height, Rect& source,
              const Rect& box) {
  if (x < box.left) {
    const int32_t cut = box.left - x;
    width -= cut;
    source.left += cut;
    x = box.left;
  }
  if (x + width > box.right) width -= x + width - box.right;
  if (y < box.top) {
    const int32_t cut = box.top - y;
    height -= cut;
    source.top += cut;
    y = box.top;
  }
  if (y + height > box.bottom) height -= y + height - box.bottom;
  return width > 0 && height > 0;
}

// A rectangle intersected with the clip; without one an invalid rectangle is refused.
bool cutRectangle(Rect& r, const Rect* clip) {
  if (clip == nullptr) return isValidRect(r);
  r.right = r.right < clip->right ? r.right : clip->right;
  r.bottom = r.bottom < clip->bottom ? r.bottom : clip->bottom;
  r.left = r.left > clip->left ? r.left : clip->left;
  r.top = r.top > clip->top ? r.top : clip->top;
  if (r.left > r.right) r.left = r.right;
  if (r.top > r.bottom) r.top = r.bottom;
  return true;
}

}  // namespace

void COpenGLDriver::selectClientUnit(int32_t unit) {
  if (extensions_.multiTexture && extensions_.pGlClientActiveTextureARB != nullptr)
    extensions_.pGlClientActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0_ARB + unit));
}

void COpenGLDriver::drawPrimitives(const void* vertices, uint32_t vertexCount, const void* indices,
                                   uint32_t primitiveCount, int32_t vertexType, int32_t indexType,
                                   int32_t primitiveType) {
  if (primitiveCount == 0 || vertexCount == 0 || vertices == nullptr) return;
  if (!checkPrimitiveCount(primitiveCount)) return;
  const uint32_t stride = getVertexStride(vertexType);
  if (stride == 0) return;
  CNullDriver::drawPrimitives(vertices, vertexCount, indices, primitiveCount, vertexType, indexType,
                              primitiveType);

  const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
  if (colorBuffer_.size() < size_t(vertexCount) * 4) colorBuffer_.resize(size_t(vertexCount) * 4);
  for (uint32_t i = 0; i < vertexCount; ++i) {
    Color color;
    std::memcpy(&color.color, bytes + size_t(i) * stride + 12, 4);
    uint8_t* out = &colorBuffer_[size_t(i) * 4];
    out[0] = uint8_t(color.getRed());
    out[1] = uint8_t(color.getGreen());
    out[2] = uint8_t(color.getBlue());
    out[3] = uint8_t(color.getAlpha());
  }

  if (renderMode_ == 1)
    enter2DMode();
  else
    enter3DMode();

  const bool points = primitiveType == kPrimitivePoints || primitiveType == kPrimitivePointSprites;
  selectClientUnit(0);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  if (!points) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  if (vertexType != kVertexStandard) glEnableClientState(GL_NORMAL_ARRAY);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, colorBuffer_.data());
  glVertexPointer(3, GL_FLOAT, GLsizei(stride), bytes);
  glTexCoordPointer(2, GL_FLOAT, GLsizei(stride), bytes + 16);
  glNormalPointer(GL_FLOAT, GLsizei(stride), bytes + 24);

  int32_t extraUnits = 0;
  if (extensions_.multiTexture) {
    if ((vertexType == kVertexStandard || vertexType == kVertexNormal) &&
        currentTexture_[1] != nullptr) {
      selectClientUnit(1);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, GLsizei(stride), bytes + 16);
      extraUnits = 1;
    } else if (vertexType == kVertexTwoCoords) {
      selectClientUnit(1);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, GLsizei(stride), bytes + 36);
      extraUnits = 1;
    } else if (vertexType == kVertexTangents) {
      selectClientUnit(1);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(3, GL_FLOAT, GLsizei(stride), bytes + 36);
      extraUnits = 1;
      if (extensions_.textureUnits > 2) {
        selectClientUnit(2);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(3, GL_FLOAT, GLsizei(stride), bytes + 48);
        extraUnits = 2;
      }
    }
  }

  const bool sprites =
      primitiveType == kPrimitivePointSprites && extensions_.hasExtension("GL_ARB_point_sprite");
  if (points) {
    float size = material_.thickness;
    if (size < extensions_.pointSizeRange[0]) size = extensions_.pointSizeRange[0];
    if (size > extensions_.pointSizeRange[1]) size = extensions_.pointSizeRange[1];
    glPointSize(size);
    if (extensions_.pGlPointParameterfARB != nullptr &&
        extensions_.pGlPointParameterfvARB != nullptr) {
      const GLfloat attenuation[3] = {1.0f, 1.0f, 0.0f};
      extensions_.pGlPointParameterfvARB(GL_POINT_DISTANCE_ATTENUATION_ARB, attenuation);
      extensions_.pGlPointParameterfARB(GL_POINT_SIZE_MAX_ARB, size);
      extensions_.pGlPointParameterfARB(GL_POINT_FADE_THRESHOLD_SIZE_ARB, 1.0f);
    }
    if (sprites) {
      glEnable(GL_POINT_SPRITE_ARB);
      glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, GL_TRUE);
    }
  }

  const GLenum mode = primitiveMode(primitiveType);
  const GLsizei count = drawnVertexCount(primitiveType, primitiveCount);
  if (indices != nullptr)
    glDrawElements(mode, count, indexType == kIndex32Bit ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   indices);
  else
    glDrawArrays(mode, 0, count);

  if (sprites) {
    glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, GL_FALSE);
    glDisable(GL_POINT_SPRITE_ARB);
  }
  for (int32_t unit = extraUnits; unit > 0; --unit) {
    selectClientUnit(unit);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  selectClientUnit(0);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void COpenGLDriver::setRenderStates2DMode(bool alpha, bool texture, bool alphaChannel) {
  if (renderMode_ != 1 || transformationChanged_) {
    if (renderMode_ == 2) {
      const int32_t type = lastMaterial_.materialType;
      if (type >= 0 && type < materialRenderers_.getCount()) {
        if (IMaterialRenderer* renderer = materialRenderers_.getRenderer(type))
          renderer->OnUnsetMaterial();
      }
      CMaterial plain;
      plain.zBuffer = 0;
      plain.lighting = 0;
      setBasicRenderStates(plain, lastMaterial_, true);
      lastMaterial_ = plain;
    }
    loadPixelProjection();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.375f, 0.375f, 0.0f);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    transformationChanged_ = 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_ALPHA_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    renderMode_ = 1;
  }
  // These states bypass the material renderers: the next material drawn must be applied whole.
  resetRenderStates_ = 1;

  if (texture) {
    if (alphaChannel) {
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_MODULATE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_PRIMARY_COLOR_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, alpha ? GL_MODULATE : GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA_ARB, GL_PRIMARY_COLOR_ARB);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glEnable(GL_BLEND);
    } else if (alpha) {
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_MODULATE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_PRIMARY_COLOR_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_PRIMARY_COLOR_ARB);
      glDisable(GL_ALPHA_TEST);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glEnable(GL_BLEND);
    } else {
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      glDisable(GL_ALPHA_TEST);
      glDisable(GL_BLEND);
    }
  } else {
    if (alpha) {
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_PRIMARY_COLOR_ARB);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glEnable(GL_BLEND);
    } else {
      glDisable(GL_BLEND);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_ALPHA_TEST);
  }
}

void COpenGLDriver::setImageSampling() {
  // Applied after binding, so the filter lands on the texture being drawn, not the one before.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void COpenGLDriver::drawImage(IDriverTexture* texture, const Position2d& position,
                              const Rect& source, const Rect* clip, Color color,
                              bool useAlphaChannel) {
  if (texture == nullptr || !isValidRect(source)) return;
  int32_t x = position.x;
  int32_t y = position.y;
  int32_t width = source.getWidth();
  int32_t height = source.getHeight();
  Rect cut = source;
  if (clip != nullptr && !cutToBox(x, y, width, height, cut, *clip)) return;
  const Dimension2d target = getRenderTargetSize();
  if (!cutToBox(x, y, width, height, cut, Rect(0, 0, target.width, target.height))) return;

  setRenderStates2DMode(color.getAlpha() < 255, true, useAlphaChannel);
  disableTextures(1);
  if (!setActiveTexture(0, texture)) return;
  setImageSampling();
  const Dimension2d size = texture->getImageSize();
  const float w = size.width > 0 ? float(size.width) : 1.0f;
  const float h = size.height > 0 ? float(size.height) : 1.0f;
  const float u0 = cut.left / w;
  const float v0 = cut.top / h;
  const float u1 = (cut.left + width) / w;
  const float v1 = (cut.top + height) / h;
  glColor(color);
  glBegin(GL_QUADS);
  glTexCoord2f(u0, v0);
  glVertex2f(float(x), float(y));
  glTexCoord2f(u1, v0);
  glVertex2f(float(x + width), float(y));
  glTexCoord2f(u1, v1);
  glVertex2f(float(x + width), float(y + height));
  glTexCoord2f(u0, v1);
  glVertex2f(float(x), float(y + height));
  glEnd();
}

void COpenGLDriver::drawImageStretched(IDriverTexture* texture, const Rect& destination,
                                       const Rect& source, const Rect* clip, const Color* colors,
                                       bool useAlphaChannel) {
  if (texture == nullptr) return;
  const Dimension2d size = texture->getImageSize();
  const float w = size.width > 0 ? float(size.width) : 1.0f;
  const float h = size.height > 0 ? float(size.height) : 1.0f;
  const float u0 = source.left / w;
  const float v0 = source.top / h;
  const float u1 = source.right / w;
  const float v1 = source.bottom / h;
  static const Color kWhite[4] = {Color(0xFFFFFFFFu), Color(0xFFFFFFFFu), Color(0xFFFFFFFFu),
                                  Color(0xFFFFFFFFu)};
  const Color* c = colors != nullptr ? colors : kWhite;
  const bool alpha = c[0].getAlpha() < 255 || c[1].getAlpha() < 255 || c[2].getAlpha() < 255 ||
                     c[3].getAlpha() < 255;
  setRenderStates2DMode(alpha, true, useAlphaChannel);
  disableTextures(1);
  if (!setActiveTexture(0, texture)) return;
  setImageSampling();
  if (clip != nullptr) {
    if (!isValidRect(*clip)) return;
    glEnable(GL_SCISSOR_TEST);
    const Dimension2d target = getRenderTargetSize();
    glScissor(clip->left, target.height - clip->bottom, clip->getWidth(), clip->getHeight());
  }
  glBegin(GL_QUADS);
  glColor(c[0]);
  glTexCoord2f(u0, v0);
  glVertex2f(float(destination.left), float(destination.top));
  glColor(c[3]);
  glTexCoord2f(u1, v0);
  glVertex2f(float(destination.right), float(destination.top));
  glColor(c[2]);
  glTexCoord2f(u1, v1);
  glVertex2f(float(destination.right), float(destination.bottom));
  glColor(c[1]);
  glTexCoord2f(u0, v1);
  glVertex2f(float(destination.left), float(destination.bottom));
  glEnd();
  if (clip != nullptr) glDisable(GL_SCISSOR_TEST);
}

void COpenGLDriver::drawImageBatch(IDriverTexture* texture, const Position2d& position,
                                   const Array<Rect>& sourceRects, const Array<int32_t>& indices,
                                   const Rect* clip, Color color, bool useAlphaChannel) {
  if (texture == nullptr) return;
  setRenderStates2DMode(color.getAlpha() < 255, true, useAlphaChannel);
  disableTextures(1);
  if (!setActiveTexture(0, texture)) return;
  setImageSampling();
  glColor(color);
  if (clip != nullptr) {
    if (!isValidRect(*clip)) return;
    glEnable(GL_SCISSOR_TEST);
    const Dimension2d target = getRenderTargetSize();
    glScissor(clip->left, target.height - clip->bottom, clip->getWidth(), clip->getHeight());
  }
  const Dimension2d size = texture->getImageSize();
  const float w = size.width > 0 ? float(size.width) : 1.0f;
  const float h = size.height > 0 ? float(size.height) : 1.0f;
  float x = float(position.x);
  const float y = float(position.y);
  glBegin(GL_QUADS);
  for (uint32_t i = 0; i < indices.size(); ++i) {
    const int32_t index = indices[i];
    // An index without a rectangle would read past the array: it ends the batch like a bad one.
    if (index < 0 || uint32_t(index) >= sourceRects.size()) break;
    const Rect& source = sourceRects[uint32_t(index)];
    if (!isValidRect(source)) break;
    const float width = float(source.getWidth());
    const float height = float(source.getHeight());
    glTexCoord2f(source.left / w, source.top / h);
    glVertex2f(x, y);
    glTexCoord2f(source.right / w, source.top / h);
    glVertex2f(x + width, y);
    glTexCoord2f(source.right / w, source.bottom / h);
    glVertex2f(x + width, y + height);
    glTexCoord2f(source.left / w, source.bottom / h);
    glVertex2f(x, y + height);
    x += width;
  }
  glEnd();
  if (clip != nullptr) glDisable(GL_SCISSOR_TEST);
}

void COpenGLDriver::drawRectangle(Color color, const Rect& area, const Rect* clip) {
  Rect r = area;
  if (!cutRectangle(r, clip)) return;
  enter2DMode();
  disableTextures(0);
  glColor(color);
  glRectf(float(r.left), float(r.top), float(r.right), float(r.bottom));
}

void COpenGLDriver::drawRectangleGradient(const Rect& area, Color leftTop, Color rightTop,
                                          Color leftBottom, Color rightBottom, const Rect* clip) {
  Rect r = area;
  if (!cutRectangle(r, clip)) return;
  enter2DMode();
  disableTextures(0);
  glBegin(GL_QUADS);
  glColor(leftTop);
  glVertex2f(float(r.left), float(r.top));
  glColor(rightTop);
  glVertex2f(float(r.right), float(r.top));
  glColor(rightBottom);
  glVertex2f(float(r.right), float(r.bottom));
  glColor(leftBottom);
  glVertex2f(float(r.left), float(r.bottom));
  glEnd();
}

void COpenGLDriver::drawLine2D(const Position2d& start, const Position2d& end, Color color) {
  enter2DMode();
  disableTextures(0);
  glBegin(GL_LINES);
  glColor(color);
  glVertex2f(float(start.x), float(start.y));
  glVertex2f(float(end.x), float(end.y));
  glEnd();
}

void COpenGLDriver::drawPixel(uint32_t x, uint32_t y, Color color) {
  const Dimension2d target = getRenderTargetSize();
  if (x > uint32_t(target.width) || y > uint32_t(target.height)) return;
  enter2DMode();
  disableTextures(0);
  glBegin(GL_POINTS);
  glColor(color);
  glVertex2f(float(x), float(y));
  glEnd();
}

void COpenGLDriver::drawStencilShadowVolume(const Vector3d* triangles, int32_t vertexCount,
                                            bool zFail) {
  if (!extensions_.stencilBuffer || vertexCount <= 0 || triangles == nullptr) return;
  if (renderMode_ == 2) {
    const int32_t type = material_.materialType;
    if (type >= 0 && type < materialRenderers_.getCount()) {
      if (IMaterialRenderer* renderer = materialRenderers_.getRenderer(type))
        renderer->OnUnsetMaterial();
    }
    resetRenderStates_ = 1;
  }
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
               GL_POLYGON_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_STENCIL_TEST);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(0.0f, 1.0f);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 12, triangles);
  glStencilMask(~0u);
  glStencilFunc(GL_ALWAYS, 0, ~0u);
  const bool wrap = extensions_.hasExtension("GL_EXT_stencil_wrap");
  const GLenum increment = wrap ? GL_INCR_WRAP_EXT : GL_INCR;
  const GLenum decrement = wrap ? GL_DECR_WRAP_EXT : GL_DECR;
  glEnable(GL_CULL_FACE);
  if (zFail) {
    glCullFace(GL_FRONT);
    glStencilOp(GL_KEEP, increment, GL_KEEP);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    glCullFace(GL_BACK);
    glStencilOp(GL_KEEP, decrement, GL_KEEP);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
  } else {
    glCullFace(GL_BACK);
    glStencilOp(GL_KEEP, GL_KEEP, increment);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    glCullFace(GL_FRONT);
    glStencilOp(GL_KEEP, GL_KEEP, decrement);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glPopAttrib();
}

void COpenGLDriver::drawStencilShadow(bool clearStencil, Color leftTop, Color rightTop,
                                      Color leftBottom, Color rightBottom) {
  if (!extensions_.stencilBuffer) return;
  disableTextures(0);
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
               GL_LIGHTING_BIT | GL_POLYGON_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDepthMask(GL_FALSE);
  glShadeModel(GL_FLAT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NOTEQUAL, 0, ~0u);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glBegin(GL_QUADS);
  glColor(leftBottom);
  glVertex3f(-1.1f, -1.1f, 0.9f);
  glColor(leftTop);
  glVertex3f(-1.1f, 1.1f, 0.9f);
  glColor(rightTop);
  glVertex3f(1.1f, 1.1f, 0.9f);
  glColor(rightBottom);
  glVertex3f(1.1f, -1.1f, 0.9f);
  glEnd();
  if (clearStencil) glClear(GL_STENCIL_BUFFER_BIT);
  glPopMatrix();
  glPopAttrib();
}

CSoftwareImage* COpenGLDriver::takeScreenshot() {
  const Dimension2d size = screenSize_;
  CSoftwareImage* image =
      new CSoftwareImage(NodeCreationContext(), R8G8B8, size.width, size.height);
  uint8_t* pixels = static_cast<uint8_t*>(image->getPixels());
  if (pixels == nullptr) {
    image->release();
    return nullptr;
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (extensions_.hasExtension("GL_MESA_pack_invert")) {
    glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    glReadPixels(0, 0, size.width, size.height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    return image;
  }
  glReadPixels(0, 0, size.width, size.height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  const int32_t pitch = image->getPitch();
  std::vector<uint8_t> row(static_cast<size_t>(pitch));
  for (int32_t top = 0, bottom = size.height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = pixels + size_t(top) * pitch;
    uint8_t* b = pixels + size_t(bottom) * pitch;
    std::memcpy(row.data(), a, size_t(pitch));
    std::memcpy(a, b, size_t(pitch));
    std::memcpy(b, row.data(), size_t(pitch));
  }
  return image;
}

}  // namespace yvo
