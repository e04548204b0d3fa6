/*
 * Draws the built-in fixed-function materials: registerAll creates one renderer per entry of
 * kTypes, and each instance switches on its type to set the texture environment, blending and
 * alpha test. OnSetMaterial binds the first one or two layer textures, lets the services apply the
 * basic states, and rebuilds the GL environment only on a type change, a full reset, or a changed
 * alpha reference. OnUnsetMaterial undoes the blend, alpha test, texture generation and combiner
 * settings its type leaves behind. The driver is reached through a shared link, and both calls
 * return at once when the link has no driver.
 */
#include "engine/video/COpenGLMaterialRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/foundation/RefCounted.h"
#include "engine/video/CMaterial.h"
#include "engine/video/COpenGLDriver.h"

namespace yvo {

namespace {

// Material type numbers as passed to addMaterialRenderer; numbers absent here get no renderer from
// registerAll.
enum : int32_t {
  kSolid = 0,
  kSolid2Layer = 1,
  kDetailMap = 9,
  kSphereMap = 10,
  kReflection2Layer = 11,
  kTransAdd = 12,
  kTransAlphaChannel = 13,
  kTransAlphaChannelRef = 14,
  kTransVertexAlpha = 15,
  kTransReflection2Layer = 16,
  kOneTextureBlend = 23,
  kTransAlphaChannelVertexAlpha = 24,
  kTransAlphaChannelVertexAlphaAdd = 25,
};

// Turns a one-byte code from unpackBlend into a GL factor: 1 to 10 map to the cases below, while 0
// and any code above 10 give GL_ZERO; for example 6 gives GL_SRC_ALPHA.
GLenum openGLBlendFactor(uint32_t code) {
  switch (code) {
    case 1:
      return GL_ONE;
    case 2:
      return GL_DST_COLOR;
    case 3:
      return GL_ONE_MINUS_DST_COLOR;
    case 4:
      return GL_SRC_COLOR;
    case 5:
      return GL_ONE_MINUS_SRC_COLOR;
    case 6:
      return GL_SRC_ALPHA;
    case 7:
      return GL_ONE_MINUS_SRC_ALPHA;
    case 8:
      return GL_DST_ALPHA;
    case 9:
      return GL_ONE_MINUS_DST_ALPHA;
    case 10:
      return GL_SRC_ALPHA_SATURATE;
    default:
      return GL_ZERO;
  }
}

// The combine settings set below are only used while this mode is active, so every case that uses
// them calls this first.
void combine() {
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
}

// Acts on the currently selected texture unit; operands are left as they are.
void combineColor(GLint function, GLint source0, GLint source1) {
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, function);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, source0);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, source1);
}

void combineAlpha(GLint function, GLint source0, GLint source1) {
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, function);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, source0);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA_ARB, source1);
}

void modulate() {
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

}  // namespace

const int32_t COpenGLMaterialRenderer::kTypes[] = {kSolid,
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
const int32_t COpenGLMaterialRenderer::kTypeCount =
    static_cast<int32_t>(sizeof(kTypes) / sizeof(kTypes[0]));

// adopt takes the reference from new and the local pointer gives it up at the end of each pass, so
// a renderer outlives the loop only through a reference held by the driver's table.
void COpenGLMaterialRenderer::registerAll(COpenGLDriver* driver) {
  for (int32_t i = 0; i < kTypeCount; ++i) {
    RefPointer<COpenGLMaterialRenderer> renderer =
        RefPointer<COpenGLMaterialRenderer>::adopt(new COpenGLMaterialRenderer(driver, kTypes[i]));
    driver->addMaterialRenderer(kTypes[i], renderer.get(), nullptr);
  }
}

// Keeps the link rather than the driver, so a renderer that outlives the driver sees a null
// driver().
COpenGLMaterialRenderer::COpenGLMaterialRenderer(COpenGLDriver* driver, int32_t materialType)
    : link_(RefPointer<COpenGLDriverLink>::retain(driver->getLink())), type_(materialType) {}

// materialParam holds an integer in a float: bits 0-7 are the destination code, bits 8-15 the
// source code, bits 16-23 the colour scale; zero, negative and NaN values give all zeros. Example:
// 67079 is 0x010607, so destination 7 is GL_ONE_MINUS_SRC_ALPHA, source 6 is GL_SRC_ALPHA, scale
// is 1 and usesAlpha is true.
COpenGLMaterialRenderer::BlendParameters COpenGLMaterialRenderer::unpackBlend(float materialParam) {
  const uint32_t packed = materialParam > 0.0f ? static_cast<uint32_t>(materialParam) : 0u;
  const uint32_t destination = packed & 0xFFu;
  const uint32_t source = (packed >> 8) & 0xFFu;
  BlendParameters result;
  result.destination = openGLBlendFactor(destination);
  result.source = openGLBlendFactor(source);
  result.scale = static_cast<float>((packed >> 16) & 0xFFu);
  // Codes 6 to 10 are the factors that read an alpha value.
  result.usesAlpha = (source >= 6 && source <= 10) || (destination >= 6 && destination <= 10);
  return result;
}

bool COpenGLMaterialRenderer::isTransparent() const {
  switch (type_) {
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

void COpenGLMaterialRenderer::bindTextures(const CMaterial& material) {
  // Layers past the used count are never copied into the driver's material, so they still
  // hold the textures of an earlier material: such a layer has no texture.
  const int32_t used = material.getUsedLayers();
  auto layerTexture = [&](int32_t layer) {
    return layer < used ? material.layers[layer].texture : nullptr;
  };
  // The four two-layer types bind layers 1 and 0; every other type binds only layer 0, so any
  // further layer is ignored here.
  switch (type_) {
    case kSolid2Layer:
    case kDetailMap:
    case kReflection2Layer:
    case kTransReflection2Layer:
      driver()->disableTextures(2);
      driver()->setActiveTexture(1, layerTexture(1));
      driver()->setActiveTexture(0, layerTexture(0));
      break;
    default:
      driver()->disableTextures(1);
      driver()->setActiveTexture(0, layerTexture(0));
      break;
  }
}

// Unit 0 multiplies the texture by the vertex colour and unit 1 multiplies that result by its own
// texture. The texgen calls act on the unit selected last, which is unit 1 with multitexture, so
// the sphere-mapped coordinates go to the reflection layer; OnUnsetMaterial selects unit 1 again
// before turning them off.
void COpenGLMaterialRenderer::setReflectionEnvironment() {
  if (driver()->getExtensions().multiTexture) {
    driver()->selectTextureUnit(0);
    combine();
    combineColor(GL_MODULATE, GL_TEXTURE, GL_PRIMARY_COLOR_ARB);
    driver()->selectTextureUnit(1);
    combine();
    combineColor(GL_MODULATE, GL_PREVIOUS_ARB, GL_TEXTURE);
  }
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
}

void COpenGLMaterialRenderer::setEnvironment(const CMaterial& material) {
  const bool multiTexture = driver()->getExtensions().multiTexture;
  switch (type_) {
    case kSolid:
      modulate();
      break;
    case kSolid2Layer:
      if (multiTexture) {
        driver()->selectTextureUnit(1);
        // Unit 1 shows its texture as is; unit 0 is selected again so the modulate below lands on
        // the base layer.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        driver()->selectTextureUnit(0);
      }
      modulate();
      break;
    case kDetailMap:
      driver()->selectTextureUnit(0);
      combine();
      combineColor(GL_MODULATE, GL_TEXTURE, GL_PRIMARY_COLOR_ARB);
      if (multiTexture) {
        driver()->selectTextureUnit(1);
        combine();
        // ADD_SIGNED adds the detail texel minus 0.5: a texel of 0.5 leaves the base unchanged,
        // 0.7 brightens it by 0.2 and 0.3 darkens it by 0.2.
        combineColor(GL_ADD_SIGNED_ARB, GL_PREVIOUS_ARB, GL_TEXTURE);
        driver()->selectTextureUnit(0);
      }
      break;
    case kSphereMap:
      modulate();
      glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
      glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
      glEnable(GL_TEXTURE_GEN_S);
      glEnable(GL_TEXTURE_GEN_T);
      break;
    case kReflection2Layer:
      setReflectionEnvironment();
      break;
    case kTransReflection2Layer:
      setReflectionEnvironment();
      // The result is source plus destination times (1 minus source colour), so black texels leave
      // the background unchanged.
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
      glEnable(GL_BLEND);
      break;
    case kTransAdd:
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
      modulate();
      glEnable(GL_BLEND);
      break;
    case kTransAlphaChannel: {
      combine();
      combineColor(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_TEXTURE);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glEnable(GL_BLEND);
      glEnable(GL_ALPHA_TEST);
      // materialParam is the alpha test reference, with 0 meaning 0.5: at 0.1, fragments whose
      // alpha is 0.1 or less are dropped.
      const float reference = material.materialParam == 0.0f ? 0.5f : material.materialParam;
      glAlphaFunc(GL_GREATER, reference);
      break;
    }
    case kTransAlphaChannelRef:
      glEnable(GL_ALPHA_TEST);
      // Fragments with texture alpha of 0.5 or less are dropped and the rest drawn without
      // blending; REPLACE takes the texel and ignores the vertex colour.
      glAlphaFunc(GL_GREATER, 0.5f);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
      break;
    case kTransVertexAlpha:
      combine();
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_PRIMARY_COLOR_ARB);
      combineColor(GL_MODULATE, GL_PRIMARY_COLOR_ARB, GL_TEXTURE);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glEnable(GL_BLEND);
      break;
    case kOneTextureBlend: {
      const BlendParameters blend = unpackBlend(material.materialParam);
      combine();
      combineColor(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS_ARB);
      glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, blend.scale);
      glBlendFunc(blend.source, blend.destination);
      glEnable(GL_ALPHA_TEST);
      glEnable(GL_BLEND);
      if (blend.usesAlpha) {
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_TEXTURE);
        // With an alpha factor, alpha is the texture's own and the second RGB source becomes the
        // vertex colour; OnUnsetMaterial sets it back to the previous stage.
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_PRIMARY_COLOR_ARB);
      }
      break;
    }
    case kTransAlphaChannelVertexAlpha:
    case kTransAlphaChannelVertexAlphaAdd:
      combine();
      // Both types take alpha as texture times vertex alpha; the colour is multiplied for the
      // plain type and added for the Add type.
      combineColor(type_ == kTransAlphaChannelVertexAlpha ? GL_MODULATE : GL_ADD, GL_TEXTURE,
                   GL_PRIMARY_COLOR_ARB);
      combineAlpha(GL_MODULATE, GL_TEXTURE, GL_PRIMARY_COLOR_ARB);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glEnable(GL_BLEND);
      break;
    default:
      break;
  }
}

void COpenGLMaterialRenderer::OnSetMaterial(const CMaterial& material,
                                            const CMaterial& lastMaterial,
                                            bool resetAllRenderStates,
                                            IMaterialRendererServices* services) {
  if (driver() == nullptr) return;
  bindTextures(material);
  if (services != nullptr)
    services->setBasicRenderStates(material, lastMaterial, resetAllRenderStates);
  // With the same type as last time and no reset, the environment set by an earlier call is still
  // in place and is kept; two kSolid materials in a row skip setEnvironment.
  const bool changed = material.materialType != lastMaterial.materialType || resetAllRenderStates;
  if (type_ == kSphereMap) {
    // Sphere mapping needs the texture matrix flipped every time, not only on a type change.
    Matrix4 flipped = material.layers[0].getTextureMatrix();
    // Only element 5 of the local copy is negated; the material's own matrix stays as it is.
    flipped[5] = -flipped[5];
    driver()->setTransformMatrix(kTransformTexture0, flipped);
  }
  // kTransAlphaChannel also rebuilds when materialParam changes, because that value is its alpha
  // reference.
  if (changed ||
      (type_ == kTransAlphaChannel && material.materialParam != lastMaterial.materialParam))
    setEnvironment(material);
  // Done last, after the basic states, so the vertex-alpha types always draw without depth writes;
  // OnUnsetMaterial restores them.
  if (type_ == kTransVertexAlpha || type_ == kTransAlphaChannelVertexAlpha ||
      type_ == kTransAlphaChannelVertexAlphaAdd)
    glDepthMask(GL_FALSE);
}

void COpenGLMaterialRenderer::restoreDepthWrite() {
  // OnSetMaterial forced depth writing off behind the basic states' back; the next material's
  // basic states only apply what differs from the last material, so GL must match it again.
  glDepthMask(driver()->getLastMaterial().zWriteEnable ? GL_TRUE : GL_FALSE);
}

void COpenGLMaterialRenderer::OnUnsetMaterial() {
  if (driver() == nullptr) return;
  const bool multiTexture = driver()->getExtensions().multiTexture;
  switch (type_) {
    case kSphereMap:
      glDisable(GL_TEXTURE_GEN_S);
      glDisable(GL_TEXTURE_GEN_T);
      break;
    case kReflection2Layer:
    case kTransReflection2Layer:
      // Unit 1 is reset first so texgen is turned off on the unit where it was enabled; unit 0 is
      // left selected.
      if (multiTexture) {
        driver()->selectTextureUnit(1);
        modulate();
      }
      glDisable(GL_TEXTURE_GEN_S);
      glDisable(GL_TEXTURE_GEN_T);
      if (multiTexture) {
        driver()->selectTextureUnit(0);
        modulate();
      }
      if (type_ == kTransReflection2Layer) glDisable(GL_BLEND);
      break;
    case kTransAdd:
      glDisable(GL_BLEND);
      break;
    case kTransAlphaChannelVertexAlpha:
    case kTransAlphaChannelVertexAlphaAdd:
      glDisable(GL_BLEND);
      restoreDepthWrite();
      break;
    case kTransAlphaChannel:
      glDisable(GL_ALPHA_TEST);
      glDisable(GL_BLEND);
      break;
    case kTransAlphaChannelRef:
      glDisable(GL_ALPHA_TEST);
      break;
    case kTransVertexAlpha:
      // Restores texture times previous for both colour and alpha; the unit stays in combine mode.
      combineAlpha(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS_ARB);
      combineColor(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS_ARB);
      glDisable(GL_BLEND);
      restoreDepthWrite();
      break;
    case kOneTextureBlend:
      // Scale back to 1 and the second RGB source back to the previous stage, undoing the
      // usesAlpha branch.
      glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 1.0f);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_PREVIOUS_ARB);
      glDisable(GL_BLEND);
      glDisable(GL_ALPHA_TEST);
      break;
    default:
      break;
  }
}

}  // namespace yvo
