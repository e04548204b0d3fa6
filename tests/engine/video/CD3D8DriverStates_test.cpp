/*
 * Tests how the Direct3D 8 driver turns material and scissor settings into device states: layer
 * sampling, the absence of anti-aliasing states, scissor emulation with clip planes, render-target
 * switching with the depth-stencil surface, and the two kinds of shader constants. Each test
 * creates the driver on the recording rig, clears the record and then filters the recorded calls
 * by name. Device calls are told apart from texture and surface calls by the "::" in the name.
 */
#include <gtest/gtest.h>

#include "engine/video/CD3D8Driver.h"
#include "tests/support/direct3d/D3D8DriverRig.h"

namespace yvo {
namespace {

using test::D3D8DriverRig;

using CD3D8DriverStatesTest = D3D8DriverRig;

// The stage-state calls of one stage, in order, for the filtering and addressing states.
std::vector<D3D9Call> samplingCallsOf(const RecordingD3D8& d3d, uint32_t stage) {
  // Only these seven sampling states are compared. Other stage states written for the same stage,
  // such as colour operations, are left out of the check.
  const std::set<double> sampling = {D3DTSS_MIPMAPLODBIAS, D3DTSS_ADDRESSU,  D3DTSS_ADDRESSV,
                                     D3DTSS_MINFILTER,     D3DTSS_MIPFILTER, D3DTSS_MAGFILTER,
                                     D3DTSS_MAXANISOTROPY};
  std::vector<D3D9Call> result;
  for (const D3D9Call& call : d3d.callsNamed("SetTextureStageState")) {
    // The first argument of a stage-state call is the stage and the second is the state type.
    if (call.args[0] == stage && sampling.count(call.args[1])) result.push_back(call);
  }
  return result;
}

TEST_F(CD3D8DriverStatesTest, LayerSamplingGoesToTheTextureStageWithTheDirect3D9ValuesAndOrder) {
  struct Case {
    const char* name;
    uint8_t bilinear, trilinear, anisotropic, wrap, lodBias;
    std::vector<D3D9Call> expected;
  };
  // Builds an expected call on stage 1, the layer that each case sets.
  const auto tss = [](D3DTEXTURESTAGESTATETYPE type, uint32_t value) {
    return d3dCall("SetTextureStageState", 1, type, value);
  };
  // Worked values: lodBias 8 gives 1.0, 0 gives 0.0, and 0xF8 gives -1.0 (the byte read as -8,
  // divided by 8). Wrap mode 1 gives clamp, 4 gives mirror and 0 gives wrap. With no filter,
  // MINFILTER comes before MAGFILTER; once a filter is on, MAGFILTER comes first. An anisotropy of
  // 12 is cut to 8 by the rig's caps.
  const Case cases[] = {
      {"no filter",
       0,
       0,
       0,
       1,
       8,
       {tss(D3DTSS_MIPMAPLODBIAS, floatBits(1.0f)), tss(D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP),
        tss(D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP), tss(D3DTSS_MINFILTER, D3DTEXF_POINT),
        tss(D3DTSS_MIPFILTER, D3DTEXF_NONE), tss(D3DTSS_MAGFILTER, D3DTEXF_POINT)}},
      {"trilinear",
       1,
       1,
       0,
       4,
       0,
       {tss(D3DTSS_MIPMAPLODBIAS, floatBits(0.0f)), tss(D3DTSS_ADDRESSU, D3DTADDRESS_MIRROR),
        tss(D3DTSS_ADDRESSV, D3DTADDRESS_MIRROR), tss(D3DTSS_MAGFILTER, D3DTEXF_LINEAR),
        tss(D3DTSS_MINFILTER, D3DTEXF_LINEAR), tss(D3DTSS_MIPFILTER, D3DTEXF_LINEAR)}},
      {"anisotropic, capped by the caps",
       1,
       0,
       12,
       0,
       0xF8,
       {tss(D3DTSS_MIPMAPLODBIAS, floatBits(-1.0f)), tss(D3DTSS_ADDRESSU, D3DTADDRESS_WRAP),
        tss(D3DTSS_ADDRESSV, D3DTADDRESS_WRAP), tss(D3DTSS_MAXANISOTROPY, 8),
        tss(D3DTSS_MAGFILTER, D3DTEXF_ANISOTROPIC), tss(D3DTSS_MINFILTER, D3DTEXF_ANISOTROPIC),
        tss(D3DTSS_MIPFILTER, D3DTEXF_POINT)}},
  };
  ASSERT_NE(create(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMaterial material;
    // Two used layers make the driver process layer 1, the layer that the cases change.
    material.usedLayerCount = 2;
    MaterialLayer& layer = material.layers[1];
    layer.bilinearFilter = c.bilinear;
    layer.trilinearFilter = c.trilinear;
    layer.anisotropicFilter = c.anisotropic;
    layer.wrapMode = c.wrap;
    layer.lodBias = c.lodBias;
    d3d.clearCalls();
    driver->setBasicRenderStates(material, CMaterial(), true);
    // The stage-1 calls must match in value and in order. No SetSamplerState call may appear,
    // because Direct3D 8 carries sampling on the texture stage.
    EXPECT_EQ(samplingCallsOf(d3d, 1), c.expected);
    EXPECT_EQ(d3d.countOf("SetSamplerState"), 0u);
  }
}

TEST_F(CD3D8DriverStatesTest, NoAntiAliasingStatesEvenWithAnAntiAliasedDevice) {
  // With level 4 scripted as available, creation builds a multisampled device.
  parameters.antiAlias = 4;
  d3d.script().multiSampleLevels = {4};
  ASSERT_NE(create(), nullptr);
  CMaterial material;
  // Several anti-aliasing bits and a thickness are set so that any anti-aliasing state the driver
  // wrote would show up in the loop.
  material.antiAliasing = 1 | 4 | 16;
  material.thickness = 2.0f;
  d3d.clearCalls();
  driver->setBasicRenderStates(material, CMaterial(), true);
  for (const D3D9Call& call : d3d.callsNamed("SetRenderState")) {
    EXPECT_NE(call.args[0], D3DRS_MULTISAMPLEANTIALIAS) << call;
    EXPECT_NE(call.args[0], D3DRS_ANTIALIASEDLINEENABLE) << call;
    EXPECT_NE(call.args[0], D3DRS_ADAPTIVETESS_Y) << call;
  }
  // The thickness still arrives, as the bits of 2.0f in the point-size state.
  EXPECT_EQ(device().renderState(D3DRS_POINTSIZE), floatBits(2.0f));
  // The state set at creation stays.
  EXPECT_EQ(device().renderState(D3DRS_MULTISAMPLEANTIALIAS), 1u);
}

TEST_F(CD3D8DriverStatesTest, TheScissorIsEmulatedWithClipPlanesZeroToThree) {
  ASSERT_NE(create(), nullptr);
  d3d.clearCalls();
  // Setting the rectangle alone records no device call. The planes are written only when the
  // scissor is enabled.
  driver->setScissorRect(Rect(10, 20, 110, 220));
  EXPECT_TRUE(d3d.calls().empty());

  driver->enableScissor(true);
  // Rect(10, 20, 110, 220) is read as left, top, right, bottom. A point is kept where a*x + b*y +
  // c*z + d >= 0, so for plane 1 the condition is -x + 110 >= 0. The order of the planes is top,
  // right, bottom, left.
  const std::array<float, 4> expected[4] = {
      {0.0f, 1.0f, 0.0f, -20.0f},   // y >= 20
      {-1.0f, 0.0f, 0.0f, 110.0f},  // x <= 110
      {0.0f, -1.0f, 0.0f, 220.0f},  // y <= 220
      {1.0f, 0.0f, 0.0f, -10.0f},   // x >= 10
  };
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(device().clipPlane(i), expected[i]) << i;
  // 0xF sets bits 0 to 3, enabling exactly planes 0 to 3.
  EXPECT_EQ(device().renderState(D3DRS_CLIPPLANEENABLE), 0xFu);
  // No real scissor call is made; the clip planes alone do the work.
  EXPECT_EQ(d3d.countOf("SetScissorRect"), 0u);

  driver->enableScissor(false);
  EXPECT_EQ(device().renderState(D3DRS_CLIPPLANEENABLE), 0u);
}

TEST_F(CD3D8DriverStatesTest, ScissorPlanesFollowTheWorldTransform) {
  ASSERT_NE(create(), nullptr);
  Matrix4 world;
  // Element 12 holds the x translation of the matrix.
  world[12] = 5.0f;  // moves x by 5
  driver->setTransformMatrix(kTransformWorld, world);
  driver->setScissorRect(Rect(10, 20, 110, 220));
  driver->enableScissor(true);
  // x >= 10 in the node's space is x >= 15 in the world.
  EXPECT_EQ(device().clipPlane(3), (std::array<float, 4>{1.0f, 0.0f, 0.0f, -15.0f}));
}

TEST_F(CD3D8DriverStatesTest, RenderTargetsTakeTheCurrentDepthStencilReleasedAfterTheCall) {
  ASSERT_NE(create(), nullptr);
  RefPointer<IDriverTexture> target = renderTarget(64, 32);
  // This is the rig's own depth-stencil surface. Its reference count is noted so the test can
  // check that the driver releases the reference that GetDepthStencilSurface adds.
  RecordingSurface8* depth = device().ownDepthStencil();
  const uint32_t references = depth->references();
  d3d.clearCalls();
  EXPECT_TRUE(driver->setRenderTarget(target.get(), false, false, Color(0u)));

  // The device's own calls, the texture's aside.
  std::vector<std::string> deviceCalls;
  for (const std::string& name : d3d.callNames()) {
    // Texture and surface calls are recorded with a "Type::" prefix, so a name without "::" is a
    // device call.
    if (name.find("::") == std::string::npos) deviceCalls.push_back(name);
  }
  EXPECT_EQ(deviceCalls, (std::vector<std::string>{"GetRenderTarget", "GetDepthStencilSurface",
                                                   "SetRenderTarget"}));

  // Both the colour surface and the depth surface are passed, keeping the current depth-stencil
  // under the new target.
  EXPECT_EQ(d3d.callsNamed("SetRenderTarget").front(), d3dCall("SetRenderTarget", true, true));
  EXPECT_EQ(device().renderTarget(), targetSurfaceOf(target.get()));
  EXPECT_EQ(device().depthStencil(), depth);
  EXPECT_EQ(driver->getRenderTargetSize(), Dimension2d(64, 32));

  d3d.clearCalls();
  EXPECT_TRUE(driver->setRenderTarget(nullptr, false, false, Color(0u)));
  // No GetRenderTarget is recorded this time: the driver restores the back-buffer surface it
  // obtained on the first switch.
  EXPECT_EQ(d3d.callNames(),
            (std::vector<std::string>{"GetDepthStencilSurface", "SetRenderTarget"}));
  EXPECT_EQ(device().renderTarget(), device().backBuffer());
  EXPECT_EQ(device().depthStencil(), depth);
  // The count is back where it started, so every reference taken by GetDepthStencilSurface was
  // released.
  EXPECT_EQ(depth->references(), references);
  // 800 x 600 is the size of the rig's back buffer.
  EXPECT_EQ(driver->getRenderTargetSize(), Dimension2d(800, 600));
}

TEST_F(CD3D8DriverStatesTest, ConstantsByRegisterReachTheDeviceByNameOnlyLog) {
  ASSERT_NE(create(), nullptr);
  const float floats[8] = {};
  d3d.clearCalls();
  driver->setVertexShaderConstant(floats, 3, 2);
  driver->setPixelShaderConstant(floats, 1, 1);
  // Constants set by register pass the start register and the count straight to the device.
  EXPECT_EQ(d3d.calls(), (std::vector<D3D9Call>{d3dCall("SetVertexShaderConstant", 3, 2),
                                                d3dCall("SetPixelShaderConstant", 1, 1)}));
  d3d.clearCalls();
  bool vertex = true;
  bool pixel = true;
  EXPECT_EQ(logOf([&] {
              // Constants set by name are refused with one log line each and reach the device not
              // at all.
              vertex = driver->setVertexShaderConstant("light", floats, 4);
              pixel = driver->setPixelShaderConstant("tint", floats, 4);
            }),
            "INF: Cannot set constant, no HLSL supported in D3D8\r\n"
            "INF: Cannot set constant, no HLSL supported in D3D8\r\n");
  EXPECT_FALSE(vertex);
  EXPECT_FALSE(pixel);
  EXPECT_TRUE(d3d.calls().empty());
}

TEST_F(CD3D8DriverStatesTest, HighLevelShaderMaterialsKeepTheBaseRefusal) {
  ASSERT_NE(create(), nullptr);
  int32_t made = 0;
  const std::string written = logOf([&] {
    made = driver->addHighLevelShaderMaterial("float4 main() : POSITION { return 0; }", "main", 1,
                                              nullptr, "main", 1, nullptr, 0, 0);
  });
  // A high-level material gives -1 and logs the refusal once.
  EXPECT_EQ(made, -1);
  EXPECT_EQ(written,
            "INF: High level shader materials not available (yet) in this driver, sorry\r\n");
}

}  // namespace
}  // namespace yvo
