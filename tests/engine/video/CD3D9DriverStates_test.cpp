/*
 * Checks the render-state side of the Direct3D 9 driver by recording the calls it makes on the
 * rig's fake device. It covers when a material's renderer is applied, released and asked to
 * prepare a draw, and which shared states setBasicRenderStates writes for a change between two
 * materials. It also covers how depth, sampler, colour-mask, transform, viewport, clip-plane,
 * render-target, light and fog settings map to Direct3D. SetUp replaces material types 0 and 1
 * with counting renderers so that mode changes can be counted. Most state tests compare a material
 * with a last one with resetAll false, so only differing fields should produce calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/video/CD3D9Driver.h"
#include "engine/video/CD3D9DriverTexture.h"
#include "engine/video/IMaterialRenderer.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/direct3d/D3D9DriverRig.h"

namespace yvo {
namespace {

using test::D3D9DriverRig;
using test::FakeDriverTexture;

// Counts the driver's calls and hands the shared states on, as the real renderers do.
class StateCountingRenderer : public IMaterialRenderer {
 public:
  // Keeps resetAll for the test checking that a mode change rewrites everything.
  void OnSetMaterial(const CMaterial& material, const CMaterial& last, bool resetAll,
                     IMaterialRendererServices* services) override {
    ++applied;
    lastReset = resetAll;
    services->setBasicRenderStates(material, last, resetAll);
  }
  // Counted once per draw preparation; returns true each time.
  bool OnRender(IMaterialRendererServices*, int32_t) override {
    ++prepared;
    return true;
  }
  // Counted when the driver switches away from this renderer's type.
  void OnUnsetMaterial() override { ++released; }
  bool isTransparent() const override { return false; }
  int32_t getRenderCapability() const override { return 0; }

  // Counters the tests read directly and zero by assigning a fresh renderer.
  int applied = 0;
  int prepared = 0;
  int released = 0;
  bool lastReset = false;
};

class CD3D9DriverStatesTest : public D3D9DriverRig {
 protected:
  // SamplerStates calls this again to rebuild the driver with new caps, so both renderers are
  // re-added to the new driver.
  void SetUp() override {
    ASSERT_NE(create(), nullptr);
    // adopt takes over the new object's first reference.
    renderer_ = RefPointer<StateCountingRenderer>::adopt(new StateCountingRenderer());
    other_ = RefPointer<StateCountingRenderer>::adopt(new StateCountingRenderer());
    driver->addMaterialRenderer(0, renderer_.get(), nullptr);
    driver->addMaterialRenderer(1, other_.get(), nullptr);
  }
  // The shared states a material writes on top of another, as calls.
  std::vector<D3D9Call> statesOf(const CMaterial& material, const CMaterial& last, bool resetAll) {
    d3d.clearCalls();
    // Calls the driver's own implementation directly, with no renderer involved.
    driver->setBasicRenderStates(material, last, resetAll);
    return d3d.calls();
  }

  RefPointer<StateCountingRenderer> renderer_;
  RefPointer<StateCountingRenderer> other_;
};

TEST_F(CD3D9DriverStatesTest, EqualMaterialsApplyOnceAndPrepareEveryDraw) {
  CMaterial material;
  driver->setMaterial(material);
  // Creation applied this material already (in 3D); a mode change applies it again.
  EXPECT_TRUE(driver->enter2DMode());
  *renderer_ = StateCountingRenderer();
  // The counters were just zeroed. Three calls in the same mode apply once and prepare three
  // times.
  EXPECT_TRUE(driver->enter3DMode());
  EXPECT_TRUE(driver->enter3DMode());
  EXPECT_TRUE(driver->enter3DMode());
  EXPECT_EQ(renderer_->applied, 1);
  EXPECT_EQ(renderer_->prepared, 3);
  // Another type in the same mode releases the last one.
  material.materialType = 1;
  driver->setMaterial(material);
  // The new type takes effect at the next mode call.
  EXPECT_TRUE(driver->enter3DMode());
  EXPECT_EQ(renderer_->released, 1);
  EXPECT_EQ(other_->applied, 1);
  // Not a mode change, so resetAll is false.
  EXPECT_FALSE(other_->lastReset);
  // A mode change rewrites everything.
  EXPECT_TRUE(driver->enter2DMode());
  EXPECT_EQ(other_->applied, 2);
  EXPECT_TRUE(other_->lastReset);
}

// A stage the material does not use must not keep the last draw's texture: an untextured,
// vertex-coloured shape after a sprite would be modulated by it.
TEST_F(CD3D9DriverStatesTest, StagesAboveTheUsedLayersAreUnbound) {
  RefPointer<IDriverTexture> first = texture(4, 4);
  RefPointer<IDriverTexture> second = texture(4, 4);
  CMaterial textured;
  textured.layers[0].texture = first.get();
  textured.layers[1].texture = second.get();
  textured.usedLayerCount = 2;
  // Two layers bind stages 0 and 1.
  driver->setMaterial(textured);
  ASSERT_EQ(device().texture(0), d3dTextureOf(first.get()));
  ASSERT_EQ(device().texture(1), d3dTextureOf(second.get()));

  CMaterial oneLayer = textured;
  oneLayer.usedLayerCount = 1;
  d3d.clearCalls();
  // Only stage 1 is unbound and its texture transform disabled; stage 0 keeps its texture.
  driver->setMaterial(oneLayer);
  EXPECT_EQ(d3d.calls(),
            (std::vector<D3D9Call>{d3dCall("SetTexture", 1, false),
                                   d3dCall("SetTextureStageState", 1, D3DTSS_TEXTURETRANSFORMFLAGS,
                                           D3DTTFF_DISABLE)}));
  EXPECT_EQ(device().texture(0), d3dTextureOf(first.get()));

  CMaterial untextured;
  untextured.usedLayerCount = 0;
  d3d.clearCalls();
  // Now stage 0 is unbound. Stage 1 is already empty, so it gets no call.
  driver->setMaterial(untextured);
  EXPECT_EQ(d3d.calls(),
            (std::vector<D3D9Call>{d3dCall("SetTexture", 0, false),
                                   d3dCall("SetTextureStageState", 0, D3DTSS_TEXTURETRANSFORMFLAGS,
                                           D3DTTFF_DISABLE)}));
  EXPECT_EQ(device().texture(0), nullptr);
  EXPECT_EQ(device().texture(1), nullptr);
  // Stages already empty are not touched again.
  d3d.clearCalls();
  driver->setMaterial(untextured);
  EXPECT_EQ(d3d.countOf("SetTexture"), 0u);
}

// Type 40 has no renderer: switching modes writes no material states and no SetMaterial, and
// nothing fails.
TEST_F(CD3D9DriverStatesTest, AMaterialOutsideTheTableKeepsTheStatesAndDraws) {
  CMaterial material;
  material.materialType = 40;
  driver->setMaterial(material);
  d3d.clearCalls();
  EXPECT_TRUE(driver->enter2DMode());
  EXPECT_TRUE(driver->enter3DMode());
  EXPECT_EQ(d3d.countOf("SetRenderState"), 2u);  // the stencil switch of each mode change
  EXPECT_EQ(d3d.countOf("SetMaterial"), 0u);
}

// With resetAll the default material writes the same set of states each time and does not turn on
// vertex colour. A changed colorMaterial of 5 turns it on, taking diffuse and ambient from the
// vertex colour.
TEST_F(CD3D9DriverStatesTest, ColourMaterialStatesOnlyOnChange) {
  CMaterial last;
  CMaterial material;
  // Equal inputs give equal call counts.
  EXPECT_EQ(statesOf(material, last, true).size(), statesOf(material, last, true).size());
  for (const D3D9Call& call : statesOf(material, last, true)) {
    EXPECT_NE(call, d3dCall("SetRenderState", D3DRS_COLORVERTEX, 1));
  }
  material.colorMaterial = 5;
  const std::vector<D3D9Call> calls = statesOf(material, last, false);
  const std::vector<D3D9Call> expected = {
      d3dCall("SetRenderState", D3DRS_COLORVERTEX, 1),
      d3dCall("SetRenderState", D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1),
      d3dCall("SetRenderState", D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1),
      d3dCall("SetRenderState", D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL),
      d3dCall("SetRenderState", D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL)};
  EXPECT_EQ(calls, expected);
}

// Colours become floats: diffuse 0x80FF0000 gives red 255 / 255 = 1.0 and alpha 128 / 255, and
// shininess 20 becomes Power. A material compared with itself writes nothing.
TEST_F(CD3D9DriverStatesTest, MaterialColoursGoToSetMaterial) {
  CMaterial last;
  CMaterial material;
  material.diffuseColor = Color(0x80FF0000u);
  material.shininess = 20.0f;
  statesOf(material, last, false);
  EXPECT_EQ(device().material().Diffuse.r, 1.0f);
  EXPECT_EQ(device().material().Diffuse.a, 128.0f / 255.0f);
  EXPECT_EQ(device().material().Power, 20.0f);
  EXPECT_EQ(statesOf(last, last, false).size(), 0u);
}

// zBuffer values 0 to 7 each map to depth off or to one compare function. The last material holds
// 9, so every case differs from it, yet 8 writes nothing.
TEST_F(CD3D9DriverStatesTest, DepthCompareTable) {
  const std::pair<uint8_t, std::vector<D3D9Call>> cases[] = {
      {0, {d3dCall("SetRenderState", D3DRS_ZENABLE, 0)}},
      {1,
       {d3dCall("SetRenderState", D3DRS_ZENABLE, 1),
        d3dCall("SetRenderState", D3DRS_ZFUNC, D3DCMP_LESSEQUAL)}},
      {2,
       {d3dCall("SetRenderState", D3DRS_ZENABLE, 1),
        d3dCall("SetRenderState", D3DRS_ZFUNC, D3DCMP_EQUAL)}},
      {3,
       {d3dCall("SetRenderState", D3DRS_ZENABLE, 1),
        d3dCall("SetRenderState", D3DRS_ZFUNC, D3DCMP_LESS)}},
      {4,
       {d3dCall("SetRenderState", D3DRS_ZENABLE, 1),
        d3dCall("SetRenderState", D3DRS_ZFUNC, D3DCMP_NOTEQUAL)}},
      {5,
       {d3dCall("SetRenderState", D3DRS_ZENABLE, 1),
        d3dCall("SetRenderState", D3DRS_ZFUNC, D3DCMP_GREATEREQUAL)}},
      {6,
       {d3dCall("SetRenderState", D3DRS_ZENABLE, 1),
        d3dCall("SetRenderState", D3DRS_ZFUNC, D3DCMP_GREATER)}},
      {7,
       {d3dCall("SetRenderState", D3DRS_ZENABLE, 1),
        d3dCall("SetRenderState", D3DRS_ZFUNC, D3DCMP_ALWAYS)}},
      {8, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.first));
    CMaterial last;
    last.zBuffer = 9;
    CMaterial material = last;
    material.zBuffer = c.first;
    EXPECT_EQ(statesOf(material, last, false), c.second);
  }
}

TEST_F(CD3D9DriverStatesTest, ColourMaskOnlyWithTheFeature) {
  CMaterial last;
  CMaterial material;
  material.colorMask = 1 | 4;  // alpha and green
  EXPECT_EQ(statesOf(material, last, false),
            std::vector<D3D9Call>{d3dCall("SetRenderState", D3DRS_COLORWRITEENABLE,
                                          D3DCOLORWRITEENABLE_ALPHA | D3DCOLORWRITEENABLE_GREEN)});
  // With the feature off, the mask is not written at all.
  driver->setFeatureEnabled(kFeatureColorMask, 0);
  EXPECT_TRUE(statesOf(material, last, false).empty());
}

// Anisotropy 8 is capped at the device's 4, a LOD-bias byte of -8 becomes -1.0, bilinear off gives
// point filtering with no mip filter, and wrap mode 3 gives border addressing on U and V.
TEST_F(CD3D9DriverStatesTest, SamplerStates) {
  CMaterial last;
  last.usedLayerCount = 1;
  CMaterial material = last;
  material.layers[0].anisotropicFilter = 8;
  d3d.script().caps.MaxAnisotropy = 4;
  SetUp();  // caps are read at creation
  EXPECT_EQ(
      statesOf(material, last, false),
      (std::vector<D3D9Call>{d3dCall("SetSamplerState", 0, D3DSAMP_MAXANISOTROPY, 4),
                             d3dCall("SetSamplerState", 0, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC),
                             d3dCall("SetSamplerState", 0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC),
                             d3dCall("SetSamplerState", 0, D3DSAMP_MIPFILTER, D3DTEXF_POINT)}));
  material = last;
  // Through int8_t the negative value is stored in the unsigned byte field.
  material.layers[0].lodBias = uint8_t(int8_t(-8));
  EXPECT_EQ(statesOf(material, last, false),
            std::vector<D3D9Call>{
                d3dCall("SetSamplerState", 0, D3DSAMP_MIPMAPLODBIAS, floatBits(-1.0f))});
  material = last;
  material.layers[0].bilinearFilter = 0;
  EXPECT_EQ(
      statesOf(material, last, false),
      (std::vector<D3D9Call>{d3dCall("SetSamplerState", 0, D3DSAMP_MINFILTER, D3DTEXF_POINT),
                             d3dCall("SetSamplerState", 0, D3DSAMP_MIPFILTER, D3DTEXF_NONE),
                             d3dCall("SetSamplerState", 0, D3DSAMP_MAGFILTER, D3DTEXF_POINT)}));
  material = last;
  material.layers[0].wrapMode = 3;
  EXPECT_EQ(
      statesOf(material, last, false),
      (std::vector<D3D9Call>{d3dCall("SetSamplerState", 0, D3DSAMP_ADDRESSU, D3DTADDRESS_BORDER),
                             d3dCall("SetSamplerState", 0, D3DSAMP_ADDRESSV, D3DTADDRESS_BORDER)}));
}

// A texture matrix sets two-coordinate transform flags on its stage before the transform itself.
// An index the driver maps to no Direct3D transform writes nothing.
TEST_F(CD3D9DriverStatesTest, TextureMatricesEnableTwoCoordinates) {
  d3d.clearCalls();
  Matrix4 nearlyIdentity;
  // Only element 0 differs from the identity.
  nearlyIdentity[0] = 1.0000005f;
  driver->setTransformMatrix(kTransformTexture1, nearlyIdentity);
  EXPECT_EQ(d3d.calls(),
            (std::vector<D3D9Call>{
                d3dCall("SetTextureStageState", 1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2),
                d3dCall("SetTransform", D3DTS_TEXTURE1)}));
  EXPECT_EQ(device().transform(D3DTS_TEXTURE1).m[0][0], 1.0f);
  d3d.clearCalls();
  // 7 is an index for which the driver writes no transform.
  driver->setTransformMatrix(7, nearlyIdentity);
  EXPECT_TRUE(d3d.calls().empty());
}

// A rectangle running off the screen is clipped to 800 by 600. SetViewport gets the origin and
// size: width 800 - 0 = 800, height 300 - 20 = 280, depth 0 to 1.
TEST_F(CD3D9DriverStatesTest, ViewportIsClippedToTheScreen) {
  std::string written = logOf([&] { driver->setViewport(Rect(-10, 20, 900, 300)); });
  EXPECT_EQ(written, "");
  EXPECT_EQ(driver->getViewport(), Rect(0, 20, 800, 300));
  EXPECT_EQ(d3d.callsNamed("SetViewport").back(), d3dCall("SetViewport", 0, 20, 800, 280, 0, 1));
  d3d.clearCalls();
  // Wholly off screen: clipped to an empty rectangle at the corner, logged, and no SetViewport.
  written = logOf([&] { driver->setViewport(Rect(900, 700, 1000, 800)); });
  EXPECT_EQ(written, "WRN: Failed setting the viewport.\r\n");
  EXPECT_EQ(driver->getViewport(), Rect(800, 600, 800, 600));
  EXPECT_EQ(d3d.countOf("SetViewport"), 0u);
}

// The plane y = 2 in object space is given to the device in world space. With the world moved up 5
// in y, it becomes y = 7, so d goes from -2 to -7.
TEST_F(CD3D9DriverStatesTest, ClipPlanesAreGivenInWorldSpace) {
  float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 5, 0, 1};
  driver->setTransformMatrix(kTransformWorld, Matrix4(moved));
  ClipPlane plane;
  plane.b = 1.0f;
  plane.d = -2.0f;  // y = 2
  EXPECT_TRUE(driver->setClipPlane(1, plane, true));
  const std::array<float, 4> world = device().clipPlane(1);
  EXPECT_FLOAT_EQ(world[1], 1.0f);
  EXPECT_FLOAT_EQ(world[3], -7.0f);  // y = 7 once moved up by 5
  // Plane 1 enabled sets bit 1, giving the mask 2.
  EXPECT_EQ(device().renderState(D3DRS_CLIPPLANEENABLE), 2u);
  driver->enableClipPlane(0, true);
  driver->enableClipPlane(1, false);
  // Only plane 0 is left, so the mask is 1.
  EXPECT_EQ(device().renderState(D3DRS_CLIPPLANEENABLE), 1u);
  EXPECT_FALSE(driver->setClipPlane(6, plane, true));  // six planes on this device
}

// A texture from another driver, a texture that is not a render target, and a target wider than
// the 800-pixel screen are each refused with their message. A valid target binds its surface and
// clears to the given colour, and null restores the back buffer.
TEST_F(CD3D9DriverStatesTest, RenderTargetChecks) {
  RefPointer<IDriverTexture> plain = texture(64, 64);
  RefPointer<IDriverTexture> big = renderTarget(1024, 64);
  RefPointer<FakeDriverTexture> foreign =
      RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 64, 64));
  RefPointer<IDriverTexture> target = renderTarget(128, 64);
  const std::pair<IDriverTexture*, const char*> refused[] = {
      {foreign.get(), "ERR: Fatal Error: Tried to set a texture not owned by this driver.\r\n"},
      {plain.get(),
       "ERR: Fatal Error: Tried to set a non render target texture as render target.\r\n"},
      {big.get(),
       "ERR: Error: Tried to set a render target texture which is bigger than the screen.\r\n"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(logOf([&] { EXPECT_FALSE(driver->setRenderTarget(c.first, false, false, Color())); }),
              c.second);
  }
  d3d.clearCalls();
  EXPECT_TRUE(driver->setRenderTarget(target.get(), true, false, Color(0x11223344u)));
  EXPECT_EQ(driver->getRenderTargetSize(), Dimension2d(128, 64));
  // The current target is read before the switch.
  EXPECT_EQ(d3d.callNames(),
            (std::vector<std::string>{"GetRenderTarget", "Texture::GetSurfaceLevel",
                                      "SetRenderTarget", "Clear"}));
  // Only the colour target is cleared, with the given colour.
  EXPECT_EQ(d3d.calls().back(), d3dCall("Clear", 0, D3DCLEAR_TARGET, 0x11223344u, 1.0f, 0));
  EXPECT_EQ(device().renderTarget(), targetSurfaceOf(target.get()));
  EXPECT_TRUE(driver->setRenderTarget(nullptr, false, false, Color()));
  EXPECT_EQ(device().renderTarget(), device().backBuffer());
  EXPECT_EQ(driver->getRenderTargetSize(), Dimension2d(800, 600));
}

// kBackBufferFormat asks for whatever format the back buffer has.
TEST_F(CD3D9DriverStatesTest, ARenderTargetAskedForTheBackBufferFormatTakesIt) {
  RefPointer<IDriverTexture> target =
      RefPointer<IDriverTexture>::adopt(driver->createRenderTargetTexture(
          Dimension2d(128, 64), ColorFormat(CD3D9DriverTexture::kBackBufferFormat)));
  ASSERT_NE(target.get(), nullptr);
  EXPECT_TRUE(target->isRenderTarget());
  EXPECT_EQ(target->getColorFormat(), driver->getBackBufferFormat());
  EXPECT_TRUE(driver->setRenderTarget(target.get(), false, false, Color()));
  EXPECT_EQ(device().renderTarget(), targetSurfaceOf(target.get()));
}

// The 2D projection maps 800 by 600 pixels to clip space with y flipped and a half-pixel shift: a
// pixel is 2 / 800 wide in clip space, so x is offset by -1 - 1/800 and y by 1 + 1/600. Depth is
// scaled by 1/20000.
TEST_F(CD3D9DriverStatesTest, TwoDimensionalProjectionShiftsByHalfAPixel) {
  CMaterial material;
  driver->setMaterial(material);
  ASSERT_TRUE(driver->enter2DMode());
  const D3DMATRIX projection = device().transform(D3DTS_PROJECTION);
  EXPECT_FLOAT_EQ(projection.m[0][0], 2.0f / 800.0f);
  EXPECT_FLOAT_EQ(projection.m[1][1], -2.0f / 600.0f);
  EXPECT_FLOAT_EQ(projection.m[2][2], 1.0f / 20000.0f);
  EXPECT_FLOAT_EQ(projection.m[3][0], -1.0f - 1.0f / 800.0f);
  EXPECT_FLOAT_EQ(projection.m[3][1], 1.0f + 1.0f / 600.0f);
  EXPECT_EQ(projection.m[3][2], 0.0f);
  // Until a matrix changes, staying in 2D writes no transform.
  d3d.clearCalls();
  driver->enter2DMode();
  EXPECT_EQ(d3d.countOf("SetTransform"), 0u);
}

// Type 1 becomes a spot light whose cone angles are doubled and turned into radians, so inner 10
// gives Theta 20 * pi/180. An infinite radius becomes sqrt(FLT_MAX).
TEST_F(CD3D9DriverStatesTest, LightsAndFog) {
  DynamicLight light;
  light.type = 1;
  light.innerCone = 10.0f;
  light.outerCone = 20.0f;
  light.radius = INFINITY;
  EXPECT_EQ(driver->addDynamicLight(light), 0);
  const D3DLIGHT9& set = device().lights().at(0);
  EXPECT_EQ(set.Type, D3DLIGHT_SPOT);
  EXPECT_FLOAT_EQ(set.Theta, 20.0f * 0.017453292f);
  EXPECT_FLOAT_EQ(set.Phi, 40.0f * 0.017453292f);
  EXPECT_EQ(set.Range, std::sqrt(FLT_MAX));
  EXPECT_TRUE(device().lightEnabled(0));
  // A type Direct3D has no counterpart for is refused; its index stays used.
  light.type = 3;
  EXPECT_EQ(driver->addDynamicLight(light), -1);
  light.type = 2;
  // The refused light kept index 1, so this one gets 2.
  EXPECT_EQ(driver->addDynamicLight(light), 2);
  driver->turnLightOn(2, false);
  EXPECT_FALSE(device().lightEnabled(2));
  // Every light is switched off on the device and the count drops to 0.
  driver->deleteAllDynamicLights();
  EXPECT_FALSE(device().lightEnabled(0));
  EXPECT_EQ(driver->getDynamicLightCount(), 0);

  d3d.clearCalls();
  // With these arguments the driver writes the colour, table mode EXP and density 0.5, and no
  // start or end.
  driver->setFog(Color(0x00102030u), false, 1.0f, 2.0f, 0.5f, true, true);
  EXPECT_EQ(d3d.calls(),
            (std::vector<D3D9Call>{d3dCall("SetRenderState", D3DRS_FOGCOLOR, 0x00102030u),
                                   d3dCall("SetRenderState", D3DRS_FOGTABLEMODE, D3DFOG_EXP),
                                   d3dCall("SetRenderState", D3DRS_FOGDENSITY, floatBits(0.5f))}));
}

}  // namespace
}  // namespace yvo
