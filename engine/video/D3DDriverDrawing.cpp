/*
 * Drawing shared by the Direct3D 8 and 9 drivers: primitives from user memory, 2D rectangles,
 * lines, pixels and images, stencil shadow volumes and the fill that darkens shadowed pixels. Each
 * path first puts the device in a render mode, writing that mode's full state only when
 * renderMode_ differs or transformationChanged_ is set, then draws straight from the caller's or a
 * local buffer. selectVertexType picks the vertex format and skips the write when lastVertexType_
 * already matches; engine vertices of the normal, two-coordinate and tangent types are copied into
 * Direct3D order before drawing. Api supplies the constants and calls that differ between the two
 * Direct3D versions.
 */
#include "engine/video/D3DDriverDrawing.h"

#include <cstring>
#include <vector>

#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/Vector3d.h"
#include "engine/video/D3D8DriverApi.h"
#include "engine/video/D3D9DriverApi.h"

namespace yvo {

namespace {

// Standard is position, colour and one coordinate pair, 12 + 4 + 8 = 24 bytes, the stride the 2D
// draws pass; the normal format adds 12 bytes for 36, the stride drawQuad36 uses.
constexpr uint32_t kFormatStandard = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr uint32_t kFormatNormal = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr uint32_t kFormatTwoCoords = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2;
// Coordinate sets 1 and 2 are declared as three floats each, for the tangent and binormal data.
constexpr uint32_t kFormatTangents = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX3 |
                                     D3DFVF_TEXCOORDSIZE3(1) | D3DFVF_TEXCOORDSIZE3(2);

// Render states take 32-bit integers, so float values go in bit for bit.
uint32_t floatBits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Two triangles, 0-1-2 and 0-2-3, over four corners given in order round the quad.
const uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Engine vertices of types 1 to 3 put the colour and first coordinates before the normal;
// Direct3D reads the normal first. Copies them into format order; the rest of each vertex
// (further coordinates) lies at the same offsets in both.
const void* toFormatOrder(const void* vertices, uint32_t count, uint32_t stride,
                          std::vector<uint8_t>& scratch) {
  // The returned pointer is scratch's buffer and stays valid only while scratch lives unresized.
  scratch.resize(size_t(count) * stride);
  const auto* from = static_cast<const uint8_t*>(vertices);
  uint8_t* to = scratch.data();
  for (uint32_t i = 0; i < count; ++i, from += stride, to += stride) {
    std::memcpy(to, from, 12);                     // position
    std::memcpy(to + 12, from + 24, 12);           // normal
    std::memcpy(to + 24, from + 12, 12);           // colour and first coordinates
    // A 36-byte stride copies nothing here; larger strides carry the later coordinates across
    // unchanged.
    std::memcpy(to + 36, from + 36, stride - 36);  // the rest, unchanged
  }
  return scratch.data();
}

}  // namespace

template <typename Api>
void D3DDriverDrawing<Api>::selectVertexType(int32_t vertexType) {
  // The shadow-volume path sets lastVertexType_ to -1 so the next call here writes the format
  // again.
  if (vertexType == lastVertexType_) return;
  setVertexType(vertexType);
}

template <typename Api>
void D3DDriverDrawing<Api>::setVertexType(int32_t vertexType) {
  // Recorded before the switch, so an unknown type is remembered even though no format is written
  // for it.
  lastVertexType_ = vertexType;
  uint32_t format = 0;
  switch (vertexType) {
    case kVertexStandard:
      format = kFormatStandard;
      break;
    case kVertexNormal:
      format = kFormatNormal;
      break;
    case kVertexTwoCoords:
      format = kFormatTwoCoords;
      break;
    case kVertexTangents:
      format = kFormatTangents;
      break;
    default:
      return;
  }
  if (FAILED(Api::setVertexFormat(device_, format))) logLine("Could not set vertex Shader.", 3);
}

template <typename Api>
void D3DDriverDrawing<Api>::drawPrimitives(const void* vertices, uint32_t vertexCount,
                                           const void* indices, uint32_t primitiveCount,
                                           int32_t vertexType, int32_t indexType,
                                           int32_t primitiveType) {
  // Rejected counts return before the base class records the draw; accepted ones are recorded even
  // when nothing reaches the device.
  if (!checkPrimitiveCount(primitiveCount)) return;
  CNullDriver::drawPrimitives(vertices, vertexCount, indices, primitiveCount, vertexType, indexType,
                              primitiveType);
  if (!device_ || vertexCount == 0 || primitiveCount == 0) return;
  // Quad strips through polygons have no Direct3D primitive type and are not drawn.
  if (primitiveType >= kPrimitiveQuadStrip && primitiveType <= kPrimitivePolygon) return;
  if (primitiveType < kPrimitivePoints || primitiveType > kPrimitivePointSprites) return;

  selectVertexType(vertexType);
  uint32_t stride = getVertexStride(vertexType);
  // A stride of 0 falls back to 24, the standard vertex size.
  if (stride == 0) stride = 24;
  // Any index type other than 16-bit is treated as 32-bit.
  const D3DFORMAT indexFormat = indexType == kIndex16Bit ? D3DFMT_INDEX16 : D3DFMT_INDEX32;
  bool ready = false;
  // Re-entering the current mode refreshes its states; in any other mode, such as a shadow mode,
  // ready stays false and nothing is drawn.
  if (renderMode_ == kMode2D) {
    ready = enter2DMode();
  } else if (renderMode_ == kMode3D) {
    ready = enter3DMode();
  }
  if (!ready) return;

  std::vector<uint8_t> scratch;
  // Only these three types have the normal after the colour; standard vertices are already in
  // format order.
  if (vertexType >= kVertexNormal && vertexType <= kVertexTangents && vertices) {
    vertices = toFormatOrder(vertices, vertexCount, stride, scratch);
  }

  switch (primitiveType) {
    case kPrimitivePoints:
    case kPrimitivePointSprites: {
      const bool sprites = primitiveType == kPrimitivePointSprites;
      // The point size is the material thickness; scale factors A = B = 0 and C = 1 make the size
      // shrink in proportion to distance from the eye.
      if (sprites) setRenderState(D3DRS_POINTSPRITEENABLE, 1);
      setRenderState(D3DRS_POINTSCALEENABLE, 1);
      setRenderState(D3DRS_POINTSIZE, floatBits(material_.thickness));
      setRenderState(D3DRS_POINTSCALE_C, floatBits(1.0f));
      setRenderState(D3DRS_POINTSIZE_MIN, floatBits(0.0f));
      setRenderState(D3DRS_POINTSCALE_A, floatBits(0.0f));
      setRenderState(D3DRS_POINTSCALE_B, floatBits(0.0f));
      device_->DrawIndexedPrimitiveUP(D3DPT_POINTLIST, 0, vertexCount, primitiveCount, indices,
                                      indexFormat, vertices, stride);
      // Point scaling and sprites are switched off again so later draws are not affected.
      setRenderState(D3DRS_POINTSCALEENABLE, 0);
      if (sprites) setRenderState(D3DRS_POINTSPRITEENABLE, 0);
      break;
    }
    case kPrimitiveLineStrip:
    case kPrimitiveLineLoop:
      // Unindexed line strips use DrawPrimitiveUP only where Api says that works; otherwise the
      // indexed call is used even with no index list.
      if (indices || !Api::kDrawsUnindexedLineStrips) {
        device_->DrawIndexedPrimitiveUP(D3DPT_LINESTRIP, 0, vertexCount, primitiveCount, indices,
                                        indexFormat, vertices, stride);
      } else {
        device_->DrawPrimitiveUP(D3DPT_LINESTRIP, primitiveCount, vertices, stride);
      }
      if (primitiveType == kPrimitiveLineLoop) {
        const uint16_t closing[2] = {0, uint16_t(primitiveCount)};
        device_->DrawIndexedPrimitiveUP(D3DPT_LINELIST, 0, vertexCount, 1, closing, D3DFMT_INDEX16,
                                        vertices, stride);
      }
      break;
    default: {
      // Lines, triangle strips and fans map directly; every other remaining type is drawn as a
      // triangle list.
      const D3DPRIMITIVETYPE type = primitiveType == kPrimitiveLines           ? D3DPT_LINELIST
                                    : primitiveType == kPrimitiveTriangleStrip ? D3DPT_TRIANGLESTRIP
                                    : primitiveType == kPrimitiveTriangleFan   ? D3DPT_TRIANGLEFAN
                                                                               : D3DPT_TRIANGLELIST;
      if (indices) {
        device_->DrawIndexedPrimitiveUP(type, 0, vertexCount, primitiveCount, indices, indexFormat,
                                        vertices, stride);
      } else {
        device_->DrawPrimitiveUP(type, primitiveCount, vertices, stride);
      }
      break;
    }
  }
}

template <typename Api>
void D3DDriverDrawing<Api>::drawRectangleGradient(const Rect& area, Color leftTop, Color rightTop,
                                                  Color leftBottom, Color rightBottom,
                                                  const Rect* clip) {
  if (!device_) return;
  Rect r = area;
  // Intersects with the clip: right and bottom only move in, left and top only move out, and a
  // crossed edge is pulled back to make a zero-size rectangle.
  if (clip) {
    if (clip->right < r.right) r.right = clip->right;
    if (clip->bottom < r.bottom) r.bottom = clip->bottom;
    if (clip->left > r.left) r.left = clip->left;
    if (clip->top > r.top) r.top = clip->top;
    if (r.top > r.bottom) r.top = r.bottom;
    if (r.left > r.right) r.left = r.right;
  } else if (r.right < r.left) {
    return;
  }
  // Area (10, 10, 50, 50) clipped by (60, 0, 100, 100) has left pulled back from 60 to 50, so a
  // zero-width quad is still drawn rather than returned early.
  if (r.bottom < r.top) return;
  const float left = float(r.left);
  const float top = float(r.top);
  const float right = float(r.right);
  const float bottom = float(r.bottom);
  const Vertex2D vertices[4] = {{left, top, 0.0f, leftTop, 0.0f, 0.0f},
                                {right, top, 0.0f, rightTop, 0.0f, 0.0f},
                                {right, bottom, 0.0f, rightBottom, 0.0f, 0.0f},
                                {left, bottom, 0.0f, leftBottom, 0.0f, 0.0f}};
  enter2DMode();
  // Stage 0 is unbound so the quad shows only its vertex colours.
  unbindStage0();
  selectVertexType(kVertexStandard);
  device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, kQuadIndices, D3DFMT_INDEX16,
                                  vertices, 24);
}

template <typename Api>
void D3DDriverDrawing<Api>::drawLine2D(const Position2d& start, const Position2d& end,
                                       Color color) {
  if (!device_) return;
  const Vertex2D vertices[2] = {{float(start.x), float(start.y), 0.0f, color, 0.0f, 0.0f},
                                {float(end.x), float(end.y), 0.0f, color, 0.0f, 0.0f}};
  enter2DMode();
  unbindStage0();
  selectVertexType(kVertexStandard);
  device_->DrawPrimitiveUP(D3DPT_LINELIST, 1, vertices, 24);
}

template <typename Api>
void D3DDriverDrawing<Api>::drawPixel(uint32_t x, uint32_t y, Color color) {
  if (!device_) return;
  const Dimension2d size = getRenderTargetSize();
  // A coordinate equal to the width or height passes this test.
  if (x > uint32_t(size.width) || y > uint32_t(size.height)) return;
  const Vertex2D vertex{float(x), float(y), 0.0f, color, 0.0f, 0.0f};
  enter2DMode();
  unbindStage0();
  selectVertexType(kVertexStandard);
  device_->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &vertex, 24);
}

template <typename Api>
void D3DDriverDrawing<Api>::setIdentityTransforms() {
  D3DMATRIX identity;
  // All three transforms are set to identity so 2D positions reach the rasteriser unchanged.
  std::memcpy(identity.m, identity_.data(), sizeof identity.m);
  device_->SetTransform(D3DTS_VIEW, &identity);
  device_->SetTransform(D3DTS_WORLD, &identity);
  device_->SetTransform(D3DTS_PROJECTION, &identity);
}

template <typename Api>
void D3DDriverDrawing<Api>::releaseCurrentRendererIn3D() {
  // The material renderer is told to unset only when leaving 3D mode, as the shadow and 2D paths
  // do.
  if (renderMode_ != kMode3D) return;
  if (IMaterialRenderer* renderer = getMaterialRenderer(material_.materialType)) {
    renderer->OnUnsetMaterial();
  }
}

template <typename Api>
void D3DDriverDrawing<Api>::applyImageStates(bool alpha, bool texture, bool alphaChannel) {
  // The full 2D state is written on entering 2D or after a transform change; the texture and blend
  // states below are written on every call.
  if (renderMode_ != kMode2D || transformationChanged_) {
    setIdentityTransforms();
    setRenderState(D3DRS_ZENABLE, 0);
    setRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    setRenderState(D3DRS_LIGHTING, 0);
    setRenderState(D3DRS_FOGENABLE, 0);
    if (Api::kImageStatesDisableSpecular) setRenderState(D3DRS_SPECULARENABLE, 0);
    // Only stage 0 is used in 2D, so stages 1 to 3 are turned off.
    for (uint32_t stage = 1; stage < 4; ++stage) {
      device_->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
      device_->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    setRenderState(D3DRS_STENCILENABLE, 0);
    setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    for (uint32_t stage = 0; stage < Api::kImageAddressStages; ++stage) {
      Api::setSamplerState(device_, stage, Api::kAddressU, D3DTADDRESS_WRAP);
      Api::setSamplerState(device_, stage, Api::kAddressV, D3DTADDRESS_WRAP);
    }
    device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    device_->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    D3DMATRIX identity;
    std::memcpy(identity.m, identity_.data(), sizeof identity.m);
    device_->SetTransform(D3DTS_TEXTURE0, &identity);
    transformationChanged_ = 0;
    // Must run before renderMode_ becomes kMode2D below, since it acts only while the mode is
    // still 3D.
    releaseCurrentRendererIn3D();
  }
  renderMode_ = kMode2D;

  // Four cases: a texture with its alpha channel blends by texture alpha (times vertex alpha when
  // alpha is set); a texture with vertex alpha only takes the alpha op's second argument; no
  // texture with alpha takes diffuse alpha; every opaque case falls through to the end.
  if (texture) {
    Api::setSamplerState(device_, 0, Api::kMinFilter, Api::kImageFilter);
    Api::setSamplerState(device_, 0, Api::kMipFilter, Api::kImageMipFilter);
    Api::setSamplerState(device_, 0, Api::kMagFilter, Api::kImageFilter);
    if (alphaChannel) {
      setStageColor(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      if (alpha) {
        setStageAlpha(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      } else {
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
      }
      setBlend(true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
      return;
    }
    if (alpha) {
      device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
      device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
      setBlend(true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
      return;
    }
  } else if (alpha) {
    setStageColor(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    setBlend(true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    return;
  }
  // Opaque drawing: colour is texture times diffuse, alpha off and blending off.
  setStageColor(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  setBlend(false, 0, 0);
}

template <typename Api>
void D3DDriverDrawing<Api>::drawQuad36(const void* vertices) {
  // 36 bytes is the normal-type vertex: position, normal, colour and one coordinate pair, already
  // in format order.
  device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, kQuadIndices, D3DFMT_INDEX16,
                                  vertices, 36);
}

template <typename Api>
void D3DDriverDrawing<Api>::stretchedQuad(IDriverTexture* texture, const Rect& destination,
                                          const Rect& source, const Color* colors,
                                          FormatVertex (&quad)[4]) const {
  const Dimension2d image = texture->getImageSize();
  const float iw = float(image.width);
  const float ih = float(image.height);
  // Texture coordinates are source edges over image size: a source left of 64 in a 256-wide image
  // gives u0 = 0.25.
  const float u0 = float(source.left) / iw;
  const float v0 = float(source.top) / ih;
  const float u1 = float(source.right) / iw;
  const float v1 = float(source.bottom) / ih;
  const Dimension2d target = getRenderTargetSize();
  const float w = float(target.width);
  const float h = float(target.height);
  // Pixel to clip space: on an 800-wide target x = 200 maps to -0.5; y is flipped so row 0 maps to
  // 1.
  const auto clipX = [&](int32_t x) { return float(x) * 2.0f / w - 1.0f; };
  const auto clipY = [&](int32_t y) { return 1.0f - float(y) * 2.0f / h; };
  const Color white(0xFFFFFFFFu);
  // The colour array runs upper-left, lower-left, lower-right, upper-right; without one every
  // corner is white.
  const Color upperLeft = colors ? colors[0] : white;
  const Color lowerLeft = colors ? colors[1] : white;
  const Color lowerRight = colors ? colors[2] : white;
  const Color upperRight = colors ? colors[3] : white;
  quad[0] = formatVertex(clipX(destination.left), clipY(destination.top), 0.0f, upperLeft, u0, v0);
  quad[1] =
      formatVertex(clipX(destination.right), clipY(destination.top), 0.0f, upperRight, u1, v0);
  quad[2] =
      formatVertex(clipX(destination.right), clipY(destination.bottom), 0.0f, lowerRight, u1, v1);
  quad[3] =
      formatVertex(clipX(destination.left), clipY(destination.bottom), 0.0f, lowerLeft, u0, v1);
}

template <typename Api>
void D3DDriverDrawing<Api>::drawImage(IDriverTexture* texture, const Position2d& position,
                                      const Rect& source, const Rect* clip, Color color,
                                      bool useAlphaChannel) {
  if (!device_ || !texture) return;
  Position2d at = position;
  Rect from = source;
  int32_t width = source.getWidth();
  int32_t height = source.getHeight();
  // Moving the left or top edge in also moves the source start by the same amount: at.x = -10 with
  // width 50 becomes at.x = 0, width 40, source left + 10.
  const auto cut = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (at.x < left) {
      const int32_t d = left - at.x;
      width -= d;
      from.left += d;
      at.x = left;
    }
    // The right and bottom edges only shorten the size; the source end is derived from the size
    // later.
    if (at.x + width > right) width = right - at.x;
    if (at.y < top) {
      const int32_t d = top - at.y;
      height -= d;
      from.top += d;
      at.y = top;
    }
    if (at.y + height > bottom) height = bottom - at.y;
  };
  // Cut by the clip first and then by the render target, so the result lies inside both.
  if (clip) cut(clip->left, clip->top, clip->right, clip->bottom);
  const Dimension2d target = getRenderTargetSize();
  cut(0, 0, target.width, target.height);
  if (width < 1 || height < 1) return;

  const Dimension2d image = texture->getImageSize();
  const float iw = float(image.width);
  const float ih = float(image.height);
  // The half-texel offset centres each sample on its texel; u1 spans exactly width texels from
  // there.
  const float u0 = (float(from.left) + 0.5f) / iw;
  const float u1 = (float(from.left) + 0.5f + float(width)) / iw;
  const float v0 = (float(from.top) + 0.5f) / ih;
  const float v1 = (float(from.top) + 0.5f + float(height)) / ih;
  // Clip-space mapping about the target's centre: on 800 x 600, at (0, 0) with width 100 gives
  // left -1, right -0.75 and top 1.
  const int32_t halfW = target.width / 2;
  const int32_t halfH = target.height / 2;
  const float sx = 2.0f / float(target.width);
  const float sy = 2.0f / float(target.height);
  const float left = float(at.x - halfW) * sx;
  const float right = float(at.x + width - halfW) * sx;
  const float top = float(halfH - at.y) * sy;
  const float bottom = float(halfH - (at.y + height)) * sy;

  // Vertex alpha below 255 turns on blending.
  applyImageStates(color.getAlpha() < 0xFF, true, useAlphaChannel);
  bindTexture(0, texture);
  const FormatVertex vertices[4] = {formatVertex(left, top, 0.0f, color, u0, v0),
                                    formatVertex(right, top, 0.0f, color, u1, v0),
                                    formatVertex(right, bottom, 0.0f, color, u1, v1),
                                    formatVertex(left, bottom, 0.0f, color, u0, v1)};
  // The vertices are already in format order and go straight to drawQuad36, not through
  // drawPrimitives' reordering.
  selectVertexType(kVertexNormal);
  drawQuad36(vertices);
}

template <typename Api>
void D3DDriverDrawing<Api>::applyShadowVolumeStates(bool zFail) {
  const int32_t mode = zFail ? kModeShadowZFail : kModeShadowZPass;
  if ((renderMode_ != kModeShadowZFail && renderMode_ != kModeShadowZPass) ||
      transformationChanged_) {
    // Assumes view, world and projection are consecutive; the engine's own matrices are used
    // because shadow volumes are world geometry.
    for (int32_t i = kTransformView; i <= kTransformProjection; ++i) {
      D3DMATRIX m;
      std::memcpy(m.m, matrices_[i].data(), sizeof m.m);
      device_->SetTransform(i == kTransformView    ? D3DTS_VIEW
                            : i == kTransformWorld ? D3DTS_WORLD
                                                   : D3DTS_PROJECTION,
                            &m);
    }
    transformationChanged_ = 0;
    // Unbinds each bound texture and clears its cache slot so a later bind sets it again.
    for (uint32_t stage = 0; stage < 4; ++stage) {
      if (!currentTextures_[stage]) continue;
      device_->SetTexture(stage, nullptr);
      device_->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
      currentTextures_[stage] = nullptr;
    }
    for (uint32_t stage = 0; stage < 4; ++stage) {
      device_->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
      device_->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    // Position only, matching the 12-byte stride of the volume draws; -1 makes the next
    // selectVertexType write its format.
    Api::setVertexFormat(device_, D3DFVF_XYZ);
    lastVertexType_ = -1;
    // The volumes must change only the stencil: no depth writes, stencil on, flat shading.
    setRenderState(D3DRS_ZWRITEENABLE, 0);
    setRenderState(D3DRS_STENCILENABLE, 1);
    setRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    releaseCurrentRendererIn3D();
  }
  // Written when switching into this variant; the operation each pass changes is set by the draw
  // lambda in drawStencilShadowVolume.
  if (renderMode_ != mode) {
    setRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    setRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    setRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
    if (zFail) {
      setRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
      setRenderState(D3DRS_STENCILREF, 0);
    } else {
      setRenderState(D3DRS_STENCILREF, 1);
    }
    setRenderState(D3DRS_STENCILMASK, 0xFFFFFFFFu);
    setRenderState(D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu);
    // Source times zero plus destination times one leaves the colour buffer unchanged.
    setBlend(true, D3DBLEND_ZERO, D3DBLEND_ONE);
  }
  renderMode_ = mode;
}

template <typename Api>
void D3DDriverDrawing<Api>::drawStencilShadowVolume(const Vector3d* triangles, int32_t vertexCount,
                                                    bool zFail) {
  if (!device_ || !stencilBuffer_ || vertexCount <= 0 || !triangles) return;
  applyShadowVolumeStates(zFail);
  // Whole triangles only: 10 vertices draw 3 triangles and the tenth is ignored.
  const uint32_t count = uint32_t(vertexCount) / 3;
  const auto draw = [&](uint32_t cull, D3DRENDERSTATETYPE op, uint32_t value) {
    setRenderState(D3DRS_CULLMODE, cull);
    setRenderState(op, value);
    if (count > 0) device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, count, triangles, 12);
  };
  // With Direct3D's clockwise front faces, z-fail counts back faces up and front faces down where
  // depth fails; z-pass counts front faces up and back faces down where depth passes.
  if (zFail) {
    draw(D3DCULL_CW, D3DRS_STENCILZFAIL, D3DSTENCILOP_INCRSAT);
    draw(D3DCULL_CCW, D3DRS_STENCILZFAIL, D3DSTENCILOP_DECRSAT);
  } else {
    draw(D3DCULL_CCW, D3DRS_STENCILPASS, D3DSTENCILOP_INCRSAT);
    draw(D3DCULL_CW, D3DRS_STENCILPASS, D3DSTENCILOP_DECRSAT);
  }
}

template <typename Api>
void D3DDriverDrawing<Api>::applyStencilFillStates(bool alpha) {
  // A pixel passes when 1 <= its stencil value, so any pixel inside at least one volume is
  // darkened and pixels at 0 are left alone.
  if (renderMode_ != kModeStencilFill || transformationChanged_) {
    setIdentityTransforms();
    setRenderState(D3DRS_ZENABLE, 0);
    setRenderState(D3DRS_LIGHTING, 0);
    setRenderState(D3DRS_FOGENABLE, 0);
    for (uint32_t stage = 1; stage < 4; ++stage) {
      device_->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
      device_->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    setRenderState(D3DRS_STENCILREF, 1);
    setRenderState(D3DRS_STENCILFUNC, D3DCMP_LESSEQUAL);
    setRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    setRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    setRenderState(D3DRS_STENCILMASK, 0xFFFFFFFFu);
    setRenderState(D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu);
    setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    setStageColor(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    transformationChanged_ = 0;
  }
  if (alpha) {
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    setBlend(true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  } else {
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    setBlend(false, 0, 0);
  }
  renderMode_ = kModeStencilFill;
}

template <typename Api>
void D3DDriverDrawing<Api>::drawStencilShadow(bool clearStencil, Color leftTop, Color rightTop,
                                              Color leftBottom, Color rightBottom) {
  if (!device_ || !stencilBuffer_) return;
  bool alpha = false;
  // Blending is needed if any corner is partly transparent.
  for (Color c : {leftTop, rightTop, leftBottom, rightBottom}) alpha |= c.getAlpha() < 0xFF;
  applyStencilFillStates(alpha);
  unbindStage0();
  // FormatVertex uses the 36-byte normal-type layout.
  selectVertexType(kVertexNormal);
  // The colours go to the corners in the order given, the first at clip-space (1, 1).
  const FormatVertex vertices[4] = {formatVertex(1.0f, 1.0f, 0.0f, leftTop, 0.0f, 0.0f),
                                    formatVertex(1.0f, -1.0f, 0.0f, rightTop, 0.0f, 1.0f),
                                    formatVertex(-1.0f, 1.0f, 0.0f, leftBottom, 1.0f, 0.0f),
                                    formatVertex(-1.0f, -1.0f, 0.0f, rightBottom, 1.0f, 1.0f)};
  // Two triangles over the corners (1, 1), (1, -1), (-1, 1), (-1, -1), covering the whole
  // clip-space square.
  const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
  device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16, vertices,
                                  36);
  // Clearing afterwards lets the next set of volumes count up from 0.
  if (clearStencil) device_->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
}

// Explicit instantiations make these definitions available for both Direct3D versions.
template class D3DDriverDrawing<D3D8DriverApi>;
template class D3DDriverDrawing<D3D9DriverApi>;

}  // namespace yvo
