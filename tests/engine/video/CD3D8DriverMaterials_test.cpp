/*
 * Tests how the Direct3D 8 driver, run on the recording device rig, handles its material
 * renderers, assembly shader materials, texture binding and render-target textures. Each test
 * calls create() before using the driver, then checks the driver's answers against the rig's
 * record of device calls and state. Tests call clearCalls() just before the step under test so
 * that only that step's calls are counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/video/CD3D8AsmShaderRenderer.h"
#include "engine/video/CD3D8Driver.h"
#include "engine/video/CD3D8FixedFunctionRenderer.h"
#include "engine/video/CMaterialRendererTable.h"
#include "tests/support/direct3d/D3D8DriverRig.h"

namespace yvo {
namespace {

using test::D3D8DriverRig;

const char kVertexProgram[] = "vs.1.1\nmov oPos, v0\n";
const char kPixelProgram[] = "ps.1.1\nmov r0, v0\n";

using CD3D8DriverMaterialsTest = D3D8DriverRig;

TEST_F(CD3D8DriverMaterialsTest, CreationRegistersTheThirteenFixedFunctionRenderersByType) {
  ASSERT_NE(create(), nullptr);
  ASSERT_EQ(driver->getMaterialRendererCount(), 26);
  // These are the thirteen types that get a fixed-function renderer. Every other slot below 26
  // must hold no renderer and report the name "null".
  const std::vector<int32_t> registered = {0, 1, 9, 10, 11, 12, 13, 14, 15, 16, 23, 24, 25};
  for (int32_t type = 0; type < 26; ++type) {
    const bool expected = std::find(registered.begin(), registered.end(), type) != registered.end();
    IMaterialRenderer* entry = driver->getMaterialRenderer(type);
    if (expected) {
      auto* renderer = kind_cast<CD3D8FixedFunctionRenderer>(entry);
      ASSERT_NE(renderer, nullptr) << type;
      EXPECT_EQ(renderer->getMaterialType(), type);
      EXPECT_EQ(std::string(driver->getMaterialRendererName(type)),
                CMaterialRendererTable::getBuiltInName(type));
    } else {
      EXPECT_EQ(entry, nullptr) << type;
      EXPECT_EQ(std::string(driver->getMaterialRendererName(type)), "null") << type;
    }
  }
  // The solid renderer already set its states when creation entered the 3D mode.
  EXPECT_EQ(device().stageState(0, D3DTSS_COLOROP), D3DTOP_MODULATE);
}

TEST_F(CD3D8DriverMaterialsTest,
       AssemblyMaterialsAreMadeThroughTheDriverAndDeletedBeforeTheDevice) {
  ASSERT_NE(create(), nullptr);
  // Both programs assemble, so the material takes the first index after the 26 built-in slots.
  const int32_t type = driver->addShaderMaterial(kVertexProgram, kPixelProgram, nullptr, 0, 0);
  EXPECT_EQ(type, 26);
  EXPECT_NE(kind_cast<CD3D8AsmShaderRenderer>(driver->getMaterialRenderer(type)), nullptr);
  EXPECT_EQ(device().vertexShaders().size(), 1u);
  EXPECT_EQ(device().pixelShaders().size(), 1u);
  // Clearing the record first leaves only the teardown calls to be counted.
  d3d.clearCalls();
  // Destroying the driver must delete each shader handle exactly once and leave no recorded object
  // alive.
  driver.reset();
  // The renderers go first: their handles are deleted on a device that still lives.
  EXPECT_EQ(d3d.countOf("DeleteVertexShader"), 1u);
  EXPECT_EQ(d3d.countOf("DeletePixelShader"), 1u);
  EXPECT_EQ(d3d.liveObjects(), 0);
}

TEST_F(CD3D8DriverMaterialsTest, ARefusedProgramLogsTheAssemblerText) {
  ASSERT_NE(create(), nullptr);
  // The rig returns this text as the assembler's error output, and the warning must quote it after
  // "failed: ".
  d3d.script().shaderErrors = "(1): unknown opcode";
  int32_t type = 0;
  const std::string written = logOf(
      [&] { type = driver->addShaderMaterial(kVertexProgram, kPixelProgram, nullptr, 0, 0); });
  EXPECT_EQ(type, -1);
  EXPECT_NE(written.find("WRN: Vertex shader compilation failed: (1): unknown opcode"),
            std::string::npos)
      << written;
  // A refused program adds no slot, so the count stays at the 26 built-in ones.
  EXPECT_EQ(driver->getMaterialRendererCount(), 26);
}

TEST_F(CD3D8DriverMaterialsTest, TexturesBindOnceAndAgainAfterAReset) {
  ASSERT_NE(create(), nullptr);
  RefPointer<IDriverTexture> made = texture(4, 4);
  ASSERT_EQ(made->getDriverType(), 1);
  ASSERT_NE(d3dTextureOf(made.get()), nullptr);
  const Rect source(0, 0, 4, 4);
  const Color white(0xFFFFFFFFu);
  driver->drawImage(made.get(), Position2d(0, 0), source, nullptr, white, false);
  EXPECT_EQ(device().texture(0), d3dTextureOf(made.get()));
  d3d.clearCalls();
  // Drawing again with the same texture must issue no SetTexture, because the driver remembers
  // what is bound on stage 0.
  driver->drawImage(made.get(), Position2d(0, 0), source, nullptr, white, false);
  EXPECT_EQ(d3d.countOf("SetTexture"), 0u);

  // The resize resets the device, which clears stage 0. The driver must drop its remembered
  // binding so that the next draw binds the texture again.
  driver->onScreenResize(Dimension2d(640, 480));
  EXPECT_EQ(device().texture(0), nullptr);
  d3d.clearCalls();
  driver->drawImage(made.get(), Position2d(0, 0), source, nullptr, white, false);
  // Exactly one SetTexture call is expected, on stage 0.
  EXPECT_EQ(d3d.callsNamed("SetTexture"), std::vector<D3D9Call>{d3dCall("SetTexture", 0, true)});
  EXPECT_EQ(device().texture(0), d3dTextureOf(made.get()));
}

TEST_F(CD3D8DriverMaterialsTest, RenderTargetTexturesTakeTheBackBufferFormat) {
  ASSERT_NE(create(), nullptr);
  RefPointer<IDriverTexture> target = renderTarget(64, 32);
  ASSERT_NE(targetSurfaceOf(target.get()), nullptr);
  EXPECT_TRUE(target->isRenderTarget());
  // The X8R8G8B8 back buffer is read as A8R8G8B8.
  EXPECT_EQ(target->getColorFormat(), A8R8G8B8);
  // Switching to the texture makes its surface the device target, and passing null afterwards
  // restores the back buffer.
  EXPECT_TRUE(driver->setRenderTarget(target.get(), true, false, Color(0u)));
  EXPECT_EQ(device().renderTarget(), targetSurfaceOf(target.get()));
  EXPECT_TRUE(driver->setRenderTarget(nullptr, false, false, Color(0u)));
  EXPECT_EQ(device().renderTarget(), device().backBuffer());
}

}  // namespace
}  // namespace yvo
