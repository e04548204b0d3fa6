/*
 * Drives the driver's CQuadBatcher against a RecordingVideoDriver that records each material set
 * and primitive draw, then checks the recorded calls. Quads share one precomputed index table and
 * are drawn in runs. Mesh blocks switch the batcher out of quad mode and have their indices
 * rebased onto the batch. A run is drawn, material first, when the material's value changes, the
 * mode or primitive type changes, a buffer would fill, or on flush and end; begin discards the
 * pending run. Blocks that cannot join a batch are either ignored or drawn on their own.
 */
#include "engine/video/CQuadBatcher.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/FakeMeshBuffer.h"
#include "tests/support/RecordingVideoDriver.h"

namespace yvo {
namespace {

using test::FakeMeshBuffer;
using test::RecordedCall;
using test::RecordingVideoDriver;

// Quad q of a run: its corners carry q in x so draws can be traced back to their quads.
BatchQuad quadNumber(const CMaterial* material, uint32_t q) {
  BatchQuad quad;
  quad.material = material;
  for (int k = 0; k < 4; ++k) {
    quad.vertices[k].x = static_cast<float>(q);
    quad.vertices[k].y = static_cast<float>(k);
    quad.vertices[k].color = Color(0xFF000000u | q);
  }
  return quad;
}

// Type 24 is the default for every test material. The tests tell materials apart only by this type
// or by a texture.
CMaterial spriteMaterial(int32_t type = 24) {
  CMaterial m;
  m.materialType = type;
  return m;
}

class CQuadBatcherTest : public ::testing::Test {
 protected:
  // Each run makes a fresh driver, and calls recorded while creating it are cleared. The batcher
  // is a raw pointer taken from that driver, so it changes whenever SetUp runs again.
  void SetUp() override {
    driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
    batcher = driver->getQuadBatcher();
    driver->clearCalls();
  }

  std::vector<const RecordedCall*> draws() const {
    return driver->callsOf(RecordedCall::kDrawPrimitives);
  }

  RefPointer<RecordingVideoDriver> driver;
  CQuadBatcher* batcher = nullptr;
};

TEST_F(CQuadBatcherTest, StartsEmptyInQuadModeWithTheSharedQuadIndices) {
  EXPECT_TRUE(batcher->isQuadMode());
  EXPECT_EQ(batcher->getPrimitiveType(), 6);
  EXPECT_EQ(batcher->getVertexCount(), 0u);
  EXPECT_FALSE(batcher->getBatchMaterial() != CMaterial());
  // Quad q uses 4q, 4q+1, 4q+2, 4q, 4q+2, 4q+3. 1024 quads × 6 = 6144 entries, so the last quad
  // starts at 6138 = 1023 × 6.
  const uint16_t* indices = batcher->getQuadIndices();
  const uint16_t firstTwo[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(indices[i], firstTwo[i]) << i;
  // The last quad's indices address vertices 4092..4095.
  const uint16_t last[] = {4092, 4093, 4094, 4092, 4094, 4095};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(indices[6138 + i], last[i]) << i;
}

// 1023 quads fill 4092 vertices. The 1024th would bring the count to exactly 4096, the capacity,
// so the first 1023 are drawn before it is added.
TEST_F(CQuadBatcherTest, A1024thQuadDrawsTheFirst1023InOneCall) {
  const CMaterial material = spriteMaterial();
  for (uint32_t q = 0; q < 1023; ++q) batcher->addQuad(quadNumber(&material, q));
  EXPECT_TRUE(draws().empty());
  EXPECT_EQ(batcher->getVertexCount(), 4092u);

  batcher->addQuad(quadNumber(&material, 1023));
  ASSERT_EQ(draws().size(), 1u);
  const RecordedCall& draw = *draws()[0];
  // 1023 quads give 2046 primitives and 6138 indices. The new quad then starts the next run with 4
  // vertices, 6 indices and 2 primitives.
  EXPECT_EQ(draw.primitiveCount, 2046u);
  EXPECT_EQ(draw.vertexCount, 4092u);
  EXPECT_EQ(draw.vertexType, 0);
  EXPECT_EQ(draw.indexType, 0);
  EXPECT_EQ(draw.primitiveType, 6);
  ASSERT_EQ(draw.indices.size(), 6138u);
  // 4091 = 4 × 1022 + 3 is the last index of quad 1022, and vertex 4088 is that quad's first
  // corner, carrying x = 1022.
  EXPECT_EQ(draw.indices[6137], 4091u);
  EXPECT_EQ(draw.vertices[4088].x, 1022.0f);
  EXPECT_EQ(draw.vertices[4091].y, 3.0f);
  EXPECT_EQ(batcher->getVertexCount(), 4u);
  EXPECT_EQ(batcher->getIndexCount(), 6u);
  EXPECT_EQ(batcher->getPrimitiveCount(), 2u);
  EXPECT_EQ(batcher->getVertices()[0].x, 1023.0f);

  // The material was set once, right before the draw.
  const auto& calls = driver->getCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, RecordedCall::kSetMaterial);
  EXPECT_FALSE(calls[0].material != material);
  EXPECT_EQ(calls[1].kind, RecordedCall::kDrawPrimitives);
}

// Two materials give two material-then-draw pairs, each with one quad of 2 primitives.
TEST_F(CQuadBatcherTest, AMaterialChangeDrawsTheRunBeforeIt) {
  const CMaterial first = spriteMaterial(24);
  const CMaterial second = spriteMaterial(25);
  batcher->addQuad(quadNumber(&first, 0));
  batcher->addQuad(quadNumber(&second, 1));
  batcher->flush();

  const auto& calls = driver->getCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, RecordedCall::kSetMaterial);
  EXPECT_EQ(calls[0].material.materialType, 24);
  EXPECT_EQ(calls[1].kind, RecordedCall::kDrawPrimitives);
  EXPECT_EQ(calls[1].primitiveCount, 2u);
  EXPECT_EQ(calls[1].vertices[0].x, 0.0f);
  EXPECT_EQ(calls[2].material.materialType, 25);
  EXPECT_EQ(calls[3].primitiveCount, 2u);
  EXPECT_EQ(calls[3].vertices[0].x, 1.0f);
}

// Changing the texture in place makes the second quad differ from the batch's copy, so the first
// quad is drawn. The batch then holds the new texture.
TEST_F(CQuadBatcherTest, TheBatchKeepsACopyOfTheMaterial) {
  CMaterial material = spriteMaterial();
  batcher->addQuad(quadNumber(&material, 0));
  material.layers[0].texture = reinterpret_cast<IDriverTexture*>(0x1234);
  batcher->addQuad(quadNumber(&material, 1));
  EXPECT_EQ(draws().size(), 1u);
  EXPECT_EQ(batcher->getBatchMaterial().layers[0].texture, material.layers[0].texture);
}

// A run of quads and the draws it must give: each quad names one of two materials and may
// first change that material in place; each draw is the material type set just before it and
// its primitive count. A batcher that trusts a repeated pointer, or one that flushes on a new
// pointer, gives other draws.
struct BatchSequenceCase {
  const char* name;
  struct Quad {
    int material;      // 0 or 1
    int32_t retypeTo;  // when not 0, the material's type becomes this before the quad
    uint32_t repeat;
  };
  std::vector<Quad> quads;
  std::vector<std::pair<int32_t, uint32_t>> draws;  // {material type, primitive count}
};

TEST_F(CQuadBatcherTest, DrawsFollowTheMaterialsValuesNotTheirAddresses) {
  // "Over a full buffer": 512 + 512 quads reach 1024, so the 1024th flushes 1023 quads as 2046
  // primitives. The remaining 1 + 2 = 3 quads give 6 primitives at flush.
  const BatchSequenceCase cases[] = {
      {"one pointer, unchanged", {{0, 0, 3}}, {{24, 6}}},
      {"one pointer, changed in place between quads",
       {{0, 0, 1}, {0, 25, 1}, {0, 0, 1}},
       {{24, 2}, {25, 4}}},
      {"one pointer, changed and changed back",
       {{0, 0, 1}, {0, 25, 1}, {0, 24, 1}},
       {{24, 2}, {25, 2}, {24, 2}}},
      {"two pointers, equal contents", {{0, 0, 1}, {1, 0, 1}, {0, 0, 1}}, {{24, 6}}},
      {"two pointers, one changed to equal the other", {{1, 25, 1}, {0, 25, 1}}, {{25, 4}}},
      {"two pointers, equal contents, over a full buffer",
       {{0, 0, 512}, {1, 0, 512}, {0, 0, 2}},
       {{24, 2046}, {24, 6}}},
      {"one pointer changed in place at a full buffer",
       {{0, 0, 1023}, {0, 26, 1}},
       {{24, 2046}, {26, 2}}},
  };
  for (const BatchSequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Calling SetUp per case gives a fresh driver and batcher, so neither recorded calls nor
    // pending quads carry over between cases.
    SetUp();
    // Both start as type 24: equal values at two addresses.
    CMaterial materials[2] = {spriteMaterial(24), spriteMaterial(24)};
    uint32_t q = 0;
    for (const BatchSequenceCase::Quad& quad : c.quads) {
      CMaterial& material = materials[quad.material];
      // The retype happens before this entry's quads, so it changes the very object that earlier
      // quads pointed at.
      if (quad.retypeTo) material.materialType = quad.retypeTo;
      for (uint32_t i = 0; i < quad.repeat; ++i) batcher->addQuad(quadNumber(&material, q++));
    }
    batcher->flush();

    const auto& calls = driver->getCalls();
    // Each expected draw must appear as a material set directly followed by its draw, hence twice
    // as many calls.
    ASSERT_EQ(calls.size(), c.draws.size() * 2);
    for (size_t d = 0; d < c.draws.size(); ++d) {
      ASSERT_EQ(calls[2 * d].kind, RecordedCall::kSetMaterial) << d;
      EXPECT_EQ(calls[2 * d].material.materialType, c.draws[d].first) << d;
      ASSERT_EQ(calls[2 * d + 1].kind, RecordedCall::kDrawPrimitives) << d;
      EXPECT_EQ(calls[2 * d + 1].primitiveCount, c.draws[d].second) << d;
    }
  }
}

TEST_F(CQuadBatcherTest, AMaterialWithATextureMatrixStartsABatchPerQuad) {
  // The batch owns its own copy of the matrix, and matrices compare by identity.
  CMaterial material = spriteMaterial();
  material.layers[0].setTextureMatrix(Matrix4());
  batcher->addQuad(quadNumber(&material, 0));
  batcher->addQuad(quadNumber(&material, 1));
  batcher->addQuad(quadNumber(&material, 2));
  // Three quads give two draws, with the third quad's 4 vertices still pending.
  EXPECT_EQ(draws().size(), 2u);
  EXPECT_EQ(batcher->getVertexCount(), 4u);
}

// With nothing pending, neither flush nor end records any call, not even a material set.
TEST_F(CQuadBatcherTest, FlushOfAnEmptyBatchDoesNothing) {
  batcher->flush();
  batcher->end();
  EXPECT_TRUE(driver->getCalls().empty());
}

// begin records one Enter2DMode call and drops the pending quad, so the later end has nothing to
// draw.
TEST_F(CQuadBatcherTest, BeginDropsWhatWasNotFlushed) {
  const CMaterial material = spriteMaterial();
  batcher->addQuad(quadNumber(&material, 0));
  batcher->begin();
  EXPECT_EQ(driver->count(RecordedCall::kEnter2DMode), 1u);
  EXPECT_EQ(batcher->getVertexCount(), 0u);
  batcher->end();
  EXPECT_TRUE(draws().empty());
}

// end empties the batch, so a second end draws nothing more.
TEST_F(CQuadBatcherTest, EndDrawsLikeFlushAndEmptiesTheBatch) {
  const CMaterial material = spriteMaterial();
  batcher->addQuad(quadNumber(&material, 0));
  batcher->end();
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(batcher->getPrimitiveCount(), 0u);
  batcher->end();
  EXPECT_EQ(draws().size(), 1u);
}

// A null material makes both addQuad and addQuadCorners add nothing.
TEST_F(CQuadBatcherTest, QuadsWithoutAMaterialAreIgnored) {
  batcher->addQuad(quadNumber(nullptr, 0));
  const Vector2d corners[4];
  batcher->addQuadCorners(nullptr, corners, corners, 0.0f, Color(0u));
  EXPECT_EQ(batcher->getVertexCount(), 0u);
  batcher->flush();
  EXPECT_TRUE(driver->getCalls().empty());
}

TEST_F(CQuadBatcherTest, CornersBecomeVerticesInTheGivenOrder) {
  const CMaterial material = spriteMaterial();
  const Vector2d positions[4] = {{10, 20}, {30, 20}, {30, 40}, {10, 40}};
  const Vector2d coords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  batcher->addQuadCorners(&material, positions, coords, 0.5f, Color(0x80FF0000u));
  batcher->flush();
  ASSERT_EQ(draws().size(), 1u);
  const std::vector<Vertex2D>& v = draws()[0]->vertices;
  ASSERT_EQ(v.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(v[k].x, positions[k].x) << k;
    EXPECT_EQ(v[k].y, positions[k].y) << k;
    EXPECT_EQ(v[k].z, 0.5f) << k;
    EXPECT_EQ(v[k].color.color, 0x80FF0000u) << k;
    EXPECT_EQ(v[k].u, coords[k].x) << k;
    EXPECT_EQ(v[k].v, coords[k].y) << k;
  }
  // A corner-built quad uses the same 0, 1, 2, 0, 2, 3 pattern as the shared quad indices.
  const std::vector<uint32_t> expected = {0, 1, 2, 0, 2, 3};
  EXPECT_EQ(draws()[0]->indices, expected);
}

// A block of count triangles over count + 2 vertices in a fan-like list.
RefPointer<FakeMeshBuffer> makeBlock(const CMaterial& material, uint32_t triangles, float tag,
                                     int32_t primitiveType = 6) {
  RefPointer<FakeMeshBuffer> block = RefPointer<FakeMeshBuffer>::adopt(new FakeMeshBuffer());
  block->material = material;
  block->primitiveType = primitiveType;
  block->primitiveCount = triangles;
  for (uint32_t i = 0; i < triangles + 2; ++i) {
    Vertex2D v;
    v.x = tag;
    v.y = static_cast<float>(i);
    block->vertices.push_back(v);
  }
  // Triangle t uses vertices 0, t + 1 and t + 2 of its block, so 2 triangles give 0, 1, 2, 0, 2, 3
  // over 4 vertices.
  for (uint32_t t = 0; t < triangles; ++t) {
    block->indices.push_back(0);
    block->indices.push_back(static_cast<uint16_t>(t + 1));
    block->indices.push_back(static_cast<uint16_t>(t + 2));
  }
  return block;
}

// The second block's 0, 1, 2 is rebased past the first block's 4 vertices to 4, 5, 6, giving one
// draw of 3 primitives over 7 vertices.
TEST_F(CQuadBatcherTest, BlocksOfOneMaterialShareADrawWithRebasedIndices) {
  const CMaterial material = spriteMaterial();
  auto first = makeBlock(material, 2, 1.0f);   // 4 vertices
  auto second = makeBlock(material, 1, 2.0f);  // 3 vertices
  batcher->addBlock(first.get());
  batcher->addBlock(second.get());
  EXPECT_FALSE(batcher->isQuadMode());
  batcher->flush();

  ASSERT_EQ(draws().size(), 1u);
  const RecordedCall& draw = *draws()[0];
  EXPECT_EQ(draw.primitiveCount, 3u);
  EXPECT_EQ(draw.vertexCount, 7u);
  const std::vector<uint32_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6};
  EXPECT_EQ(draw.indices, expected);
  // The second block's triangle uses the second block's vertices.
  for (size_t i = 6; i < 9; ++i) EXPECT_EQ(draw.vertices[draw.indices[i]].x, 2.0f) << i;
}

// A quad after a block draws the block (1 primitive) even with an equal material, because the
// batcher must return to quad mode.
TEST_F(CQuadBatcherTest, AQuadAfterABlockFlushesEvenWithTheSameMaterial) {
  const CMaterial material = spriteMaterial();
  auto block = makeBlock(material, 1, 1.0f);
  batcher->addBlock(block.get());
  batcher->addQuad(quadNumber(&material, 0));
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0]->primitiveCount, 1u);
  EXPECT_TRUE(batcher->isQuadMode());
  EXPECT_EQ(batcher->getVertexCount(), 4u);

  // And back: a block after quads draws the quads with the shared indices.
  batcher->addBlock(block.get());
  ASSERT_EQ(draws().size(), 2u);
  const std::vector<uint32_t> quadIndices = {0, 1, 2, 0, 2, 3};
  EXPECT_EQ(draws()[1]->indices, quadIndices);
}

// Changing the primitive type from 6 to 4 draws the type-6 block first. The batch then takes type
// 4 until flushed.
TEST_F(CQuadBatcherTest, ABlockOfAnotherPrimitiveTypeStartsANewBatch) {
  const CMaterial material = spriteMaterial();
  auto list = makeBlock(material, 1, 1.0f, 6);
  auto strip = makeBlock(material, 1, 2.0f, 4);
  batcher->addBlock(list.get());
  batcher->addBlock(strip.get());
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0]->primitiveType, 6);
  EXPECT_EQ(batcher->getPrimitiveType(), 4);
  batcher->flush();
  EXPECT_EQ(draws()[1]->primitiveType, 4);
}

// Types 6, 3, 0 and 10 join into one draw of 3 primitives over 7 vertices. For the other types,
// the last draw is the second block alone: 1 primitive over 3 vertices.
TEST_F(CQuadBatcherTest, OnlyBlocksOfListTypesShareADraw) {
  // Joined into one strip, fan or loop, two blocks would be bridged by primitives of neither.
  struct Case {
    int32_t primitiveType;
    bool shared;
  } cases[] = {{6, true},  {3, true},  {0, true},  {10, true}, {1, false},
               {2, false}, {4, false}, {5, false}, {7, false}, {9, false}};
  const CMaterial material = spriteMaterial();
  for (const Case& c : cases) {
    // The batcher is kept across cases; the flush at the end of each case leaves it empty for the
    // next.
    driver->clearCalls();
    auto first = makeBlock(material, 2, 1.0f, c.primitiveType);   // 4 vertices
    auto second = makeBlock(material, 1, 2.0f, c.primitiveType);  // 3 vertices
    batcher->addBlock(first.get());
    batcher->addBlock(second.get());
    batcher->flush();
    const auto drawn = draws();
    ASSERT_EQ(drawn.size(), c.shared ? 1u : 2u) << "type " << c.primitiveType;
    const RecordedCall& last = *drawn.back();
    EXPECT_EQ(last.primitiveType, c.primitiveType);
    EXPECT_EQ(last.primitiveCount, c.shared ? 3u : 1u) << "type " << c.primitiveType;
    EXPECT_EQ(last.vertexCount, c.shared ? 7u : 3u) << "type " << c.primitiveType;
    if (!c.shared) {
      // The second block is drawn on its own indices, not rebased past the first block.
      EXPECT_EQ(last.indices[0], 0u) << "type " << c.primitiveType;
      EXPECT_EQ(last.vertices[0].x, 2.0f) << "type " << c.primitiveType;
    }
  }
}

// A triangle-list block of the given sizes whose indices walk its vertices from the last one
// down, so a block that was not rebased onto the buffer shows in its first index.
RefPointer<FakeMeshBuffer> sizedBlock(const CMaterial& material, uint32_t vertexCount,
                                      uint32_t indexCount, float tag) {
  RefPointer<FakeMeshBuffer> block = RefPointer<FakeMeshBuffer>::adopt(new FakeMeshBuffer());
  block->material = material;
  block->primitiveCount = indexCount / 3;
  Vertex2D v;
  v.x = tag;
  block->vertices.assign(vertexCount, v);
  for (uint32_t i = 0; i < indexCount; ++i) {
    // With 3 vertices the indices run 2, 1, 0, 2, 1, 0. The first index is vertexCount − 1 until
    // it is rebased.
    block->indices.push_back(static_cast<uint16_t>(vertexCount - 1 - i % vertexCount));
  }
  return block;
}

// 4000 + 95 = 4095 vertices still fit, while 4000 + 96 = 4096 reaches capacity and flushes. In the
// same way, 6000 + 141 = 6141 indices fit and 6000 + 144 = 6144 flush.
TEST_F(CQuadBatcherTest, ABlockThatWouldFillABufferFlushesFirst) {
  // Reaching either capacity (4096 vertices, 6144 indices) draws what was batched first.
  struct Case {
    uint32_t firstVertices, firstIndices, secondVertices, secondIndices;
    bool flushes;
  } cases[] = {
      {4000, 3, 95, 3, false}, {4000, 3, 96, 3, true},   {3, 6000, 3, 141, false},
      {3, 6000, 3, 144, true}, {4096, 6144, 3, 3, true},
  };
  const CMaterial material = spriteMaterial();
  for (const Case& c : cases) {
    driver->clearCalls();
    auto first = sizedBlock(material, c.firstVertices, c.firstIndices, 1.0f);
    auto second = sizedBlock(material, c.secondVertices, c.secondIndices, 2.0f);
    batcher->addBlock(first.get());
    batcher->addBlock(second.get());
    ASSERT_EQ(draws().size(), c.flushes ? 1u : 0u) << c.firstVertices << "/" << c.firstIndices;
    if (c.flushes) {
      EXPECT_EQ(draws()[0]->vertexCount, c.firstVertices);
      EXPECT_EQ(draws()[0]->primitiveCount, c.firstIndices / 3);
    }
    batcher->flush();
    const RecordedCall& last = *draws().back();
    // If the first block was flushed, the second lands at vertex 0; otherwise it lands after the
    // first block's vertices.
    const uint32_t base = c.flushes ? 0 : c.firstVertices;
    // The second block's first index addresses its own last vertex, wherever the block landed.
    const uint32_t firstOfSecond = c.flushes ? 0 : c.firstIndices;
    EXPECT_EQ(last.indices[firstOfSecond], base + c.secondVertices - 1);
    EXPECT_EQ(last.vertices[last.indices[firstOfSecond]].x, 2.0f);
    EXPECT_EQ(last.vertexCount, base + c.secondVertices);
  }
}

TEST_F(CQuadBatcherTest, BlocksWithoutPrimitivesAddNothing) {
  // They draw nothing, and a batch of them alone could never be flushed to make room: the
  // next block would be copied past the end of the buffers.
  const CMaterial material = spriteMaterial();
  auto empty = sizedBlock(material, 4000, 30, 1.0f);
  // The block has 4000 vertices and 30 indices but claims no primitives. Nothing is copied and the
  // batcher stays in quad mode.
  empty->primitiveCount = 0;
  batcher->addBlock(empty.get());
  EXPECT_EQ(batcher->getVertexCount(), 0u);
  EXPECT_EQ(batcher->getIndexCount(), 0u);
  EXPECT_TRUE(batcher->isQuadMode());

  auto next = sizedBlock(material, 200, 300, 2.0f);
  batcher->addBlock(next.get());
  batcher->flush();
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0]->vertexCount, 200u);
  EXPECT_EQ(draws()[0]->primitiveCount, 100u);
  // 199 = 200 − 1 shows that the next block was placed at vertex 0, not after the ignored block's
  // 4000 vertices.
  EXPECT_EQ(draws()[0]->indices[0], 199u);
}

TEST_F(CQuadBatcherTest, ABlockWithoutIndicesIsDrawnOnItsOwn) {
  // Joined to a batch it would be drawn through whatever indices earlier blocks left behind.
  const CMaterial material = spriteMaterial();
  auto indexed = makeBlock(material, 3, 1.0f);
  // Drawing a 3-triangle block leaves its 9 indices in the buffers for the index-less block to be
  // tested against. Clearing the calls hides that first draw.
  batcher->addBlock(indexed.get());
  batcher->flush();
  driver->clearCalls();

  auto listed = makeBlock(material, 1, 2.0f);
  batcher->addBlock(listed.get());
  auto plain = makeBlock(material, 2, 3.0f);
  plain->indices.clear();
  // The index-less block first draws the pending listed block, then is drawn by itself without
  // indices, leaving the batch empty.
  batcher->addBlock(plain.get());
  const auto drawn = draws();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0]->primitiveCount, 1u);
  EXPECT_EQ(drawn[0]->vertices[0].x, 2.0f);
  EXPECT_FALSE(drawn[1]->hasIndices);
  EXPECT_EQ(drawn[1]->primitiveCount, 2u);
  EXPECT_EQ(drawn[1]->vertexCount, 4u);
  EXPECT_EQ(drawn[1]->vertices[0].x, 3.0f);
  EXPECT_EQ(batcher->getPrimitiveCount(), 0u);
}

TEST_F(CQuadBatcherTest, BlocksAtTheDriversPrimitiveLimitAreIgnored) {
  // With a limit of 3, a block of exactly 3 primitives is ignored, as is a null block. A block of
  // 2 is accepted.
  driver->setMaxPrimitiveCount(3);
  const CMaterial material = spriteMaterial();
  auto atLimit = makeBlock(material, 3, 1.0f);
  batcher->addBlock(atLimit.get());
  batcher->addBlock(nullptr);
  EXPECT_EQ(batcher->getVertexCount(), 0u);
  EXPECT_TRUE(batcher->isQuadMode());
  auto below = makeBlock(material, 2, 1.0f);
  batcher->addBlock(below.get());
  EXPECT_EQ(batcher->getPrimitiveCount(), 2u);
}

TEST_F(CQuadBatcherTest, ABlockLargerThanTheBuffersIsDrawnOnItsOwn) {
  const CMaterial first = spriteMaterial(24);
  const CMaterial material = spriteMaterial(13);
  batcher->addQuad(quadNumber(&first, 0));
  // 2100 triangles need 6300 indices, more than the 6144 the buffers hold, and 2102 vertices.
  auto huge = makeBlock(material, 2100, 7.0f);  // 6300 indices
  batcher->addBlock(huge.get());
  // The pending quad is drawn first. The block is then drawn in a call of its own under its own
  // material, so two material sets are recorded.
  ASSERT_EQ(draws().size(), 2u);
  EXPECT_EQ(draws()[0]->primitiveCount, 2u);
  EXPECT_EQ(draws()[1]->primitiveCount, 2100u);
  EXPECT_EQ(draws()[1]->vertexCount, 2102u);
  // 2101 is the third index of triangle 2099, so the block keeps its own indices unrebased. The
  // batcher is left empty.
  EXPECT_EQ(draws()[1]->indices[6299], 2101u);
  const auto materials = driver->callsOf(RecordedCall::kSetMaterial);
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(materials[1]->material.materialType, 13);
  EXPECT_EQ(batcher->getVertexCount(), 0u);
}

}  // namespace
}  // namespace yvo
