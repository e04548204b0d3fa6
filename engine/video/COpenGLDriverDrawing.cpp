/*
 * Draws for the OpenGL driver through the fixed-function pipeline: primitive arrays, 2-D images,
 * rectangles, lines and pixels, stencil shadows, and screenshots. drawPrimitives checks the
 * caller's arrays against what GL will read, repacks vertex colours into colorBuffer_, enables the
 * client arrays for the vertex layout, draws, and disables them again. The image calls go through
 * bindImageTexture, which runs setRenderStates2DMode; from 3-D mode that unsets the last material
 * renderer and sets resetRenderStates_ so the next material is applied whole. keepPresentedFrame
 * copies each frame about to be presented into presentedFrame_, and takeScreenshot reads that copy
 * while presentedFrameCurrent_ holds, else the front buffer.
 */
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/MathUtils.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/COpenGLDriver.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/IDriverTexture.h"
#include "engine/video/IMaterialRenderer.h"

namespace yvo {

namespace {

// Any type not listed, points and point sprites among them, draws GL_POINTS.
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

// The number of vertices (or indices) GL reads for p primitives: 5 triangle-strip primitives read
// 7, 3 quads read 12; line loops, polygons and points read p.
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

// Whether the caller's arrays hold what the primitives need, logging one line when not: GL
// reads as many vertices (or indices) as the primitive count asks for, whatever was given.
bool arraysCoverPrimitives(uint32_t vertexCount, const void* indices, int32_t indexType,
                           uint32_t drawnCount) {
  // Messages longer than the buffer are cut by snprintf.
  char line[160];
  // Unindexed draws read vertices 0 to drawnCount-1 in order, so drawnCount must not exceed
  // vertexCount.
  if (indices == nullptr) {
    if (drawnCount <= vertexCount) return true;
    std::snprintf(line, sizeof line,
                  "Could not draw primitives, they need %u vertices but %u were given.", drawnCount,
                  vertexCount);
    CLogWriter::getInstance()->log(line, 3);
    return false;
  }
  // The index array is read for drawnCount entries and each must name a given vertex: with 4
  // vertices, index 4 fails.
  for (uint32_t i = 0; i < drawnCount; ++i) {
    // Indices are 16-bit unless kIndex32Bit, the same choice glDrawElements gets below.
    const uint32_t index = indexType == kIndex32Bit ? static_cast<const uint32_t*>(indices)[i]
                                                    : static_cast<const uint16_t*>(indices)[i];
    if (index < vertexCount) continue;
    std::snprintf(line, sizeof line,
                  "Could not draw primitives, index %u names a vertex past the %u given.", index,
                  vertexCount);
    CLogWriter::getInstance()->log(line, 3);
    return false;
  }
  return true;
}

void glColor(Color color) {
  glColor4ub(GLubyte(color.getRed()), GLubyte(color.getGreen()), GLubyte(color.getBlue()),
             GLubyte(color.getAlpha()));
}

// A rectangle of zero width or height still counts as valid.
bool isValidRect(const Rect& r) {
  return r.right >= r.left && r.bottom >= r.top;
}

// Cuts the target (and the source's left/top edges alike) to a box; false when nothing is left.
bool cutToBox(int32_t& x, int32_t& y, int32_t& width, int32_t& height, Rect& source,
              const Rect& box) {
  // Left or top overrun moves the target edge and the source edge together: x -5, width 20, box
  // left 0 gives x 0, width 15, source.left +5. Right and bottom overruns shrink only the size,
  // since callers use source.left/top plus the size.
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

// Divisors that turn texel positions into texture coordinates; an empty image counts as one
// texel so nothing divides by zero.
void imageScale(const IDriverTexture& texture, float& w, float& h) {
  const Dimension2d size = texture.getImageSize();
  w = size.width > 0 ? float(size.width) : 1.0f;
  h = size.height > 0 ? float(size.height) : 1.0f;
}

// Limits drawing to the clip, if any; false when the clip itself is invalid.
bool scissorToClip(const Rect* clip, const Dimension2d& target) {
  // glScissor counts y from the bottom, so the clip is flipped: on a 600-high target a clip bottom
  // of 500 gives y 100. Scissoring stays on; the callers turn it off after drawing.
  if (clip != nullptr) {
    if (!isValidRect(*clip)) return false;
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip->left, target.height - clip->bottom, clip->getWidth(), clip->getHeight());
  }
  return true;
}

// A rectangle intersected with the clip; without one an invalid rectangle is refused.
bool cutRectangle(Rect& r, const Rect* clip) {
  // With a clip the rectangle is never refused: an empty intersection collapses to zero size. Left
  // 10, right 20 against a clip from 30 to 40 keeps right 20 and pulls left from 30 back to 20.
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

// Selects the client unit that the array pointers below apply to; nothing happens without
// multitexturing or the entry point.
void COpenGLDriver::selectClientUnit(int32_t unit) {
  if (extensions_.multiTexture && extensions_.pGlClientActiveTextureARB != nullptr)
    extensions_.pGlClientActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0_ARB + unit));
}

void COpenGLDriver::drawPrimitives(const void* vertices, uint32_t vertexCount, const void* indices,
                                   uint32_t primitiveCount, int32_t vertexType, int32_t indexType,
                                   int32_t primitiveType) {
  // Empty or missing input draws nothing and leaves all GL state alone.
  if (primitiveCount == 0 || vertexCount == 0 || vertices == nullptr) return;
  // A count that checkPrimitiveCount rejects draws nothing.
  if (!checkPrimitiveCount(primitiveCount)) return;
  const uint32_t stride = getVertexStride(vertexType);
  // A vertex type for which getVertexStride gives 0 draws nothing.
  if (stride == 0) return;
  // The same count is later handed to glDrawArrays or glDrawElements.
  const GLsizei count = drawnVertexCount(primitiveType, primitiveCount);
  if (!arraysCoverPrimitives(vertexCount, indices, indexType, uint32_t(count))) return;
  // The base driver's handling runs only for draws that passed every check above.
  CNullDriver::drawPrimitives(vertices, vertexCount, indices, primitiveCount, vertexType, indexType,
                              primitiveType);

  const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
  // The colour buffer only grows. Each vertex's packed Color sits at byte 12 of the vertex; its
  // channels are written as R, G, B, A bytes so glColorPointer can read them tightly packed with
  // stride 0.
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

  // renderMode_ 1 is the 2-D mode set by setRenderStates2DMode: draws made while in 2-D stay in
  // 2-D, any other mode enters 3-D.
  if (renderMode_ == 1)
    enter2DMode();
  else
    enter3DMode();

  const bool points = primitiveType == kPrimitivePoints || primitiveType == kPrimitivePointSprites;
  selectClientUnit(0);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  // Points get no texture coordinate array.
  if (!points) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // Every vertex type except the standard one gets a normal array at byte 24.
  if (vertexType != kVertexStandard) glEnableClientState(GL_NORMAL_ARRAY);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, colorBuffer_.data());
  glVertexPointer(3, GL_FLOAT, GLsizei(stride), bytes);
  glTexCoordPointer(2, GL_FLOAT, GLsizei(stride), bytes + 16);
  glNormalPointer(GL_FLOAT, GLsizei(stride), bytes + 24);

  // Counts the client units above 0 given coordinates, so the tear-down disables exactly those.
  int32_t extraUnits = 0;
  if (extensions_.multiTexture) {
    // Standard and normal vertices have one coordinate set; with a texture on unit 1 it reuses
    // unit 0's coordinates at byte 16.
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

  // Without GL_ARB_point_sprite, point sprites are drawn as plain points.
  const bool sprites =
      primitiveType == kPrimitivePointSprites && extensions_.hasExtension("GL_ARB_point_sprite");
  if (points) {
    // The point size is the material thickness clamped to the hardware range: thickness 0 with a
    // range of 1 to 64 gives 1.
    float size = material_.thickness;
    if (size < extensions_.pointSizeRange[0]) size = extensions_.pointSizeRange[0];
    if (size > extensions_.pointSizeRange[1]) size = extensions_.pointSizeRange[1];
    glPointSize(size);
    if (extensions_.pGlPointParameterfARB != nullptr &&
        extensions_.pGlPointParameterfvARB != nullptr) {
      // Attenuation coefficients constant 1, linear 1, quadratic 0 shrink points with distance;
      // the clamped size is also their maximum.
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
  // The index type matches the width that arraysCoverPrimitives checked.
  if (indices != nullptr)
    glDrawElements(mode, count, indexType == kIndex32Bit ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   indices);
  else
    glDrawArrays(mode, 0, count);

  // Sprite coordinate replacement is undone so later points are drawn plain.
  if (sprites) {
    glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, GL_FALSE);
    glDisable(GL_POINT_SPRITE_ARB);
  }
  // Disables the extra units from the highest down, then leaves client unit 0 selected for the
  // arrays of unit 0.
  for (int32_t unit = extraUnits; unit > 0; --unit) {
    selectClientUnit(unit);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  selectClientUnit(0);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  // Disabling an array that was never enabled does nothing, so the normal array needs no condition
  // here.
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void COpenGLDriver::setRenderStates2DMode(bool alpha, bool texture, bool alphaChannel) {
  // The full 2-D setup runs only when not yet in 2-D or when transformationChanged_ is set. From
  // 3-D (mode 2) the last material's renderer is unset and a plain material without z-buffer or
  // lighting is applied against it.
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
      // lastMaterial_ now matches what GL holds, so the next material is compared with the plain
      // one.
      lastMaterial_ = plain;
    }
    loadPixelProjection();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A fraction-of-a-pixel offset, so that primitives given at whole pixel coordinates rasterise
    // onto the intended pixels.
    glTranslatef(0.375f, 0.375f, 0.0f);
    // The texture matrix is reset too; the matrix mode is left at GL_TEXTURE.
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

  // With the texture's alpha, colour and alpha come from texture times vertex colour (alpha from
  // the texture alone when the colour is opaque); with only colour alpha, alpha comes from the
  // vertex colour; with neither, colours modulate and blending is off.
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
    // Without a texture, blending is on only for a translucent colour.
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

// The 2-D states come first and units 1 and up are unbound, so only unit 0 can affect the image.
bool COpenGLDriver::bindImageTexture(IDriverTexture* texture, bool alpha, bool useAlphaChannel) {
  setRenderStates2DMode(alpha, true, useAlphaChannel);
  disableTextures(1);
  // A texture the driver refuses leaves the 2-D states set but draws nothing.
  if (!setActiveTexture(0, texture)) return false;
  // Applied after binding, so the filter lands on the texture being drawn, not the one before.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return true;
}

void COpenGLDriver::drawImage(IDriverTexture* texture, const Position2d& position,
                              const Rect& source, const Rect* clip, Color color,
                              bool useAlphaChannel) {
  // A null texture or an inverted source rectangle draws nothing.
  if (texture == nullptr || !isValidRect(source)) return;
  int32_t x = position.x;
  int32_t y = position.y;
  int32_t width = source.getWidth();
  int32_t height = source.getHeight();
  Rect cut = source;
  // Cut by the clip, then by the render target: at x 790 on an 800-wide target a 40-wide source
  // keeps width 10, and the texture coordinates below end at source.left + 10.
  if (clip != nullptr && !cutToBox(x, y, width, height, cut, *clip)) return;
  const Dimension2d target = getRenderTargetSize();
  if (!cutToBox(x, y, width, height, cut, Rect(0, 0, target.width, target.height))) return;

  // Blending turns on only for a colour with alpha below 255.
  if (!bindImageTexture(texture, color.getAlpha() < 255, useAlphaChannel)) return;
  float w, h;
  imageScale(*texture, w, h);
  // The coordinates come from the cut source and cut size, so each texel still covers one pixel
  // after cutting.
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

// Unlike drawImage, the source is not checked and the clip is applied by scissoring rather than by
// cutting.
void COpenGLDriver::drawImageStretched(IDriverTexture* texture, const Rect& destination,
                                       const Rect& source, const Rect* clip, const Color* colors,
                                       bool useAlphaChannel) {
  if (texture == nullptr) return;
  float w, h;
  imageScale(*texture, w, h);
  const float u0 = source.left / w;
  const float v0 = source.top / h;
  const float u1 = source.right / w;
  const float v1 = source.bottom / h;
  // Without colours all corners are opaque white, so blending follows useAlphaChannel alone.
  static const Color kWhite[4] = {Color(0xFFFFFFFFu), Color(0xFFFFFFFFu), Color(0xFFFFFFFFu),
                                  Color(0xFFFFFFFFu)};
  const Color* c = colors != nullptr ? colors : kWhite;
  // One translucent corner is enough to turn blending on for the whole quad.
  const bool alpha = c[0].getAlpha() < 255 || c[1].getAlpha() < 255 || c[2].getAlpha() < 255 ||
                     c[3].getAlpha() < 255;
  if (!bindImageTexture(texture, alpha, useAlphaChannel)) return;
  // An invalid clip returns after the texture is bound but before anything is drawn.
  if (!scissorToClip(clip, getRenderTargetSize())) return;
  glBegin(GL_QUADS);
  // The colour array is read as left-top, left-bottom, right-bottom, right-top: c[0], c[3], c[2]
  // and c[1] go to the corners in drawing order.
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
  // Scissoring is turned off only where scissorToClip turned it on.
  if (clip != nullptr) glDisable(GL_SCISSOR_TEST);
}

void COpenGLDriver::drawImageBatch(IDriverTexture* texture, const Position2d& position,
                                   const Array<Rect>& sourceRects, const Array<int32_t>& indices,
                                   const Rect* clip, Color color, bool useAlphaChannel) {
  if (texture == nullptr) return;
  if (!bindImageTexture(texture, color.getAlpha() < 255, useAlphaChannel)) return;
  // One colour for every quad of the batch.
  glColor(color);
  if (!scissorToClip(clip, getRenderTargetSize())) return;
  float w, h;
  imageScale(*texture, w, h);
  // Quads run rightwards from the position, each advancing x by its own width; all share the top
  // edge y, whatever their heights.
  float x = float(position.x);
  const float y = float(position.y);
  glBegin(GL_QUADS);
  for (uint32_t i = 0; i < indices.size(); ++i) {
    const int32_t index = indices[i];
    // An index without a rectangle would read past the array: it ends the batch like a bad one.
    if (index < 0 || uint32_t(index) >= sourceRects.size()) break;
    const Rect& source = sourceRects[uint32_t(index)];
    // An invalid rectangle ends the batch; quads already emitted are still drawn by glEnd.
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

// The rectangle is cut by the clip, not scissored, and drawn untextured on every unit.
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
  // Corners are drawn clockwise on screen from the left top, each with its own colour.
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
  // Coordinates larger than the target size draw nothing.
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
  // Without a stencil buffer, vertices or triangles nothing is drawn.
  if (!extensions_.stencilBuffer || vertexCount <= 0 || triangles == nullptr) return;
  // In 3-D the current material's renderer is unset, and resetRenderStates_ makes the next
  // material apply whole after the pushed state is restored.
  if (renderMode_ == 2) {
    const int32_t type = material_.materialType;
    if (type >= 0 && type < materialRenderers_.getCount()) {
      if (IMaterialRenderer* renderer = materialRenderers_.getRenderer(type))
        renderer->OnUnsetMaterial();
    }
    resetRenderStates_ = 1;
  }
  // Everything changed below in these groups is restored by glPopAttrib; the vertex array is
  // client state, so it is disabled by hand.
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
               GL_POLYGON_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  // Depth is tested but not written, and colour writes are off: only the stencil changes.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_STENCIL_TEST);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The polygon offset pushes the volume's faces slightly back in depth.
  glPolygonOffset(0.0f, 1.0f);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 12, triangles);
  glStencilMask(~0u);
  glStencilFunc(GL_ALWAYS, 0, ~0u);
  // Wrapping increments and decrements need GL_EXT_stencil_wrap; plain GL_INCR and GL_DECR clamp
  // at the ends of the stencil range.
  const bool wrap = extensions_.hasExtension("GL_EXT_stencil_wrap");
  const GLenum increment = wrap ? GL_INCR_WRAP_EXT : GL_INCR;
  const GLenum decrement = wrap ? GL_DECR_WRAP_EXT : GL_DECR;
  glEnable(GL_CULL_FACE);
  // Depth fail counts on depth failure, back faces up and front faces down; depth pass counts on
  // depth pass, front faces up and back faces down. Either way a nonzero stencil marks a shadowed
  // pixel.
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
  // Fills the pixels whose stencil is nonzero with the blended shadow colour.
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
  // An identity model-view with corners at plus or minus 1.1 and z 0.9; the projection is left as
  // it is.
  glLoadIdentity();
  glBegin(GL_QUADS);
  // With flat shading a single corner's colour fills the whole quad.
  glColor(leftBottom);
  glVertex3f(-1.1f, -1.1f, 0.9f);
  glColor(leftTop);
  glVertex3f(-1.1f, 1.1f, 0.9f);
  glColor(rightTop);
  glVertex3f(1.1f, 1.1f, 0.9f);
  glColor(rightBottom);
  glVertex3f(1.1f, -1.1f, 0.9f);
  glEnd();
  // The stencil is cleared after the shadow is drawn, ready for the next volumes.
  if (clearStencil) glClear(GL_STENCIL_BUFFER_BIT);
  glPopMatrix();
  glPopAttrib();
}

void COpenGLDriver::keepPresentedFrame() {
  const Dimension2d size = screenSize_;
  // An empty screen keeps no frame.
  if (size.width <= 0 || size.height <= 0) return;
  // The frame is in the window's back buffer, also while a framebuffer target is bound.
  const bool frameBufferTarget =
      renderTargetTexture_ != nullptr && renderTargetTexture_->isFrameBufferObject();
  // A bound framebuffer object is unbound so the copy reads the window's buffer, and rebound at
  // the end.
  if (frameBufferTarget) renderTargetTexture_->unbindRenderTarget();
  selectTextureUnit(0);
  GLint saved = 0;
  // The binding of unit 0 is saved and restored, so recorded texture bindings stay true.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved);
  // The texture is made once and reused for every later frame.
  if (presentedFrame_ == 0) glGenTextures(1, &presentedFrame_);
  glBindTexture(GL_TEXTURE_2D, presentedFrame_);
  // Storage is remade only when the screen size changes; without non-power-of-two support an
  // 800x600 screen gets 1024x1024 storage, and only its 800x600 corner is filled.
  if (!(presentedFrameSize_ == size)) {
    const bool anySize =
        extensions_.version >= 200 || extensions_.hasExtension("GL_ARB_texture_non_power_of_two");
    presentedTextureSize_ =
        anySize ? size : Dimension2d(nextPowerOfTwo(size.width), nextPowerOfTwo(size.height));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, presentedTextureSize_.width,
                 presentedTextureSize_.height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    presentedFrameSize_ = size;
  }
  // Copies from the read buffer's lower-left corner, so texture rows run bottom first.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, size.width, size.height);
  ++frameCopies_;
  presentedFrameCurrent_ = true;
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(saved));
  if (frameBufferTarget) renderTargetTexture_->bindRenderTarget();
}

void COpenGLDriver::setKeepPresentedFrame(bool keep) {
  CNullDriver::setKeepPresentedFrame(keep);
  // A frame kept before the switch went off is not what is on the screen later.
  if (!keep) presentedFrameCurrent_ = false;
}

void COpenGLDriver::readFrontBuffer(uint8_t* pixels, int32_t pitch, const Dimension2d& size) {
  const bool frameBufferTarget =
      renderTargetTexture_ != nullptr && renderTargetTexture_->isFrameBufferObject();
  if (frameBufferTarget) renderTargetTexture_->unbindRenderTarget();
  // Room for tightly packed RGB rows, matching the pack alignment of 1 set below.
  std::vector<uint8_t> frame(size_t(size.width) * 3 * size_t(size.height));
  glReadBuffer(GL_FRONT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.width, size.height, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
  // Render targets without framebuffer objects copy from the back buffer.
  glReadBuffer(GL_BACK);
  if (frameBufferTarget) renderTargetTexture_->bindRenderTarget();
  // GL returns rows bottom first: on a 600-high screen GL row 599 becomes image row 0, each
  // written at the image's pitch.
  for (int32_t row = 0; row < size.height; ++row) {
    std::memcpy(pixels + size_t(row) * size_t(pitch),
                frame.data() + size_t(size.height - 1 - row) * size_t(size.width) * 3,
                size_t(size.width) * 3);
  }
}

CSoftwareImage* COpenGLDriver::takeScreenshot() {
  const Dimension2d size = screenSize_;
  // The image is the size of screenSize_; it is released and null returned when it has no pixels.
  CSoftwareImage* image =
      new CSoftwareImage(NodeCreationContext(), R8G8B8, size.width, size.height);
  uint8_t* pixels = static_cast<uint8_t*>(image->getPixels());
  if (pixels == nullptr) {
    image->release();
    return nullptr;
  }
  const int32_t pitch = image->getPitch();
  // Zeroed first, so any part not copied below stays black.
  std::memset(pixels, 0, size_t(pitch) * size_t(size.height));
  if (!getKeepPresentedFrame() || !presentedFrameCurrent_) {
    // Before the first frame is presented the player has seen nothing: black.
    if (presents_ > 0) readFrontBuffer(pixels, pitch, size);
    return image;
  }

  // The kept frame holds its rows bottom first, as GL does; the image's first row is the top.
  const Dimension2d stored = presentedTextureSize_;
  std::vector<uint8_t> frame(size_t(stored.width) * 3 * size_t(stored.height));
  selectTextureUnit(0);
  GLint saved = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved);
  glBindTexture(GL_TEXTURE_2D, presentedFrame_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(saved));
  // A screen resized since that frame keeps the part both sizes share.
  const int32_t width =
      size.width < presentedFrameSize_.width ? size.width : presentedFrameSize_.width;
  const int32_t height =
      size.height < presentedFrameSize_.height ? size.height : presentedFrameSize_.height;
  for (int32_t row = 0; row < height; ++row) {
    // Rows are counted down from the frame's own height and strided by the stored width. With
    // 1024-wide storage, an 800x600 frame and a 640x480 screen, 480 rows of 640 pixels are copied,
    // image row 0 from texture row 599.
    const uint8_t* from =
        frame.data() + size_t(presentedFrameSize_.height - 1 - row) * size_t(stored.width) * 3;
    std::memcpy(pixels + size_t(row) * size_t(pitch), from, size_t(width) * 3);
  }
  return image;
}

}  // namespace yvo
