#pragma once

#include <cstdint>

#include "engine/video/D3DDriverStates.h"

namespace yvo {

// How the Direct3D 8 and 9 drivers draw alike: vertex lists, rectangles, lines, pixels, images
// and stencil shadows. Stretched images are each driver's own.
template <typename Api>
class D3DDriverDrawing : public D3DDriverStates<Api> {
  using Base = D3DDriverStates<Api>;

 public:
  void drawPrimitives(const void* vertices, uint32_t vertexCount, const void* indices,
                      uint32_t primitiveCount, int32_t vertexType, int32_t indexType,
                      int32_t primitiveType) override;
  void drawImage(IDriverTexture* texture, const Position2d& position, const Rect& source,
                 const Rect* clip, Color color, bool useAlphaChannel) override;
  void drawRectangleGradient(const Rect& area, Color leftTop, Color rightTop, Color leftBottom,
                             Color rightBottom, const Rect* clip) override;
  void drawLine2D(const Position2d& start, const Position2d& end, Color color) override;
  void drawPixel(uint32_t x, uint32_t y, Color color) override;
  void drawStencilShadowVolume(const Vector3d* triangles, int32_t vertexCount, bool zFail) override;
  void drawStencilShadow(bool clearStencil, Color leftTop, Color rightTop, Color leftBottom,
                         Color rightBottom) override;
  // The base is a template: its names are brought in for this class's own code.
  using Base::bindTexture;
  using Base::checkPrimitiveCount;
  using Base::enter2DMode;
  using Base::enter3DMode;
  using Base::getMaterialRenderer;
  using Base::getRenderTargetSize;
  using Base::kMode2D;
  using Base::kMode3D;
  using Base::kModeShadowZFail;
  using Base::kModeShadowZPass;
  using Base::kModeStencilFill;

 protected:
  using Base::Base;
  using Base::currentTextures_;
  using Base::device_;
  using Base::identity_;
  using Base::lastVertexType_;
  using Base::material_;
  using Base::matrices_;
  using Base::renderMode_;
  using Base::setBlend;
  using Base::setRenderState;
  using Base::setStageAlpha;
  using Base::setStageColor;
  using Base::stencilBuffer_;
  using Base::transformationChanged_;
  using Base::unbindStage0;

  // A vertex in Direct3D's order for the normal formats: position, normal, colour, coordinates.
  struct FormatVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
    float u, v;
  };
  static_assert(sizeof(FormatVertex) == 36, "the driver's own vertices are 36 bytes");
  static FormatVertex formatVertex(float x, float y, float z, Color color, float u, float v) {
    return FormatVertex{x, y, z, 0.0f, 0.0f, 0.0f, color.color, u, v};
  }

  // Gives the type's format to the device unless it is the last one.
  void selectVertexType(int32_t vertexType);
  // Makes the type the last one and gives its format to the device, whatever was set.
  void setVertexType(int32_t vertexType);
  void applyImageStates(bool alpha, bool texture, bool alphaChannel);
  void drawQuad36(const void* vertices);
  // The corners of a stretched image in drawing order: coordinates from the source rectangle
  // and the image size, clip-space positions from the render target's size. The colours are
  // upper-left, lower-left, lower-right, upper-right; none gives white.
  void stretchedQuad(IDriverTexture* texture, const Rect& destination, const Rect& source,
                     const Color* colors, FormatVertex (&quad)[4]) const;

 private:
  void applyStencilFillStates(bool alpha);
  void applyShadowVolumeStates(bool zFail);
  void releaseCurrentRendererIn3D();
  void setIdentityTransforms();
};

}  // namespace yvo
