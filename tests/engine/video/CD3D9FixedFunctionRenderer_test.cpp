/*
 * Tests the fixed-function material renderers that CD3D9FixedFunctionRenderer::registerAll puts in
 * a FakeD3D9Driver's renderer table. The fixture registers them on a fresh driver and clears the
 * recorded calls, so only calls made by the test are counted. apply builds a material and a
 * previous material and passes both to OnSetMaterial. The tests read back stage states, render
 * states and transforms from RecordingDevice9. They also inspect commonStates, where the fake
 * driver logs each request to set the common material states.
 */
#include "engine/video/CD3D9FixedFunctionRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/video/CMaterial.h"
#include "tests/support/direct3d/FakeD3D9Driver.h"

namespace yvo {
namespace {

// One expected texture stage state: the stage, the state and the value it should hold.
struct FixedStageState {
  uint32_t stage;
  D3DTEXTURESTAGESTATETYPE state;
  uint32_t value;
};

struct FixedRenderState {
  D3DRENDERSTATETYPE state;
  uint32_t value;
};

// Compares the sixteen floats bit for bit, so two matrices must match exactly, not within a
// tolerance.
bool sameD3DMatrix(const D3DMATRIX& a, const D3DMATRIX& b) {
  return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

class CD3D9FixedFunctionRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = RefPointer<FakeD3D9Driver>::adopt(new FakeD3D9Driver(d3d));
    CD3D9FixedFunctionRenderer::registerAll(driver.get());
    // Clearing after registration keeps any calls made while registering out of the counts the
    // tests check.
    d3d.clearCalls();
  }

  IMaterialRenderer* renderer(int32_t type) { return driver->getMaterialRenderer(type); }

  // Applies a material of the type after one of lastType.
  void apply(int32_t type, float param = 0.0f, int32_t lastType = -1, float lastParam = 0.0f,
             bool reset = false) {
    CMaterial material;
    material.materialType = type;
    material.materialParam = param;
    CMaterial last;
    last.materialType = lastType;
    last.materialParam = lastParam;
    renderer(type)->OnSetMaterial(material, last, reset, driver.get());
  }

  RecordingDevice9* device() { return d3d.device(); }

  RecordingD3D9 d3d;
  RefPointer<FakeD3D9Driver> driver;
};

TEST_F(CD3D9FixedFunctionRendererTest, ThirteenRenderersAreRegisteredAndNamedByType) {
  // The table has 26 slots, of which the 13 types listed below hold fixed-function renderers; the
  // rest are named "null".
  ASSERT_EQ(driver->getMaterialRendererCount(), 26);
  const std::vector<int32_t> registered = {0, 1, 9, 10, 11, 12, 13, 14, 15, 16, 23, 24, 25};
  for (int32_t type = 0; type < 26; ++type) {
    const bool expected = std::find(registered.begin(), registered.end(), type) != registered.end();
    IMaterialRenderer* entry = renderer(type);
    EXPECT_EQ(entry != nullptr, expected) << type;
    if (expected) {
      // Each registered renderer is named by the table's built-in name for its type, for example 9
      // is "detail_map".
      EXPECT_EQ(std::string(driver->getMaterialRendererName(type)),
                CMaterialRendererTable::getBuiltInName(type));
      ASSERT_NE(kind_cast<CD3D9FixedFunctionRenderer>(entry), nullptr);
      EXPECT_EQ(kind_cast<CD3D9FixedFunctionRenderer>(entry)->getMaterialType(), type);
    } else {
      EXPECT_EQ(std::string(driver->getMaterialRendererName(type)), "null") << type;
    }
  }
  EXPECT_EQ(std::string(driver->getMaterialRendererName(9)), "detail_map");
  EXPECT_EQ(std::string(driver->getMaterialRendererName(23)), "onetexture_blend");
  // The table holds the only reference.
  EXPECT_EQ(renderer(0)->getRefCount(), 1);
}

TEST_F(CD3D9FixedFunctionRendererTest, EachTypeWritesItsStagesAndBlend) {
  // Short names keep the expected stage tables below readable.
  const uint32_t T = D3DTA_TEXTURE, D = D3DTA_DIFFUSE, C = D3DTA_CURRENT;
  const std::vector<FixedStageState> modulateNoAlpha = {{0, D3DTSS_COLOROP, D3DTOP_MODULATE},
                                                        {0, D3DTSS_COLORARG1, T},
                                                        {0, D3DTSS_COLORARG2, D},
                                                        {0, D3DTSS_ALPHAOP, D3DTOP_DISABLE}};
  const std::vector<FixedStageState> alphaChannel = {{0, D3DTSS_COLOROP, D3DTOP_MODULATE},
                                                     {0, D3DTSS_COLORARG1, T},
                                                     {0, D3DTSS_COLORARG2, C},
                                                     {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
                                                     {0, D3DTSS_ALPHAARG1, T},
                                                     {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
                                                     {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE}};
  // Stage 1 modulates a second texture and generates its coordinates from the camera-space
  // reflection vector.
  const std::vector<FixedStageState> reflection = {
      {1, D3DTSS_COLOROP, D3DTOP_MODULATE},
      {1, D3DTSS_COLORARG1, T},
      {1, D3DTSS_COLORARG2, C},
      {1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2},
      {1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR}};
  const std::vector<FixedRenderState> blendOff = {{D3DRS_ALPHABLENDENABLE, 0}};
  const std::vector<FixedRenderState> alphaBlend = {{D3DRS_ALPHABLENDENABLE, 1},
                                                    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                                                    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}};
  auto join = [](std::vector<FixedStageState> a, const std::vector<FixedStageState>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  auto joinStates = [](std::vector<FixedRenderState> a, const std::vector<FixedRenderState>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    int32_t type;
    bool transparent;
    std::vector<FixedStageState> stages;
    std::vector<FixedRenderState> states;
    D3DTRANSFORMSTATETYPE sphereMapped;
  };
  // No case sphere-maps the world transform, so D3DTS_WORLD serves as the mark for none.
  const D3DTRANSFORMSTATETYPE none = D3DTS_WORLD;
  const Case cases[] = {
      {0, false, join(modulateNoAlpha, {{1, D3DTSS_COLOROP, D3DTOP_DISABLE}}), blendOff, none},
      {1,
       false,
       {{0, D3DTSS_COLOROP, D3DTOP_SELECTARG1},
        {0, D3DTSS_COLORARG1, T},
        {0, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
        {1, D3DTSS_TEXCOORDINDEX, 0},
        {1, D3DTSS_COLOROP, D3DTOP_BLENDDIFFUSEALPHA}},
       blendOff,
       none},
      {9, false,
       join(modulateNoAlpha, {{1, D3DTSS_COLOROP, D3DTOP_ADDSIGNED},
                              {1, D3DTSS_COLORARG1, T},
                              {1, D3DTSS_COLORARG2, C},
                              {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
                              {1, D3DTSS_TEXCOORDINDEX, 1}}),
       blendOff, none},
      {10, false,
       join(modulateNoAlpha, {{1, D3DTSS_COLOROP, D3DTOP_DISABLE},
                              {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2},
                              {0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL}}),
       blendOff, D3DTS_TEXTURE0},
      {11, false, join(modulateNoAlpha, reflection), blendOff, D3DTS_TEXTURE1},
      {12,
       true,
       join(modulateNoAlpha, {{1, D3DTSS_COLOROP, D3DTOP_DISABLE}}),
       {{D3DRS_ALPHABLENDENABLE, 1},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR}},
       none},
      {13, true, alphaChannel,
       joinStates(alphaBlend, {{D3DRS_ALPHAREF, 127},
                               {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
                               {D3DRS_ALPHATESTENABLE, 1}}),
       none},
      {14, false, alphaChannel,
       joinStates(blendOff, {{D3DRS_ALPHAREF, 127},
                             {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
                             {D3DRS_ALPHATESTENABLE, 1}}),
       none},
      {15,
       true,
       {{0, D3DTSS_COLOROP, D3DTOP_MODULATE},
        {0, D3DTSS_COLORARG1, T},
        {0, D3DTSS_COLORARG2, D},
        {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {0, D3DTSS_ALPHAARG1, D},
        {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE}},
       alphaBlend,
       none},
      {16, true, join(modulateNoAlpha, reflection), alphaBlend, D3DTS_TEXTURE1},
      {24,
       true,
       {{0, D3DTSS_COLOROP, D3DTOP_MODULATE},
        {0, D3DTSS_COLORARG1, T},
        {0, D3DTSS_COLORARG2, D},
        {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {0, D3DTSS_ALPHAARG1, T},
        {0, D3DTSS_ALPHAARG2, D},
        {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE}},
       alphaBlend,
       none},
      {25,
       true,
       {{0, D3DTSS_COLOROP, D3DTOP_ADD},
        {0, D3DTSS_COLORARG1, T},
        {0, D3DTSS_COLORARG2, D},
        {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {0, D3DTSS_ALPHAARG1, T},
        {0, D3DTSS_ALPHAARG2, D},
        {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE}},
       alphaBlend,
       none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // A fresh fake device per case means every state read and count comes from this type alone.
    TearDown();
    SetUp();
    apply(c.type, 0.5f);
    for (const FixedStageState& s : c.stages) {
      EXPECT_EQ(device()->stageState(s.stage, s.state), s.value)
          << "stage " << s.stage << " state " << s.state;
    }
    // Matching the count shows nothing is written beyond the listed states.
    EXPECT_EQ(d3d.countOf("SetTextureStageState"), c.stages.size());
    for (const FixedRenderState& s : c.states)
      EXPECT_EQ(device()->renderState(s.state), s.value) << "state " << s.state;
    // trans_reflection_2layer writes the reflection's blend off before its own blend.
    EXPECT_EQ(d3d.countOf("SetRenderState"), c.states.size() + (c.type == 16 ? 1 : 0));
    if (c.sphereMapped != none) {
      ASSERT_EQ(d3d.countOf("SetTransform"), 1u);
      EXPECT_TRUE(sameD3DMatrix(device()->transform(c.sphereMapped),
                                CD3D9FixedFunctionRenderer::sphereMapMatrix()));
    } else {
      EXPECT_EQ(d3d.countOf("SetTransform"), 0u);
    }
    // Types 12, 13, 15, 16, 24 and 25 report themselves transparent, and all of them report render
    // capability 0.
    EXPECT_EQ(renderer(c.type)->isTransparent(), c.transparent);
    EXPECT_EQ(renderer(c.type)->getRenderCapability(), 0);
    EXPECT_TRUE(renderer(c.type)->OnRender(driver.get(), 0));
    // Exactly one common-state request follows each application.
    ASSERT_EQ(driver->commonStates.size(), 1u);
  }
}

// Re-applying the same type writes nothing unless a reset is pending, or the parameter the type
// uses has changed. Type 0 is the exception, writing its 2 states every time.
TEST_F(CD3D9FixedFunctionRendererTest, StatesAreRewrittenOnlyWhenTheTypeOrAPendingRewriteSaysSo) {
  struct Case {
    int32_t type;
    float param;
    float lastParam;
    bool reset;
    size_t writes;  // render and stage states together
  };
  const Case cases[] = {
      {12, 0.0f, 0.0f, false, 0},     // same type: nothing
      {12, 0.0f, 0.0f, true, 8},      // a pending rewrite
      {12, 1.0f, 0.0f, false, 0},     // its parameter means nothing to trans_add
      {0, 0.0f, 0.0f, false, 2},      // solid writes stage 1 and the blend every time
      {13, 0.5f, 0.5f, false, 0},     // same reference
      {13, 0.5f, 0.25f, false, 13},   // a new reference
      {23, 1538.0f, 0.0f, false, 9},  // new blend factors
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    d3d.clearCalls();
    driver->commonStates.clear();
    apply(c.type, c.param, c.type, c.lastParam, c.reset);
    EXPECT_EQ(d3d.countOf("SetRenderState") + d3d.countOf("SetTextureStageState"), c.writes);
    // The common states follow every application.
    ASSERT_EQ(driver->commonStates.size(), 1u);
    // The reset flag is passed through unchanged to the common-state request.
    EXPECT_EQ(driver->commonStates[0].resetAllRenderStates, c.reset);
  }
}

TEST_F(CD3D9FixedFunctionRendererTest, AlphaChannelReferenceIsTheParameterAsAByte) {
  // The parameter scales to 0-255 and is truncated: 0.5 gives 127 and 0.25 gives 63. Values above
  // 1 clamp to 255 and negatives to 0. Both 0 and 0.001 give 127, the same as 0.5.
  const std::pair<float, uint32_t> cases[] = {{0.5f, 127},   {0.0f, 127}, {1.0f, 255}, {0.25f, 63},
                                              {0.001f, 127}, {2.0f, 255}, {-1.0f, 0}};
  for (const auto& c : cases) {
    // No lastType is passed, so each case writes the full set including the reference.
    apply(13, c.first);
    EXPECT_EQ(device()->renderState(D3DRS_ALPHAREF), c.second) << c.first;
  }
}

// The material is passed by reference, and type 13 clears its zWriteEnable before the common
// states are requested, so the request already carries depth writes off.
TEST_F(CD3D9FixedFunctionRendererTest, AlphaChannelTurnsDepthWritesOffThroughTheMaterial) {
  CMaterial material;
  material.materialType = 13;
  CMaterial last;
  renderer(13)->OnSetMaterial(material, last, false, driver.get());
  // The driver's own material then remembers it, so the next material writes depth back on.
  EXPECT_EQ(material.zWriteEnable, 0);
  ASSERT_EQ(driver->commonStates.size(), 1u);
  EXPECT_EQ(driver->commonStates[0].material.zWriteEnable, 0);
  // Other types leave the flag alone.
  material.materialType = 24;
  material.zWriteEnable = 1;
  renderer(24)->OnSetMaterial(material, last, false, driver.get());
  EXPECT_EQ(material.zWriteEnable, 1);
}

TEST_F(CD3D9FixedFunctionRendererTest, OneTextureBlendUnpacksFactorsAndModulation) {
  // Packs modulation above bits 16, source factor in bits 8-15 and destination in bits 0-7, then
  // converts to float as the parameter.
  auto packed = [](uint32_t source, uint32_t destination, uint32_t modulation) {
    return float((modulation << 16) | (source << 8) | destination);
  };
  struct Case {
    float param;
    uint32_t blendEnable;
    uint32_t source;
    uint32_t destination;
    uint32_t colorOp;
    uint32_t alphaOp;
  };
  const Case cases[] = {
      // Source colour onto zero is plain drawing.
      {packed(4, 0, 1), 0, 0, 0, D3DTOP_MODULATE, D3DTOP_DISABLE},
      {packed(6, 7, 1), 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DTOP_MODULATE,
       D3DTOP_SELECTARG1},
      {packed(1, 1, 2), 1, D3DBLEND_ONE, D3DBLEND_ONE, D3DTOP_MODULATE2X, D3DTOP_DISABLE},
      {packed(2, 3, 4), 1, D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DTOP_MODULATE4X,
       D3DTOP_DISABLE},
      {packed(5, 10, 3), 1, D3DBLEND_INVSRCCOLOR, D3DBLEND_SRCALPHASAT, D3DTOP_MODULATE,
       D3DTOP_SELECTARG1},
      {packed(8, 9, 0), 1, D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DTOP_MODULATE,
       D3DTOP_SELECTARG1},
      // Unknown factors give no valid blend.
      {packed(11, 200, 1), 1, 0, 0, D3DTOP_MODULATE, D3DTOP_DISABLE},
      // A fraction is truncated: 1030.75 is source 4, destination 6.
      {1030.75f, 1, D3DBLEND_SRCCOLOR, D3DBLEND_SRCALPHA, D3DTOP_MODULATE, D3DTOP_SELECTARG1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    d3d.clearCalls();
    apply(23, c.param);
    // Alpha op SELECTARG1 appears whenever either factor uses alpha; colour-only factors leave
    // alpha disabled.
    EXPECT_EQ(device()->renderState(D3DRS_ALPHABLENDENABLE), c.blendEnable);
    if (c.blendEnable) {
      EXPECT_EQ(device()->renderState(D3DRS_SRCBLEND), c.source);
      EXPECT_EQ(device()->renderState(D3DRS_DESTBLEND), c.destination);
    } else {
      EXPECT_EQ(d3d.countOf("SetRenderState"), 1u);
    }
    EXPECT_EQ(device()->stageState(0, D3DTSS_COLOROP), c.colorOp);
    EXPECT_EQ(device()->stageState(0, D3DTSS_COLORARG1), D3DTA_TEXTURE);
    EXPECT_EQ(device()->stageState(0, D3DTSS_COLORARG2), D3DTA_DIFFUSE);
    EXPECT_EQ(device()->stageState(0, D3DTSS_ALPHAOP), c.alphaOp);
    if (c.alphaOp == D3DTOP_SELECTARG1) {
      EXPECT_EQ(device()->stageState(0, D3DTSS_ALPHAARG1), D3DTA_TEXTURE);
    }
    EXPECT_EQ(device()->stageState(1, D3DTSS_COLOROP), D3DTOP_DISABLE);
    EXPECT_FALSE(renderer(23)->isTransparent());
  }
}

// Unsetting types 10, 11 and 16 sets their generated stage back to texture transform off, to its
// own coordinate index and to the identity transform. Types 13, 14, 24 and 25 turn alpha testing
// off. The other types write nothing.
TEST_F(CD3D9FixedFunctionRendererTest, ReleasingUndoesTexCoordGenerationAndAlphaTest) {
  struct Case {
    int32_t type;
    std::vector<FixedStageState> stages;
    D3DTRANSFORMSTATETYPE identity;
    bool alphaTestOff;
  };
  const D3DTRANSFORMSTATETYPE none = D3DTS_WORLD;
  const Case cases[] = {
      {10,
       {{0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE}, {0, D3DTSS_TEXCOORDINDEX, 0}},
       D3DTS_TEXTURE0,
       false},
      {11,
       {{1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE}, {1, D3DTSS_TEXCOORDINDEX, 1}},
       D3DTS_TEXTURE1,
       false},
      {16,
       {{1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE}, {1, D3DTSS_TEXCOORDINDEX, 1}},
       D3DTS_TEXTURE1,
       false},
      {13, {}, none, true},
      {14, {}, none, true},
      {24, {}, none, true},
      {25, {}, none, true},
      {0, {}, none, false},
      {12, {}, none, false},
      {23, {}, none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Applying first puts the device in the state that unsetting is expected to undo; calls are
    // cleared after it so only the unset is counted.
    apply(c.type);
    d3d.clearCalls();
    renderer(c.type)->OnUnsetMaterial();
    for (const FixedStageState& s : c.stages)
      EXPECT_EQ(device()->stageState(s.stage, s.state), s.value);
    EXPECT_EQ(d3d.countOf("SetTextureStageState"), c.stages.size());
    if (c.identity != none) {
      ASSERT_EQ(d3d.countOf("SetTransform"), 1u);
      EXPECT_TRUE(sameD3DMatrix(device()->transform(c.identity),
                                CD3D9FixedFunctionRenderer::identityMatrix()));
    } else {
      EXPECT_EQ(d3d.countOf("SetTransform"), 0u);
    }
    EXPECT_EQ(d3d.countOf("SetRenderState"), c.alphaTestOff ? 1u : 0u);
    if (c.alphaTestOff) {
      EXPECT_EQ(device()->renderState(D3DRS_ALPHATESTENABLE), 0u);
    }
  }
}

// Setting shader constants fails and logs for a fixed-function type, an unregistered slot and a
// type beyond the 26-slot table alike; each call logs one line.
TEST_F(CD3D9FixedFunctionRendererTest, ShaderVariablesCannotBeSetOnAFixedFunctionMaterial) {
  const float values[4] = {1, 2, 3, 4};
  // A fixed-function renderer, a placeholder entry and a type past the table.
  for (int32_t type : {0, 5, 40}) {
    // currentType is set directly, so no renderer's OnSetMaterial runs before the calls.
    driver->currentType = type;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(driver->setVertexShaderConstant("scale", values, 4));
    EXPECT_FALSE(driver->setPixelShaderConstant("scale", values, 4));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "INF: Invalid material to set variable in.\r\n"
              "INF: Invalid material to set variable in.\r\n")
        << type;
  }
}

}  // namespace
}  // namespace yvo
