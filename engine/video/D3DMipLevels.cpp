/*
 * Generates mip levels on the processor for Direct3D 8 and 9 textures. It locks two neighbouring
 * levels, box-filters the upper one into the lower one, then recurses to the next pair.
 * filterLevel picks the 32-bit or 16-bit filter from the surface format. buildD3DMipLevels gets,
 * locks, unlocks and releases the surfaces and stops the chain at the first failure.
 */
#include "engine/video/D3DMipLevels.h"

#include "engine/foundation/CLogWriter.h"
#include "engine/video/D3DBoxFilter.h"
#include "platform/direct3d/D3D8.h"
#include "platform/direct3d/D3D9.h"

namespace yvo {

namespace {

void logWarning(const char* text) {
  CLogWriter::getInstance()->log(text, kLogWarning);
}

// Filters an upper level into the lower one when their formats allow it.
void filterLevel(const D3DSURFACE_DESC& upperDesc, const D3DLOCKED_RECT& upperLocked,
                 const D3DSURFACE_DESC& lowerDesc, const D3DLOCKED_RECT& lowerLocked,
                 bool a1r5g5b5) {
  const D3DMipLevel from{static_cast<uint8_t*>(upperLocked.pBits), upperLocked.Pitch,
                         upperDesc.Width, upperDesc.Height};
  const D3DMipLevel to{static_cast<uint8_t*>(lowerLocked.pBits), lowerLocked.Pitch, lowerDesc.Width,
                       lowerDesc.Height};
  if (upperDesc.Format != lowerDesc.Format)
    logWarning("Cannot copy mip maps with different formats.");
  else if (upperDesc.Format == D3DFMT_A8R8G8B8)
    boxFilter32(from, to);
  else if (upperDesc.Format == D3DFMT_R5G6B5 || upperDesc.Format == D3DFMT_A1R5G5B5)
    boxFilter16(from, to, a1r5g5b5);
  else
    logWarning("Unsupported mipmap format, cannot copy.");
}

}  // namespace

// level must be at least 1, since level - 1 is read. Example for a 16x16 texture starting at level
// 1: 16 into 8, 8 into 4, 4 into 2, then 2 into 1. After that the upper width of 2 is not above 3
// and the chain ends.
template <typename Texture, typename Surface>
bool buildD3DMipLevels(Texture* texture, uint32_t level, bool a1r5g5b5) {
  Surface* upper = nullptr;
  Surface* lower = nullptr;
  if (FAILED(texture->GetSurfaceLevel(level - 1, &upper))) {
    logWarning("Could not get upper surface level for mip map generation");
    return false;
  }
  if (FAILED(texture->GetSurfaceLevel(level, &lower))) {
    logWarning("Could not get lower surface level for mip map generation");
    upper->Release();
    return false;
  }
  D3DSURFACE_DESC upperDesc;
  D3DSURFACE_DESC lowerDesc;
  upper->GetDesc(&upperDesc);
  lower->GetDesc(&lowerDesc);
  D3DLOCKED_RECT upperLocked;
  D3DLOCKED_RECT lowerLocked;
  bool result = false;
  if (FAILED(upper->LockRect(&upperLocked, nullptr, 0))) {
    logWarning("Could not lock upper texture for mip map generation");
  } else if (FAILED(lower->LockRect(&lowerLocked, nullptr, 0))) {
    logWarning("Could not lock lower texture for mip map generation");
    upper->UnlockRect();
  } else {
    // filterLevel reports format problems only as warnings, so the result below is decided by the
    // two unlocks.
    filterLevel(upperDesc, upperLocked, lowerDesc, lowerLocked, a1r5g5b5);
    const bool upperUnlocked = SUCCEEDED(upper->UnlockRect());
    const bool lowerUnlocked = SUCCEEDED(lower->UnlockRect());
    result = upperUnlocked && lowerUnlocked;
  }
  // Both surfaces are released before recursing, so at most two levels are held at a time.
  // upperDesc is a local copy and stays readable after the release.
  upper->Release();
  lower->Release();
  if (result && (upperDesc.Width > 3 || upperDesc.Height > 3))
    return buildD3DMipLevels<Texture, Surface>(texture, level + 1, a1r5g5b5);
  return result;
}

template bool buildD3DMipLevels<IDirect3DTexture8, IDirect3DSurface8>(IDirect3DTexture8*, uint32_t,
                                                                      bool);
template bool buildD3DMipLevels<IDirect3DTexture9, IDirect3DSurface9>(IDirect3DTexture9*, uint32_t,
                                                                      bool);

}  // namespace yvo
