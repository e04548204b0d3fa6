#include "engine/widgets/CAtlasTexture.h"

namespace yvo {

CAtlasTexture::CAtlasTexture(const NodeCreationContext& context) : IContent(context, kShared) {
  splitName();
}

CAtlasTexture::CAtlasTexture(const NodeCreationContext& context, CImageTexture* imageTexture,
                             const FloatRect& uvRect, const Vector2d& before, const Vector2d& after)
    : IContent(context, kShared),
      imageTexture_(RefPointer<CImageTexture>::retain(imageTexture)),
      uvRect_(uvRect),
      before_(before),
      after_(after) {
  splitName();
}

void CAtlasTexture::splitName() {
  const WString& path = getCreationContext().getPath();
  int32_t scan = static_cast<int32_t>(path.size()) - 1;
  while (scan >= 0 && path[scan] != u'.') --scan;
  // A name without a "." (or only a leading one) keeps the scan where it stopped, so it has
  // no frame number.
  if (scan > 0) {
    nameSuffix_ = path.subStringFrom(scan);
    --scan;
  }
  int32_t frame = 0;
  int32_t weight = 1;
  int32_t digits = 0;
  while (scan >= 0 && digits < kMaxFrameDigits && path[scan] >= u'0' && path[scan] <= u'9') {
    frame += (path[scan] - u'0') * weight;
    weight *= 10;
    ++digits;
    --scan;
  }
  frameNumber_ = digits > 0 ? frame : -1;
  namePrefix_ = path.subString(0, scan + 1);
}

}  // namespace yvo
