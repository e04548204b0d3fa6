#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/foundation/Color.h"
#include "engine/foundation/Matrix4.h"

namespace yvo {

class IDriverTexture;

// One texture layer of a material. The texture is not owned; the texture matrix is, and a
// layer without one uses the identity.
class MaterialLayer {
 public:
  MaterialLayer() = default;
  MaterialLayer(const MaterialLayer& other);
  // Takes the texture and the five bytes, and gives this layer its own copy of the other's
  // matrix (or none when the other has none).
  MaterialLayer& operator=(const MaterialLayer& other);
  ~MaterialLayer();

  // The texture matrix, the identity when the layer has none.
  const Matrix4& getTextureMatrix() const;
  bool hasTextureMatrix() const { return textureMatrix_ != nullptr; }
  void setTextureMatrix(const Matrix4& matrix);
  void clearTextureMatrix();

  IDriverTexture* texture = nullptr;

 private:
  Matrix4* textureMatrix_ = nullptr;

 public:
  // 0 repeat, 1 clamp, 2 clamp to edge, 3 clamp to border, 4 mirrored repeat.
  uint8_t wrapMode = 0;
  uint8_t bilinearFilter = 1;
  uint8_t trilinearFilter = 0;
  // 0 off, else the wanted maximum anisotropy.
  uint8_t anisotropicFilter = 0;
  uint8_t lodBias = 0;

 private:
  // Never written: a layer then has no padding, and layers compare as plain bytes (the
  // texture, the matrix pointer and the five bytes are exactly what tells layers apart).
  [[maybe_unused]] uint8_t zero_[3] = {0, 0, 0};
};

static_assert(sizeof(MaterialLayer) == 2 * sizeof(void*) + 8, "a material layer has no padding");

// The draw state every draw call carries. A plain value: copying gives the copy its own
// texture matrices.
class CMaterial {
 public:
  static constexpr int32_t kMaxLayers = 4;

  CMaterial() = default;
  CMaterial(const CMaterial& other);
  // Copies the leading fields, the first usedLayerCount layers and then the count and the
  // bytes. Copying onto itself does nothing.
  CMaterial& operator=(const CMaterial& other);

  // Tells whether a renderer must be re-bound: any field differs, or, within the used layers,
  // the texture, a layer byte or the matrix pointer (not its contents) differs. Inline: the
  // quad batcher asks it before every quad.
  bool operator!=(const CMaterial& other) const;
  bool operator==(const CMaterial& other) const { return !(*this != other); }

  // usedLayerCount limited to the layers that exist.
  int32_t getUsedLayers() const {
    return usedLayerCount < 0 ? 0 : usedLayerCount > kMaxLayers ? kMaxLayers : usedLayerCount;
  }

  // The comparison reads materialType and the four colours as one run of bytes, and
  // usedLayerCount with the byte fields after it as another: a new field joins a run only
  // together with its count here.
  static constexpr size_t kTypeAndColorBytes = sizeof(int32_t) + 4 * sizeof(Color);
  static constexpr size_t kCountAndByteFieldBytes = sizeof(int32_t) + 13;

  // Index into the driver's material-renderer table.
  int32_t materialType = 0;
  Color ambientColor = Color(0xFFFFFFFFu);
  Color diffuseColor = Color(0xFFFFFFFFu);
  Color emissiveColor = Color(0x00000000u);
  Color specularColor = Color(0xFFFFFFFFu);
  // Specular exponent; 0 switches specular off.
  float shininess = 0.0f;
  // Renderer parameters (alpha-test reference, packed blend factors).
  float materialParam = 0.0f;
  float materialParam2 = 0.0f;
  // Point size and line width.
  float thickness = 1.0f;
  MaterialLayer layers[kMaxLayers];
  int32_t usedLayerCount = kMaxLayers;
  // Bit 0 alpha, bit 1 red, bit 2 green, bit 3 blue.
  uint8_t colorMask = 15;
  // Which colour follows the vertex colour: 0 none, 1 diffuse, 2 ambient, 3 emissive,
  // 4 specular, 5 diffuse and ambient.
  uint8_t colorMaterial = 1;
  uint8_t wireframe = 0;
  uint8_t pointCloud = 0;
  uint8_t gouraudShading = 1;
  uint8_t lighting = 1;
  uint8_t zWriteEnable = 1;
  uint8_t backfaceCulling = 1;
  uint8_t frontfaceCulling = 0;
  uint8_t fogEnable = 0;
  uint8_t normalizeNormals = 0;
  // Depth test: 0 off, 1 less-or-equal, 2 equal, 3 less, 4 not-equal, 5 greater-or-equal,
  // 6 greater, 7 always.
  uint8_t zBuffer = 1;
  // Bits: 1 and 2 multisampling, 4 line smoothing, 8 point smoothing, 16 alpha to coverage.
  uint8_t antiAliasing = 5;
};

namespace material_detail {

inline uint64_t load(const unsigned char* p, size_t bytes) {
  uint64_t word = 0;
  std::memcpy(&word, p, bytes);
  return word;
}

// The bits in which the n bytes at a and b differ, folded into one word (0: the same bytes).
// Reads whole words where it can: this runs before every quad the batcher takes.
template <size_t n>
inline uint64_t byteDifference(const void* a, const void* b) {
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  uint64_t difference = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) difference |= load(x + i, 8) ^ load(y + i, 8);
  if (i + 4 <= n) {
    difference |= load(x + i, 4) ^ load(y + i, 4);
    i += 4;
  }
  for (; i < n; ++i) difference |= static_cast<uint64_t>(x[i] ^ y[i]);
  return difference;
}

}  // namespace material_detail

static_assert(sizeof(Color) == 4 && alignof(Color) == alignof(int32_t),
              "the type and the colours of a material form one run of bytes");

// The integer fields compare as two runs of bytes and the used layers as one; the floats
// compare as floats (0 equals -0, NaN differs from itself).
inline bool CMaterial::operator!=(const CMaterial& other) const {
  using material_detail::byteDifference;
  if (byteDifference<kTypeAndColorBytes>(&materialType, &other.materialType) |
      byteDifference<kCountAndByteFieldBytes>(&usedLayerCount, &other.usedLayerCount)) {
    return true;
  }
  if (shininess != other.shininess || materialParam != other.materialParam ||
      materialParam2 != other.materialParam2 || thickness != other.thickness) {
    return true;
  }
  const int32_t used = getUsedLayers();
  if (used == kMaxLayers) return byteDifference<sizeof(layers)>(layers, other.layers) != 0;
  for (int32_t i = 0; i < used; ++i) {
    if (byteDifference<sizeof(MaterialLayer)>(&layers[i], &other.layers[i])) return true;
  }
  return false;
}

}  // namespace yvo
