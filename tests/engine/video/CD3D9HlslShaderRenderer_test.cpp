/*
 * Tests that creating an HLSL material renderer on a recording fake Direct3D 9 driver picks
 * compiler profiles from the vertex and pixel target numbers. It also checks that targets outside
 * those tables are refused before any compile, that compile and creation failures are logged, and
 * that a missing compiler is reported once. The fixture resets the D3DX function lookup around
 * each test and scripts three named constants into the fake's constant table. It registers the
 * fixed-function renderers first, so the first HLSL type created is 26. Later tests select a
 * created type on the driver, set its constants by name, and render it with a callback that
 * records what it is asked.
 */
#include "engine/video/CD3D9HlslShaderRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/video/CD3D9FixedFunctionRenderer.h"
#include "engine/video/CD3DX9Functions.h"
#include "engine/video/CMaterial.h"
#include "tests/support/direct3d/FakeD3D9Driver.h"
#include "tests/support/direct3d/RecordingShaderCallback.h"

namespace yvo {
namespace {

const char kHlslVertex[] = "float4 main(float4 p : POSITION) : POSITION { return p; }";
const char kHlslPixel[] = "float4 main() : COLOR { return 1; }";

class CD3D9HlslShaderRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears the D3DX function lookup so that a result from an earlier test, such as the missing
    // compiler, is not reused here. TearDown clears it again for the tests that follow.
    CD3DX9Functions::resetForTesting();
    d3d.script().withD3DX = true;
    // Each entry is name, first register, register count, as the listing in
    // VariablesAreSetByNameOrListed shows, for example 'scale' Registers:[begin:0, count:1].
    d3d.script().constants = {{"scale", 0, 1}, {"offset", 4, 2}, {"tint", 9, 1}};
    // Puts the edited script into effect on the fake, the same step AMissingCompilerIsLookedUpOnce
    // repeats after turning D3DX off.
    d3d.reinstall();
    driver = RefPointer<FakeD3D9Driver>::adopt(new FakeD3D9Driver(d3d));
    // With the fixed-function renderers registered the driver holds 26 renderers, so each
    // successful create below returns the next type from 26 and each failure leaves the count at
    // 26.
    CD3D9FixedFunctionRenderer::registerAll(driver.get());
    callback = RefPointer<RecordingShaderCallback>::adopt(new RecordingShaderCallback());
  }
  void TearDown() override { CD3DX9Functions::resetForTesting(); }

  // Passes the entry points "vsMain" and "psMain" with the two target numbers. A null vertex
  // source gives a pixel-only renderer. The trailing 3 is the value the callback later reports as
  // "constants 3", and baseType 12 makes the renderer transparent in the drawing test.
  int32_t create(int32_t vertexTarget, int32_t pixelTarget, const char* vertex = kHlslVertex,
                 const char* pixel = kHlslPixel, int32_t baseType = 0) {
    return CD3D9HlslShaderRenderer::create(driver.get(), vertex, "vsMain", vertexTarget, pixel,
                                           "psMain", pixelTarget, callback.get(), baseType, 3);
  }

  RecordingD3D9 d3d;
  RefPointer<FakeD3D9Driver> driver;
  RefPointer<RecordingShaderCallback> callback;
};

TEST_F(CD3D9HlslShaderRendererTest, TargetsChooseTheProfiles) {
  struct Case {
    int32_t vertexTarget;
    int32_t pixelTarget;
    const char* vertexProfile;
    const char* pixelProfile;
  };
  const Case cases[] = {
      {0, 0, "vs_1_1", "ps_1_1"}, {1, 1, "vs_2_0", "ps_1_2"},     {2, 2, "vs_2_a", "ps_1_3"},
      {3, 3, "vs_3_0", "ps_1_4"}, {4, 4, "no profile", "ps_2_0"}, {0, 5, "vs_1_1", "ps_2_a"},
      {0, 6, "vs_1_1", "ps_2_b"}, {0, 7, "vs_1_1", "ps_3_0"},     {0, 8, "vs_1_1", "no profile"},
  };
  // Every case succeeds, so the returned types run 26, 27, ... 34 across the nine cases.
  int32_t expectedType = 26;
  for (const Case& c : cases) {
    d3d.clearCalls();
    EXPECT_EQ(create(c.vertexTarget, c.pixelTarget), expectedType++);
    // Each create compiles twice, vertex first and then pixel. The fake records the entry point
    // and profile as text and the source length in args[0]. The last slot of each table, vertex 4
    // and pixel 8, still compiles, with "no profile" recorded.
    const std::vector<D3D9Call> compiles = d3d.callsNamed("D3DXCompileShader");
    ASSERT_EQ(compiles.size(), 2u);
    EXPECT_EQ(compiles[0].text, std::string("vsMain ") + c.vertexProfile);
    // sizeof counts the terminating zero, so subtracting one gives the string length passed to the
    // compiler.
    EXPECT_EQ(compiles[0].args[0], double(sizeof kHlslVertex - 1));
    EXPECT_EQ(compiles[1].text, std::string("psMain ") + c.pixelProfile);
  }
}

TEST_F(CD3D9HlslShaderRendererTest, TargetsOutsideTheTablesAreRefusedBeforeCompiling) {
  struct Case {
    int32_t vertexTarget;
    int32_t pixelTarget;
    const char* log;
  };
  // Vertex targets 0 to 4 and pixel targets 0 to 8 are valid. Targets 5, 9 and -1 fall outside the
  // tables and only log an INF line.
  const Case cases[] = {
      {5, 0, "INF: Invalid HLSL vertex shader compilation target\r\n"},
      {-1, 0, "INF: Invalid HLSL vertex shader compilation target\r\n"},
      {0, 9, "INF: Invalid HLSL pixel shader compilation target\r\n"},
      {0, -1, "INF: Invalid HLSL pixel shader compilation target\r\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(create(c.vertexTarget, c.pixelTarget), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.log);
  }
  // None of the refused cases reaches the compiler, and none adds a renderer.
  EXPECT_EQ(d3d.countOf("D3DXCompileShader"), 0u);
  EXPECT_EQ(driver->getMaterialRendererCount(), 26);
}

TEST_F(CD3D9HlslShaderRendererTest, CompileFailuresAreLogged) {
  struct Case {
    const char* vertex;
    std::string errors;
    const char* queued;
    std::string log;
  };
  // The compiler's error text is logged after the headline line. A null vertex source compiles
  // only the pixel shader, so its error is reported against the pixel shader. With no error text,
  // a queued E_FAIL fails the matching create call after compiling succeeds.
  const Case cases[] = {
      {kHlslVertex, "(1): syntax error", nullptr,
       "INF: HLSL vertex shader compilation failed:\r\nINF: (1): syntax error\r\n"},
      {nullptr, "(2): unknown", nullptr,
       "INF: HLSL pixel shader compilation failed:\r\nINF: (2): unknown\r\n"},
      {kHlslVertex, "", "CreateVertexShader", "INF: Could not create hlsl vertex shader.\r\n"},
      {kHlslVertex, "", "CreatePixelShader", "INF: Could not create hlsl pixel shader.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    d3d.script().shaderErrors = c.errors;
    // The queued result answers the next call of that name, so each case fails at exactly one
    // step.
    if (c.queued) d3d.script().queueResult(c.queued, E_FAIL);
    ::testing::internal::CaptureStdout();
    // Targets 1 and 4 select vs_2_0 and ps_2_0 from the profile table.
    EXPECT_EQ(create(1, 4, c.vertex), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.log);
  }
  EXPECT_EQ(driver->getMaterialRendererCount(), 26);
  // Dropping the driver releases all remaining objects; a live count of zero shows that the failed
  // creations released whatever they had made.
  driver = nullptr;
  EXPECT_EQ(d3d.liveObjects(), 0);
}

TEST_F(CD3D9HlslShaderRendererTest, AMissingCompilerIsLookedUpOnce) {
  d3d.script().withD3DX = false;
  d3d.reinstall();
  ::testing::internal::CaptureStdout();
  // Both creates fail but the log holds one line, so the failed load is remembered until
  // resetForTesting.
  EXPECT_EQ(create(1, 4), -1);
  EXPECT_EQ(create(1, 4), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERR: Could not load shader function D3DXCompileShader from dll, shaders disabled: "
            "d3dx9_30.dll\r\n");
}

TEST_F(CD3D9HlslShaderRendererTest, VariablesAreSetByNameOrListed) {
  const int32_t type = create(1, 4);
  // Selects the created renderer so that the driver's constant setters reach its constant tables.
  driver->currentType = type;
  const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  d3d.clearCalls();
  // 'offset' spans 2 registers, so 8 floats fill it. The fake records the float count as each
  // SetFloatArray call's argument.
  EXPECT_TRUE(driver->setVertexShaderConstant("offset", values, 8));
  EXPECT_TRUE(driver->setPixelShaderConstant("tint", values, 4));
  EXPECT_EQ(d3d.callsNamed("ConstantTable::SetFloatArray"),
            (std::vector<D3D9Call>{d3dCall("ConstantTable::SetFloatArray", 8),
                                   d3dCall("ConstantTable::SetFloatArray", 4)}));

  // A constant whose description fails is left out of the list.
  d3d.script().queueResult("ConstantTable::GetConstantDesc", D3D_OK);
  // Descriptions are queried in table order: scale's succeeds, offset's fails, and tint's falls
  // back to the script. That is why the listing below shows scale and tint but not offset.
  d3d.script().queueResult("ConstantTable::GetConstantDesc", E_FAIL);
  ::testing::internal::CaptureStdout();
  // An unknown name returns false and lists every variable whose description could be read.
  EXPECT_FALSE(driver->setVertexShaderConstant("colour", values, 4));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "WRN: HLSL Variable to set not found: 'colour'. Available variables are:\r\n"
            "INF:   'scale' Registers:[begin:0, count:1]\r\n"
            "INF:   'tint' Registers:[begin:9, count:1]\r\n");

  // The name is found, but the queued failure of SetFloatArray makes the setter return false with
  // a warning.
  d3d.script().queueResult("ConstantTable::SetFloatArray", E_FAIL);
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(driver->setPixelShaderConstant("scale", values, 4));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "WRN: Error setting float array for HLSL variable\r\n");
}

TEST_F(CD3D9HlslShaderRendererTest, AShaderOfOneKindHasNoVariablesOfTheOther) {
  // With no vertex source only a pixel constant table exists.
  const int32_t type = create(1, 4, nullptr);
  driver->currentType = type;
  const float values[4] = {};
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(driver->setVertexShaderConstant("scale", values, 4));
  EXPECT_TRUE(driver->setPixelShaderConstant("scale", values, 4));
  // The vertex lookup fails without the not-found warning, because there is no vertex table to
  // list.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(CD3D9HlslShaderRendererTest, DrawingResetsVertexConstantsBeforeTheCallback) {
  const int32_t type = create(1, 4, kHlslVertex, kHlslPixel, 12);
  IMaterialRenderer* renderer = driver->getMaterialRenderer(type);
  d3d.clearCalls();
  // OnRender resets the vertex constants to their defaults once, then calls the callback with 3.
  EXPECT_TRUE(renderer->OnRender(driver.get(), 0));
  EXPECT_EQ(d3d.countOf("ConstantTable::SetDefaults"), 1u);
  EXPECT_EQ(callback->calls, std::vector<std::string>{"constants 3"});
  // Base type 12 makes this renderer transparent.
  EXPECT_TRUE(renderer->isTransparent());

  // Without a vertex shader there are no vertex constants to reset.
  const int32_t pixelOnly = create(1, 4, nullptr);
  d3d.clearCalls();
  driver->getMaterialRenderer(pixelOnly)->OnRender(driver.get(), 0);
  EXPECT_EQ(d3d.countOf("ConstantTable::SetDefaults"), 0u);
}

}  // namespace
}  // namespace yvo
