/*
 * Tests the assembly-shader material renderer of the Direct3D 8 driver against a recording fake
 * device. The fixture wraps a RecordingD3D8 in a FakeD3D8Driver and registers the fixed-function
 * renderers first. It then creates each shader material through create, which passes a shared
 * RecordingShaderCallback and the value 7, while apply drives OnSetMaterial with a chosen last
 * material. Assertions read back the recorded calls, the shaders bound on the device and the
 * callback's own record. Between them the tests cover creation and its failures, binding,
 * unbinding, destruction and transparency.
 */
#include "engine/video/CD3D8AsmShaderRenderer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/video/CD3D8FixedFunctionRenderer.h"
#include "engine/video/CMaterial.h"
#include "tests/support/direct3d/FakeD3D8Driver.h"
#include "tests/support/direct3d/RecordingShaderCallback.h"

namespace yvo {
namespace {

// Minimal one-instruction programs; their text and length are checked as they reach the assembler.
const char kD3D8VertexProgram[] = "vs.1.1\nmov oPos, v0\n";
const char kD3D8PixelProgram[] = "ps.1.1\nmov r0, v0\n";

class CD3D8AsmShaderRendererTest : public ::testing::Test {
 protected:
  // The fixed-function renderers are registered before any shader material, which is why the first
  // shader material lands at index 26. The callback starts with the fixture's one reference.
  void SetUp() override {
    driver = RefPointer<FakeD3D8Driver>::adopt(new FakeD3D8Driver(d3d));
    CD3D8FixedFunctionRenderer::registerAll(driver.get());
    callback = RefPointer<RecordingShaderCallback>::adopt(new RecordingShaderCallback());
  }

  int32_t create(const char* vertex, const char* pixel, int32_t baseType = 0) {
    // The trailing 7 travels with the material and reappears in the callback's "constants 7"
    // record when the material renders.
    return CD3D8AsmShaderRenderer::create(driver.get(), vertex, pixel, callback.get(), baseType, 7);
  }
  void apply(int32_t type, int32_t lastType, bool reset = false) {
    CMaterial material;
    material.materialType = type;
    CMaterial last;
    last.materialType = lastType;
    // Only the type of each material is set; the renderer compares it with the last type to decide
    // whether to bind again.
    driver->getMaterialRenderer(type)->OnSetMaterial(material, last, reset, driver.get());
  }
  RecordingDevice8* device() { return d3d.device(); }

  RecordingD3D8 d3d;
  RefPointer<FakeD3D8Driver> driver;
  RefPointer<RecordingShaderCallback> callback;
};

TEST_F(CD3D8AsmShaderRendererTest, AMaterialIsAssembledDeclaredAndRegisteredAfterTheLastEntry) {
  // Each create appends a renderer, so the three calls return consecutive indices and the count
  // ends at 29. A null vertex or pixel program is accepted and just leaves out that shader.
  EXPECT_EQ(create(kD3D8VertexProgram, kD3D8PixelProgram), 26);
  EXPECT_EQ(create(nullptr, kD3D8PixelProgram), 27);
  EXPECT_EQ(create(kD3D8VertexProgram, nullptr), 28);
  EXPECT_EQ(driver->getMaterialRendererCount(), 29);
  EXPECT_NE(kind_cast<CD3D8AsmShaderRenderer>(driver->getMaterialRenderer(26)), nullptr);

  // The program and its length, flags 0 and no constants.
  const std::vector<D3D9Call> assembled = d3d.callsNamed("D3DXAssembleShader");
  // Four assemblies: vertex and pixel for the first material, pixel only for the second, vertex
  // only for the third.
  ASSERT_EQ(assembled.size(), 4u);
  // sizeof counts the terminating null, so subtracting one gives the length the assembler
  // receives.
  EXPECT_EQ(assembled[0].args, (std::vector<double>{sizeof kD3D8VertexProgram - 1, 0, 0}));
  EXPECT_EQ(assembled[0].text, kD3D8VertexProgram);
  EXPECT_EQ(assembled[1].text, kD3D8PixelProgram);
  EXPECT_EQ(d3d.callsNamed("CreateVertexShader"),
            (std::vector<D3D9Call>{d3dCall("CreateVertexShader", 1, 0),
                                   d3dCall("CreateVertexShader", 1, 0)}));
  EXPECT_EQ(d3d.countOf("CreatePixelShader"), 2u);

  // Stream 0: position, normal, colour and two pairs of floats in registers 0 to 4.
  const std::vector<uint32_t> declaration = {D3DVSD_STREAM(0),
                                             D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                             D3DVSD_REG(1, D3DVSDT_FLOAT3),
                                             D3DVSD_REG(2, D3DVSDT_D3DCOLOR),
                                             D3DVSD_REG(3, D3DVSDT_FLOAT2),
                                             D3DVSD_REG(4, D3DVSDT_FLOAT2),
                                             D3DVSD_END()};
  // Two vertex shaders, from the first and third materials, each keyed by handle with its
  // declaration stored alongside.
  ASSERT_EQ(device()->vertexShaders().size(), 2u);
  for (const auto& shader : device()->vertexShaders()) EXPECT_EQ(shader.second, declaration);
  EXPECT_EQ(device()->pixelShaders().size(), 2u);
  // The callback is held by each registered material.
  EXPECT_EQ(callback->getRefCount(), 4);
}

TEST_F(CD3D8AsmShaderRendererTest, FailuresAreLoggedAndLeaveNothingBehind) {
  struct Case {
    const char* vertex;
    const char* pixel;
    std::string errors;
    const char* queued;
    std::string log;
  };
  // The cases share one fixture. The error text is set again on each pass, and an empty string
  // means assembly succeeds, so the last two cases fail only at the queued Create call.
  const Case cases[] = {
      {kD3D8VertexProgram, kD3D8PixelProgram, "line 2: bad", nullptr,
       "WRN: Vertex shader compilation failed: line 2: bad\r\n"},
      // Pixel-only: the two lines of the pixel path.
      {nullptr, kD3D8PixelProgram, "line 1: bad", nullptr,
       "INF: Pixel shader compilation failed:\r\nINF: line 1: bad\r\n"},
      {kD3D8VertexProgram, kD3D8PixelProgram, "", "CreateVertexShader",
       "INF: Could not create vertex shader.\r\n"},
      {kD3D8VertexProgram, kD3D8PixelProgram, "", "CreatePixelShader",
       "INF: Could not create pixel shader.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    d3d.script().shaderErrors = c.errors;
    if (c.queued) d3d.script().queueResult(c.queued, E_FAIL);
    ::testing::internal::CaptureStdout();
    // Each failure returns -1 and the count stays at 26, so a failed attempt takes up no index.
    EXPECT_EQ(create(c.vertex, c.pixel), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.log);
    EXPECT_EQ(driver->getMaterialRendererCount(), 26);
    // A vertex shader made before the pixel shader failed is deleted with its material.
    EXPECT_TRUE(device()->vertexShaders().empty());
    EXPECT_TRUE(device()->pixelShaders().empty());
  }
  // Failed creations give back their reference to the callback, leaving only the fixture's.
  EXPECT_EQ(callback->getRefCount(), 1);
  driver = nullptr;
  // Dropping the driver must release every device object the recorder saw created, including any
  // from the failed attempts.
  EXPECT_EQ(d3d.liveObjects(), 0);
}

TEST_F(CD3D8AsmShaderRendererTest, ApplyingSetsBothShadersThenTheBaseOncePerType) {
  // Base 12 is a blended type here, which is what puts D3DBLEND_ONE into the source blend after
  // the shaders are bound.
  const int32_t type = create(kD3D8VertexProgram, kD3D8PixelProgram, 12);
  const uint32_t vertexShader = device()->vertexShaders().begin()->first;
  const uint32_t pixelShader = *device()->pixelShaders().begin();
  // Calls from creation are cleared so that entries 0 and 1 are the first calls made by apply.
  d3d.clearCalls();
  apply(type, 0);
  const std::vector<std::string> names = d3d.callNames();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(d3d.calls()[0], d3dCall("SetVertexShader", vertexShader));
  EXPECT_EQ(d3d.calls()[1], d3dCall("SetPixelShader", pixelShader));
  // Then the base material's states: trans_add blends.
  EXPECT_EQ(device()->renderState(D3DRS_SRCBLEND), uint32_t(D3DBLEND_ONE));
  EXPECT_EQ(device()->vertexShader(), vertexShader);
  EXPECT_EQ(device()->pixelShader(), pixelShader);
  // The base renderer rewrites with the material as its own last; then the shader's own.
  ASSERT_EQ(driver->commonStates.size(), 2u);
  // The base pass forces reset and is given the material's own type as last, so it writes its
  // states unconditionally. The shader pass keeps the caller's last type 0 and reset flag.
  EXPECT_TRUE(driver->commonStates[0].resetAllRenderStates);
  EXPECT_EQ(driver->commonStates[0].lastMaterial.materialType, type);
  EXPECT_FALSE(driver->commonStates[1].resetAllRenderStates);
  EXPECT_EQ(driver->commonStates[1].lastMaterial.materialType, 0);

  d3d.clearCalls();
  apply(type, type);
  // Same type again without reset: the shaders are already bound, so nothing reaches the device.
  EXPECT_EQ(d3d.calls().size(), 0u);
  apply(type, type, true);
  // Forcing reset binds the shaders once more even though the type did not change.
  EXPECT_EQ(d3d.countOf("SetVertexShader"), 1u);
  IMaterialRenderer* renderer = driver->getMaterialRenderer(type);
  EXPECT_TRUE(renderer->OnRender(driver.get(), 1));
  // All three applies report the material to the callback, even the one that made no device calls.
  // OnRender then adds the constants entry carrying the 7 given at creation.
  EXPECT_EQ(callback->calls,
            (std::vector<std::string>{"material 26", "material 26", "material 26", "constants 7"}));
  EXPECT_EQ(renderer->getRenderCapability(), 0);
}

TEST_F(CD3D8AsmShaderRendererTest, SettingAShaderThatFailsIsLogged) {
  const int32_t type = create(kD3D8VertexProgram, kD3D8PixelProgram);
  d3d.script().queueResult("SetVertexShader", E_FAIL);
  d3d.script().queueResult("SetPixelShader", E_FAIL);
  ::testing::internal::CaptureStdout();
  // Both failures are logged in vertex-then-pixel order, so a failed vertex bind does not stop the
  // pixel bind.
  apply(type, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "INF: Could not set vertex shader.\r\nINF: Could not set pixel shader.\r\n");
}

TEST_F(CD3D8AsmShaderRendererTest, ReleasingUnsetsThePixelShaderAndLeavesTheVertexShader) {
  struct Case {
    const char* vertex;
    const char* pixel;
    int32_t base;
    std::vector<std::string> released;
  };
  // The cases run on the same fixture, so each create adds a new type and the bound vertex shader
  // differs from case to case.
  const Case cases[] = {
      {kD3D8VertexProgram, kD3D8PixelProgram, 0, {"SetPixelShader"}},
      {kD3D8VertexProgram, nullptr, 0, {}},
      // The base material undoes its own states too.
      {kD3D8VertexProgram, kD3D8PixelProgram, 13, {"SetPixelShader", "SetRenderState"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    const int32_t type = create(c.vertex, c.pixel, c.base);
    apply(type, 0);
    const uint32_t vertexShader = device()->vertexShader();
    EXPECT_NE(vertexShader, 0u);
    d3d.clearCalls();
    driver->getMaterialRenderer(type)->OnUnsetMaterial();
    // With no pixel program nothing is issued at all. With base 13 the base's own restore adds a
    // render state call after the pixel unbind.
    EXPECT_EQ(d3d.callNames(), c.released);
    if (c.pixel) {
      EXPECT_EQ(d3d.calls()[0], d3dCall("SetPixelShader", 0));
    }
    EXPECT_EQ(device()->pixelShader(), 0u);
    EXPECT_EQ(device()->vertexShader(), vertexShader);
  }
}

TEST_F(CD3D8AsmShaderRendererTest, DestructionDeletesTheShadersItMade) {
  create(kD3D8VertexProgram, kD3D8PixelProgram);
  // The second material has no vertex program, hence one vertex shader but two pixel shaders.
  create(nullptr, kD3D8PixelProgram);
  const auto vertexShaders = device()->vertexShaders();
  const auto pixelShaders = device()->pixelShaders();
  ASSERT_EQ(vertexShaders.size(), 1u);
  ASSERT_EQ(pixelShaders.size(), 2u);
  d3d.clearCalls();
  driver = nullptr;
  EXPECT_EQ(d3d.callsNamed("DeleteVertexShader"),
            std::vector<D3D9Call>{d3dCall("DeleteVertexShader", vertexShaders.begin()->first)});
  // Pixel deletions are compared as a set, so the order in which the driver deletes them is not
  // relied on.
  std::set<uint32_t> deletedPixelShaders;
  for (const D3D9Call& call : d3d.callsNamed("DeletePixelShader"))
    deletedPixelShaders.insert(uint32_t(call.args[0]));
  EXPECT_EQ(deletedPixelShaders, pixelShaders);
  // The count check catches a shader deleted twice, which the set alone would hide.
  EXPECT_EQ(d3d.countOf("DeletePixelShader"), 2u);
  EXPECT_EQ(callback->getRefCount(), 1);
  EXPECT_EQ(d3d.liveObjects(), 0);
}

TEST_F(CD3D8AsmShaderRendererTest, TransparencyFollowsTheBase) {
  struct Case {
    int32_t base;
    bool transparent;
  };
  // Only the base decides transparency. Bases 12 and 15 give transparent materials and 0 and 5 do
  // not. Base 99, past the 26 registered renderers, also yields one that is not transparent.
  const Case cases[] = {{12, true}, {15, true}, {0, false}, {5, false}, {99, false}};
  for (const Case& c : cases) {
    const int32_t type = create(nullptr, kD3D8PixelProgram, c.base);
    EXPECT_EQ(driver->getMaterialRenderer(type)->isTransparent(), c.transparent) << c.base;
  }
}

}  // namespace
}  // namespace yvo
