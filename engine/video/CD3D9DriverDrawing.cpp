#include "engine/video/CD3D9Driver.h"

namespace yvo {

void CD3D9Driver::drawImageStretched(IDriverTexture* texture, const Rect& destination,
                                     const Rect& source, const Rect* clip, const Color* colors,
                                     bool useAlphaChannel) {
  if (!device_ || !texture) return;
  const Dimension2d image = texture->getImageSize();
  const float iw = float(image.width);
  const float ih = float(image.height);
  const float u0 = float(source.left) / iw;
  const float v0 = float(source.top) / ih;
  const float u1 = float(source.right) / iw;
  const float v1 = float(source.bottom) / ih;
  const Dimension2d target = getRenderTargetSize();
  const float w = float(target.width);
  const float h = float(target.height);
  const auto clipX = [&](int32_t x) { return float(x) * 2.0f / w - 1.0f; };
  const auto clipY = [&](int32_t y) { return 1.0f - float(y) * 2.0f / h; };
  const Color white(0xFFFFFFFFu);
  // Given colours are upper-left, lower-left, lower-right, upper-right.
  const Color upperLeft = colors ? colors[0] : white;
  const Color lowerLeft = colors ? colors[1] : white;
  const Color lowerRight = colors ? colors[2] : white;
  const Color upperRight = colors ? colors[3] : white;
  bool alpha = false;
  for (Color c : {upperLeft, lowerLeft, lowerRight, upperRight}) alpha |= c.getAlpha() < 0xFF;

  applyImageStates(alpha, true, useAlphaChannel);
  bindTexture(0, texture);
  selectVertexType(kVertexNormal);
  if (clip) {
    setRenderState(D3DRS_SCISSORTESTENABLE, 1);
    RECT rect{clip->left, clip->top, clip->right, clip->bottom};
    device_->SetScissorRect(&rect);
  }
  const FormatVertex vertices[4] = {
      formatVertex(clipX(destination.left), clipY(destination.top), 0.0f, upperLeft, u0, v0),
      formatVertex(clipX(destination.right), clipY(destination.top), 0.0f, upperRight, u1, v0),
      formatVertex(clipX(destination.right), clipY(destination.bottom), 0.0f, lowerRight, u1, v1),
      formatVertex(clipX(destination.left), clipY(destination.bottom), 0.0f, lowerLeft, u0, v1)};
  drawQuad36(vertices);
  if (clip) setRenderState(D3DRS_SCISSORTESTENABLE, 0);
}

}  // namespace yvo
