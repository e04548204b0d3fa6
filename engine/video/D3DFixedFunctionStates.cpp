/*
 * Writes the fixed-function states of one built-in material type to a Direct3D 8 or 9 device.
 * apply decides whether a full rewrite is due and, if so, calls write. write picks the type's
 * stage colour and alpha operations, blending and alpha test through the small colour, alpha,
 * blendOn, blendOff and textureTransform helpers, each of which ends in a stage, renderState or
 * SetTransform call on the held device. release undoes the texture-coordinate generation of the
 * sphere and reflection types and the alpha test. The object keeps no record of what it wrote, so
 * every call goes straight to the device.
 */
#include "engine/video/D3DFixedFunctionStates.h"

#include "engine/video/CMaterial.h"
#include "engine/video/D3DFixedFunctionTypes.h"
#include "platform/direct3d/D3D8.h"
#include "platform/direct3d/D3D9.h"

namespace yvo {

namespace {

using Types = D3DFixedFunctionTypes;

// The engine's blend factors 0..10; 0 (no valid blend) for any other.
uint32_t d3dBlendFactor(uint32_t factor) {
  // A factor's position in this table is its engine number: for example 4 gives D3DBLEND_SRCCOLOR
  // and 6 gives D3DBLEND_SRCALPHA.
  static const D3DBLEND kFactors[] = {
      D3DBLEND_ZERO,      D3DBLEND_ONE,          D3DBLEND_DESTCOLOR,  D3DBLEND_INVDESTCOLOR,
      D3DBLEND_SRCCOLOR,  D3DBLEND_INVSRCCOLOR,  D3DBLEND_SRCALPHA,   D3DBLEND_INVSRCALPHA,
      D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT};
  // The bounds check covers every unsigned value, so 11 or 1000 both give 0 instead of reading
  // past the table.
  return factor < sizeof(kFactors) / sizeof(kFactors[0]) ? kFactors[factor] : 0u;
}

}  // namespace

template <typename Device>
void D3DFixedFunctionStates<Device>::apply(CMaterial& material, const CMaterial& lastMaterial,
                                           bool resetAllRenderStates) {
  // Example: going from kSolid to kTransAdd rewrites. Staying on kTransAlphaChannel rewrites only
  // when materialParam moves, say from 0.5 to 0.25, because that value feeds the alpha reference.
  bool rewrite = material.materialType != lastMaterial.materialType || resetAllRenderStates;
  if (Types::readsParameter(type_) && material.materialParam != lastMaterial.materialParam)
    rewrite = true;
  if (rewrite) write(material);
  // This runs even when nothing was rewritten, so stage 1's colour operation and any blending left
  // on by the previous draw are switched off for each solid draw.
  if (type_ == Types::kSolid) {
    colour(1, D3DTOP_DISABLE);
    blendOff();
  }
  // The driver hands its own current material: with the flag cleared there, the last material
  // remembers that depth writes are off and the next material writes them back.
  if (type_ == Types::kTransAlphaChannel) material.zWriteEnable = 0;
}

template <typename Device>
void D3DFixedFunctionStates<Device>::write(const CMaterial& material) {
  // Each listed case writes stage 0's colour and alpha and sets blending, and most disable stage
  // 1's colour so the chain ends there. Types not listed write nothing.
  switch (type_) {
    case Types::kSolid:
      colour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      alpha(0, D3DTOP_DISABLE);
      break;
    // Stage 1 reads the first coordinate set and mixes its texture with stage 0's result by the
    // vertices' diffuse alpha. Its colour arguments are not set here, so they keep their current
    // values.
    case Types::kSolid2Layer:
      colour(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
      alpha(0, D3DTOP_DISABLE);
      stage(1, D3DTSS_TEXCOORDINDEX, 0);
      colour(1, D3DTOP_BLENDDIFFUSEALPHA);
      blendOff();
      break;
    // ADDSIGNED adds stage 1's texture to stage 0's result minus one half, so a mid-grey detail
    // texel leaves the colour as it was. Stage 1 uses the second coordinate set.
    case Types::kDetailMap:
      colour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      alpha(0, D3DTOP_DISABLE);
      colour(1, D3DTOP_ADDSIGNED, D3DTA_TEXTURE, D3DTA_CURRENT);
      alpha(1, D3DTOP_DISABLE);
      stage(1, D3DTSS_TEXCOORDINDEX, 1);
      blendOff();
      break;
    // Stage 0's coordinates come from the camera-space normal. The two-component transform maps x
    // and y from -1..1 into 0..1 and flips y: a normal with x 1 and y 0 gives u 1 and v 0.5.
    case Types::kSphereMap:
      colour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      alpha(0, D3DTOP_DISABLE);
      colour(1, D3DTOP_DISABLE);
      blendOff();
      textureTransform(0, Types::kSphereMapMatrix);
      stage(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
      stage(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
      break;
    case Types::kReflection2Layer:
      writeReflection();
      break;
    case Types::kTransReflection2Layer:
      writeReflection();
      blendOn(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
      break;
    case Types::kTransAdd:
      colour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      alpha(0, D3DTOP_DISABLE);
      colour(1, D3DTOP_DISABLE);
      blendOn(D3DBLEND_ONE, D3DBLEND_INVSRCCOLOR);
      break;
    // Both types share this stage setup: colour is the texture times the current colour, and alpha
    // comes from the texture alone.
    case Types::kTransAlphaChannel:
    case Types::kTransAlphaChannelRef:
      colour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
      alpha(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
      colour(1, D3DTOP_DISABLE);
      alpha(1, D3DTOP_DISABLE);
      // kTransAlphaChannel blends by alpha and takes its reference from materialParam.
      // kTransAlphaChannelRef does not blend and uses a fixed reference of 127, so it only cuts
      // pixels out.
      if (type_ == Types::kTransAlphaChannel)
        blendOn(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
      else
        blendOff();
      renderState(D3DRS_ALPHAREF, type_ == Types::kTransAlphaChannel
                                      ? Types::alphaReference(material.materialParam)
                                      : 127u);
      // With GREATEREQUAL a pixel is kept when its alpha is at least the reference: with 127,
      // alpha 127 passes and 126 is dropped. release turns the test off again.
      renderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
      renderState(D3DRS_ALPHATESTENABLE, 1);
      break;
    // Alpha comes from the vertices alone. Stage 1's alpha operation is disabled only when the
    // constructor flag asks for it; otherwise it keeps whatever was set before.
    case Types::kTransVertexAlpha:
      colour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      alpha(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE);
      colour(1, D3DTOP_DISABLE);
      if (disablesVertexAlphaStage1_) alpha(1, D3DTOP_DISABLE);
      blendOn(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
      break;
    case Types::kOneTextureBlend:
      writeOneTextureBlend(material.materialParam);
      break;
    // Both types take alpha as texture alpha times vertex alpha. They differ only in whether
    // colour is that same product or the sum of texture and vertex colour.
    case Types::kTransAlphaChannelVertexAlpha:
    case Types::kTransAlphaChannelVertexAlphaAdd:
      colour(0, type_ == Types::kTransAlphaChannelVertexAlpha ? D3DTOP_MODULATE : D3DTOP_ADD,
             D3DTA_TEXTURE, D3DTA_DIFFUSE);
      alpha(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      colour(1, D3DTOP_DISABLE);
      alpha(1, D3DTOP_DISABLE);
      blendOn(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
      break;
    default:
      break;
  }
}

// Stage 1 generates coordinates from the camera-space reflection vector, passes them through the
// sphere-map matrix and multiplies its texture into stage 0's result. The transparent variant
// calls blendOn after this, so its blending overrides the blendOff at the end.
template <typename Device>
void D3DFixedFunctionStates<Device>::writeReflection() {
  colour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
  alpha(0, D3DTOP_DISABLE);
  colour(1, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
  textureTransform(1, Types::kSphereMapMatrix);
  stage(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  stage(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
  blendOff();
}

// Example: parameter 1030 unpacks to destination 6 and source 4, so blending is on with
// D3DBLEND_SRCCOLOR and D3DBLEND_SRCALPHA, and because 6 reads alpha, stage 0's alpha selects the
// texture. Parameter 132096 unpacks to source 4 onto 0 with modulation 2, which gives blending off
// and MODULATE2X.
template <typename Device>
void D3DFixedFunctionStates<Device>::writeOneTextureBlend(float materialParam) {
  const Types::Blend blend = Types::unpackBlend(materialParam);
  if (blend.isOpaque())
    blendOff();
  else
    blendOn(d3dBlendFactor(blend.source), d3dBlendFactor(blend.destination));
  // Any modulation other than 2 or 4, including 0 and 1, gives plain MODULATE.
  const D3DTEXTUREOP op = blend.modulation == 2   ? D3DTOP_MODULATE2X
                          : blend.modulation == 4 ? D3DTOP_MODULATE4X
                                                  : D3DTOP_MODULATE;
  colour(0, op, D3DTA_TEXTURE, D3DTA_DIFFUSE);
  if (blend.readsAlpha())
    alpha(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
  else
    alpha(0, D3DTOP_DISABLE);
  colour(1, D3DTOP_DISABLE);
}

// Resets each stage's coordinate index to its own number (0 for stage 0, 1 for stage 1), turns its
// texture transform off and reloads the identity. The alpha-test group only clears the enable.
// Types not listed undo nothing.
template <typename Device>
void D3DFixedFunctionStates<Device>::release() {
  switch (type_) {
    case Types::kSphereMap:
      stage(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
      stage(0, D3DTSS_TEXCOORDINDEX, 0);
      textureTransform(0, Types::kIdentityMatrix);
      break;
    case Types::kReflection2Layer:
    case Types::kTransReflection2Layer:
      stage(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
      stage(1, D3DTSS_TEXCOORDINDEX, 1);
      textureTransform(1, Types::kIdentityMatrix);
      break;
    case Types::kTransAlphaChannel:
    case Types::kTransAlphaChannelRef:
    case Types::kTransAlphaChannelVertexAlpha:
    case Types::kTransAlphaChannelVertexAlphaAdd:
      renderState(D3DRS_ALPHATESTENABLE, 0);
      break;
    default:
      break;
  }
}

// The cast turns the plain number into the enum that both device interfaces take.
template <typename Device>
void D3DFixedFunctionStates<Device>::stage(uint32_t index, uint32_t state, uint32_t value) {
  device_->SetTextureStageState(index, D3DTEXTURESTAGESTATETYPE(state), value);
}

// The shorter overloads leave the argument states untouched, so an operation such as DISABLE keeps
// whatever arguments the stage already had. Each longer overload calls the next shorter one and
// then sets one more argument.
template <typename Device>
void D3DFixedFunctionStates<Device>::colour(uint32_t index, uint32_t op) {
  stage(index, D3DTSS_COLOROP, op);
}

template <typename Device>
void D3DFixedFunctionStates<Device>::colour(uint32_t index, uint32_t op, uint32_t arg1) {
  colour(index, op);
  stage(index, D3DTSS_COLORARG1, arg1);
}

template <typename Device>
void D3DFixedFunctionStates<Device>::colour(uint32_t index, uint32_t op, uint32_t arg1,
                                            uint32_t arg2) {
  colour(index, op, arg1);
  stage(index, D3DTSS_COLORARG2, arg2);
}

// Built the same way as colour, but on the alpha operation and its arguments.
template <typename Device>
void D3DFixedFunctionStates<Device>::alpha(uint32_t index, uint32_t op) {
  stage(index, D3DTSS_ALPHAOP, op);
}

template <typename Device>
void D3DFixedFunctionStates<Device>::alpha(uint32_t index, uint32_t op, uint32_t arg1) {
  alpha(index, op);
  stage(index, D3DTSS_ALPHAARG1, arg1);
}

template <typename Device>
void D3DFixedFunctionStates<Device>::alpha(uint32_t index, uint32_t op, uint32_t arg1,
                                           uint32_t arg2) {
  alpha(index, op, arg1);
  stage(index, D3DTSS_ALPHAARG2, arg2);
}

// The enable is written first, then the two factors. blendOff clears only the enable, so the
// factors stay as last written.
template <typename Device>
void D3DFixedFunctionStates<Device>::blendOn(uint32_t source, uint32_t destination) {
  renderState(D3DRS_ALPHABLENDENABLE, 1);
  renderState(D3DRS_SRCBLEND, source);
  renderState(D3DRS_DESTBLEND, destination);
}

template <typename Device>
void D3DFixedFunctionStates<Device>::blendOff() {
  renderState(D3DRS_ALPHABLENDENABLE, 0);
}

template <typename Device>
void D3DFixedFunctionStates<Device>::renderState(uint32_t state, uint32_t value) {
  device_->SetRenderState(D3DRENDERSTATETYPE(state), value);
}

// Copies the float rows into a D3DMATRIX element by element. D3DTS_TEXTURE0 plus the stage number
// selects that stage's texture transform; for example, stage 1 gives D3DTS_TEXTURE1.
template <typename Device>
void D3DFixedFunctionStates<Device>::textureTransform(uint32_t stage, const float (&matrix)[4][4]) {
  D3DMATRIX transform;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) transform.m[r][c] = matrix[r][c];
  device_->SetTransform(D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + stage), &transform);
}

// The template's definitions live in this file, so both device types are instantiated here.
template class D3DFixedFunctionStates<IDirect3DDevice8>;
template class D3DFixedFunctionStates<IDirect3DDevice9>;

}  // namespace yvo
