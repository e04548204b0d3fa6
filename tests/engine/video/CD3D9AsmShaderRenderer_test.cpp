/*
 * Tests the Direct3D 9 material renderer built from assembly shader text. The fixture resets the
 * process-wide D3DX function lookup, turns D3DX on in the recording script and registers the
 * fixed-function renderers, so new materials are numbered from 26. create() assembles whichever
 * vertex and pixel texts are given and creates the device shaders. It then registers a material
 * over a base fixed-function type with a shared callback and the value 7. The tests cover
 * numbering, logged failures, a missing D3DX library reported once, applying and unsetting states,
 * and transparency taken from the base type.
 */
#include "engine/video/CD3D9AsmShaderRenderer.h"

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

// Minimal version 1.1 programs. Only their byte length is checked, as the first argument of the
// assemble call.
const char kAsmVertex[] = "vs_1_1\nmov oPos, v0\n";
const char kAsmPixel[] = "ps_1_1\nmov r0, v0\n";

class CD3D9AsmShaderRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // CD3DX9Functions keeps its lookups, including an unavailable mark, across tests. It is
    // therefore reset both before and after each one.
    CD3DX9Functions::resetForTesting();
    d3d.script().withD3DX = true;
    // Script changes are picked up on reinstall, as withoutD3DX also relies on.
    d3d.reinstall();
    driver = RefPointer<FakeD3D9Driver>::adopt(new FakeD3D9Driver(d3d));
    CD3D9FixedFunctionRenderer::registerAll(driver.get());
    callback = RefPointer<RecordingShaderCallback>::adopt(new RecordingShaderCallback());
  }
  void TearDown() override { CD3DX9Functions::resetForTesting(); }

  int32_t create(const char* vertex, const char* pixel, int32_t baseType = 0) {
    // The 7 comes back through the callback as "constants 7" when the material renders.
    return CD3D9AsmShaderRenderer::create(driver.get(), vertex, pixel, callback.get(), baseType, 7);
  }
  void withoutD3DX() {
    d3d.script().withD3DX = false;
    d3d.reinstall();
  }
  // Only the last material's type is set, and the reset flag is always false here.
  void apply(int32_t type, int32_t lastType) {
    CMaterial material;
    material.materialType = type;
    CMaterial last;
    last.materialType = lastType;
    driver->getMaterialRenderer(type)->OnSetMaterial(material, last, false, driver.get());
  }

  RecordingD3D9 d3d;
  RefPointer<FakeD3D9Driver> driver;
  RefPointer<RecordingShaderCallback> callback;
};

TEST_F(CD3D9AsmShaderRendererTest, AMaterialIsRegisteredAfterTheLastEntry) {
  EXPECT_EQ(create(kAsmVertex, kAsmPixel), 26);
  EXPECT_EQ(create(nullptr, kAsmPixel), 27);
  EXPECT_EQ(create(kAsmVertex, nullptr), 28);
  EXPECT_EQ(driver->getMaterialRendererCount(), 29);
  EXPECT_NE(kind_cast<CD3D9AsmShaderRenderer>(driver->getMaterialRenderer(26)), nullptr);
  // Four assemblies: two texts for the first material, then one each for the other two.
  EXPECT_EQ(d3d.countOf("D3DXAssembleShader"), 4u);
  // The first assembly gets the vertex text's length without its terminator, and 0 as its second
  // argument.
  EXPECT_EQ(d3d.callsNamed("D3DXAssembleShader")[0],
            d3dCall("D3DXAssembleShader", sizeof kAsmVertex - 1, 0));
  EXPECT_EQ(d3d.countOf("CreateVertexShader"), 2u);
  EXPECT_EQ(d3d.countOf("CreatePixelShader"), 2u);
  // The callback is held by each registered material.
  EXPECT_EQ(callback->getRefCount(), 4);
}

TEST_F(CD3D9AsmShaderRendererTest, FailuresAreLoggedAndRegisterNothing) {
  struct Case {
    const char* vertex;
    const char* pixel;
    std::string errors;
    const char* queued;
    std::string log;
  };
  const Case cases[] = {
      {kAsmVertex, kAsmPixel, "line 2: bad", nullptr,
       "WRN: Vertex shader compilation failed: line 2: bad\r\n"},
      {nullptr, kAsmPixel, "line 1: bad", nullptr,
       "INF: Pixel shader compilation failed:\r\nINF: line 1: bad\r\n"},
      {kAsmVertex, kAsmPixel, "", "CreateVertexShader", "INF: Could not create vertex shader.\r\n"},
      {kAsmVertex, kAsmPixel, "", "CreatePixelShader", "INF: Could not create pixel shader.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    d3d.script().shaderErrors = c.errors;
    // A queued E_FAIL makes the next call of that name fail after assembly has succeeded.
    if (c.queued) d3d.script().queueResult(c.queued, E_FAIL);
    ::testing::internal::CaptureStdout();
    // Every refusal returns -1 and leaves the table at 26 entries.
    EXPECT_EQ(create(c.vertex, c.pixel), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.log);
    EXPECT_EQ(driver->getMaterialRendererCount(), 26);
  }
  // What was made for the refused materials is gone with them.
  EXPECT_EQ(callback->getRefCount(), 1);
  // Dropping the driver must release every device object, including shaders made for refused
  // materials.
  driver = nullptr;
  EXPECT_EQ(d3d.liveObjects(), 0);
}

TEST_F(CD3D9AsmShaderRendererTest, AMissingD3DXIsReportedOnceThenShadersFailQuietly) {
  withoutD3DX();
  ::testing::internal::CaptureStdout();
  // The vertex shader fails first, so its pixel text is never tried and only the vertex line is
  // logged.
  EXPECT_EQ(create(kAsmVertex, kAsmPixel), -1);
  EXPECT_EQ(create(kAsmVertex, kAsmPixel), -1);
  EXPECT_EQ(create(nullptr, kAsmPixel), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERR: Could not load shader function D3DXAssembleShader from dll, shaders disabled: "
            "d3dx9_30.dll\r\n"
            "INF: Could not create vertex shader.\r\n"
            "INF: Could not create vertex shader.\r\n"
            "INF: Could not create pixel shader.\r\n");
  // Once marked unavailable the tool stays so, even when the library appears.
  d3d.script().withD3DX = true;
  d3d.reinstall();
  // The assembler stays unavailable after the library appears, while the compiler is looked up on
  // its own and is found.
  EXPECT_EQ(CD3DX9Functions::assembleShader(), nullptr);
  EXPECT_NE(CD3DX9Functions::compileShader(), nullptr);
  // With nothing to assemble the material needs no tool.
  EXPECT_EQ(create(nullptr, nullptr), 26);
}

TEST_F(CD3D9AsmShaderRendererTest, ApplyingSetsTheShadersAndTheBaseStatesOncePerType) {
  // Base type 12, the trans_add material, so its blend states and transparency apply.
  const int32_t type = create(kAsmVertex, kAsmPixel, 12);
  d3d.clearCalls();
  apply(type, 0);
  EXPECT_NE(d3d.device()->vertexShader(), nullptr);
  EXPECT_NE(d3d.device()->pixelShader(), nullptr);
  // The base material's states: trans_add blends.
  EXPECT_EQ(d3d.device()->renderState(D3DRS_SRCBLEND), uint32_t(D3DBLEND_ONE));
  // The current vertex shader is read once while applying, so unsetting can put it back.
  EXPECT_EQ(d3d.countOf("GetVertexShader"), 1u);
  // The base renderer rewrites with the material as its own last; then the shader's own.
  ASSERT_EQ(driver->commonStates.size(), 2u);
  EXPECT_TRUE(driver->commonStates[0].resetAllRenderStates);
  EXPECT_EQ(driver->commonStates[1].lastMaterial.materialType, 0);

  d3d.clearCalls();
  // Reapplying the same type with no reset makes no device calls at all.
  apply(type, type);
  EXPECT_EQ(d3d.calls().size(), 0u);
  IMaterialRenderer* renderer = driver->getMaterialRenderer(type);
  EXPECT_TRUE(renderer->OnRender(driver.get(), 0));
  EXPECT_EQ(callback->calls,
            (std::vector<std::string>{"material 26", "material 26", "constants 7"}));
  // Transparency comes from base 12. The render capability is 0, as it is for the fixed-function
  // renderers.
  EXPECT_TRUE(renderer->isTransparent());
  EXPECT_EQ(renderer->getRenderCapability(), 0);
}

TEST_F(CD3D9AsmShaderRendererTest, ReleasingRestoresTheVertexShaderThatWasSet) {
  const int32_t type = create(kAsmVertex, kAsmPixel);
  const int32_t pixelOnly = create(nullptr, kAsmPixel);
  IDirect3DDevice9* device = d3d.device();
  // A vertex shader made and set outside any material, standing for the one in use beforehand.
  IDirect3DVertexShader9* earlier = nullptr;
  const uint32_t code[4] = {};
  device->CreateVertexShader(code, &earlier);
  device->SetVertexShader(earlier);
  // Baseline live-object count, taken after the earlier shader exists.
  const int live = d3d.liveObjects();

  apply(type, 0);
  EXPECT_NE(d3d.device()->vertexShader(), earlier);
  driver->getMaterialRenderer(type)->OnUnsetMaterial();
  EXPECT_EQ(d3d.device()->vertexShader(), earlier);
  // Unsetting clears the pixel shader because none was saved for it.
  EXPECT_EQ(d3d.device()->pixelShader(), nullptr);

  // Only a pixel shader: the vertex shader is never touched.
  d3d.clearCalls();
  apply(pixelOnly, 0);
  driver->getMaterialRenderer(pixelOnly)->OnUnsetMaterial();
  EXPECT_EQ(d3d.countOf("GetVertexShader") + d3d.countOf("SetVertexShader"), 0u);
  // The pixel shader is set with a shader and then with none.
  EXPECT_EQ(d3d.callsNamed("SetPixelShader"),
            (std::vector<D3D9Call>{d3dCall("SetPixelShader", 1), d3dCall("SetPixelShader", 0)}));

  // Saving twice without a release in between keeps no extra reference.
  apply(type, 0);
  apply(type, 0);
  driver->getMaterialRenderer(type)->OnUnsetMaterial();
  device->SetVertexShader(nullptr);
  EXPECT_EQ(earlier->Release(), 0u);
  // Only the earlier shader is gone, so no saved reference leaked.
  EXPECT_EQ(d3d.liveObjects(), live - 1);
}

TEST_F(CD3D9AsmShaderRendererTest, SettingAFailedShaderIsLogged) {
  const int32_t type = create(kAsmVertex, kAsmPixel);
  d3d.script().queueResult("SetVertexShader", E_FAIL);
  d3d.script().queueResult("SetPixelShader", E_FAIL);
  ::testing::internal::CaptureStdout();
  // A vertex shader that fails to set does not stop the pixel shader from being tried, and both
  // failures are logged.
  apply(type, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "INF: Could not set vertex shader.\r\nINF: Could not set pixel shader.\r\n");
}

TEST_F(CD3D9AsmShaderRendererTest, TransparencyAndVariablesFollowTheBase) {
  struct Case {
    int32_t base;
    bool transparent;
  };
  // Base 99 has no registered renderer, yet it is accepted and reports as not transparent.
  const Case cases[] = {{12, true}, {0, false}, {5, false}, {99, false}};
  for (const Case& c : cases) {
    const int32_t type = create(nullptr, kAsmPixel, c.base);
    EXPECT_EQ(driver->getMaterialRenderer(type)->isTransparent(), c.transparent) << c.base;
  }
  // An assembly material has no variables to set by name.
  driver->currentType = 26;
  const float values[4] = {};
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(driver->setVertexShaderConstant("scale", values, 4));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "INF: Invalid material to set variable in.\r\n");
}

}  // namespace
}  // namespace yvo
