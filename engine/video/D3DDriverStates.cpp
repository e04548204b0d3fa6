/*
 * Passes the drawing state of the Direct3D 8 and 9 drivers to the device: transforms, materials
 * and their texture stages, render targets, viewport, fog, lights and user clip planes. Several
 * members are shared across calls. matrices_ and currentTextures_ cache what was last given,
 * material_ and lastMaterial_ let material renderers set only what changed, and renderMode_ with
 * resetRenderStates_ tracks switching between 2D and 3D drawing. The drawing code calls
 * enter2DMode or enter3DMode before each draw; these apply the current material through its
 * renderer and then ask that renderer whether to draw. Most setters record their value even when
 * no device exists, and touch the device only when it does.
 */
#include "engine/video/D3DDriverStates.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/Vector3d.h"
#include "engine/video/D3D8DriverApi.h"
#include "engine/video/D3D9DriverApi.h"

namespace yvo {

namespace {

// Copies the 16 floats in storage order with no transposition, so Matrix4's element order must
// already match D3DMATRIX's m[row][col].
D3DMATRIX toD3D(const Matrix4& matrix) {
  D3DMATRIX result;
  std::memcpy(result.m, matrix.data(), sizeof result.m);
  return result;
}

// Float render and sampler states such as point size, fog distances and LOD bias travel as a
// 32-bit value holding the float's raw bits; memcpy reinterprets without breaking aliasing rules.
uint32_t bitsOf(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Scales each 8-bit channel to 0..1: 255 gives 1.0 and 128 gives about 0.502.
D3DCOLORVALUE colorValueOf(Color color) {
  D3DCOLORVALUE value;
  value.r = float(color.getRed()) / 255.0f;
  value.g = float(color.getGreen()) / 255.0f;
  value.b = float(color.getBlue()) / 255.0f;
  value.a = float(color.getAlpha()) / 255.0f;
  return value;
}

D3DCOLORVALUE colorValueOf(const Colorf& color) {
  D3DCOLORVALUE value;
  value.r = color.r;
  value.g = color.g;
  value.b = color.b;
  value.a = color.a;
  return value;
}

D3DVECTOR vectorOf(const Vector3d& v) {
  D3DVECTOR result;
  result.x = v.x;
  result.y = v.y;
  result.z = v.z;
  return result;
}

// Modes 1 and 2 both clamp, 3 uses the border colour, 4 mirrors, and 0 or any unknown value
// repeats.
uint32_t addressOf(uint8_t wrapMode) {
  switch (wrapMode) {
    case 1:
    case 2:
      return D3DTADDRESS_CLAMP;
    case 3:
      return D3DTADDRESS_BORDER;
    case 4:
      return D3DTADDRESS_MIRROR;
    default:
      return D3DTADDRESS_WRAP;
  }
}

}  // namespace

// sqrt(FLT_MAX) is about 1.8e19, so a capped light range can still be squared without overflowing
// a float.
template <typename Api>
D3DDriverStates<Api>::D3DDriverStates(const CDeviceParameters& parameters,
                                      IFilesManager* filesManager, const char16_t* name)
    : CNullDriver(parameters, filesManager, name),
      stencilBuffer_(parameters.stencilBuffer),
      maxLightRange_(std::sqrt(FLT_MAX)) {}

template <typename Api>
D3DDriverStates<Api>::~D3DDriverStates() {
  // The renderers borrow the device.
  materialRenderers_ = CMaterialRendererTable();
  // A back buffer is held only while a texture is the render target; it is released before the
  // device that owns it.
  if (savedBackBuffer_) savedBackBuffer_->Release();
  if (device_) device_->Release();
  if (d3d_) d3d_->Release();
}

// Nothing is cached, so every call reaches the device; callers must ensure device_ is non-null.
template <typename Api>
void D3DDriverStates<Api>::setRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  device_->SetRenderState(state, value);
}

template <typename Api>
void D3DDriverStates<Api>::setStageColor(uint32_t stage, uint32_t op, uint32_t arg1,
                                         uint32_t arg2) {
  device_->SetTextureStageState(stage, D3DTSS_COLOROP, op);
  device_->SetTextureStageState(stage, D3DTSS_COLORARG1, arg1);
  device_->SetTextureStageState(stage, D3DTSS_COLORARG2, arg2);
}

template <typename Api>
void D3DDriverStates<Api>::setStageAlpha(uint32_t stage, uint32_t op, uint32_t arg1,
                                         uint32_t arg2) {
  device_->SetTextureStageState(stage, D3DTSS_ALPHAOP, op);
  device_->SetTextureStageState(stage, D3DTSS_ALPHAARG1, arg1);
  device_->SetTextureStageState(stage, D3DTSS_ALPHAARG2, arg2);
}

template <typename Api>
void D3DDriverStates<Api>::setBlend(bool on, uint32_t source, uint32_t destination) {
  // When blending is turned off, the source and destination factors keep whatever values they had.
  setRenderState(D3DRS_ALPHABLENDENABLE, on ? 1 : 0);
  if (!on) return;
  setRenderState(D3DRS_SRCBLEND, source);
  setRenderState(D3DRS_DESTBLEND, destination);
}

template <typename Api>
void D3DDriverStates<Api>::setTransformMatrix(int32_t state, const Matrix4& matrix) {
  // Marked even for unknown states or without a device, so the next enter2DMode rebuilds its view
  // and projection.
  transformationChanged_ = 1;
  if (device_) {
    D3DMATRIX d3dMatrix = toD3D(matrix);
    switch (state) {
      case kTransformView:
        device_->SetTransform(D3DTS_VIEW, &d3dMatrix);
        break;
      case kTransformWorld:
        device_->SetTransform(D3DTS_WORLD, &d3dMatrix);
        break;
      case kTransformProjection:
        device_->SetTransform(D3DTS_PROJECTION, &d3dMatrix);
        break;
      case kTransformTexture0:
      case kTransformTexture1:
      case kTransformTexture2:
      case kTransformTexture3: {
        // The stage is the offset of the state from kTransformTexture0.
        const uint32_t stage = uint32_t(state - kTransformTexture0);
        // Texture stages use two-component coordinate transforms; binding a null texture turns
        // this off again.
        device_->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
        // An identity matrix is swapped for identity_ so the device gets an exact identity.
        if (matrix.isIdentity()) d3dMatrix = toD3D(identity_);
        device_->SetTransform(D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + stage), &d3dMatrix);
        break;
      }
      default:
        break;
    }
  }
  // Only states in range are cached; for example, a negative value still marks the transform as
  // changed but stores nothing.
  if (state >= 0 && state < kTransformCount) {
    matrices_[state] = matrix;
    matrices_[state].isIdentity();
  }
}

template <typename Api>
void D3DDriverStates<Api>::setMaterial(const CMaterial& material) {
  material_ = material;
  const int32_t used = material_.getUsedLayers();
  for (int32_t stage = 0; stage < used; ++stage) {
    // Stages are bound in order from 0 up to the used layer count; bindTexture skips any stage
    // that already holds the same texture.
    bindTexture(uint32_t(stage), material_.layers[stage].texture);
  }
  // A stage the material does not use would still modulate with the previous draw's texture
  // (an untextured shape after a sprite came out dark).
  for (int32_t stage = used; stage < 4; ++stage) {
    if (currentTextures_[stage]) bindTexture(uint32_t(stage), nullptr);
  }
}

// Returns false for a stage of 4 or more, or for a texture from another driver type. The cache is
// updated before the device check, so without a device the call still records the texture and
// returns true.
template <typename Api>
bool D3DDriverStates<Api>::bindTexture(uint32_t stage, IDriverTexture* texture) {
  if (stage >= 4) return false;
  if (currentTextures_[stage] == texture) return true;
  if (texture && texture->getDriverType() != Api::kDriverType) {
    logLine("Fatal Error: Tried to set a texture not owned by this driver.", 3);
    return false;
  }
  currentTextures_[stage] = texture;
  if (!device_) return true;
  if (texture) {
    device_->SetTexture(stage, static_cast<typename Api::DriverTexture*>(texture)->getD3DTexture());
  } else {
    device_->SetTexture(stage, nullptr);
    // Turns off coordinate transforms on an emptied stage, so the stage does not keep the previous
    // texture's matrix.
    device_->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  }
  return true;
}

template <typename Api>
void D3DDriverStates<Api>::unbindStage0() {
  // Does nothing when stage 0 is already empty; otherwise device_ is used without a check.
  if (!currentTextures_[0]) return;
  device_->SetTexture(0, nullptr);
  device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  currentTextures_[0] = nullptr;
}

template <typename Api>
void D3DDriverStates<Api>::applyCurrentMaterial(bool releaseLast) {
  // Skips everything when the material is unchanged and no reset is pending. The condition only
  // uses operator!=.
  if (!resetRenderStates_ && !(material_ != lastMaterial_)) return;
  // The previous renderer is released only when asked and only when the material type changes. A
  // renderer reused by the same type is not unset and set again.
  if (releaseLast && lastMaterial_.materialType != material_.materialType) {
    if (IMaterialRenderer* last = getMaterialRenderer(lastMaterial_.materialType)) {
      last->OnUnsetMaterial();
    }
  }
  if (IMaterialRenderer* renderer = getMaterialRenderer(material_.materialType)) {
    // Receives the previous material and the reset flag so it can apply only what differs, or
    // everything after a mode switch.
    renderer->OnSetMaterial(material_, lastMaterial_, resetRenderStates_, this);
  }
  lastMaterial_ = material_;
  resetRenderStates_ = false;
}

template <typename Api>
bool D3DDriverStates<Api>::prepareCurrentRenderer() {
  IMaterialRenderer* renderer = getMaterialRenderer(material_.materialType);
  // With no renderer for the type, drawing goes ahead; otherwise the renderer decides, given the
  // last vertex type.
  return renderer ? renderer->OnRender(this, lastVertexType_) : true;
}

template <typename Api>
bool D3DDriverStates<Api>::enter3DMode() {
  if (!device_) return false;
  const bool was3D = renderMode_ == kMode3D;
  // enter2DMode overwrites view and projection, so coming back from any other mode reloads view,
  // world and projection from matrices_.
  if (!was3D) {
    for (int32_t i = kTransformView; i <= kTransformProjection; ++i) {
      D3DMATRIX m = toD3D(matrices_[i]);
      device_->SetTransform(i == kTransformView    ? D3DTS_VIEW
                            : i == kTransformWorld ? D3DTS_WORLD
                                                   : D3DTS_PROJECTION,
                            &m);
    }
    setRenderState(D3DRS_STENCILENABLE, 0);
    // Forces the next material application to be a full reset, since the other mode may have left
    // arbitrary states.
    resetRenderStates_ = true;
  }
  // The previous renderer is released only when already in 3D, because a 2D entry has already
  // applied and released its own material.
  applyCurrentMaterial(was3D);
  const bool result = prepareCurrentRenderer();
  renderMode_ = kMode3D;
  return result;
}

template <typename Api>
bool D3DDriverStates<Api>::enter2DMode() {
  if (!device_) return false;
  // Entering 2D turns stencil off, forces a full material reset and forces the pixel projection to
  // be rebuilt.
  if (renderMode_ != kMode2D) {
    setRenderState(D3DRS_STENCILENABLE, 0);
    resetRenderStates_ = true;
    transformationChanged_ = 1;
    renderMode_ = kMode2D;
  }
  // Also rebuilt whenever setTransformMatrix ran since the last rebuild, because it may have
  // changed view or projection.
  if (transformationChanged_) {
    D3DMATRIX view = toD3D(identity_);
    device_->SetTransform(D3DTS_VIEW, &view);
    const Dimension2d size = getRenderTargetSize();
    const float w = float(size.width);
    const float h = float(size.height);
    D3DMATRIX projection;
    // Maps pixel coordinates to clip space with a half-pixel shift. For width 800, x = 0 gives -1
    // - 1/800 and x = 800 gives 1 - 1/800; y is flipped so row 0 is at the top.
    projection.m[0][0] = 2.0f / w;
    projection.m[1][1] = -2.0f / h;
    // Depth is scaled so z = 20000 lands at 1.0.
    projection.m[2][2] = 1.0f / 20000.0f;
    projection.m[3][0] = -1.0f - 1.0f / w;
    projection.m[3][1] = 1.0f + 1.0f / h;
    projection.m[3][3] = 1.0f;
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    transformationChanged_ = 0;
  }
  // Always releases the previous renderer when its type differs, whatever mode came before.
  applyCurrentMaterial(true);
  return prepareCurrentRenderer();
}

template <typename Api>
void D3DDriverStates<Api>::setBasicRenderStates(const CMaterial& material, const CMaterial& last,
                                                bool resetAll) {
  if (!device_) return;
  // Material colours and shininess are sent together whenever any one of them differs, or on
  // reset.
  if (resetAll || material.ambientColor != last.ambientColor ||
      material.diffuseColor != last.diffuseColor || material.specularColor != last.specularColor ||
      material.emissiveColor != last.emissiveColor || material.shininess != last.shininess) {
    typename Api::Material d3dMaterial;
    d3dMaterial.Diffuse = colorValueOf(material.diffuseColor);
    d3dMaterial.Ambient = colorValueOf(material.ambientColor);
    d3dMaterial.Specular = colorValueOf(material.specularColor);
    d3dMaterial.Emissive = colorValueOf(material.emissiveColor);
    d3dMaterial.Power = material.shininess;
    device_->SetMaterial(&d3dMaterial);
  }
  // Changes only when the mode differs; resetAll does not force it. Mode 0 turns vertex colour
  // off. 1 feeds diffuse, 2 ambient, 3 emissive, 4 specular and 5 both diffuse and ambient. Any
  // other value turns vertex colour on with every source left on the material.
  if (material.colorMaterial != last.colorMaterial) {
    const uint8_t mode = material.colorMaterial;
    const auto source = [](bool vertex) { return vertex ? D3DMCS_COLOR1 : D3DMCS_MATERIAL; };
    setRenderState(D3DRS_COLORVERTEX, mode != 0 ? 1 : 0);
    setRenderState(D3DRS_DIFFUSEMATERIALSOURCE, source(mode == 1 || mode == 5));
    setRenderState(D3DRS_AMBIENTMATERIALSOURCE, source(mode == 2 || mode == 5));
    setRenderState(D3DRS_EMISSIVEMATERIALSOURCE, source(mode == 3));
    setRenderState(D3DRS_SPECULARMATERIALSOURCE, source(mode == 4));
  }
  if (resetAll || material.wireframe != last.wireframe || material.pointCloud != last.pointCloud) {
    // Wireframe takes precedence over point cloud.
    setRenderState(D3DRS_FILLMODE, material.wireframe    ? D3DFILL_WIREFRAME
                                   : material.pointCloud ? D3DFILL_POINT
                                                         : D3DFILL_SOLID);
  }
  if (resetAll || material.gouraudShading != last.gouraudShading) {
    setRenderState(D3DRS_SHADEMODE, material.gouraudShading ? D3DSHADE_GOURAUD : D3DSHADE_FLAT);
  }
  if (resetAll || material.lighting != last.lighting) {
    setRenderState(D3DRS_LIGHTING, material.lighting ? 1 : 0);
  }
  if (resetAll || material.zBuffer != last.zBuffer) {
    static const uint32_t functions[] = {D3DCMP_LESSEQUAL, D3DCMP_EQUAL,        D3DCMP_LESS,
                                         D3DCMP_NOTEQUAL,  D3DCMP_GREATEREQUAL, D3DCMP_GREATER,
                                         D3DCMP_ALWAYS};
    // 0 turns depth testing off. 1 to 7 index the table, so 1 gives LESSEQUAL and 7 gives ALWAYS.
    // Values above 7 leave the depth state untouched.
    if (material.zBuffer == 0) {
      setRenderState(D3DRS_ZENABLE, 0);
    } else if (material.zBuffer <= 7) {
      setRenderState(D3DRS_ZENABLE, 1);
      setRenderState(D3DRS_ZFUNC, functions[material.zBuffer - 1]);
    }
  }
  if (resetAll || material.zWriteEnable != last.zWriteEnable) {
    setRenderState(D3DRS_ZWRITEENABLE, material.zWriteEnable ? 1 : 0);
  }
  if (resetAll || material.frontfaceCulling != last.frontfaceCulling ||
      material.backfaceCulling != last.backfaceCulling) {
    // Front-face culling takes precedence, culling clockwise faces; back-face culling culls
    // counter-clockwise ones.
    setRenderState(D3DRS_CULLMODE, material.frontfaceCulling  ? D3DCULL_CW
                                   : material.backfaceCulling ? D3DCULL_CCW
                                                              : D3DCULL_NONE);
  }
  if (resetAll || material.fogEnable != last.fogEnable) {
    setRenderState(D3DRS_FOGENABLE, material.fogEnable ? 1 : 0);
  }
  if (resetAll || material.normalizeNormals != last.normalizeNormals) {
    setRenderState(D3DRS_NORMALIZENORMALS, material.normalizeNormals ? 1 : 0);
  }
  // Mask bit 1 is alpha, 2 red, 4 green and 8 blue. For example, 0x0E writes colour without alpha.
  // The mask is set only when the device reports the colour mask feature.
  if (queryFeature(kFeatureColorMask) && (resetAll || material.colorMask != last.colorMask)) {
    const uint8_t mask = material.colorMask;
    setRenderState(D3DRS_COLORWRITEENABLE, ((mask & 2) ? D3DCOLORWRITEENABLE_RED : 0) |
                                               ((mask & 4) ? D3DCOLORWRITEENABLE_GREEN : 0) |
                                               ((mask & 8) ? D3DCOLORWRITEENABLE_BLUE : 0) |
                                               ((mask & 1) ? D3DCOLORWRITEENABLE_ALPHA : 0));
  }
  applyAntiAliasStates(material, last, resetAll);
  if (resetAll || material.thickness != last.thickness) {
    setRenderState(D3DRS_POINTSIZE, bitsOf(material.thickness));
  }
  // Only the used layers get sampler states; stages past them keep their previous settings.
  for (int32_t i = 0; i < material.getUsedLayers(); ++i) {
    const MaterialLayer& layer = material.layers[i];
    const MaterialLayer& lastLayer = last.layers[i];
    const uint32_t sampler = uint32_t(i);
    if (resetAll || layer.lodBias != lastLayer.lodBias) {
      // The bias is a signed count of eighths.
      const float bias = float(int8_t(layer.lodBias)) * 0.125f;
      Api::setSamplerState(device_, sampler, Api::kMipLodBias, bitsOf(bias));
    }
    if (resetAll || layer.wrapMode != lastLayer.wrapMode) {
      Api::setSamplerState(device_, sampler, Api::kAddressU, addressOf(layer.wrapMode));
      Api::setSamplerState(device_, sampler, Api::kAddressV, addressOf(layer.wrapMode));
    }
    if (resetAll || layer.bilinearFilter != lastLayer.bilinearFilter ||
        layer.trilinearFilter != lastLayer.trilinearFilter ||
        layer.anisotropicFilter != lastLayer.anisotropicFilter) {
      // With no filtering flag set, sampling is point-sampled with no mipmapping.
      if (!layer.bilinearFilter && !layer.trilinearFilter && !layer.anisotropicFilter) {
        Api::setSamplerState(device_, sampler, Api::kMinFilter, D3DTEXF_POINT);
        Api::setSamplerState(device_, sampler, Api::kMipFilter, D3DTEXF_NONE);
        Api::setSamplerState(device_, sampler, Api::kMagFilter, D3DTEXF_POINT);
      } else {
        const bool anisotropic = layer.anisotropicFilter != 0;
        // Anisotropy is used per direction only if the device caps support it; otherwise that
        // direction is linear.
        const uint32_t mag =
            anisotropic && (caps_.TextureFilterCaps & D3DPTFILTERCAPS_MAGFANISOTROPIC)
                ? D3DTEXF_ANISOTROPIC
                : D3DTEXF_LINEAR;
        const uint32_t min =
            anisotropic && (caps_.TextureFilterCaps & D3DPTFILTERCAPS_MINFANISOTROPIC)
                ? D3DTEXF_ANISOTROPIC
                : D3DTEXF_LINEAR;
        if (mag == D3DTEXF_ANISOTROPIC || min == D3DTEXF_ANISOTROPIC) {
          const uint32_t wanted = layer.anisotropicFilter;
          // The anisotropy is capped at the device limit: 16 requested with a limit of 8 gives 8.
          Api::setSamplerState(device_, sampler, Api::kMaxAnisotropy,
                               wanted < caps_.MaxAnisotropy ? wanted : caps_.MaxAnisotropy);
        }
        Api::setSamplerState(device_, sampler, Api::kMagFilter, mag);
        Api::setSamplerState(device_, sampler, Api::kMinFilter, min);
        // Mipmaps are blended only for trilinear; bilinear alone picks the nearest mip level.
        Api::setSamplerState(device_, sampler, Api::kMipFilter,
                             layer.trilinearFilter ? D3DTEXF_LINEAR : D3DTEXF_POINT);
      }
    }
  }
}

template <typename Api>
void D3DDriverStates<Api>::setVertexShaderConstant(const float* data, int32_t startRegister,
                                                   int32_t constantAmount) {
  // Nothing is sent without a device or data. The register and count are passed as unsigned with
  // no range check.
  if (device_ && data) {
    Api::setVertexConstants(device_, uint32_t(startRegister), data, uint32_t(constantAmount));
  }
}

template <typename Api>
void D3DDriverStates<Api>::setPixelShaderConstant(const float* data, int32_t startRegister,
                                                  int32_t constantAmount) {
  if (device_ && data) {
    Api::setPixelConstants(device_, uint32_t(startRegister), data, uint32_t(constantAmount));
  }
}

template <typename Api>
bool D3DDriverStates<Api>::setRenderTarget(IDriverTexture* texture, bool clearBackBuffer,
                                           bool clearZBuffer, Color color) {
  if (!device_) return false;
  bool result = true;
  // A texture target must come from this driver, be a render target and fit within creationSize_;
  // each failure logs and returns false with nothing changed.
  if (texture) {
    if (texture->getDriverType() != Api::kDriverType) {
      logLine("Fatal Error: Tried to set a texture not owned by this driver.", 3);
      return false;
    }
    if (!texture->isRenderTarget()) {
      logLine("Fatal Error: Tried to set a non render target texture as render target.", 3);
      return false;
    }
    const Dimension2d size = texture->getSize();
    if (size.width > creationSize_.width || size.height > creationSize_.height) {
      logLine("Error: Tried to set a render target texture which is bigger than the screen.", 3);
      return false;
    }
    // The back buffer is saved only on the first switch away from it. Moving between texture
    // targets therefore still returns to the original, and the reference is held until that
    // return.
    if (!savedBackBuffer_ && FAILED(Api::getRenderTarget(device_, &savedBackBuffer_))) {
      savedBackBuffer_ = nullptr;
      logLine("Could not get previous render target.", 3);
      return false;
    }
    typename Api::Surface* surface =
        static_cast<typename Api::DriverTexture*>(texture)->getTargetSurface();
    if (!surface || FAILED(Api::setRenderTarget(device_, surface))) {
      logLine("Error: Could not set render target.", 3);
      return false;
    }
    // Once this is non-zero, getRenderTargetSize and the 2D projection use the texture's size.
    renderTargetSize_ = size;
  } else if (savedBackBuffer_) {
    if (FAILED(Api::setRenderTarget(device_, savedBackBuffer_))) {
      logLine("Error: Could not set back to previous render target.", 3);
      result = false;
    }
    // Zero width tells getRenderTargetSize to fall back to the screen size.
    renderTargetSize_ = Dimension2d(0, 0);
    savedBackBuffer_->Release();
    savedBackBuffer_ = nullptr;
  }
  // The clear runs even when restoring the back buffer failed; depth clears to 1.0 and stencil to
  // 0.
  if (clearBackBuffer || clearZBuffer) {
    uint32_t flags = 0;
    if (clearBackBuffer) flags |= D3DCLEAR_TARGET;
    if (clearZBuffer) flags |= D3DCLEAR_ZBUFFER;
    device_->Clear(0, nullptr, flags, color.color, 1.0f, 0);
  }
  return result;
}

template <typename Api>
Dimension2d D3DDriverStates<Api>::getRenderTargetSize() const {
  return renderTargetSize_.width != 0 ? renderTargetSize_ : screenSize_;
}

// Clamps to the screen and collapses inverted edges to zero size. For example, (-10, 0, 900, 600)
// on an 800x600 screen becomes (0, 0, 800, 600). viewport_ keeps even an empty result, but an
// empty one is logged and never reaches the device.
template <typename Api>
void D3DDriverStates<Api>::setViewport(const Rect& area) {
  Rect clipped = area;
  if (clipped.right > screenSize_.width) clipped.right = screenSize_.width;
  if (clipped.bottom > screenSize_.height) clipped.bottom = screenSize_.height;
  if (clipped.left < 0) clipped.left = 0;
  if (clipped.top < 0) clipped.top = 0;
  if (clipped.top > clipped.bottom) clipped.top = clipped.bottom;
  if (clipped.left > clipped.right) clipped.left = clipped.right;
  viewport_ = clipped;
  if (clipped.getWidth() <= 0 || clipped.getHeight() <= 0) {
    logLine("Failed setting the viewport.", 2);
    return;
  }
  if (!device_) return;
  typename Api::Viewport viewport{uint32_t(clipped.left),
                                  uint32_t(clipped.top),
                                  uint32_t(clipped.getWidth()),
                                  uint32_t(clipped.getHeight()),
                                  0.0f,
                                  1.0f};
  if (FAILED(device_->SetViewport(&viewport))) logLine("Failed setting the viewport.", 2);
}

template <typename Api>
void D3DDriverStates<Api>::setFog(Color color, bool linear, float start, float end, float density,
                                  bool pixelFog, bool rangeFog) {
  // The base records the fog first, so its values are kept even without a device.
  CNullDriver::setFog(color, linear, start, end, density, pixelFog, rangeFog);
  if (!device_) return;
  setRenderState(D3DRS_FOGCOLOR, color.color);
  // Pixel fog uses the table mode and vertex fog the vertex mode; linear fog uses start and end,
  // exponential fog uses density.
  setRenderState(pixelFog ? D3DRS_FOGTABLEMODE : D3DRS_FOGVERTEXMODE,
                 linear ? D3DFOG_LINEAR : D3DFOG_EXP);
  if (linear) {
    setRenderState(D3DRS_FOGSTART, bitsOf(start));
    setRenderState(D3DRS_FOGEND, bitsOf(end));
  } else {
    setRenderState(D3DRS_FOGDENSITY, bitsOf(density));
  }
  // Range fog applies only to vertex fog.
  if (!pixelFog) setRenderState(D3DRS_RANGEFOGENABLE, rangeFog ? 1 : 0);
}

template <typename Api>
void D3DDriverStates<Api>::deleteAllDynamicLights() {
  if (device_) {
    // Disables every index handed out since the last reset, then indices start again from 0.
    for (int32_t i = 0; i <= lastLightIndex_; ++i) device_->LightEnable(uint32_t(i), false);
  }
  lastLightIndex_ = -1;
  CNullDriver::deleteAllDynamicLights();
}

template <typename Api>
int32_t D3DDriverStates<Api>::addDynamicLight(const DynamicLight& light) {
  CNullDriver::addDynamicLight(light);
  // The index is taken before the device check, so a light with no device or a failed SetLight
  // still uses up its index and returns -1.
  const int32_t index = ++lastLightIndex_;
  if (!device_) return -1;
  typename Api::Light d3dLight;
  // A type with no Direct3D counterpart is left out of range, so SetLight refuses it.
  d3dLight.Type = light.type == 0   ? D3DLIGHT_POINT
                  : light.type == 1 ? D3DLIGHT_SPOT
                  : light.type == 2 ? D3DLIGHT_DIRECTIONAL
                                    : D3DLIGHTTYPE(0);
  d3dLight.Diffuse = colorValueOf(light.diffuse);
  d3dLight.Specular = colorValueOf(light.specular);
  d3dLight.Ambient = colorValueOf(light.ambient);
  d3dLight.Position = vectorOf(light.position);
  d3dLight.Direction = vectorOf(light.direction);
  // Radii beyond maxLightRange_ are clamped to it.
  d3dLight.Range = light.radius < maxLightRange_ ? light.radius : maxLightRange_;
  d3dLight.Falloff = light.falloff;
  d3dLight.Attenuation0 = light.attenuation[0];
  d3dLight.Attenuation1 = light.attenuation[1];
  d3dLight.Attenuation2 = light.attenuation[2];
  // The cone value is doubled and converted from degrees to radians: 30 becomes 60 degrees, about
  // 1.047.
  d3dLight.Theta = light.innerCone * 2.0f * 0.017453292f;
  d3dLight.Phi = light.outerCone * 2.0f * 0.017453292f;
  if (FAILED(device_->SetLight(uint32_t(index), &d3dLight))) return -1;
  device_->LightEnable(uint32_t(index), true);
  return index;
}

template <typename Api>
void D3DDriverStates<Api>::turnLightOn(int32_t index, bool on) {
  // Ignores indices that addDynamicLight never handed out since the last reset.
  if (!device_ || index < 0 || index > lastLightIndex_) return;
  device_->LightEnable(uint32_t(index), on);
}

template <typename Api>
void D3DDriverStates<Api>::setAmbientLight(const Colorf& color) {
  // Without a device, the ambient colour is not recorded either.
  if (!device_) return;
  ambientLight_ = color;
  setRenderState(D3DRS_AMBIENT, color.toColor().color);
}

template <typename Api>
bool D3DDriverStates<Api>::setClipPlane(int32_t index, const ClipPlane& plane, bool enable) {
  // Rejects indices outside the device's user clip plane count.
  if (index < 0 || uint32_t(index) >= userClipPlanes_) return false;
  if (enable && device_) {
    const Matrix4& world = matrices_[kTransformWorld];
    Vector3d normal(plane.a, plane.b, plane.c);
    // The point -d times (a, b, c) lies on the plane when (a, b, c) has unit length.
    Vector3d point(-plane.d * plane.a, -plane.d * plane.b, -plane.d * plane.c);
    world.transformPoint(point);
    Matrix4 inverse;
    Vector3d transformed(0.0f, 0.0f, 0.0f);
    // Normals are carried by the inverse transpose of the world matrix. If the world matrix cannot
    // be inverted, the normal stays zero and the plane sent is all zeros.
    if (world.getInverse(inverse)) {
      const Matrix4 inverseTranspose = inverse.getTransposed();
      // Directions ignore the translation row.
      const float* m = inverseTranspose.data();
      transformed = Vector3d(normal.x * m[0] + normal.y * m[4] + normal.z * m[8],
                             normal.x * m[1] + normal.y * m[5] + normal.z * m[9],
                             normal.x * m[2] + normal.y * m[6] + normal.z * m[10]);
    }
    // Rebuilds d so the plane passes through the transformed point.
    const float d = -(transformed.x * point.x + transformed.y * point.y + transformed.z * point.z);
    const float values[4] = {transformed.x, transformed.y, transformed.z, d};
    device_->SetClipPlane(uint32_t(index), values);
  }
  // Runs whether enabling or disabling; the plane's values reach the device only when enabling.
  enableClipPlane(index, enable);
  return true;
}

// Reads the device's current mask and changes one bit: enabling index 2 sets bit value 4 and keeps
// the others.
template <typename Api>
void D3DDriverStates<Api>::enableClipPlane(int32_t index, bool enable) {
  if (!device_ || index < 0 || uint32_t(index) >= userClipPlanes_) return;
  uint32_t bits = 0;
  device_->GetRenderState(D3DRS_CLIPPLANEENABLE, &bits);
  if (enable) {
    bits |= 1u << index;
  } else {
    bits &= ~(1u << index);
  }
  setRenderState(D3DRS_CLIPPLANEENABLE, bits);
}

// The member templates are defined only in this file, so these two instantiations are the only Api
// types that link.
template class D3DDriverStates<D3D8DriverApi>;
template class D3DDriverStates<D3D9DriverApi>;

}  // namespace yvo
