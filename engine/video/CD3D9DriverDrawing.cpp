/*
 * Draws a textured, stretched quad with the Direct3D 9 device, optionally clipped to a rectangle.
 */
#include "engine/video/CD3D9Driver.h"

namespace yvo {

void CD3D9Driver::drawImageStretched(IDriverTexture* texture, const Rect& destination,
                                     const Rect& source, const Rect* clip, const Color* colors,
                                     bool useAlphaChannel) {
  if (!device_ || !texture) return;
  FormatVertex vertices[4];
  stretchedQuad(texture, destination, source, colors, vertices);
  bool alpha = false;
  // Blending is chosen if any of the four vertex colours has alpha below 255.
  for (const FormatVertex& vertex : vertices) alpha |= Color(vertex.color).getAlpha() < 0xFF;

  applyImageStates(alpha, true, useAlphaChannel);
  bindTexture(0, texture);
  selectVertexType(kVertexNormal);
  // A clip rectangle turns the scissor test on just for this draw, and it is turned off after the
  // draw.
  if (clip) {
    setRenderState(D3DRS_SCISSORTESTENABLE, 1);
    RECT rect{clip->left, clip->top, clip->right, clip->bottom};
    device_->SetScissorRect(&rect);
  }
  drawQuad36(vertices);
  if (clip) setRenderState(D3DRS_SCISSORTESTENABLE, 0);
}

}  // namespace yvo
