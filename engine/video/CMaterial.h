#pragma once

#include <cstdint>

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
  // 0 repeat, 1 clamp, 2 clamp to edge, 3 clamp to border, 4 mirrored repeat.
  uint8_t wrapMode = 0;
  uint8_t bilinearFilter = 1;
  uint8_t trilinearFilter = 0;
  // 0 off, else the wanted maximum anisotropy.
  uint8_t anisotropicFilter = 0;
  uint8_t lodBias = 0;

 private:
  friend class CMaterial;
  Matrix4* textureMatrix_ = nullptr;
};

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
  // the texture, a layer byte or the matrix pointer (not its contents) differs.
  bool operator!=(const CMaterial& other) const;
  bool operator==(const CMaterial& other) const { return !(*this != other); }

  // usedLayerCount limited to the layers that exist.
  int32_t getUsedLayers() const;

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

// Inline: the quad batcher asks it before every quad.
inline bool CMaterial::operator!=(const CMaterial& other) const {
  if (materialType != other.materialType || ambientColor != other.ambientColor ||
      diffuseColor != other.diffuseColor || emissiveColor != other.emissiveColor ||
      specularColor != other.specularColor || shininess != other.shininess ||
      materialParam != other.materialParam || materialParam2 != other.materialParam2 ||
      thickness != other.thickness || usedLayerCount != other.usedLayerCount ||
      colorMask != other.colorMask || colorMaterial != other.colorMaterial ||
      wireframe != other.wireframe || pointCloud != other.pointCloud ||
      gouraudShading != other.gouraudShading || lighting != other.lighting ||
      zWriteEnable != other.zWriteEnable || backfaceCulling != other.backfaceCulling ||
      frontfaceCulling != other.frontfaceCulling || fogEnable != other.fogEnable ||
      normalizeNormals != other.normalizeNormals || zBuffer != other.zBuffer ||
      antiAliasing != other.antiAliasing) {
    return true;
  }
  const int32_t used = getUsedLayers();
  for (int32_t i = 0; i < used; ++i) {
    const MaterialLayer& a = layers[i];
    const MaterialLayer& b = other.layers[i];
    if (a.texture != b.texture || a.wrapMode != b.wrapMode ||
        a.bilinearFilter != b.bilinearFilter || a.trilinearFilter != b.trilinearFilter ||
        a.anisotropicFilter != b.anisotropicFilter || a.lodBias != b.lodBias ||
        a.textureMatrix_ != b.textureMatrix_) {
      return true;
    }
  }
  return false;
}

}  // namespace yvo
