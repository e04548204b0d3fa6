// The device's stored fixed-function state and how it maps onto OpenGL's before each draw.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/direct3d/GLDevice9.h"

namespace yvo {

namespace {

// Gives the raw bits of a float so that float-valued render states such as fog end and point size
// can be kept in the same uint32_t array as every other state. memcpy copies the bytes without
// breaking aliasing rules.
uint32_t floatBits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  return bits;
}

// The inverse of floatBits, used when a float-valued state is handed to OpenGL.
float bitsFloat(uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, 4);
  return value;
}

// Writes 1 to each diagonal entry. The result seeds the world, view, projection and all texture
// matrices in resetStates.
D3DMATRIX identity() {
  D3DMATRIX m;
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
  return m;
}

// Shared by the depth, alpha and stencil tests. D3DCMP_ALWAYS and any value not listed give
// GL_ALWAYS.
GLenum compareFunction(uint32_t value) {
  switch (value) {
    case D3DCMP_NEVER:
      return GL_NEVER;
    case D3DCMP_LESS:
      return GL_LESS;
    case D3DCMP_EQUAL:
      return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
      return GL_LEQUAL;
    case D3DCMP_GREATER:
      return GL_GREATER;
    case D3DCMP_NOTEQUAL:
      return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
      return GL_GEQUAL;
    default:
      return GL_ALWAYS;
  }
}

// Each listed Direct3D factor has a direct OpenGL counterpart. D3DBLEND_ONE and any unlisted value
// give GL_ONE.
GLenum blendFactor(uint32_t value) {
  switch (value) {
    case D3DBLEND_ZERO:
      return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
      return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
      return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
      return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
      return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
      return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
      return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
      return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
      return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
      return GL_SRC_ALPHA_SATURATE;
    default:
      return GL_ONE;
  }
}

// Only the saturating increment and decrement are mapped to something else. Every other operation
// value gives GL_KEEP.
GLenum stencilOperation(uint32_t value) {
  switch (value) {
    case D3DSTENCILOP_INCRSAT:
      return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
      return GL_DECR;
    default:
      return GL_KEEP;
  }
}

// D3DTADDRESS_WRAP and any unlisted address mode give GL_REPEAT.
GLint wrapMode(uint32_t value) {
  switch (value) {
    case D3DTADDRESS_CLAMP:
      return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_MIRROR:
      return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_BORDER:
      return GL_CLAMP_TO_BORDER;
    default:
      return GL_REPEAT;
  }
}

// Only the low four bits select the source, so modifier flags above them are ignored. Anything
// other than diffuse or texture, such as D3DTA_CURRENT, reads the previous unit. On unit 0,
// OpenGL's GL_PREVIOUS is the primary colour.
GLenum stageSource(uint32_t argument) {
  switch (argument & 0xF) {
    case D3DTA_DIFFUSE:
      return GL_PRIMARY_COLOR;
    case D3DTA_TEXTURE:
      return GL_TEXTURE;
    default:
      return GL_PREVIOUS;
  }
}

// Splits an A8R8G8B8 word into floats in OpenGL's R, G, B, A order. For example, 0x80FF0000 gives
// {1, 0, 0, 128/255 ≈ 0.502}.
void colourArray(uint32_t argb, float out[4]) {
  out[0] = float((argb >> 16) & 255) / 255.0f;
  out[1] = float((argb >> 8) & 255) / 255.0f;
  out[2] = float(argb & 255) / 255.0f;
  out[3] = float(argb >> 24) / 255.0f;
}

// Relies on D3DCOLORVALUE holding r, g, b and a next to each other in that order, so a pointer to
// r can serve as a four-float array.
const float* values(const D3DCOLORVALUE& colour) {
  return &colour.r;
}

// One combiner (colour or alpha) of a texture stage.
void combine(bool alpha, uint32_t op, uint32_t arg1, uint32_t arg2) {
  // Picks either the RGB or the alpha parameter names, so one body can program both combiners of
  // the active unit.
  const GLenum modeName = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
  const GLenum source0 = alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB;
  const GLenum source1 = alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB;
  const GLenum source2 = alpha ? GL_SOURCE2_ALPHA : GL_SOURCE2_RGB;
  const GLenum operand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
  const GLenum scaleName = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
  // These defaults cover D3DTOP_MODULATE and every unlisted operation: arg1 times arg2 with a
  // scale of 1.
  GLenum mode = GL_MODULATE;
  GLfloat scale = 1.0f;
  GLenum first = stageSource(arg1), second = stageSource(arg2);
  switch (op) {
    // Passes the previous unit's result through unchanged, whatever the arguments say.
    case D3DTOP_DISABLE:
      mode = GL_REPLACE;
      first = GL_PREVIOUS;
      break;
    case D3DTOP_SELECTARG1:
      mode = GL_REPLACE;
      break;
    case D3DTOP_SELECTARG2:
      mode = GL_REPLACE;
      // GL_REPLACE reads only source 0, so the second argument is moved into that slot.
      first = second;
      break;
    // Modulates and then doubles the result, with OpenGL clamping it. For example, 0.5 × 0.5 gives
    // 0.25, which becomes 0.5.
    case D3DTOP_MODULATE2X:
      scale = 2.0f;
      break;
    case D3DTOP_MODULATE4X:
      scale = 4.0f;
      break;
    case D3DTOP_ADD:
      mode = GL_ADD;
      break;
    case D3DTOP_ADDSIGNED:
      mode = GL_ADD_SIGNED;
      break;
    // GL_INTERPOLATE computes source0 × source2 + source1 × (1 − source2). Source 2 is set below
    // to the primary colour read through its alpha, so arg1 and arg2 are blended by the diffuse
    // alpha.
    case D3DTOP_BLENDDIFFUSEALPHA:
      mode = GL_INTERPOLATE;
      break;
    default:
      break;
  }
  glTexEnvi(GL_TEXTURE_ENV, modeName, GLint(mode));
  glTexEnvi(GL_TEXTURE_ENV, source0, GLint(first));
  glTexEnvi(GL_TEXTURE_ENV, source1, GLint(second));
  // Source 2 only matters for GL_INTERPOLATE. It is still set on every call, so an earlier stage
  // setup cannot leave something else in that slot.
  glTexEnvi(GL_TEXTURE_ENV, source2, GL_PRIMARY_COLOR);
  // The RGB combiner reads its sources' colour and the alpha combiner reads their alpha. Operand 2
  // always reads alpha, which is what the interpolation weight needs.
  glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, GLint(operand));
  glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB, GLint(operand));
  glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB, GL_SRC_ALPHA);
  // OpenGL accepts only 1, 2 or 4 as a combiner scale, which are the only values this switch
  // produces.
  glTexEnvf(GL_TEXTURE_ENV, scaleName, scale);
}

}  // namespace

// Puts every render, stage and sampler state, transform, light and clip plane back to its starting
// value. It also drops the bound textures and sizes the viewport and scissor to the current render
// target, so m_target must already be set. The depth test starts on only when the device was
// created with an automatic depth-stencil surface.
void GLDevice9::resetStates() {
  // Zeroing first means any state not named below starts at 0, for example blending, fog and
  // stencil enable all start off and the ambient colour starts black.
  m_renderStates.fill(0);
  auto set = [this](D3DRENDERSTATETYPE state, uint32_t value) { m_renderStates[state] = value; };
  set(D3DRS_ZENABLE, m_parameters.EnableAutoDepthStencil ? 1 : 0);
  set(D3DRS_FILLMODE, D3DFILL_SOLID);
  set(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  set(D3DRS_ZWRITEENABLE, 1);
  set(D3DRS_SRCBLEND, D3DBLEND_ONE);
  set(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  set(D3DRS_CULLMODE, D3DCULL_CCW);
  set(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  set(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  set(D3DRS_FOGEND, floatBits(1.0f));
  set(D3DRS_FOGDENSITY, floatBits(1.0f));
  set(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
  set(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
  set(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  set(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
  set(D3DRS_STENCILMASK, 0xFFFFFFFFu);
  set(D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu);
  set(D3DRS_LIGHTING, 1);
  set(D3DRS_COLORVERTEX, 1);
  set(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
  set(D3DRS_SPECULARMATERIALSOURCE, 2);
  set(D3DRS_POINTSIZE, floatBits(1.0f));
  set(D3DRS_POINTSIZE_MIN, floatBits(1.0f));
  set(D3DRS_POINTSCALE_A, floatBits(1.0f));
  set(D3DRS_MULTISAMPLEANTIALIAS, 1);
  set(D3DRS_COLORWRITEENABLE, 0xF);

  // Stage 0 modulates its texture by the current colour and takes the texture's alpha. Every later
  // stage starts disabled, and each stage reads the texture coordinate set with its own index.
  for (uint32_t stage = 0; stage < kStages; ++stage) {
    auto& states = m_stageStates[stage];
    states.fill(0);
    states[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    states[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    states[D3DTSS_COLORARG1] = states[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    states[D3DTSS_COLORARG2] = states[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    states[D3DTSS_TEXCOORDINDEX] = stage;
    auto& sampler = m_samplerStates[stage];
    sampler.fill(0);
    sampler[D3DSAMP_ADDRESSU] = sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    sampler[D3DSAMP_MAGFILTER] = sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    sampler[D3DSAMP_MAXANISOTROPY] = 1;
    // Releases the reference that SetTexture took.
    if (m_textures[stage]) m_textures[stage]->Release();
    m_textures[stage] = nullptr;
  }
  m_world = m_view = m_projection = identity();
  m_textureMatrices.fill(identity());
  // The viewport covers the whole render target with a depth range of 0 to 1.
  m_viewport = D3DVIEWPORT9{0, 0, m_target->desc().Width, m_target->desc().Height, 0.0f, 1.0f};
  m_scissor = RECT{0, 0, int32_t(m_target->desc().Width), int32_t(m_target->desc().Height)};
  m_material = D3DMATERIAL9();
  m_lights.fill(Light());
  for (auto& plane : m_clipPlanes) plane.fill(0.0f);
  m_fvf = 0;
  m_inScene = false;
}

// Only world, view, projection and texture matrices 0 to 3 are stored. Any other transform type,
// including higher texture stages, is rejected.
HRESULT GLDevice9::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  switch (state) {
    case D3DTS_WORLD:
      m_world = *matrix;
      return D3D_OK;
    case D3DTS_VIEW:
      m_view = *matrix;
      return D3D_OK;
    case D3DTS_PROJECTION:
      m_projection = *matrix;
      return D3D_OK;
    case D3DTS_TEXTURE0:
    case D3DTS_TEXTURE1:
    case D3DTS_TEXTURE2:
    case D3DTS_TEXTURE3:
      // Subtracting D3DTS_TEXTURE0 turns texture matrix 0 to 3 into an index from 0 to 3.
      m_textureMatrices[state - D3DTS_TEXTURE0] = *matrix;
      return D3D_OK;
  }
  return D3DERR_INVALIDCALL;
}

HRESULT GLDevice9::SetViewport(const D3DVIEWPORT9* viewport) {
  // X and Y are widened to 64 bits so the sum cannot wrap. For example, X = 0xFFFFFFF0 and Width =
  // 0x20 would wrap to 0x10 in 32 bits and pass the check. Zero sizes, depth outside 0 to 1, and
  // MinZ above MaxZ are also rejected.
  if (!viewport || viewport->Width == 0 || viewport->Height == 0 ||
      uint64_t(viewport->X) + viewport->Width > m_target->desc().Width ||
      uint64_t(viewport->Y) + viewport->Height > m_target->desc().Height || viewport->MinZ < 0.0f ||
      viewport->MaxZ > 1.0f || viewport->MinZ > viewport->MaxZ) {
    return D3DERR_INVALIDCALL;
  }
  m_viewport = *viewport;
  return D3D_OK;
}

HRESULT GLDevice9::SetMaterial(const D3DMATERIAL9* material) {
  if (!material) return D3DERR_INVALIDCALL;
  m_material = *material;
  return D3D_OK;
}

// Only types from D3DLIGHT_POINT through D3DLIGHT_DIRECTIONAL pass, which covers point, spot and
// directional. Marking the light as set stops LightEnable from replacing it with the default.
HRESULT GLDevice9::SetLight(uint32_t index, const D3DLIGHT9* light) {
  if (!light || index >= kLights || light->Type < D3DLIGHT_POINT ||
      light->Type > D3DLIGHT_DIRECTIONAL) {
    return D3DERR_INVALIDCALL;
  }
  m_lights[index].light = *light;
  m_lights[index].set = true;
  return D3D_OK;
}

HRESULT GLDevice9::LightEnable(uint32_t index, bool enable) {
  if (index >= kLights) return D3DERR_INVALIDCALL;
  // Enabling a light never set gives Direct3D's default: a white directional light.
  if (!m_lights[index].set) {
    D3DLIGHT9 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = D3DVECTOR{0.0f, 0.0f, 1.0f};
    m_lights[index].light = light;
    m_lights[index].set = true;
  }
  // Disabling a light that was never set also stores the default, so a later SetLight is what
  // replaces it.
  m_lights[index].enabled = enable;
  return D3D_OK;
}

// Copies exactly four floats, so the caller's array must hold at least four.
HRESULT GLDevice9::SetClipPlane(uint32_t index, const float* plane) {
  if (!plane || index >= kClipPlanes) return D3DERR_INVALIDCALL;
  std::copy(plane, plane + 4, m_clipPlanes[index].begin());
  return D3D_OK;
}

// The value is stored without being checked. It takes effect only at the next applyStates.
HRESULT GLDevice9::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  if (state >= D3DRS_COUNT) return D3DERR_INVALIDCALL;
  m_renderStates[state] = value;
  return D3D_OK;
}

HRESULT GLDevice9::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) {
  if (!value || state >= D3DRS_COUNT) return D3DERR_INVALIDCALL;
  *value = m_renderStates[state];
  return D3D_OK;
}

// Only textures created by this layer (GLTexture9) are accepted, and null unbinds the stage. The
// new texture is AddRef'd before the old one is released, so binding the texture that is already
// bound cannot drop its last reference.
HRESULT GLDevice9::SetTexture(uint32_t stage, IDirect3DTexture9* texture) {
  if (stage >= kStages) return D3DERR_INVALIDCALL;
  GLTexture9* glTexture = texture ? dynamic_cast<GLTexture9*>(texture) : nullptr;
  if (texture && !glTexture) return D3DERR_INVALIDCALL;
  // defineLevels runs at every bind, before the texture is stored.
  if (glTexture) glTexture->defineLevels();
  if (texture) texture->AddRef();
  if (m_textures[stage]) m_textures[stage]->Release();
  m_textures[stage] = texture;
  return D3D_OK;
}

HRESULT GLDevice9::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                        uint32_t value) {
  // The type is limited by the size of the stage's state array, not by the Direct3D enumeration.
  if (stage >= kStages || type >= m_stageStates[stage].size()) return D3DERR_INVALIDCALL;
  m_stageStates[stage][type] = value;
  return D3D_OK;
}

HRESULT GLDevice9::SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) {
  if (sampler >= kStages || type >= m_samplerStates[sampler].size()) return D3DERR_INVALIDCALL;
  m_samplerStates[sampler][type] = value;
  return D3D_OK;
}

// An empty rectangle (left equal to right) is accepted. The rectangle is not clipped to the
// target.
HRESULT GLDevice9::SetScissorRect(const RECT* rect) {
  if (!rect || rect->left > rect->right || rect->top > rect->bottom) return D3DERR_INVALIDCALL;
  m_scissor = *rect;
  return D3D_OK;
}

// Sends all stored state to OpenGL before a draw, each time, without checking what changed. The
// order is: frame and viewport; transforms, which also load the clip planes and lights; the
// fixed-function tests; then lighting, fog and the texture stages. fvf lets lighting know whether
// vertices carry a diffuse colour.
void GLDevice9::applyStates(uint32_t fvf) {
  const auto& rs = m_renderStates;
  // Whoever else shares the context may have bound another frame.
  m_gl.bindFramebuffer(GL_FRAMEBUFFER, frameOf(m_target));
  glViewport(GLint(m_viewport.X), GLint(m_viewport.Y), GLsizei(m_viewport.Width),
             GLsizei(m_viewport.Height));
  // SetViewport has already limited MinZ and MaxZ to 0 to 1.
  glDepthRange(m_viewport.MinZ, m_viewport.MaxZ);
  applyTransforms();

  // Depth testing needs both the render state and a bound depth-stencil surface. The mask and
  // function below are sent whether the test is on or off.
  if (rs[D3DRS_ZENABLE] && m_depthStencil) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  glDepthFunc(compareFunction(rs[D3DRS_ZFUNC]));

  if (rs[D3DRS_ALPHATESTENABLE]) {
    glEnable(GL_ALPHA_TEST);
  } else {
    glDisable(GL_ALPHA_TEST);
  }
  // Only the low byte of the reference counts. For example, 0x80 gives 128/255 ≈ 0.502.
  glAlphaFunc(compareFunction(rs[D3DRS_ALPHAFUNC]), float(rs[D3DRS_ALPHAREF] & 255) / 255.0f);
  if (rs[D3DRS_ALPHABLENDENABLE]) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  glBlendFunc(blendFactor(rs[D3DRS_SRCBLEND]), blendFactor(rs[D3DRS_DESTBLEND]));

  // Rows run top first, so Direct3D's clockwise front faces are OpenGL's counter-clockwise.
  glFrontFace(GL_CCW);
  // With OpenGL front faces set to counter-clockwise, D3DCULL_CCW culls OpenGL's back faces and
  // D3DCULL_CW culls its front faces. D3DCULL_NONE or any other value turns culling off.
  if (rs[D3DRS_CULLMODE] == D3DCULL_CW || rs[D3DRS_CULLMODE] == D3DCULL_CCW) {
    glEnable(GL_CULL_FACE);
    glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_BACK : GL_FRONT);
  } else {
    glDisable(GL_CULL_FACE);
  }
  // Any fill mode other than point or wireframe, D3DFILL_SOLID included, fills polygons.
  glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                                   : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                             : GL_FILL);
  // Only D3DSHADE_FLAT gives flat shading; Gouraud and every other value shade smoothly.
  glShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);

  if (rs[D3DRS_STENCILENABLE] && m_depthStencil) {
    glEnable(GL_STENCIL_TEST);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  // The reference is cut to 8 bits, while the read mask is passed whole.
  glStencilFunc(compareFunction(rs[D3DRS_STENCILFUNC]), GLint(rs[D3DRS_STENCILREF] & 255),
                rs[D3DRS_STENCILMASK]);
  glStencilOp(stencilOperation(rs[D3DRS_STENCILFAIL]), stencilOperation(rs[D3DRS_STENCILZFAIL]),
              stencilOperation(rs[D3DRS_STENCILPASS]));
  glStencilMask(rs[D3DRS_STENCILWRITEMASK]);

  if (rs[D3DRS_SCISSORTESTENABLE]) {
    glEnable(GL_SCISSOR_TEST);
    // The rectangle is converted to a width and height. It is sent only while the scissor test is
    // enabled.
    glScissor(m_scissor.left, m_scissor.top, m_scissor.right - m_scissor.left,
              m_scissor.bottom - m_scissor.top);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  // Each bit enables one channel. The reset value 0xF enables all four.
  const uint32_t mask = rs[D3DRS_COLORWRITEENABLE];
  glColorMask((mask & D3DCOLORWRITEENABLE_RED) != 0, (mask & D3DCOLORWRITEENABLE_GREEN) != 0,
              (mask & D3DCOLORWRITEENABLE_BLUE) != 0, (mask & D3DCOLORWRITEENABLE_ALPHA) != 0);
  // Point size has a floor of one pixel, so 0.5 becomes 1. A NaN size also yields 1, because
  // std::max returns its first argument when the comparison fails.
  glPointSize(std::max(1.0f, bitsFloat(rs[D3DRS_POINTSIZE])));
  if (rs[D3DRS_ANTIALIASEDLINEENABLE]) {
    glEnable(GL_LINE_SMOOTH);
  } else {
    glDisable(GL_LINE_SMOOTH);
  }
  if (rs[D3DRS_NORMALIZENORMALS]) {
    glEnable(GL_NORMALIZE);
  } else {
    glDisable(GL_NORMALIZE);
  }
  // Lighting needs the vertex format, and the texture stages end with unit 0 active, so these run
  // last.
  applyLighting(fvf);
  applyFog();
  applyStages();
}

// Direct3D matrices are row-major and used with row vectors, which has the same memory layout as
// OpenGL's column-major matrices used with column vectors, so they load without transposing.
// Projection becomes the correction times the Direct3D projection. Modelview holds the view while
// planes and lights are set, and then view times world.
void GLDevice9::applyTransforms() {
  // Direct3D's pixel centres sit on whole coordinates, its depth runs 0 to 1 and its rows top
  // first (as the frame's do): the correction moves half a pixel, maps depth and flips y.
  const float w = float(m_viewport.Width), h = float(m_viewport.Height);
  // The array is column-major. The last column adds clip w / Width to x and clip w / Height to y,
  // negates y, and makes z′ = 2z − w. After the divide, x moves by 2/Width × ½, which is half a
  // pixel (Width = 640 gives 1/640). Depth 0 to 1 becomes −1 to 1.
  const GLfloat correction[16] = {1.0f,     0.0f,     0.0f,  0.0f,  //
                                  0.0f,     -1.0f,    0.0f,  0.0f,  //
                                  0.0f,     0.0f,     2.0f,  0.0f,  //
                                  1.0f / w, 1.0f / h, -1.0f, 1.0f};
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(correction);
  // glMultMatrixf multiplies on the right, so the Direct3D projection acts on vertices first and
  // the correction after it.
  glMultMatrixf(&m_projection.m[0][0]);

  glMatrixMode(GL_MODELVIEW);
  // Planes and lights are given in world space: OpenGL takes them through the view alone.
  glLoadMatrixf(&m_view.m[0][0]);
  // Only as many planes as both kClipPlanes and OpenGL's limit allow are touched. CLIPPLANEENABLE
  // bits beyond that limit are ignored.
  GLint planes = 0;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
  for (uint32_t i = 0; i < kClipPlanes && GLint(i) < planes; ++i) {
    if (m_renderStates[D3DRS_CLIPPLANEENABLE] & (1u << i)) {
      const GLdouble plane[4] = {m_clipPlanes[i][0], m_clipPlanes[i][1], m_clipPlanes[i][2],
                                 m_clipPlanes[i][3]};
      // OpenGL transforms a clip plane by the inverse of the current modelview matrix, which at
      // this point is the view alone.
      glClipPlane(GL_CLIP_PLANE0 + i, plane);
      glEnable(GL_CLIP_PLANE0 + i);
    } else {
      glDisable(GL_CLIP_PLANE0 + i);
    }
  }
  for (uint32_t i = 0; i < kLights; ++i) {
    const Light& entry = m_lights[i];
    const GLenum name = GL_LIGHT0 + i;
    // A disabled light skips all parameter setup; its old values stay in OpenGL.
    if (!entry.enabled) {
      glDisable(name);
      continue;
    }
    const D3DLIGHT9& light = entry.light;
    glEnable(name);
    glLightfv(name, GL_DIFFUSE, values(light.Diffuse));
    glLightfv(name, GL_SPECULAR, values(light.Specular));
    glLightfv(name, GL_AMBIENT, values(light.Ambient));
    if (light.Type == D3DLIGHT_DIRECTIONAL) {
      // OpenGL wants the direction towards the light.
      const GLfloat position[4] = {-light.Direction.x, -light.Direction.y, -light.Direction.z,
                                   0.0f};
      // A light position is also transformed by the current modelview matrix, the view. A w of 0
      // marks the light as directional.
      glLightfv(name, GL_POSITION, position);
      // A directional light is never attenuated, so the constant factor is 1 and the others are 0.
      glLightf(name, GL_CONSTANT_ATTENUATION, 1.0f);
      glLightf(name, GL_LINEAR_ATTENUATION, 0.0f);
      glLightf(name, GL_QUADRATIC_ATTENUATION, 0.0f);
    } else {
      const GLfloat position[4] = {light.Position.x, light.Position.y, light.Position.z, 1.0f};
      glLightfv(name, GL_POSITION, position);
      glLightf(name, GL_CONSTANT_ATTENUATION, light.Attenuation0);
      glLightf(name, GL_LINEAR_ATTENUATION, light.Attenuation1);
      glLightf(name, GL_QUADRATIC_ATTENUATION, light.Attenuation2);
    }
    if (light.Type == D3DLIGHT_SPOT) {
      const GLfloat direction[3] = {light.Direction.x, light.Direction.y, light.Direction.z};
      glLightfv(name, GL_SPOT_DIRECTION, direction);
      // Phi is the full outer cone angle in radians, while OpenGL wants the half-angle in degrees
      // (57.29578 degrees per radian). For example, Phi = π/2 gives 45°. The clamp keeps the value
      // inside OpenGL's 0 to 90 range for spotlights.
      glLightf(name, GL_SPOT_CUTOFF, std::clamp(light.Phi * 0.5f * 57.29578f, 0.0f, 90.0f));
      // OpenGL accepts spot exponents only from 0 to 128.
      glLightf(name, GL_SPOT_EXPONENT, std::clamp(light.Falloff, 0.0f, 128.0f));
    } else {
      // A cutoff of 180 is OpenGL's marker for a light that is not a spotlight.
      glLightf(name, GL_SPOT_CUTOFF, 180.0f);
    }
  }
  // The world matrix is applied only after the planes and lights are set, so it moves geometry
  // alone.
  glMultMatrixf(&m_world.m[0][0]);
}

void GLDevice9::applyLighting(uint32_t fvf) {
  const auto& rs = m_renderStates;
  // With lighting off, colour material is also disabled, so vertex or current colours are used
  // unlit.
  if (!rs[D3DRS_LIGHTING]) {
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    return;
  }
  glEnable(GL_LIGHTING);
  float ambient[4];
  // After resetStates the ambient state is 0, so the global ambient is black.
  colourArray(rs[D3DRS_AMBIENT], ambient);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  // With specular enabled, OpenGL adds the specular term after texturing rather than before.
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                rs[D3DRS_SPECULARENABLE] ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, values(m_material.Diffuse));
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, values(m_material.Ambient));
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, values(m_material.Emissive));
  const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // When specular is disabled, the material's specular colour is sent as black, so lights add no
  // highlight.
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR,
               rs[D3DRS_SPECULARENABLE] ? values(m_material.Specular) : none);
  // Power is clamped to OpenGL's shininess range of 0 to 128.
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m_material.Power, 0.0f, 128.0f));

  // Vertex colours stand in for material colours only when the vertices have them.
  const bool fromVertex = rs[D3DRS_COLORVERTEX] && (fvf & D3DFVF_DIFFUSE);
  // Only D3DMCS_COLOR1, the diffuse vertex colour, is honoured as a source. Any other value keeps
  // the material's own colour.
  const bool diffuse = fromVertex && rs[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
  const bool ambientFromVertex = fromVertex && rs[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
  const bool emissive = fromVertex && rs[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1;
  if (diffuse || ambientFromVertex || emissive) {
    // OpenGL colour material tracks one parameter. Diffuse together with ambient uses
    // GL_AMBIENT_AND_DIFFUSE. Otherwise diffuse wins over ambient, and ambient wins over emissive.
    // For example, with diffuse and emissive both set only diffuse is tracked, and the emissive
    // colour comes from the material.
    glColorMaterial(GL_FRONT_AND_BACK, diffuse && ambientFromVertex ? GL_AMBIENT_AND_DIFFUSE
                                       : diffuse                    ? GL_DIFFUSE
                                       : ambientFromVertex          ? GL_AMBIENT
                                                                    : GL_EMISSION);
    glEnable(GL_COLOR_MATERIAL);
  } else {
    glDisable(GL_COLOR_MATERIAL);
  }
}

void GLDevice9::applyFog() {
  const auto& rs = m_renderStates;
  // A non-zero table mode takes priority over the vertex mode.
  const uint32_t mode =
      rs[D3DRS_FOGTABLEMODE] != D3DFOG_NONE ? rs[D3DRS_FOGTABLEMODE] : rs[D3DRS_FOGVERTEXMODE];
  if (!rs[D3DRS_FOGENABLE] || mode == D3DFOG_NONE) {
    glDisable(GL_FOG);
    return;
  }
  glEnable(GL_FOG);
  // Any mode other than linear or exp, D3DFOG_EXP2 included, gives GL_EXP2.
  glFogi(GL_FOG_MODE, mode == D3DFOG_LINEAR ? GL_LINEAR : mode == D3DFOG_EXP ? GL_EXP : GL_EXP2);
  float colour[4];
  colourArray(rs[D3DRS_FOGCOLOR], colour);
  glFogfv(GL_FOG_COLOR, colour);
  // Start and end apply to linear fog and density to the exponential modes. All three are stored
  // as float bits, and resetStates sets end and density to 1 and start to 0.
  glFogf(GL_FOG_START, bitsFloat(rs[D3DRS_FOGSTART]));
  glFogf(GL_FOG_END, bitsFloat(rs[D3DRS_FOGEND]));
  glFogf(GL_FOG_DENSITY, bitsFloat(rs[D3DRS_FOGDENSITY]));
}

void GLDevice9::applyStages() {
  bool disabled = false;
  // Walks OpenGL's texture units, each programmed from the stage with the same index.
  for (uint32_t stage = 0; stage < uint32_t(m_textureUnits); ++stage) {
    const auto& states = m_stageStates[stage];
    glActiveTexture(GL_TEXTURE0 + stage);
    // A disabled stage ends the cascade: later stages do nothing either.
    disabled = disabled || states[D3DTSS_COLOROP] == D3DTOP_DISABLE;
    if (disabled) {
      // Texture coordinate generation is also turned off, so a disabled unit keeps nothing from an
      // earlier draw.
      glDisable(GL_TEXTURE_2D);
      glDisable(GL_TEXTURE_GEN_S);
      glDisable(GL_TEXTURE_GEN_T);
      glDisable(GL_TEXTURE_GEN_R);
      continue;
    }
    glEnable(GL_TEXTURE_2D);
    // The cast is valid because SetTexture accepts only GLTexture9 objects.
    GLTexture9* texture = static_cast<GLTexture9*>(m_textures[stage]);
    // An empty stage reads its texture as white.
    glBindTexture(GL_TEXTURE_2D, texture ? texture->name() : m_white);
    if (texture) {
      const auto& sampler = m_samplerStates[stage];
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode(sampler[D3DSAMP_ADDRESSU]));
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode(sampler[D3DSAMP_ADDRESSV]));
      // The filter values run none, point, linear, anisotropic, so anisotropic counts as linear
      // here.
      const bool linearMag = sampler[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR;
      const bool linearMin = sampler[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
      // A texture of one level is filtered as if it had no mipmaps, which reads the same pixels.
      // Mesa's software rasteriser, asked for a mipmap filter there, has drawn clamped-to-border
      // text as solid blocks on a busy machine.
      const uint32_t mip = texture->hasMipmaps() ? sampler[D3DSAMP_MIPFILTER] : D3DTEXF_NONE;
      GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
      // For example, a linear minification filter with a linear mip filter gives
      // GL_LINEAR_MIPMAP_LINEAR.
      if (mip == D3DTEXF_POINT)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
      if (mip >= D3DTEXF_LINEAR)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linearMag ? GL_LINEAR : GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
      // The LOD bias sampler state holds a float's bits.
      glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS,
                bitsFloat(sampler[D3DSAMP_MIPMAPLODBIAS]));
      // Only applied when m_maxAnisotropy is positive. A non-anisotropic filter sets the amount
      // back to 1, because the texture object keeps whatever value an earlier draw gave it.
      if (m_maxAnisotropy > 0.0f) {
        const bool anisotropic = sampler[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC ||
                                 sampler[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
        const float amount =
            anisotropic ? std::clamp(float(sampler[D3DSAMP_MAXANISOTROPY]), 1.0f, m_maxAnisotropy)
                        : 1.0f;
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, amount);
      }
    }
    // Puts the unit in combine mode, which the two combine calls below then program.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    combine(false, states[D3DTSS_COLOROP], states[D3DTSS_COLORARG1], states[D3DTSS_COLORARG2]);
    combine(true, states[D3DTSS_ALPHAOP], states[D3DTSS_ALPHAARG1], states[D3DTSS_ALPHAARG2]);

    // The upper 16 bits of TEXCOORDINDEX hold generation flags, and the lower 16 bits (read in
    // bindVertices) pick the coordinate set. Only camera-space normal and reflection vector turn
    // generation on; any other flag uses the vertex's set.
    const uint32_t generation = states[D3DTSS_TEXCOORDINDEX] & 0xFFFF0000u;
    const GLint mode = generation == D3DTSS_TCI_CAMERASPACENORMAL             ? GL_NORMAL_MAP
                       : generation == D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR ? GL_REFLECTION_MAP
                                                                              : 0;
    // R is generated as well, because normal and reflection maps produce three coordinates.
    for (GLenum coordinate : {GL_S, GL_T, GL_R}) {
      const GLenum enable = coordinate == GL_S   ? GL_TEXTURE_GEN_S
                            : coordinate == GL_T ? GL_TEXTURE_GEN_T
                                                 : GL_TEXTURE_GEN_R;
      if (mode) {
        glTexGeni(coordinate, GL_TEXTURE_GEN_MODE, mode);
        glEnable(enable);
      } else {
        glDisable(enable);
      }
    }

    // Direct3D feeds two coordinates as (u, v, 1) and generated ones as (x, y, z, 1); COUNT2
    // keeps the first two outputs, unprojected.
    glMatrixMode(GL_TEXTURE);
    // A matrix is loaded only for a stage that has a stored texture matrix and whose flags are
    // exactly COUNT2. Any other flags, including COUNT3 or projected, get the identity.
    if (stage < m_textureMatrices.size() &&
        states[D3DTSS_TEXTURETRANSFORMFLAGS] == D3DTTFF_COUNT2) {
      const auto& m = m_textureMatrices[stage].m;
      GLfloat columns[16] = {};
      if (mode) {
        // Generated input is (x, y, z, 1), so Direct3D rows 0 to 3 meet x, y, z and 1. Only the
        // first two outputs are kept, r becomes 0 and q stays 1.
        const GLfloat generated[16] = {m[0][0], m[0][1], 0, 0, m[1][0], m[1][1], 0, 0,
                                       m[2][0], m[2][1], 0, 0, m[3][0], m[3][1], 0, 1};
        std::copy(generated, generated + 16, columns);
      } else {
        // For plain (u, v, 1) input, Direct3D's third row acts as the offset. It goes in OpenGL's
        // fourth column because OpenGL feeds (s, t, 0, 1). For example, m[2][0] = 0.5 shifts u by
        // 0.5.
        const GLfloat plain[16] = {m[0][0], m[0][1], 0, 0, m[1][0], m[1][1], 0, 0,
                                   0,       0,       0, 0, m[2][0], m[2][1], 0, 1};
        std::copy(plain, plain + 16, columns);
      }
      glLoadMatrixf(columns);
    } else {
      glLoadIdentity();
    }
    glMatrixMode(GL_MODELVIEW);
  }
  // Leaves unit 0 active for any texture calls that follow.
  glActiveTexture(GL_TEXTURE0);
}

// Lays client arrays over one interleaved vertex buffer. Offsets assume three position floats
// followed, in order, by an optional normal, an optional colour and the texture sets. For example,
// XYZ with DIFFUSE and TEX1 puts colour at 12 and set 0 at 16, a stride of 24.
void GLDevice9::bindVertices(const uint8_t* vertices, uint32_t stride, uint32_t fvf) {
  uint32_t offset = 0;
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, GLsizei(stride), vertices);
  offset += 12;
  if (fvf & D3DFVF_NORMAL) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, GLsizei(stride), vertices + offset);
    offset += 12;
  } else {
    // Without a normal array, the current normal is set to zero.
    glNormal3f(0.0f, 0.0f, 0.0f);
  }
  if (fvf & D3DFVF_DIFFUSE) {
    // The colour's bytes lie B, G, R, A in memory.
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(stride), vertices + offset);
    offset += 4;
  } else {
    // Without a colour array, the current colour is white, so modulating a texture by it leaves
    // the texture unchanged.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }
  // At most 8 sets are laid out. A set with its TEXCOORDSIZE3 bit is read as three floats; any
  // other set is read as two.
  const uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  uint32_t setOffsets[8] = {}, setSizes[8] = {};
  for (uint32_t set = 0; set < sets && set < 8; ++set) {
    setOffsets[set] = offset;
    setSizes[set] = (fvf & D3DFVF_TEXCOORDSIZE3(set)) ? 3 : 2;
    offset += setSizes[set] * 4;
  }
  for (uint32_t stage = 0; stage < uint32_t(m_textureUnits); ++stage) {
    glClientActiveTexture(GL_TEXTURE0 + stage);
    // Each unit reads the set named in the low 16 bits of its TEXCOORDINDEX. A unit naming a set
    // the vertices lack gets no coordinate array.
    const uint32_t set = m_stageStates[stage][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
    if (set < sets && set < 8) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(GLint(setSizes[set]), GL_FLOAT, GLsizei(stride),
                        vertices + setOffsets[set]);
    } else {
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
  }
  glClientActiveTexture(GL_TEXTURE0);
}

// Disables every client array that bindVertices can enable, so a later draw with fewer attributes
// cannot read stale pointers into a buffer that is gone.
void GLDevice9::unbindVertices() {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  for (uint32_t stage = 0; stage < uint32_t(m_textureUnits); ++stage) {
    glClientActiveTexture(GL_TEXTURE0 + stage);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  glClientActiveTexture(GL_TEXTURE0);
}

}  // namespace yvo
