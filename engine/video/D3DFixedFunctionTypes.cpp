/*
 * Holds the data and small decoders behind D3DFixedFunctionTypes: the list of types that get a
 * renderer, the two texture matrices, and functions that sort types and turn a material's float
 * parameter into an alpha reference or packed blend factors.
 */
#include "engine/video/D3DFixedFunctionTypes.h"

#include <cmath>

#include "engine/foundation/MathUtils.h"

namespace yvo {

const int32_t D3DFixedFunctionTypes::kTypes[] = {kSolid,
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
// The count is derived from the array, so adding a type to kTypes keeps it right.
const int32_t D3DFixedFunctionTypes::kTypeCount =
    static_cast<int32_t>(sizeof(kTypes) / sizeof(kTypes[0]));

// Laid out for a row vector times the matrix: u = 0.5x + 0.5 and v = -0.5y + 0.5.
const float D3DFixedFunctionTypes::kSphereMapMatrix[4][4] = {
    {0.5f, 0, 0, 0}, {0, -0.5f, 0, 0}, {0, 0, 1, 0}, {0.5f, 0.5f, 0, 1}};
const float D3DFixedFunctionTypes::kIdentityMatrix[4][4] = {
    {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

bool D3DFixedFunctionTypes::isTransparent(int32_t type) {
  switch (type) {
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

bool D3DFixedFunctionTypes::readsParameter(int32_t type) {
  return type == kTransAlphaChannel || type == kOneTextureBlend;
}

// Example: 0.5 gives floor(127.5) = 127 and 0.25 gives 63. 2.0 gives 510, which is kept at 255,
// and a negative value ends at 0. Zero, or anything below 1/255, gives 127, because a reference of
// 0 would pass every pixel under GREATEREQUAL.
uint32_t D3DFixedFunctionTypes::alphaReference(float parameter) {
  const int32_t reference = saturateToInt(std::floor(parameter * 255.0f));
  if (reference == 0) return 127;
  return uint32_t(reference < 0 ? 0 : reference > 255 ? 255 : reference);
}

bool D3DFixedFunctionTypes::Blend::readsAlpha() const {
  // Factors 6 to 10 are the entries of the blend-factor table that read source or destination
  // alpha.
  auto isAlphaFactor = [](uint32_t factor) { return factor >= 6 && factor <= 10; };
  return isAlphaFactor(source) || isAlphaFactor(destination);
}

// The parameter is read as an integer and split into bytes, lowest first: destination, then
// source, then modulation. Anything above the third byte is ignored. For example, 1030 is 0x406,
// which gives destination 6, source 4 and modulation 0.
D3DFixedFunctionTypes::Blend D3DFixedFunctionTypes::unpackBlend(float parameter) {
  const uint32_t packed = uint32_t(saturateToInt(parameter));
  Blend blend;
  blend.destination = packed & 0xFFu;
  blend.source = (packed >> 8) & 0xFFu;
  blend.modulation = (packed >> 16) & 0xFFu;
  return blend;
}

}  // namespace yvo
