/*
 * Checks the material side of the Direct3D 9 driver. It covers which built-in material types get a
 * fixed-function renderer at creation, what the driver reports about its opened device, and how
 * shader materials behave with and without the D3DX functions. The D3DX load state is reset before
 * and after each test. withD3DX must run before create so that the rig's fake device offers D3DX
 * and a constant table. A shader material added after the 26 built-in slots takes type 26.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/video/CD3D9Driver.h"
#include "engine/video/CD3D9FixedFunctionRenderer.h"
#include "engine/video/CD3DX9Functions.h"
#include "engine/video/CMaterialRendererTable.h"
#include "tests/support/direct3d/D3D9DriverRig.h"

namespace yvo {
namespace {

using test::D3D9DriverRig;

// Minimal assembly and HLSL shader sources passed to the driver's shader-material functions.
const char kAssemblyVertex[] = "vs_1_1\nmov oPos, v0\n";
const char kAssemblyPixel[] = "ps_1_1\nmov r0, v0\n";
const char kHighLevelVertex[] = "float4 main(float4 p : POSITION) : POSITION { return p; }";
const char kHighLevelPixel[] = "float4 main() : COLOR { return 1; }";

class CD3D9DriverMaterialsTest : public D3D9DriverRig {
 protected:
  // CD3DX9Functions keeps static load state, so it is reset on both sides of each test to keep one
  // test's loaded or failed D3DX out of the next.
  void SetUp() override { CD3DX9Functions::resetForTesting(); }
  void TearDown() override { CD3DX9Functions::resetForTesting(); }

  // Call before create: reinstall puts the scripted D3DX functions and the two named constants
  // "scale" and "offset" in place.
  void withD3DX() {
    d3d.script().withD3DX = true;
    d3d.script().constants = {{"scale", 0, 1}, {"offset", 4, 2}};
    d3d.reinstall();
  }
  // Returns the new material type, or -1 when the driver refuses the shader.
  int32_t addHlsl(int32_t vertexTarget, int32_t pixelTarget) {
    return driver->addHighLevelShaderMaterial(kHighLevelVertex, "vsMain", vertexTarget,
                                              kHighLevelPixel, "psMain", pixelTarget, nullptr, 0,
                                              0);
  }
  // setMaterial selects the renderer by type; the by-name constant setters then go to that current
  // renderer.
  void useMaterialType(int32_t type) {
    CMaterial material;
    material.materialType = type;
    driver->setMaterial(material);
  }
};

// Of the 26 slots, only the listed types get a fixed-function renderer that reports its own type
// and carries the table's built-in name. The rest stay null and are named "null".
TEST_F(CD3D9DriverMaterialsTest, CreationRegistersTheFixedFunctionRenderersByType) {
  ASSERT_NE(create(), nullptr);
  ASSERT_EQ(driver->getMaterialRendererCount(), 26);
  const std::vector<int32_t> registered = {0, 1, 9, 10, 11, 12, 13, 14, 15, 16, 23, 24, 25};
  for (int32_t type = 0; type < 26; ++type) {
    const bool expected = std::find(registered.begin(), registered.end(), type) != registered.end();
    IMaterialRenderer* entry = driver->getMaterialRenderer(type);
    if (expected) {
      // kind_cast yields null for any other renderer kind, which fails the assert for that type.
      auto* renderer = kind_cast<CD3D9FixedFunctionRenderer>(entry);
      ASSERT_NE(renderer, nullptr) << type;
      EXPECT_EQ(renderer->getMaterialType(), type);
      EXPECT_EQ(std::string(driver->getMaterialRendererName(type)),
                CMaterialRendererTable::getBuiltInName(type));
    } else {
      EXPECT_EQ(entry, nullptr) << type;
      EXPECT_EQ(std::string(driver->getMaterialRendererName(type)), "null") << type;
    }
  }
}

TEST_F(CD3D9DriverMaterialsTest, TheServicesDescribeTheOpenedDevice) {
  ASSERT_NE(create(), nullptr);
  const D3D9VideoData& data = driver->getD3D9VideoData();
  EXPECT_EQ(data.device, d3d.device());
  EXPECT_NE(data.direct3D, nullptr);
  EXPECT_EQ(data.adapter, 0u);
  EXPECT_EQ(data.deviceType, D3DDEVTYPE_HAL);
  EXPECT_EQ(data.window, HWND(7));
  EXPECT_EQ(driver->getNullDriver(), driver.get());
  EXPECT_EQ(driver->getD3D9BackBufferFormat(), D3DFMT_A8R8G8B8);
}

// Without D3DX the load error is logged once, on the first shader. Each request still fails with
// -1 and logs its own vertex-shader message.
TEST_F(CD3D9DriverMaterialsTest, AMissingD3DXIsReportedOnceThroughTheDriver) {
  ASSERT_NE(create(), nullptr);
  EXPECT_EQ(logOf([&] {
              EXPECT_EQ(driver->addShaderMaterial(kAssemblyVertex, kAssemblyPixel, nullptr, 0, 0),
                        -1);
              EXPECT_EQ(driver->addShaderMaterial(kAssemblyVertex, nullptr, nullptr, 0, 0), -1);
            }),
            "ERR: Could not load shader function D3DXAssembleShader from dll, shaders disabled: "
            "d3dx9_30.dll\r\n"
            "INF: Could not create vertex shader.\r\n"
            "INF: Could not create vertex shader.\r\n");
  // Neither failure added a renderer.
  EXPECT_EQ(driver->getMaterialRendererCount(), 26);
}

// Vertex target 5 and pixel target 9 lie outside the driver's target tables. Each is refused with
// its message before any compile call, and valid targets still work afterwards.
TEST_F(CD3D9DriverMaterialsTest, HlslTargetsOutsideTheTablesAreRefusedThroughTheDriver) {
  withD3DX();
  ASSERT_NE(create(), nullptr);
  const struct {
    int32_t vertexTarget;
    int32_t pixelTarget;
    const char* log;
  } cases[] = {
      {5, 0, "INF: Invalid HLSL vertex shader compilation target\r\n"},
      {0, 9, "INF: Invalid HLSL pixel shader compilation target\r\n"},
  };
  for (const auto& c : cases) {
    d3d.clearCalls();
    EXPECT_EQ(logOf([&] { EXPECT_EQ(addHlsl(c.vertexTarget, c.pixelTarget), -1); }), c.log);
    EXPECT_EQ(d3d.countOf("D3DXCompileShader"), 0u);
  }
  EXPECT_EQ(driver->getMaterialRendererCount(), 26);
  // The first accepted shader takes the first free type, 26.
  EXPECT_EQ(addHlsl(1, 4), 26);
}

// Named constants go only to a current material that can take them; built-in type 0 is refused
// with a message.
TEST_F(CD3D9DriverMaterialsTest, ConstantsByNameReachTheCurrentMaterial) {
  withD3DX();
  ASSERT_NE(create(), nullptr);
  const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  useMaterialType(0);
  EXPECT_EQ(logOf([&] { EXPECT_FALSE(driver->setVertexShaderConstant("offset", values, 8)); }),
            "INF: Invalid material to set variable in.\r\n");

  const int32_t type = addHlsl(1, 4);
  ASSERT_EQ(type, 26);
  useMaterialType(type);
  d3d.clearCalls();
  // The value counts 8 and 4 reach SetFloatArray unchanged, one call per setter.
  EXPECT_TRUE(driver->setVertexShaderConstant("offset", values, 8));
  EXPECT_TRUE(driver->setPixelShaderConstant("scale", values, 4));
  EXPECT_EQ(d3d.callsNamed("ConstantTable::SetFloatArray"),
            (std::vector<D3D9Call>{d3dCall("ConstantTable::SetFloatArray", 8),
                                   d3dCall("ConstantTable::SetFloatArray", 4)}));
}

}  // namespace
}  // namespace yvo
