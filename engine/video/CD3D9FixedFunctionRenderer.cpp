#include "engine/video/CD3D9FixedFunctionRenderer.h"

#include <cmath>

#include "engine/foundation/MathUtils.h"
#include "engine/foundation/RefCounted.h"
#include "engine/video/CMaterial.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/ID3D9DriverServices.h"
#include "engine/video/IMaterialRendererServices.h"

namespace yvo {

namespace {

enum : int32_t {
  kSolid = 0,
  kSolid2Layer = 1,
  kDetailMap = 9,
  kSphereMap = 10,
  kReflection2Layer = 11,
  kTransAdd = 12,
  kTransAlphaChannel = 13,
  kTransAlphaChannelRef = 14,
  kTransVertexAlpha = 15,
  kTransReflection2Layer = 16,
  kOneTextureBlend = 23,
  kTransAlphaChannelVertexAlpha = 24,
  kTransAlphaChannelVertexAlphaAdd = 25,
};

// The engine's blend factors 0..10; 0 (no valid blend) for any other.
uint32_t blendFactor(uint32_t factor) {
  static const D3DBLEND kFactors[] = {
      D3DBLEND_ZERO,      D3DBLEND_ONE,          D3DBLEND_DESTCOLOR,  D3DBLEND_INVDESTCOLOR,
      D3DBLEND_SRCCOLOR,  D3DBLEND_INVSRCCOLOR,  D3DBLEND_SRCALPHA,   D3DBLEND_INVSRCALPHA,
      D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT};
  return factor < sizeof(kFactors) / sizeof(kFactors[0]) ? kFactors[factor] : 0u;
}

bool isAlphaFactor(uint32_t factor) {
  return factor >= 6 && factor <= 10;
}

// floor(parameter x 255), 127 for 0; kept within the byte the reference is.
uint32_t alphaReference(float parameter) {
  const int32_t reference = saturateToInt(std::floor(parameter * 255.0f));
  if (reference == 0) return 127;
  return uint32_t(reference < 0 ? 0 : reference > 255 ? 255 : reference);
}

D3DMATRIX makeMatrix(const float (&rows)[4][4]) {
  D3DMATRIX matrix;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) matrix.m[r][c] = rows[r][c];
  return matrix;
}

}  // namespace

const int32_t CD3D9FixedFunctionRenderer::kTypes[] = {kSolid,
                                                      kSolid2Layer,
                                                      kDetailMap,
                                                      kSphereMap,
                                                      kReflection2Layer,
                                                      kTransAdd,
                                                      kTransAlphaChannel,
                                                      kTransAlphaChannelRef,
                                                      kTransVertexAlpha,
                                                      kTransReflection2Layer,
                                                      kOneTextureBlend,
                                                      kTransAlphaChannelVertexAlpha,
                                                      kTransAlphaChannelVertexAlphaAdd};
const int32_t CD3D9FixedFunctionRenderer::kTypeCount =
    static_cast<int32_t>(sizeof(kTypes) / sizeof(kTypes[0]));

const D3DMATRIX& CD3D9FixedFunctionRenderer::sphereMapMatrix() {
  static const D3DMATRIX matrix =
      makeMatrix({{0.5f, 0, 0, 0}, {0, -0.5f, 0, 0}, {0, 0, 1, 0}, {0.5f, 0.5f, 0, 1}});
  return matrix;
}

const D3DMATRIX& CD3D9FixedFunctionRenderer::identityMatrix() {
  static const D3DMATRIX matrix =
      makeMatrix({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
  return matrix;
}

void CD3D9FixedFunctionRenderer::registerAll(ID3D9DriverServices* driver) {
  IDirect3DDevice9* device = driver->getD3D9VideoData().device;
  for (int32_t i = 0; i < kTypeCount; ++i) {
    RefPointer<CD3D9FixedFunctionRenderer> renderer = RefPointer<CD3D9FixedFunctionRenderer>::adopt(
        new CD3D9FixedFunctionRenderer(device, kTypes[i]));
    driver->getNullDriver()->addMaterialRenderer(kTypes[i], renderer.get(), nullptr);
  }
}

CD3D9FixedFunctionRenderer::CD3D9FixedFunctionRenderer(IDirect3DDevice9* device,
                                                       int32_t materialType)
    : device_(device), type_(materialType) {}

bool CD3D9FixedFunctionRenderer::isTransparent() const {
  switch (type_) {
    case kTransAdd:
    case kTransAlphaChannel:
    case kTransVertexAlpha:
    case kTransReflection2Layer:
    case kTransAlphaChannelVertexAlpha:
    case kTransAlphaChannelVertexAlphaAdd:
      return true;
    default:
      return false;
  }
}

void CD3D9FixedFunctionRenderer::OnSetMaterial(const CMaterial& material,
                                               const CMaterial& lastMaterial,
                                               bool resetAllRenderStates,
                                               IMaterialRendererServices* services) {
  bool rewrite = material.materialType != lastMaterial.materialType || resetAllRenderStates;
  if ((type_ == kTransAlphaChannel || type_ == kOneTextureBlend) &&
      material.materialParam != lastMaterial.materialParam)
    rewrite = true;
  if (rewrite) writeStates(material);
  if (type_ == kSolid) {
    colour(1, D3DTOP_DISABLE);
    blendOff();
  }
  if (type_ == kTransAlphaChannel) {
    // The driver hands its own current material: with the flag cleared there, the last
    // material remembers that depth writes are off and the next material writes them back.
    const_cast<CMaterial&>(material).zWriteEnable = 0;
  }
  if (services) services->setBasicRenderStates(material, lastMaterial, resetAllRenderStates);
}

void CD3D9FixedFunctionRenderer::writeStates(const CMaterial& material) {
  switch (type_) {
    case kSolid:
      colour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      alpha(0, D3DTOP_DISABLE);
      break;
    case kSolid2Layer:
      colour(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
      alpha(0, D3DTOP_DISABLE);
      stage(1, D3DTSS_TEXCOORDINDEX, 0);
      colour(1, D3DTOP_BLENDDIFFUSEALPHA);
      blendOff();
      break;
    case kDetailMap:
      colour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      alpha(0, D3DTOP_DISABLE);
      colour(1, D3DTOP_ADDSIGNED, D3DTA_TEXTURE, D3DTA_CURRENT);
      alpha(1, D3DTOP_DISABLE);
      stage(1, D3DTSS_TEXCOORDINDEX, 1);
      blendOff();
      break;
    case kSphereMap:
      colour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      alpha(0, D3DTOP_DISABLE);
      colour(1, D3DTOP_DISABLE);
      blendOff();
      device_->SetTransform(D3DTS_TEXTURE0, &sphereMapMatrix());
      stage(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
      stage(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
      break;
    case kReflection2Layer:
      writeReflection();
      break;
    case kTransReflection2Layer:
      writeReflection();
      blendOn(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
      break;
    case kTransAdd:
      colour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      alpha(0, D3DTOP_DISABLE);
      colour(1, D3DTOP_DISABLE);
      blendOn(D3DBLEND_ONE, D3DBLEND_INVSRCCOLOR);
      break;
    case kTransAlphaChannel:
    case kTransAlphaChannelRef:
      colour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
      alpha(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
      colour(1, D3DTOP_DISABLE);
      alpha(1, D3DTOP_DISABLE);
      if (type_ == kTransAlphaChannel)
        blendOn(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
      else
        blendOff();
      device_->SetRenderState(D3DRS_ALPHAREF, type_ == kTransAlphaChannel
                                                  ? alphaReference(material.materialParam)
                                                  : 127u);
      device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
      device_->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
      break;
    case kTransVertexAlpha:
      colour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      alpha(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE);
      colour(1, D3DTOP_DISABLE);
      alpha(1, D3DTOP_DISABLE);
      blendOn(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
      break;
    case kOneTextureBlend:
      writeOneTextureBlend(material.materialParam);
      break;
    case kTransAlphaChannelVertexAlpha:
    case kTransAlphaChannelVertexAlphaAdd:
      colour(0, type_ == kTransAlphaChannelVertexAlpha ? D3DTOP_MODULATE : D3DTOP_ADD,
             D3DTA_TEXTURE, D3DTA_DIFFUSE);
      alpha(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      colour(1, D3DTOP_DISABLE);
      alpha(1, D3DTOP_DISABLE);
      blendOn(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
      break;
    default:
      break;
  }
}

void CD3D9FixedFunctionRenderer::writeReflection() {
  colour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
  alpha(0, D3DTOP_DISABLE);
  colour(1, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
  device_->SetTransform(D3DTS_TEXTURE1, &sphereMapMatrix());
  stage(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  stage(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
  blendOff();
}

void CD3D9FixedFunctionRenderer::writeOneTextureBlend(float materialParam) {
  const uint32_t packed = uint32_t(saturateToInt(materialParam));
  const uint32_t destination = packed & 0xFFu;
  const uint32_t source = (packed >> 8) & 0xFFu;
  const uint32_t modulation = (packed >> 16) & 0xFFu;
  if (source == 4 && destination == 0)
    blendOff();
  else
    blendOn(blendFactor(source), blendFactor(destination));
  const D3DTEXTUREOP op = modulation == 2   ? D3DTOP_MODULATE2X
                          : modulation == 4 ? D3DTOP_MODULATE4X
                                            : D3DTOP_MODULATE;
  colour(0, op, D3DTA_TEXTURE, D3DTA_DIFFUSE);
  if (isAlphaFactor(source) || isAlphaFactor(destination))
    alpha(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
  else
    alpha(0, D3DTOP_DISABLE);
  colour(1, D3DTOP_DISABLE);
}

void CD3D9FixedFunctionRenderer::OnUnsetMaterial() {
  switch (type_) {
    case kSphereMap:
      stage(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
      stage(0, D3DTSS_TEXCOORDINDEX, 0);
      device_->SetTransform(D3DTS_TEXTURE0, &identityMatrix());
      break;
    case kReflection2Layer:
    case kTransReflection2Layer:
      stage(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
      stage(1, D3DTSS_TEXCOORDINDEX, 1);
      device_->SetTransform(D3DTS_TEXTURE1, &identityMatrix());
      break;
    case kTransAlphaChannel:
    case kTransAlphaChannelRef:
    case kTransAlphaChannelVertexAlpha:
    case kTransAlphaChannelVertexAlphaAdd:
      device_->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
      break;
    default:
      break;
  }
}

void CD3D9FixedFunctionRenderer::stage(uint32_t index, D3DTEXTURESTAGESTATETYPE state,
                                       uint32_t value) {
  device_->SetTextureStageState(index, state, value);
}

void CD3D9FixedFunctionRenderer::colour(uint32_t index, D3DTEXTUREOP op) {
  stage(index, D3DTSS_COLOROP, op);
}

void CD3D9FixedFunctionRenderer::colour(uint32_t index, D3DTEXTUREOP op, uint32_t arg1) {
  colour(index, op);
  stage(index, D3DTSS_COLORARG1, arg1);
}

void CD3D9FixedFunctionRenderer::colour(uint32_t index, D3DTEXTUREOP op, uint32_t arg1,
                                        uint32_t arg2) {
  colour(index, op, arg1);
  stage(index, D3DTSS_COLORARG2, arg2);
}

void CD3D9FixedFunctionRenderer::alpha(uint32_t index, D3DTEXTUREOP op) {
  stage(index, D3DTSS_ALPHAOP, op);
}

void CD3D9FixedFunctionRenderer::alpha(uint32_t index, D3DTEXTUREOP op, uint32_t arg1) {
  alpha(index, op);
  stage(index, D3DTSS_ALPHAARG1, arg1);
}

void CD3D9FixedFunctionRenderer::alpha(uint32_t index, D3DTEXTUREOP op, uint32_t arg1,
                                       uint32_t arg2) {
  alpha(index, op, arg1);
  stage(index, D3DTSS_ALPHAARG2, arg2);
}

void CD3D9FixedFunctionRenderer::blendOn(uint32_t source, uint32_t destination) {
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device_->SetRenderState(D3DRS_SRCBLEND, source);
  device_->SetRenderState(D3DRS_DESTBLEND, destination);
}

void CD3D9FixedFunctionRenderer::blendOff() {
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

}  // namespace yvo
