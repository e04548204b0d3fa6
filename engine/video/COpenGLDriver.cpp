/*
 * Implements the OpenGL driver on top of the null driver's state: create builds the object,
 * initDriver makes a GL context current on the window, and genericDriverInit sets the fixed GL
 * state, registers the material renderers and enters 3D mode. Drawing switches between a 2D pixel
 * mode and a 3D mode (renderMode_ 1 and 2; in mode 0 matrices are only stored); each entry reloads
 * matrices as needed and then applyMaterial hands the current material to its renderer.
 * setBasicRenderStates turns differences between the new and the last applied material into GL
 * calls, so lastMaterial_ must match what GL really holds. Per-unit texture bindings are cached in
 * currentTexture_ and must be cleared whenever GL's binding changes behind them.
 */
#include "engine/video/COpenGLDriver.h"

#include <cstring>

#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/WString.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/COpenGLDriverInternal.h"
#include "engine/video/COpenGLMaterialRenderer.h"
#include "engine/video/COpenGLSLMaterialRenderer.h"
#include "engine/video/COpenGLShaderMaterialRenderer.h"
#include "engine/video/COpenGLTexture.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/IMaterialRenderer.h"
#include "platform/WindowSystem.h"

namespace yvo {

namespace {

// Logged by setActiveTexture and setRenderTarget when a texture comes from another driver.
const char* const kForeignTexture = "Fatal Error: Tried to set a texture not owned by this driver.";

// The GL product a x b of two column-major matrices (b applied first).
Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
  float out[16];
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0f;
      // Element (row r, column c) sits at c * 4 + r, so this sums row r of a times column c of b.
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
      out[c * 4 + r] = sum;
    }
  }
  return Matrix4(out);
}

// Loads a copy into GL_PROJECTION with element 12, the x translation in column-major order,
// negated; the caller's matrix is not changed.
void loadProjection(const Matrix4& matrix) {
  Matrix4 copy(matrix);
  copy[12] = -copy[12];
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(copy.data());
}

// Clamp (1) is drawn as clamp to edge, as Direct3D's clamp is: OpenGL's own clamp mixes the
// border colour into the outer half texel, and a scaled or turned sprite would come out a level
// or two apart between the drivers.
GLint wrapMode(uint8_t wrap, const COpenGLExtensionHandler& ext) {
  // Values 1 and 2 both become clamp to edge when the version is at least 102 or the SGIS
  // extension exists; 3 needs a version above 102 or a border-clamp extension; 4 falls back to
  // plain repeat without mirrored repeat; any other value repeats. The first two fall back to
  // GL_CLAMP.
  switch (wrap) {
    case 1:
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

// Asks for 5/6/5 colour at 16 bits or less and 8/8/8 above; only exactly 32 bits adds 8 alpha
// bits, so 24 gives no alpha. Depth is always 24 bits, the stencil gets 1 bit when requested, and
// the sample count is capped at 16.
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

// Appends the GL version text up to its first space or end, widening each byte; for "2.1 Mesa" the
// name is "OpenGL 2.1". A null text leaves just "OpenGL ".
std::u16string COpenGLDriver::makeName(const char* versionText) {
  std::u16string name(u"OpenGL ");
  if (versionText == nullptr) return name;
  for (const char* p = versionText; *p != '\0' && *p != ' '; ++p)
    name.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
  return name;
}

// The base constructor leaves the renderer table empty; genericDriverInit registers the GL
// renderers. The link object points back at this driver until the destructor detaches it.
COpenGLDriver::COpenGLDriver(const CDeviceParameters& parameters, IFilesManager* filesManager,
                             platform::WindowId window)
    : CNullDriver(parameters, filesManager),
      antiAlias_(parameters.antiAlias),
      window_(window),
      link_(RefPointer<COpenGLDriverLink>::adopt(new COpenGLDriverLink(this))) {}

// On a failed initialisation the half-built driver is released and the caller gets null.
COpenGLDriver* COpenGLDriver::create(const CDeviceParameters& parameters,
                                     IFilesManager* filesManager, platform::WindowId window) {
  COpenGLDriver* driver = new COpenGLDriver(parameters, filesManager, window);
  if (!driver->initDriver(parameters)) {
    driver->release();
    return nullptr;
  }
  return driver;
}

// The steps run in order: the window must exist, a context is created and made current, and only
// then is the granted format read back. Each failure logs and returns false; context_ stays or is
// reset to 0, so the destructor skips the GL teardown.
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
  // The granted sample count replaces the requested one; a single sample counts as no
  // anti-aliasing (0).
  antiAlias_ = format_.samples > 1 ? format_.samples : 0;
  // Worked from the granted bits: alpha with 8-bit red gives A8R8G8B8, alpha with less gives
  // A1R5G5B5; without alpha, R8G8B8 or R5G6B5.
  if (format_.alphaBits > 0)
    backBufferFormat_ = format_.redBits == 8 ? A8R8G8B8 : A1R5G5B5;
  else
    backBufferFormat_ = format_.redBits == 8 ? R8G8B8 : R5G6B5;

  // Stencil support is passed on only when the granted format really has stencil bits, whatever
  // was requested.
  genericDriverInit(screenSize_, format_.stencilBits > 0);
  ws.setSwapInterval(parameters.vsync ? 1 : 0);
  exposedData_.words[0] = window_;
  exposedData_.words[1] = context_;
  exposedData_.words[2] = window_;
  return true;
}

void COpenGLDriver::genericDriverInit(const Dimension2d& screenSize, bool stencilBuffer) {
  // Needs a current context, since glGetString reads from it.
  name_ = makeName(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  {
    std::u16string line(u"Using renderer: ");
    line += name_;
    CLogWriter::getInstance()->log(WString(line.c_str()), 1);
  }
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  // The renderer and vendor strings are logged joined without a separator; vendor_ is set only
  // when both strings are available.
  if (renderer != nullptr && vendor != nullptr) {
    std::string line(renderer);
    line += vendor;
    logLine(line.c_str(), 1);
    vendor_ = String(vendor);
  }

  // Every unit record starts empty, so the first setActiveTexture on each unit binds.
  for (IDriverTexture*& texture : currentTexture_) texture = nullptr;
  extensions_.initExtensions(stencilBuffer);
  if (extensions_.glslVersion != 0) {
    char line[64];
    // The version is kept times 100, so 110 prints "GLSL version: 1.10".
    std::snprintf(line, sizeof line, "GLSL version: %u.%u", extensions_.glslVersion / 100,
                  extensions_.glslVersion % 100);
    logLine(line, 1);
  } else {
    logLine("GLSL not available.", 1);
  }

  // Screenshots and plain render targets read what was drawn, not the front buffer, which
  // software rasterisers do not keep.
  glReadBuffer(GL_BACK);
  // Pixel rows read back from GL are packed with no padding between rows.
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
  // Front faces wind clockwise; the culling in setBasicRenderStates relies on this.
  glFrontFace(GL_CW);
  if (extensions_.pGlProvokingVertex != nullptr)
    extensions_.pGlProvokingVertex(GL_FIRST_VERTEX_CONVENTION_EXT);
  else if (extensions_.pGlProvokingVertexEXT != nullptr)
    extensions_.pGlProvokingVertexEXT(GL_FIRST_VERTEX_CONVENTION_EXT);
  // Only with more than one granted sample are multisampling and line smoothing turned on here.
  if (antiAlias_ > 1) {
    if (extensions_.hasExtension("GL_ARB_multisample")) glEnable(GL_MULTISAMPLE_ARB);
    glEnable(GL_LINE_SMOOTH);
  }
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POINT_SMOOTH_HINT, GL_FASTEST);

  // One record per user clip plane the GL implementation offers.
  clipPlanes_.assign(static_cast<size_t>(extensions_.maxUserClipPlanes), UserClipPlane());
  // Identity for every transform state; then the renderers are registered and the reset flag is
  // set, so enter3DMode applies the first material with every state sent.
  for (int32_t i = 0; i < kTransformCount; ++i) setTransformMatrix(i, Matrix4::identity());
  COpenGLMaterialRenderer::registerAll(this);
  resetRenderStates_ = 1;
  enter3DMode();
  setFog(fog_.color, fog_.linear, fog_.start, fog_.end, fog_.density, fog_.pixelFog, fog_.rangeFog);
  // With element 5 at -1 and element 9 at 1, setTransformMatrix's 2D texture matrix maps v to 1 -
  // v (0.25 becomes 0.75); it is applied to render-target textures.
  flipMatrix_ = Matrix4::identity();
  flipMatrix_[5] = -1.0f;
  flipMatrix_[9] = 1.0f;
}

COpenGLDriver::~COpenGLDriver() {
  // First, so that nothing released from here on (the material renderers with the rest of the
  // driver) or later (textures still held elsewhere) reaches for this driver or its context.
  link_->detach();
  // GL teardown only runs when a context was created; the lights and the kept frame texture go
  // while the context is still current.
  if (context_ != 0) {
    deleteAllDynamicLights();
    if (presentedFrame_ != 0) glDeleteTextures(1, &presentedFrame_);
    platform::WindowSystem& ws = platform::windowSystem();
    if (!ws.makeGLContextCurrent(window_, 0)) logLine("Release of dc and rc failed.", 2);
    ws.deleteGLContext(context_);
  }
}

// Without multitexture nothing changes, so every unit's calls act on unit 0.
void COpenGLDriver::selectTextureUnit(int32_t unit) {
  if (extensions_.multiTexture && extensions_.pGlActiveTextureARB != nullptr)
    extensions_.pGlActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0_ARB + unit));
}

// Out-of-range units return false. Setting the texture a unit already holds does nothing; null
// disables texturing on that unit. A foreign texture clears the record, disables texturing, logs
// and returns false.
bool COpenGLDriver::setActiveTexture(int32_t unit, IDriverTexture* texture) {
  if (unit < 0 || unit >= extensions_.textureUnits) return false;
  if (currentTexture_[unit] == texture) return true;
  selectTextureUnit(unit);
  currentTexture_[unit] = texture;
  if (texture == nullptr) {
    glDisable(GL_TEXTURE_2D);
    return true;
  }
  if (!ownsTexture(texture)) {
    currentTexture_[unit] = nullptr;
    glDisable(GL_TEXTURE_2D);
    logLine(kForeignTexture, 3);
    return false;
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, static_cast<COpenGLTexture*>(texture)->getOpenGLTextureName());
  return true;
}

bool COpenGLDriver::ownsTexture(const IDriverTexture* texture) const {
  // Another OpenGL driver's texture names mean nothing (or another texture) in this context.
  return texture->getDriverType() == 3 &&
         static_cast<const COpenGLTexture*>(texture)->getDriver() == this;
}

// Only units that hold a texture are touched, from fromUnit up to the last unit.
void COpenGLDriver::disableTextures(int32_t fromUnit) {
  for (int32_t unit = fromUnit; unit < extensions_.textureUnits; ++unit) {
    if (currentTexture_[unit] == nullptr) continue;
    selectTextureUnit(unit);
    currentTexture_[unit] = nullptr;
    glDisable(GL_TEXTURE_2D);
  }
}

// Clears every record that points at the texture; dropping the render target also zeroes its size,
// so getRenderTargetSize falls back to the screen.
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
  // OnSetMaterial gets the previous material and the reset flag, letting the renderer send only
  // differences. OnUnsetMaterial is called on the old renderer only when the type changes and the
  // old type is a valid index.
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
  // OnRender runs on every call, even when the material did not change.
  if (material_.materialType >= 0 && material_.materialType < materialRenderers_.getCount()) {
    if (IMaterialRenderer* renderer = materialRenderers_.getRenderer(material_.materialType))
      renderer->OnRender(this, 1);
  }
}

void COpenGLDriver::loadModelView() {
  glMatrixMode(GL_MODELVIEW);
  // In 2D mode the view matrix is left out and only the world matrix is loaded.
  if (renderMode_ == 1)
    glLoadMatrixf(matrices_[kTransformWorld].data());
  else
    glLoadMatrixf(multiply(matrices_[kTransformView], matrices_[kTransformWorld]).data());
}

// Leaving another mode resets blending and alpha test, reloads both matrices and forces a full
// state reset; the material is applied on every call.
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

// Maps pixels to clip space: x becomes 2x/w - 1 and y becomes 1 - 2y/h, so on an 800x600 target x
// 0 and 800 reach -1 and +1 and y 0 is the top edge. A zero width or height gives a zero scale on
// that axis.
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

// Switching into 2D sets transformationChanged_, so the pixel projection, the world matrix and an
// identity texture matrix are loaded below; after that they reload only when a matrix, the screen
// size or the render target changes.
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

// The matrix is always stored and the change flag set; in mode 0 nothing reaches GL.
void COpenGLDriver::setTransformMatrix(int32_t state, const Matrix4& matrix) {
  if (state < 0 || state >= kTransformCount) return;
  matrices_[state] = matrix;
  transformationChanged_ = 1;
  if (renderMode_ == 0) return;
  switch (state) {
    case kTransformView:
    case kTransformWorld:
      loadModelView();
      // Enabled clip planes are uploaded again after every view or world change.
      for (size_t i = 0; i < clipPlanes_.size(); ++i) {
        if (clipPlanes_[i].enabled) uploadClipPlane(static_cast<int32_t>(i));
      }
      break;
    case kTransformProjection:
      loadProjection(matrix);
      break;
    default: {
      const int32_t layer = state - kTransformTexture0;
      // Texture states beyond the available units are only stored.
      if (layer >= extensions_.textureUnits) break;
      Matrix4 texture(matrix);
      IDriverTexture* bound = material_.layers[layer].texture;
      const bool flipped = bound != nullptr && bound->isRenderTarget();
      // A render-target texture gets the v flip of flipMatrix_ applied after the given matrix.
      if (flipped) texture = multiply(texture, flipMatrix_);
      selectTextureUnit(layer);
      glMatrixMode(GL_TEXTURE);
      if (!flipped && matrix.isIdentity()) {
        glLoadIdentity();
      } else {
        // Only the 2D part is kept: elements 0, 1, 4 and 5 form the 2x2 block and elements 8 and 9
        // become the translation, so for a flipped identity m[5] is -1 and m[13] is 1.
        const GLfloat m[16] = {texture[0], texture[1], 0, 0, texture[4], texture[5], 0, 0,
                               0,          0,          1, 0, texture[8], texture[9], 0, 1};
        glLoadMatrixf(m);
      }
      break;
    }
  }
}

// Stored only; the next enter2DMode or enter3DMode applies it.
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
    // Depth clears need writes enabled; recording that in lastMaterial_ makes the next
    // applyMaterial restore the mask when the material turns depth writes off.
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
  // The stencil buffer is never cleared here.
  clearBuffers(clearBackBuffer, clearZBuffer, false, color);
  return true;
}

bool COpenGLDriver::endScene() {
  CNullDriver::endScene();
  // The frame is kept before the swap, while the back buffer still holds it.
  if (getKeepPresentedFrame()) keepPresentedFrame();
  ++presents_;
  glFlush();
  return platform::windowSystem().swapBuffers(window_);
}

void COpenGLDriver::clearZBuffer() {
  glDepthMask(GL_TRUE);
  lastMaterial_.zWriteEnable = 1;
  glClear(GL_DEPTH_BUFFER_BIT);
}

bool COpenGLDriver::queryFeature(int32_t feature) const {
  // A disabled feature byte wins over hardware support.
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

// Clamps to the render target and keeps left at most right and top at most bottom. GL counts y
// from the bottom, so on an 800x600 target the area (10,20)-(110,220) becomes glViewport(10, 380,
// 100, 200). An empty result is stored but GL's viewport is left unchanged.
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
  // Forces the 2D pixel projection to be rebuilt for the new size.
  transformationChanged_ = 1;
}

Dimension2d COpenGLDriver::getRenderTargetSize() const {
  // A zero width marks that no texture target is set.
  if (renderTargetSize_.width != 0) return renderTargetSize_;
  return getScreenSize();
}

bool COpenGLDriver::setRenderTarget(IDriverTexture* texture, bool clearBackBuffer,
                                    bool clearZBuffer, Color color) {
  // A foreign texture is rejected before any state is changed.
  if (texture != nullptr && !ownsTexture(texture)) {
    logLine(kForeignTexture, 3);
    return false;
  }
  if (extensions_.multiTexture) setActiveTexture(0, nullptr);
  resetRenderStates_ = 1;
  // Leaving a non-framebuffer-object target copies the drawn area from the lower-left corner of
  // the back buffer into its texture, the size of the texture.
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
  // The viewport is reset to the whole new target, and the change flag makes the next 2D entry
  // rebuild its projection for that size; the clear at the end applies to the new target.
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
  // Any change of target first returns from a texture target to the screen, even when the request
  // is then rejected.
  if (target != currentTarget_) setRenderTarget(nullptr, false, false, Color(0));
  if (target == 1) {
    logLine(
        "Fatal Error: For render textures call setRenderTarget with the actual texture as first "
        "parameter.",
        3);
    return false;
  }
  // Targets 3 and 4 are the stereo back buffers, and 5 upward the aux buffers: with 4 aux buffers,
  // target 7 draws to GL_AUX2. Any other value uses the default buffer and returns false unless it
  // is 0, leaving currentTarget_ as it was.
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
  // colorMaterial 1 to 5 picks the material colour that vertex colours drive; 0 or anything above
  // 5 turns colour tracking off.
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
    // Colours driven by vertex colour are not overwritten: track 2 or 5 skips ambient, 1 or 5
    // diffuse, 3 emission and 4 specular.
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
    // Zero shininess sends black specular and switches back to single-colour lighting.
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
  // Filters are sent only for layers with a texture, within the available units and
  // usedLayerCount, and only when the filter settings or texture changed or a reset is forced.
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
    // With mip maps, trilinear samples between levels, bilinear picks the nearest level, and
    // neither filters within it.
    if (layer.texture->hasMipMaps()) {
      minify = layer.trilinearFilter  ? GL_LINEAR_MIPMAP_LINEAR
               : layer.bilinearFilter ? GL_LINEAR_MIPMAP_NEAREST
                                      : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    if (extensions_.hasExtension("GL_EXT_texture_filter_anisotropic")) {
      // An anisotropy of 0 is sent as 1, and any value is capped at the maximum the GL
      // implementation reports.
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
    // zBuffer 0 turns the depth test off; other values pick the compare function by their low
    // three bits, so 1 gives GL_LEQUAL and 8 wraps to GL_ALWAYS.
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
    // Mask bits 4, 2, 1 and 8 enable red, green, blue and alpha; 0x7 writes colour but not alpha.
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
    // Bit 16 is alpha to coverage, bits 1 or 2 multisampling (only with more than one granted
    // sample), bit 4 line smoothing and bit 8 point smoothing. Smoothing and coverage are disabled
    // only when the last material had them.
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

  // Wrap modes are sent on every call for each unit up to kMaxLayers, whether or not they changed;
  // unit 0 is selected again at the end.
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
  // Each register takes four floats: start 2 with count 3 fills registers 2 to 4 from data[0] to
  // data[11]. Without the ARB entry point or data, nothing is sent.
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
  // Name-based constants through the driver always fail: the vertex version forwards to the pixel
  // version, which logs and returns false.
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
  // The renderer is built on the renderer of baseMaterialType; the result is the material type it
  // reports.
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

void COpenGLDriver::setScissorRect(const Rect& area) {
  // GL counts y from the bottom, so with a 600-pixel screen height the area (10,20)-(110,220)
  // becomes glScissor(10, 380, 100, 200); the screen height is used even while a texture is the
  // target.
  glScissor(area.left, screenSize_.height - area.bottom, area.getWidth(), area.getHeight());
}

void COpenGLDriver::enableScissor(bool on) {
  if (on)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
}

IDriverTexture* COpenGLDriver::createTextureFromImage(CSoftwareImage* image) {
  return new COpenGLTexture(image, this);
}

IDriverTexture* COpenGLDriver::createRenderTargetTexture(const Dimension2d& size,
                                                         ColorFormat format) {
  // Render targets never get mip maps; the caller's flag is restored before returning.
  const bool mipMaps = getTextureCreationFlag(kTextureCreateMipMaps);
  setTextureCreationFlag(kTextureCreateMipMaps, false);
  IDriverTexture* result = nullptr;
  if (queryFeature(kFeatureFramebufferObjects)) {
    COpenGLFBOTexture* target = new COpenGLFBOTexture(size, format, this);
    COpenGLFBODepthTexture* depth = new COpenGLFBODepthTexture(size, this, false);
    // Without a successful depth attachment the colour texture is released and null is returned;
    // the local reference to the depth texture is dropped either way.
    if (depth->attach(target)) {
      result = target;
    } else {
      target->release();
    }
    depth->release();
  } else {
    // Without framebuffer objects the texture is filled from the back buffer, so it is capped at
    // the screen size. Requested powers of two are rounded down to powers of two, so 1024x1024 on
    // an 800x600 screen becomes 512x512, while 300x200 stays 300x200.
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
    // A failed blank texture leaves the result null.
    if (blank != nullptr) static_cast<COpenGLTexture*>(blank)->markRenderTarget();
    result = blank;
  }
  setTextureCreationFlag(kTextureCreateMipMaps, mipMaps);
  return result;
}

}  // namespace yvo
