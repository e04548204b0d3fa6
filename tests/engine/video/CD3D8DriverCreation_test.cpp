/*
 * Tests how the Direct3D 8 driver starts up. Tests on the D3D8DriverRig fixture get a recording
 * d3d8 layer, while the one plain test has none. Each test scripts the recorder with failures,
 * caps or accepted multisample levels before create. It then checks the log text, the recorded
 * calls with their arguments and the presentation parameters the device received. Most tests loop
 * over cases on one rig and clear recorded calls before each create, so the arguments come only
 * from that attempt.
 */
#include <gtest/gtest.h>

#include "engine/foundation/WString.h"
#include "engine/video/CD3D8Driver.h"
#include "platform/Module.h"
#include "tests/support/direct3d/D3D8DriverRig.h"

namespace yvo {
namespace {

using test::D3D8DriverRig;

using CD3D8DriverCreationTest = D3D8DriverRig;

// Without the rig no d3d8 module is available, so creation stops after the renderer line with the
// load error and returns null.
TEST(CD3D8DriverWithoutLayerTest, NoModuleFailsWithTheLoadError) {
  std::string log;
  IVideoDriver* driver = D3D8DriverRig::createCapturing(CDeviceParameters(), log);
  EXPECT_EQ(driver, nullptr);
  EXPECT_EQ(log,
            "INF: Using renderer: Direct3D 8.1\r\n"
            "ERR: Error, could not load d3d8.dll.\r\n");
}

TEST_F(CD3D8DriverCreationTest, MissingEntryPointObjectOrDisplayModeEachFailWithItsText) {
  struct Case {
    const char* name;
    void (*arrange)(RecordingD3D8&);
    const char* line;
  };
  // Each case breaks one step of startup: a module with an empty symbol table, creation of the
  // Direct3D object, then the adapter display mode query. Each failure ends creation with its own
  // line.
  const Case cases[] = {
      {"symbol", [](RecordingD3D8&) { platform::registerModule("d3d8.dll", {}); },
       "ERR: Error, could not get proc adress of Direct3DCreate8.\r\n"},
      {"object", [](RecordingD3D8& d3d) { d3d.script().createFails = true; },
       "ERR: Error initializing D3D.\r\n"},
      {"display mode",
       [](RecordingD3D8& d3d) { d3d.script().queueResult("GetAdapterDisplayMode", E_FAIL); },
       "ERR: Error: Could not get Adapter Display mode.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectCreationFails(c.arrange, c.line);
  }
}

TEST_F(CD3D8DriverCreationTest, LogsTheRendererAndTheAdapterLineWithoutLookingAtTheVendor) {
  // A vendor id is set, yet the expected log holds only the renderer line and the adapter
  // description and version.
  d3d.script().identifier.VendorId = 0x10DE;
  ASSERT_NE(create(), nullptr);
  EXPECT_EQ(log,
            "INF: Using renderer: Direct3D 8.1\r\n"
            "INF: Recording adapter recording.dll 1.2.3.4\r\n");
  EXPECT_EQ(WString(driver->getName()), WString(u"Direct3D 8.1"));
  EXPECT_EQ(driver->getDriverType(), 1);
  EXPECT_EQ(d3d.callsNamed("Direct3DCreate8"),
            std::vector<D3D9Call>{d3dCall("Direct3DCreate8", 120)});
  EXPECT_EQ(d3d.callsNamed("GetAdapterIdentifier"),
            std::vector<D3D9Call>{d3dCall("GetAdapterIdentifier", 0, D3DENUM_NO_WHQL_LEVEL)});
  // The vendor text is fixed and is not built from the identifier.
  EXPECT_EQ(driver->getVendorInfo(), String("Not available on this driver."));
  // The video data: adapter 0, the HAL, the objects and the window.
  const ExposedVideoData& data = driver->getExposedVideoData();
  // Word 1 carries the device type and word 3 the device pointer. Word 4 holds 7, the same window
  // value hDeviceWindow gets in the presentation test.
  EXPECT_EQ(data.words[1], uintptr_t(D3DDEVTYPE_HAL));
  EXPECT_EQ(data.words[3], reinterpret_cast<uintptr_t>(d3d.device()));
  EXPECT_EQ(data.words[4], 7u);
  EXPECT_EQ(driver->getD3D8VideoData().device, d3d.device());
  driver.reset();
  // Resetting the driver releases the device and the Direct3D object, leaving nothing alive in the
  // recorder.
  EXPECT_EQ(d3d.liveObjects(), 0);
}

TEST_F(CD3D8DriverCreationTest, DeviceCreationFallsBackThroughTheVertexProcessingKinds) {
  struct Case {
    uint32_t failing;
    std::vector<double> tried;
    bool created;
  };
  const double hw = D3DCREATE_HARDWARE_VERTEXPROCESSING;
  const double mixed = D3DCREATE_MIXED_VERTEXPROCESSING;
  const double sw = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  // failingBehaviours is a mask of the vertex-processing kinds whose CreateDevice fails. With none
  // failing only hardware is tried. With hardware and mixed failing, software is the third try and
  // succeeds. With all three failing, creation returns null after three tries.
  const Case cases[] = {
      {0, {hw}, true},
      {D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING,
       {hw, mixed, sw},
       true},
      {D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING |
           D3DCREATE_SOFTWARE_VERTEXPROCESSING,
       {hw, mixed, sw},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    d3d.script().failingBehaviours = c.failing;
    d3d.clearCalls();
    EXPECT_EQ(create() != nullptr, c.created);
    // Argument 3 of each recorded CreateDevice is its behaviour flag, collected in call order.
    EXPECT_EQ(argsOf("CreateDevice", 3), c.tried);
    // The third failure and the missing device both say so.
    EXPECT_EQ(logHas("ERR: Was not able to create Direct3D8 device.\r\n"
                     "ERR: Was not able to create Direct3D8 device.\r\n"),
              !c.created)
        << log;
  }
}

TEST_F(CD3D8DriverCreationTest, PresentationParameters) {
  struct Case {
    bool fullscreen;
    int32_t bits;
    bool vsync;
    D3DFORMAT backBuffer;
    uint32_t width;
    uint32_t interval;
  };
  // Windowed cases expect width 0 and an X8R8G8B8 back buffer whatever the bit depth. Fullscreen
  // cases expect width 800, R5G6B5 for 16 bits, and interval ONE with vertical sync or IMMEDIATE
  // without it.
  const Case cases[] = {
      {false, 32, false, D3DFMT_X8R8G8B8, 0, 0},
      // A window keeps the interval 0 whatever the vertical sync.
      {false, 16, true, D3DFMT_X8R8G8B8, 0, 0},
      {true, 32, true, D3DFMT_X8R8G8B8, 800, D3DPRESENT_INTERVAL_ONE},
      {true, 16, false, D3DFMT_R5G6B5, 800, D3DPRESENT_INTERVAL_IMMEDIATE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fullscreen << " " << c.bits << " " << c.vsync);
    parameters.fullscreen = c.fullscreen;
    parameters.bits = c.bits;
    parameters.vsync = c.vsync;
    ASSERT_NE(create(), nullptr);
    const D3DPRESENT_PARAMETERS8& p = device().presentParameters();
    EXPECT_EQ(p.BackBufferFormat, c.backBuffer);
    EXPECT_EQ(p.BackBufferWidth, c.width);
    EXPECT_EQ(p.Windowed, !c.fullscreen);
    EXPECT_EQ(p.hDeviceWindow, 7u);
    EXPECT_EQ(p.BackBufferCount, 1u);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_TRUE(p.EnableAutoDepthStencil);
    EXPECT_EQ(p.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(p.FullScreen_PresentationInterval, c.interval);
  }
}

TEST_F(CD3D8DriverCreationTest, AntiAliasingAsksOnlyAboveOneAndSetsTheStateWhenAccepted) {
  struct Case {
    uint8_t level;
    std::set<uint32_t> accepted;
    std::vector<double> asked;
    uint32_t type;
    bool warned;
    bool multisampleState;
  };
  // Level 1 asks nothing. Level 2 with nothing accepted asks 2 once and warns. Level 20 is lowered
  // to 16 before asking. Level 4 with only 2 accepted asks 4, 3 and 2 in turn and takes the first
  // accepted. The render state is set only when a type was found.
  const Case cases[] = {
      {1, {2}, {}, 0, false, false},
      {2, {}, {2}, 0, true, false},
      {20, {16}, {16}, 16, false, true},
      {4, {2}, {4, 3, 2}, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.level));
    parameters.antiAlias = c.level;
    d3d.script().multiSampleLevels = c.accepted;
    d3d.clearCalls();
    ASSERT_NE(create(), nullptr);
    EXPECT_EQ(argsOf("CheckDeviceMultiSampleType", 4), c.asked);
    EXPECT_EQ(device().presentParameters().MultiSampleType, c.type);
    const std::string warning =
        "WRN: Anti aliasing disabled because hardware/driver lacks necessary caps.";
    EXPECT_EQ(logHas(warning), c.warned) << log;
    // find equal to rfind means the warning appears at most once.
    EXPECT_EQ(log.find(warning), log.rfind(warning));
    EXPECT_EQ(device().hasRenderState(D3DRS_MULTISAMPLEANTIALIAS), c.multisampleState);
    if (c.multisampleState) {
      EXPECT_EQ(device().renderState(D3DRS_MULTISAMPLEANTIALIAS), 1u);
    }
  }
}

TEST_F(CD3D8DriverCreationTest, AfterCreationTheFormatAndAnisotropyAreSetAndNoBackBufferAsked) {
  struct Case {
    uint32_t maxAnisotropy;
    uint32_t expected;
  };
  // Anisotropy is the caps value capped at 16: 8 stays 8 and 32 becomes 16.
  const Case cases[] = {{8, 8}, {32, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxAnisotropy);
    d3d.script().caps.MaxAnisotropy = c.maxAnisotropy;
    d3d.clearCalls();
    ASSERT_NE(create(), nullptr);
    const std::vector<D3D9Call> shaders = d3d.callsNamed("SetVertexShader");
    ASSERT_FALSE(shaders.empty());
    // The first vertex shader set is the plain format of position, colour and one texture.
    EXPECT_EQ(shaders.front(),
              d3dCall("SetVertexShader", D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1));
    for (uint32_t stage = 0; stage < 4; ++stage) {
      EXPECT_EQ(device().stageState(stage, D3DTSS_MAXANISOTROPY), c.expected) << stage;
    }
    // Only stages 0 to 3 get the anisotropy; stage 4 is never written.
    EXPECT_FALSE(device().hasStageState(4, D3DTSS_MAXANISOTROPY));
    // The anisotropy comes last.
    EXPECT_EQ(d3d.calls().back(),
              d3dCall("SetTextureStageState", 3, D3DTSS_MAXANISOTROPY, c.expected));
    EXPECT_EQ(d3d.countOf("GetBackBuffer"), 0u);
  }
}

TEST_F(CD3D8DriverCreationTest, FeaturesFollowTheCapsWithRenderTargetsAlwaysAndHlslNever) {
  D3DCAPS8& caps = d3d.script().caps;
  caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
  caps.PixelShaderVersion = D3DPS_VERSION(1, 4);
  caps.TextureCaps = D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_POW2;
  ASSERT_NE(create(), nullptr);
  // One entry per feature index from 0 to kFeatureCount - 1, for caps with vertex shader 1.1,
  // pixel shader 1.4 and mipmapped power-of-two textures.
  const bool expected[kFeatureCount] = {
      true, true,  true,  true,  true,  false, true,  true, false, false, true,  true,  true,
      true, false, false, false, false, false, false, true, false, false, false, false, true};
  for (int32_t feature = 0; feature < kFeatureCount; ++feature) {
    EXPECT_EQ(driver->queryFeature(feature), expected[feature]) << feature;
  }
  // Render-to-target can still be switched off by the caller even though creation always reports
  // it.
  driver->setFeatureEnabled(kFeatureRenderToTarget, 0);
  EXPECT_FALSE(driver->queryFeature(kFeatureRenderToTarget));
}

TEST_F(CD3D8DriverCreationTest, MipMapFlagIsForcedOffWithoutMipMapCaps) {
  d3d.script().caps.TextureCaps = 0;
  ASSERT_NE(create(), nullptr);
  // With TextureCaps 0 the mipmap flag is forced off, so asking for it has no effect.
  driver->setTextureCreationFlag(kTextureCreateMipMaps, true);
  EXPECT_FALSE(driver->getTextureCreationFlag(kTextureCreateMipMaps));
}

}  // namespace
}  // namespace yvo
