#include "engine/video/CD3D8Driver.h"

namespace yvo {

// Does not use the image states: the current material's renderer blends it, and neither its
// clip nor its alpha flag is looked at.
void CD3D8Driver::drawImageStretched(IDriverTexture* texture, const Rect& destination,
                                     const Rect& source, const Rect*, const Color* colors, bool) {
  if (!device_ || !texture) return;
  FormatVertex vertices[4];
  stretchedQuad(texture, destination, source, colors, vertices);
  enter2DMode();
  bindTexture(0, texture);
  setVertexType(kVertexNormal);
  drawQuad36(vertices);
}

}  // namespace yvo
