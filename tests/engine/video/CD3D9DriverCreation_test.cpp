/*
 * Tests creating the Direct3D 9 driver on the D3D9DriverRig fixture. The fixture supplies a
 * recording device (d3d), device parameters, create(), the captured log and helpers that read call
 * arguments. Failing cases expect a null driver and one exact log line. Passing cases check the
 * log, the vendor text, the fallback through vertex-processing kinds, the search for a multisample
 * level, the depth-stencil format, the presentation parameters and the feature flags derived from
 * caps.
 */
#include <gtest/gtest.h>

#include "engine/foundation/WString.h"
#include "engine/video/CD3D9Driver.h"
#include "platform/Module.h"
#include "tests/support/direct3d/D3D9DriverRig.h"

namespace yvo {
namespace {

using test::D3D9DriverRig;

using CD3D9DriverCreationTest = D3D9DriverRig;

// This uses a plain TEST with no fixture, so no module is registered and loading fails right after
// the renderer line.
TEST(CD3D9DriverWithoutLayerTest, NoModuleFailsWithTheLoadError) {
  std::string log;
  IVideoDriver* driver = D3D9DriverRig::createCapturing(CDeviceParameters(), log);
  EXPECT_EQ(driver, nullptr);
  EXPECT_EQ(log,
            "INF: Using renderer: Direct3D 9.0\r\n"
            "ERR: Error, could not load d3d9.dll.\r\n");
}

TEST_F(CD3D9DriverCreationTest, MissingEntryPointObjectOrDisplayModeEachFailWithItsText) {
  struct Case {
    const char* name;
    void (*arrange)(RecordingD3D9&);
    const char* line;
  };
  const Case cases[] = {
      {"symbol", [](RecordingD3D9&) { platform::registerModule("d3d9.dll", {}); },
       "ERR: Error, could not get proc adress of Direct3DCreate9.\r\n"},
      {"object", [](RecordingD3D9& d3d) { d3d.script().createFails = true; },
       "ERR: Error initializing D3D.\r\n"},
      {"display mode",
       [](RecordingD3D9& d3d) { d3d.script().queueResult("GetAdapterDisplayMode", E_FAIL); },
       "ERR: Could not get Adapter Display mode.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // expectCreationFails runs the arrangement, creates the driver and expects null plus the given
    // line.
    expectCreationFails(c.arrange, c.line);
  }
}

TEST_F(CD3D9DriverCreationTest, LogsTheRendererOnceAndTheAdapterLine) {
  ASSERT_NE(create(), nullptr);
  EXPECT_EQ(log,
            "INF: Using renderer: Direct3D 9.0\r\n"
            "INF: Recording adapter recording.dll 1.2.3.4\r\n");
  EXPECT_EQ(WString(driver->getName()), WString(u"Direct3D 9.0"));
  EXPECT_EQ(driver->getDriverType(), 2);
  // The Direct3D object is created exactly once, with 32 as its only argument.
  EXPECT_EQ(d3d.callsNamed("Direct3DCreate9"),
            std::vector<D3D9Call>{d3dCall("Direct3DCreate9", 32)});
  // The default vendor ID 0 is not in the table, so it falls through to the unknown text.
  EXPECT_EQ(driver->getVendorInfo(), String("Unknown VendorId: 0"));
  // The video data: adapter 0, the HAL, the objects and the window.
  const ExposedVideoData& data = driver->getExposedVideoData();
  EXPECT_EQ(data.words[0], 0u);
  EXPECT_EQ(data.words[1], uintptr_t(D3DDEVTYPE_HAL));
  EXPECT_EQ(data.words[3], reinterpret_cast<uintptr_t>(d3d.device()));
  EXPECT_EQ(data.words[4], 7u);
  // Dropping the driver must release every recorded Direct3D object.
  driver.reset();
  EXPECT_EQ(d3d.liveObjects(), 0);
}

TEST_F(CD3D9DriverCreationTest, VendorNamesFollowTheTable) {
  // Unknown IDs are printed in decimal: 0x1234 becomes 4660.
  const std::pair<uint32_t, const char*> cases[] = {
      {0x1002, "ATI Technologies Inc."},  {0x102B, "Matrox Electronic Systems Ltd."},
      {0x10DE, "NVIDIA Corporation"},     {0x121A, "3dfx Interactive Inc"},
      {0x5333, "S3 Graphics Co., Ltd."},  {0x8086, "Intel Corporation"},
      {0x1234, "Unknown VendorId: 4660"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    d3d.script().identifier.VendorId = c.first;
    ASSERT_NE(create(), nullptr);
    EXPECT_EQ(driver->getVendorInfo(), String(c.second));
  }
}

TEST_F(CD3D9DriverCreationTest, DeviceCreationFallsBackThroughTheVertexProcessingKinds) {
  struct Case {
    uint32_t failing;
    std::vector<double> tried;
    bool created;
  };
  // Recorded call arguments compare as doubles, so the flags are held as doubles.
  const double hw = D3DCREATE_HARDWARE_VERTEXPROCESSING;
  const double mixed = D3DCREATE_MIXED_VERTEXPROCESSING;
  const double sw = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  const Case cases[] = {
      {0, {hw}, true},
      {D3DCREATE_HARDWARE_VERTEXPROCESSING, {hw, mixed}, true},
      {D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING,
       {hw, mixed, sw},
       true},
      {D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING |
           D3DCREATE_SOFTWARE_VERTEXPROCESSING,
       {hw, mixed, sw},
       false},
  };
  // Each failed behaviour leads to the next one, tried in the order hardware, mixed, software.
  // Creation fails only when all three fail, and then two error lines are logged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    d3d.script().failingBehaviours = c.failing;
    d3d.clearCalls();
    EXPECT_EQ(create() != nullptr, c.created);
    // Argument 3 of CreateDevice is the behaviour flags, so this lists the kinds tried in order.
    EXPECT_EQ(argsOf("CreateDevice", 3), c.tried);
    EXPECT_EQ(logHas("ERR: Was not able to create Direct3D9 device.\r\n"
                     "ERR: Was not able to create DIRECT3D9 device.\r\n"),
              !c.created)
        << log;
  }
}

TEST_F(CD3D9DriverCreationTest, PreservedPrecisionAddsItsFlag) {
  parameters.highPrecisionFpu = true;
  ASSERT_NE(create(), nullptr);
  // The preserve flag is ORed onto the first kind tried. Hardware succeeds here, so no other kind
  // appears.
  EXPECT_EQ(device().behaviourFlags(),
            D3DCREATE_FPU_PRESERVE | D3DCREATE_HARDWARE_VERTEXPROCESSING);
}

TEST_F(CD3D9DriverCreationTest, AntiAliasingSearchesDownFromTheCappedLevel) {
  struct Case {
    uint8_t level;
    std::map<uint32_t, uint32_t> accepted;
    std::vector<double> asked;
    uint32_t type;
    uint32_t quality;
    bool warned;
  };
  // Level 20 is capped to 16 and accepted at once. Its 4 quality levels give quality 3. Level 4 is
  // tried at 4, 3 and then 2, and 2 reports 1 level, so the quality is 0. Level 3 finds nothing
  // down to 1, warns and leaves multisampling off. Level 0 asks nothing.
  const Case cases[] = {
      {0, {}, {}, 0, 0, false},
      {20, {{16, 4}}, {16}, 16, 3, false},
      {4, {{2, 1}}, {4, 3, 2}, 2, 0, false},
      {3, {}, {3, 2, 1}, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.level));
    parameters.antiAlias = c.level;
    d3d.script().multiSampleQualities = c.accepted;
    d3d.clearCalls();
    ASSERT_NE(create(), nullptr);
    // Argument 4 of each check is the sample count asked for.
    EXPECT_EQ(argsOf("CheckDeviceMultiSampleType", 4), c.asked);
    EXPECT_EQ(device().presentParameters().MultiSampleType, c.type);
    EXPECT_EQ(device().presentParameters().MultiSampleQuality, c.quality);
    EXPECT_EQ(logHas("WRN: Anti aliasing disabled because hardware/driver lacks necessary caps."),
              c.warned)
        << log;
  }
}

TEST_F(CD3D9DriverCreationTest, DepthStencilFormatChoice) {
  struct Case {
    const char* name;
    bool stencil;
    std::set<uint32_t> formats;
    bool match;
    D3DFORMAT chosen;  // UNKNOWN: creation fails
    bool matchChecked;
    const char* warning;
  };
  // With a stencil, D24S8 is tried first and must match the display format. D24X4S4 and D15S1 are
  // used without a match check. A failed match drops to D24X8 without a stencil. With no stencil
  // format the driver falls back to D16. Depth alone prefers D32, and it never picks a stencil
  // format, so a D24S8-only device fails.
  const Case cases[] = {
      {"D24S8", true, {D3DFMT_D24S8, D3DFMT_D32}, true, D3DFMT_D24S8, true, nullptr},
      {"D24X4S4 skips the match", true, {D3DFMT_D24X4S4}, false, D3DFMT_D24X4S4, false, nullptr},
      {"D15S1 skips the match", true, {D3DFMT_D15S1}, false, D3DFMT_D15S1, false, nullptr},
      {"failed match drops the stencil",
       true,
       {D3DFMT_D24S8, D3DFMT_D24X8},
       false,
       D3DFMT_D24X8,
       true,
       "WRN: Depth-stencil format is not compatible with display format, disabling stencil "
       "buffer."},
      {"no stencil format",
       true,
       {D3DFMT_D16},
       true,
       D3DFMT_D16,
       false,
       "WRN: Device does not support stencilbuffer, disabling stencil buffer."},
      {"depth only prefers D32", false, {D3DFMT_D32, D3DFMT_D16}, true, D3DFMT_D32, false, nullptr},
      {"no depth format",
       false,
       {D3DFMT_D24S8},
       true,
       D3DFMT_UNKNOWN,
       false,
       "WRN: Device does not support required depth buffer."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parameters.stencilBuffer = c.stencil;
    d3d.script().checkFormats = c.formats;
    d3d.script().depthStencilMatch = c.match;
    d3d.clearCalls();
    CD3D9Driver* made = create();
    // Creation succeeds exactly when some format was chosen.
    EXPECT_EQ(made != nullptr, c.chosen != D3DFMT_UNKNOWN);
    if (made) {
      EXPECT_EQ(device().presentParameters().AutoDepthStencilFormat, c.chosen);
    }
    EXPECT_EQ(d3d.countOf("CheckDepthStencilMatch"), c.matchChecked ? 1u : 0u);
    if (c.warning) {
      EXPECT_TRUE(logHas(c.warning)) << log;
    }
    if (made && c.stencil) {
      // The stencil feature is reported only when no warning dropped it.
      EXPECT_EQ(made->queryFeature(kFeatureStencilBuffer), c.warning == nullptr);
    }
  }
}

TEST_F(CD3D9DriverCreationTest, WithoutKeepTheStencilIsDroppedAndNotCleared) {
  // These stencil caps lack the KEEP operation, and that alone disables the stencil buffer.
  d3d.script().caps.StencilCaps = D3DSTENCILCAPS_INCRSAT | D3DSTENCILCAPS_DECRSAT;
  ASSERT_NE(create(), nullptr);
  EXPECT_TRUE(logHas("WRN: Device not able to use stencil buffer, disabling stencil buffer."));
  EXPECT_FALSE(driver->queryFeature(kFeatureStencilBuffer));
  d3d.clearCalls();
  driver->beginScene(true, true, Color(0xFF000000u));
  // Clear asks for target and z only, with the colour passed through, depth 1.0 and stencil 0.
  EXPECT_EQ(d3d.callsNamed("Clear").at(0),
            d3dCall("Clear", 0, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0));
}

TEST_F(CD3D9DriverCreationTest, PresentationParameters) {
  struct Case {
    bool fullscreen;
    int32_t bits;
    bool vsync;
    D3DFORMAT backBuffer;
    uint32_t width;
    ColorFormat format;
  };
  // Windowed mode uses width 0 and window handle 7. Fullscreen uses the 800-pixel width and no
  // window. 32 bits gives an X8R8G8B8 back buffer that the driver reports as A8R8G8B8. 16 bits
  // gives R5G6B5 for both.
  const Case cases[] = {
      {false, 32, false, D3DFMT_X8R8G8B8, 0, A8R8G8B8},
      {true, 32, true, D3DFMT_X8R8G8B8, 800, A8R8G8B8},
      {true, 16, false, D3DFMT_R5G6B5, 800, R5G6B5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    parameters.fullscreen = c.fullscreen;
    parameters.bits = c.bits;
    parameters.vsync = c.vsync;
    ASSERT_NE(create(), nullptr);
    const D3DPRESENT_PARAMETERS& p = device().presentParameters();
    EXPECT_EQ(p.BackBufferFormat, c.backBuffer);
    EXPECT_EQ(p.BackBufferWidth, c.width);
    EXPECT_EQ(p.Windowed, !c.fullscreen);
    EXPECT_EQ(p.hDeviceWindow, c.fullscreen ? 0u : 7u);
    EXPECT_EQ(p.BackBufferCount, 1u);
    EXPECT_TRUE(p.EnableAutoDepthStencil);
    EXPECT_EQ(p.PresentationInterval,
              c.vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_EQ(driver->getBackBufferFormat(), c.format);
  }
}

TEST_F(CD3D9DriverCreationTest, MipMapFlagIsForcedOffWithoutMipMapCaps) {
  d3d.script().caps.TextureCaps = 0;
  ASSERT_NE(create(), nullptr);
  // Without the mipmap cap, asking for mipmaps is ignored. The second driver, created with the
  // cap, keeps the flag.
  driver->setTextureCreationFlag(kTextureCreateMipMaps, true);
  EXPECT_FALSE(driver->getTextureCreationFlag(kTextureCreateMipMaps));
  d3d.script().caps.TextureCaps = D3DPTEXTURECAPS_MIPMAP;
  ASSERT_NE(create(), nullptr);
  driver->setTextureCreationFlag(kTextureCreateMipMaps, true);
  EXPECT_TRUE(driver->getTextureCreationFlag(kTextureCreateMipMaps));
}

TEST_F(CD3D9DriverCreationTest, FeaturesFollowTheCapsAndTheEnableFlags) {
  D3DCAPS9& caps = d3d.script().caps;
  caps.VertexShaderVersion = D3DVS_VERSION(2, 0);
  caps.PixelShaderVersion = D3DPS_VERSION(1, 4);
  caps.TextureCaps = D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_POW2;
  ASSERT_NE(create(), nullptr);
  const bool expected[kFeatureCount] = {true,  true, true, true,  true,  false, true,  true,  true,
                                        false, true, true, true,  true,  false, false, false, false,
                                        false, true, true, false, false, false, false, true};
  for (int32_t feature = 0; feature < kFeatureCount; ++feature) {
    EXPECT_EQ(driver->queryFeature(feature), expected[feature]) << feature;
  }
  // Indices outside the feature range, such as -1, report false rather than failing.
  EXPECT_FALSE(driver->queryFeature(-1));
  EXPECT_FALSE(driver->queryFeature(26));
  // Enabling with 0 turns off a feature the caps support.
  driver->setFeatureEnabled(kFeatureRenderToTarget, 0);
  EXPECT_FALSE(driver->queryFeature(kFeatureRenderToTarget));
}

TEST_F(CD3D9DriverCreationTest, AlphaToCoverageAsksNvidiaForItsFormat) {
  // With this vendor ID and ATOC in the supported formats, the last format check asks for ATOC as
  // a surface format.
  d3d.script().identifier.VendorId = 0x10DE;
  d3d.script().checkFormats.insert(D3DFMT_ATOC);
  ASSERT_NE(create(), nullptr);
  EXPECT_EQ(d3d.callsNamed("CheckDeviceFormat").back(),
            d3dCall("CheckDeviceFormat", 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_SURFACE,
                    D3DFMT_ATOC));
  CMaterial material;
  // A material with antiAliasing 16 makes the basic states write the ATOC format into
  // D3DRS_ADAPTIVETESS_Y.
  material.antiAliasing = 16;
  driver->setMaterial(material);
  driver->setBasicRenderStates(material, CMaterial(), false);
  EXPECT_EQ(device().renderState(D3DRS_ADAPTIVETESS_Y), D3DFMT_ATOC);
}

}  // namespace
}  // namespace yvo
