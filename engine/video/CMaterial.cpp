/*
 * Copying for material layers and materials. A layer owns its texture matrix, so a copied layer
 * gets its own matrix, reusing its existing allocation when it has one. A material copies its
 * scalar fields and only the other's used layers, each through the layer's own assignment.
 */
#include "engine/video/CMaterial.h"

namespace yvo {

MaterialLayer::MaterialLayer(const MaterialLayer& other) {
  *this = other;
}

MaterialLayer& MaterialLayer::operator=(const MaterialLayer& other) {
  if (&other == this) return *this;
  texture = other.texture;
  wrapMode = other.wrapMode;
  bilinearFilter = other.bilinearFilter;
  trilinearFilter = other.trilinearFilter;
  anisotropicFilter = other.anisotropicFilter;
  lodBias = other.lodBias;
  // After this the copy holds a different matrix pointer, so a material copied with a matrix
  // compares unequal to its source under CMaterial's byte-wise comparison.
  if (!other.textureMatrix_) {
    clearTextureMatrix();
  } else {
    setTextureMatrix(*other.textureMatrix_);
  }
  return *this;
}

// The layer owns the matrix, so the destructor frees it; the texture is not owned and is left
// alone.
MaterialLayer::~MaterialLayer() {
  delete textureMatrix_;
}

const Matrix4& MaterialLayer::getTextureMatrix() const {
  return textureMatrix_ ? *textureMatrix_ : Matrix4::identity();
}

void MaterialLayer::setTextureMatrix(const Matrix4& matrix) {
  if (textureMatrix_) {
    *textureMatrix_ = matrix;
  } else {
    textureMatrix_ = new Matrix4(matrix);
  }
}

void MaterialLayer::clearTextureMatrix() {
  delete textureMatrix_;
  textureMatrix_ = nullptr;
}

CMaterial::CMaterial(const CMaterial& other) {
  *this = other;
}

CMaterial& CMaterial::operator=(const CMaterial& other) {
  if (&other == this) return *this;
  materialType = other.materialType;
  ambientColor = other.ambientColor;
  diffuseColor = other.diffuseColor;
  emissiveColor = other.emissiveColor;
  specularColor = other.specularColor;
  shininess = other.shininess;
  materialParam = other.materialParam;
  materialParam2 = other.materialParam2;
  thickness = other.thickness;
  // Uses the other material's clamped count, so its layers past that count are not copied and this
  // material keeps its own layers there.
  const int32_t used = other.getUsedLayers();
  for (int32_t i = 0; i < used; ++i) layers[i] = other.layers[i];
  usedLayerCount = other.usedLayerCount;
  colorMask = other.colorMask;
  colorMaterial = other.colorMaterial;
  wireframe = other.wireframe;
  pointCloud = other.pointCloud;
  gouraudShading = other.gouraudShading;
  lighting = other.lighting;
  zWriteEnable = other.zWriteEnable;
  backfaceCulling = other.backfaceCulling;
  frontfaceCulling = other.frontfaceCulling;
  fogEnable = other.fogEnable;
  normalizeNormals = other.normalizeNormals;
  zBuffer = other.zBuffer;
  antiAliasing = other.antiAliasing;
  return *this;
}

}  // namespace yvo
