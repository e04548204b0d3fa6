/*
 * Checks that the Direct3D 8 fixed-function material renderers sit at the same table slots as the
 * Direct3D 9 ones and send the same device calls. The fixture builds one fake driver of each
 * version, each over its own recording device, and registers both renderer sets. It then clears
 * the recordings, so each test sees only its own calls. The tests apply one material to both
 * drivers and compare the recorded calls, the common-state records, the texture transforms and the
 * z-write flag. The only difference allowed is stage one's alpha call for type 15.
 */
#include "engine/video/CD3D8FixedFunctionRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/video/CD3D9FixedFunctionRenderer.h"
#include "engine/video/CMaterial.h"
#include "tests/support/direct3d/FakeD3D8Driver.h"
#include "tests/support/direct3d/FakeD3D9Driver.h"

namespace yvo {
namespace {

// These are the types that registration fills. Every other slot below 26 must stay empty and be
// named "null".
const std::vector<int32_t> kFixedFunctionTypes = {0, 1, 9, 10, 11, 12, 13, 14, 15, 16, 23, 24, 25};

// Compares the sixteen floats bit for bit, so negative zero or NaN entries must match exactly, not
// just by value.
bool sameTextureMatrix(const D3DMATRIX& a, const D3DMATRIX& b) {
  return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

// Only the type and the parameter are set. Every other field keeps its CMaterial default, so both
// drivers start from the same input.
CMaterial materialOf(int32_t type, float param) {
  CMaterial result;
  result.materialType = type;
  result.materialParam = param;
  return result;
}

// The Direct3D 8 renderers beside the Direct3D 9 ones, each over its own recording device.
class CD3D8FixedFunctionRendererTest : public ::testing::Test {
 protected:
  // Registration happens before clearCalls, so any device calls made while registering are hidden
  // from every test.
  void SetUp() override {
    driver = RefPointer<FakeD3D8Driver>::adopt(new FakeD3D8Driver(d3d));
    CD3D8FixedFunctionRenderer::registerAll(driver.get());
    driver9 = RefPointer<FakeD3D9Driver>::adopt(new FakeD3D9Driver(d3d9));
    CD3D9FixedFunctionRenderer::registerAll(driver9.get());
    clearCalls();
  }

  void clearCalls() {
    d3d.clearCalls();
    d3d9.clearCalls();
  }

  // Applies the material after the last one on both drivers.
  void applyBoth(const CMaterial& current, const CMaterial& last, bool reset) {
    // Each driver gets its own copy because OnSetMaterial may write to the material it is given.
    // The check below compares what each one wrote.
    CMaterial copy = current;
    driver->getMaterialRenderer(current.materialType)
        ->OnSetMaterial(copy, last, reset, driver.get());
    CMaterial copy9 = current;
    driver9->getMaterialRenderer(current.materialType)
        ->OnSetMaterial(copy9, last, reset, driver9.get());
    EXPECT_EQ(copy.zWriteEnable, copy9.zWriteEnable);
  }

  // These are declared before the drivers built over them, so they are destroyed after those
  // drivers.
  RecordingD3D8 d3d;
  RecordingD3D9 d3d9;
  RefPointer<FakeD3D8Driver> driver;
  RefPointer<FakeD3D9Driver> driver9;
};

TEST_F(CD3D8FixedFunctionRendererTest, ThirteenRenderersAreRegisteredAtTheSameNumbers) {
  ASSERT_EQ(driver->getMaterialRendererCount(), 26);
  for (int32_t type = 0; type < 26; ++type) {
    SCOPED_TRACE(type);
    const bool registered = std::find(kFixedFunctionTypes.begin(), kFixedFunctionTypes.end(),
                                      type) != kFixedFunctionTypes.end();
    IMaterialRenderer* entry = driver->getMaterialRenderer(type);
    // A slot holds a renderer exactly when its type is in kFixedFunctionTypes.
    ASSERT_EQ(entry != nullptr, registered);
    EXPECT_EQ(std::string(driver->getMaterialRendererName(type)),
              registered ? CMaterialRendererTable::getBuiltInName(type) : "null");
    if (!registered) continue;
    // Each filled slot must hold the Direct3D 8 class and report its own slot number as its
    // material type.
    ASSERT_NE(kind_cast<CD3D8FixedFunctionRenderer>(entry), nullptr);
    EXPECT_EQ(kind_cast<CD3D8FixedFunctionRenderer>(entry)->getMaterialType(), type);
    EXPECT_EQ(entry->isTransparent(), driver9->getMaterialRenderer(type)->isTransparent());
    EXPECT_EQ(entry->getRenderCapability(), 0);
    EXPECT_TRUE(entry->OnRender(driver.get(), 1));
    // The table holds the only reference.
    EXPECT_EQ(entry->getRefCount(), 1);
  }
}

TEST_F(CD3D8FixedFunctionRendererTest, StatesAreThoseOfDirect3D9SaveVertexAlphaStageOneAlpha) {
  struct Case {
    int32_t type;
    float param;
    int32_t lastType;
    float lastParam;
    bool reset;
  };
  std::vector<Case> cases;
  for (int32_t type : kFixedFunctionTypes) {
    cases.push_back({type, 0.5f, -1, 0.0f, false});     // a new type
    cases.push_back({type, 0.5f, type, 0.5f, false});   // the same material again
    cases.push_back({type, 0.5f, type, 0.5f, true});    // a pending rewrite
    cases.push_back({type, 0.25f, type, 0.5f, false});  // only the parameter changed
  }
  // Two more type-23 parameters, with set bits in different ranges: (6 << 8) | 7 is 1543 and (2 <<
  // 16) | (4 << 8) is 132096. Both are exact as floats.
  cases.push_back({23, float((6 << 8) | 7), -1, 0.0f, false});
  cases.push_back({23, float((2 << 16) | (4 << 8)), -1, 0.0f, false});
  // This is the one Direct3D 9 call that the Direct3D 8 vertex-alpha renderer does not make.
  const D3D9Call stageOneAlpha = d3dCall("SetTextureStageState", 1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " after " << c.lastType << " (" << c.param
                                      << ", " << c.lastParam << ", " << c.reset << ")");
    clearCalls();
    // Clearing both lists makes index 0 the record of this application alone.
    driver->commonStates.clear();
    driver9->commonStates.clear();
    applyBoth(materialOf(c.type, c.param), materialOf(c.lastType, c.lastParam), c.reset);
    std::vector<D3D9Call> expected = d3d9.calls();
    // For type 15 the Direct3D 9 call must be there whenever states are rewritten, on a reset or a
    // type change. Reapplying the same material may leave it out, so it is removed only if found.
    // Every other call must match in order.
    if (c.type == 15) {
      const auto found = std::find(expected.begin(), expected.end(), stageOneAlpha);
      if (c.reset || c.lastType != 15) {
        EXPECT_NE(found, expected.end());
      }
      if (found != expected.end()) expected.erase(found);
    }
    EXPECT_EQ(d3d.calls(), expected);
    // Each application adds exactly one common-state record, and that record carries the reset
    // flag it was given.
    ASSERT_EQ(driver->commonStates.size(), 1u);
    EXPECT_EQ(driver->commonStates[0].resetAllRenderStates, c.reset);
    EXPECT_EQ(driver->commonStates[0].material.zWriteEnable,
              driver9->commonStates[0].material.zWriteEnable);
    // Texture transforms for stages 0 and 1 must be set on both devices or on neither. Where set,
    // they must be bit-identical.
    for (uint32_t stage : {0u, 1u}) {
      const auto transform = D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + stage);
      ASSERT_EQ(d3d.device()->hasTransform(transform), d3d9.device()->hasTransform(transform));
      if (d3d.device()->hasTransform(transform)) {
        EXPECT_TRUE(sameTextureMatrix(d3d.device()->transform(transform),
                                      d3d9.device()->transform(transform)));
      }
    }

    // Unsetting must produce the same calls on both versions.
    clearCalls();
    driver->getMaterialRenderer(c.type)->OnUnsetMaterial();
    driver9->getMaterialRenderer(c.type)->OnUnsetMaterial();
    EXPECT_EQ(d3d.calls(), d3d9.calls());
  }
}

TEST_F(CD3D8FixedFunctionRendererTest, VertexAlphaLeavesStageOneAlphaAsThePreviousMaterialSetIt) {
  // trans_add leaves stage 1's alpha alone too; what was set before it stays.
  d3d.device()->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  CMaterial transAdd = materialOf(12, 0.0f);
  CMaterial vertexAlpha = materialOf(15, 0.0f);
  driver->getMaterialRenderer(12)->OnSetMaterial(transAdd, materialOf(0, 0.0f), false,
                                                 driver.get());
  driver->getMaterialRenderer(12)->OnUnsetMaterial();
  driver->getMaterialRenderer(15)->OnSetMaterial(vertexAlpha, transAdd, false, driver.get());
  EXPECT_EQ(d3d.device()->stageState(1, D3DTSS_ALPHAOP), uint32_t(D3DTOP_MODULATE));
  // Vertex alpha still turns off stage one's colour, takes stage 0 alpha from the diffuse colour
  // and turns blending on.
  EXPECT_EQ(d3d.device()->stageState(1, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
  EXPECT_EQ(d3d.device()->stageState(0, D3DTSS_ALPHAOP), uint32_t(D3DTOP_SELECTARG1));
  EXPECT_EQ(d3d.device()->stageState(0, D3DTSS_ALPHAARG1), uint32_t(D3DTA_DIFFUSE));
  EXPECT_EQ(d3d.device()->renderState(D3DRS_ALPHABLENDENABLE), 1u);

  // After a material that disables it, it stays disabled.
  CMaterial alphaChannel = materialOf(24, 0.0f);
  driver->getMaterialRenderer(24)->OnSetMaterial(alphaChannel, vertexAlpha, false, driver.get());
  driver->getMaterialRenderer(24)->OnUnsetMaterial();
  // This is a type change from 24 to 15, yet vertex alpha still does not write stage one's alpha,
  // so the value left by type 24 remains.
  driver->getMaterialRenderer(15)->OnSetMaterial(vertexAlpha, alphaChannel, false, driver.get());
  EXPECT_EQ(d3d.device()->stageState(1, D3DTSS_ALPHAOP), uint32_t(D3DTOP_DISABLE));
}

}  // namespace
}  // namespace yvo
