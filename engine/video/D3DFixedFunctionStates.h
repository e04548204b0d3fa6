#pragma once

#include <cstdint>

namespace yvo {

class CMaterial;

// The texture-stage, blend and alpha-test states that give one built-in material type its look,
// written to a Direct3D 8 or 9 device (both take the same states for these).
template <typename Device>
class D3DFixedFunctionStates {
 public:
  // Direct3D 8's "trans_vertex_alpha" leaves stage 1's alpha operation as it was.
  D3DFixedFunctionStates(Device* device, int32_t materialType, bool disablesVertexAlphaStage1)
      : device_(device),
        type_(materialType),
        disablesVertexAlphaStage1_(disablesVertexAlphaStage1) {}

  // Writes the type's states when the type (or a parameter it reads) changed or a rewrite is
  // pending; "solid" writes stage 1 and the blend every time. "trans_alphach" turns the
  // material's depth writes off.
  void apply(CMaterial& material, const CMaterial& lastMaterial, bool resetAllRenderStates);
  // Undoes texture-coordinate generation and the alpha test.
  void release();

  int32_t materialType() const { return type_; }

 private:
  void write(const CMaterial& material);
  void writeOneTextureBlend(float materialParam);
  void writeReflection();
  void stage(uint32_t index, uint32_t state, uint32_t value);
  void colour(uint32_t index, uint32_t op);
  void colour(uint32_t index, uint32_t op, uint32_t arg1);
  void colour(uint32_t index, uint32_t op, uint32_t arg1, uint32_t arg2);
  void alpha(uint32_t index, uint32_t op);
  void alpha(uint32_t index, uint32_t op, uint32_t arg1);
  void alpha(uint32_t index, uint32_t op, uint32_t arg1, uint32_t arg2);
  void blendOn(uint32_t source, uint32_t destination);
  void blendOff();
  void renderState(uint32_t state, uint32_t value);
  void textureTransform(uint32_t stage, const float (&matrix)[4][4]);

  Device* device_;
  int32_t type_;
  bool disablesVertexAlphaStage1_;
};

}  // namespace yvo
