/*
 * Checks the mesh buffer. It covers the starting state and appending with indices rebased past the
 * vertices already held. It also covers appends from the buffer's own storage and appends with
 * null arrays. It then covers how the bounding box grows and is recalculated, and how many
 * triangles the driver draws. Last, it covers the refusal of appends that 16-bit indices could not
 * address. The helpers make quads whose every vertex field follows from its position, so copies
 * can be compared field by field.
 */
#include "engine/widgets/CMeshBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RecordingVideoDriver.h"

namespace yvo {
namespace {

using test::RecordedCall;
using test::RecordingVideoDriver;

// UVs and color follow from the position. The vertex (8, 4) gets u 4, v 1 and color 0xFF000000 |
// 36.
Vertex2D vertexAt(float x, float y, float z = 0.0f) {
  Vertex2D vertex;
  vertex.x = x;
  vertex.y = y;
  vertex.z = z;
  vertex.u = x * 0.5f;
  vertex.v = y * 0.25f;
  // Through a signed integer: a negative float has no unsigned value.
  vertex.color = Color(0xFF000000u | static_cast<uint32_t>(static_cast<int32_t>(x + 7.0f * y)));
  return vertex;
}

// Quads along x: quad q spans x = 10q .. 10q + 8 and y = 0 .. 4.
std::vector<Vertex2D> quads(int count) {
  std::vector<Vertex2D> vertices;
  for (int q = 0; q < count; ++q) {
    const float left = 10.0f * static_cast<float>(q);
    vertices.push_back(vertexAt(left, 0.0f));
    vertices.push_back(vertexAt(left + 8.0f, 0.0f));
    vertices.push_back(vertexAt(left + 8.0f, 4.0f));
    vertices.push_back(vertexAt(left, 4.0f));
  }
  return vertices;
}

// Two triangles, 0,1,2 and 0,2,3, cover one quad's four vertices.
const std::vector<uint16_t> kQuadIndices = {0, 1, 2, 0, 2, 3};

// Copies the index array into a vector so whole arrays compare in one expectation.
std::vector<uint16_t> indicesOf(const CMeshBuffer& buffer) {
  return std::vector<uint16_t>(buffer.getIndices(), buffer.getIndices() + buffer.getIndexCount());
}

void expectVertex(const Vertex2D& expected, const Vertex2D& actual) {
  EXPECT_EQ(expected.x, actual.x);
  EXPECT_EQ(expected.y, actual.y);
  EXPECT_EQ(expected.z, actual.z);
  EXPECT_EQ(expected.color, actual.color);
  EXPECT_EQ(expected.u, actual.u);
  EXPECT_EQ(expected.v, actual.v);
}

// The box a new buffer starts with and that appends only widen.
const Box3d kUnitBox(Vector3d(-1, -1, -1), Vector3d(1, 1, 1));

TEST(CMeshBufferTest, StartsEmptyWithTheUnitBoxAsATriangleList) {
  auto buffer = RefPointer<CMeshBuffer>::adopt(new CMeshBuffer());
  EXPECT_EQ(1, buffer->getRefCount());
  EXPECT_EQ(0u, buffer->getVertexCount());
  EXPECT_EQ(0u, buffer->getIndexCount());
  EXPECT_EQ(kUnitBox, buffer->getBoundingBox());
  // The primitive type a new buffer holds; the draw test sees the same value reach the driver.
  EXPECT_EQ(6, buffer->primitiveType);
  EXPECT_EQ(0u, buffer->primitiveCount);
  EXPECT_EQ(kVertexStandard, buffer->getVertexType());
  EXPECT_TRUE(buffer->material == CMaterial());
}

TEST(CMeshBufferTest, AppendedIndicesFollowTheVerticesAlreadyHeld) {
  CMeshBuffer buffer;
  const std::vector<Vertex2D> first = quads(2);
  const std::vector<uint16_t> firstIndices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  // An empty buffer holds no vertices, so these indices need no rebasing.
  buffer.append(first.data(), 8, firstIndices.data(), 12);
  EXPECT_EQ(firstIndices, indicesOf(buffer));

  const std::vector<Vertex2D> more = quads(3);
  // Vertices 8 to 11 of three quads are added, and their indices 0 to 5 are rebased by the 8
  // already held to 8,9,10,8,10,11.
  buffer.append(more.data() + 8, 4, kQuadIndices.data(), 6);

  ASSERT_EQ(12u, buffer.getVertexCount());
  for (uint32_t i = 0; i < 8; ++i) expectVertex(first[i], buffer.getVertices()[i]);
  for (uint32_t i = 8; i < 12; ++i) expectVertex(more[i], buffer.getVertices()[i]);
  std::vector<uint16_t> expected = firstIndices;
  expected.insert(expected.end(), {8, 9, 10, 8, 10, 11});
  EXPECT_EQ(expected, indicesOf(buffer));
}

TEST(CMeshBufferTest, AppendingFromItsOwnVerticesChangesNothing) {
  CMeshBuffer buffer;
  const std::vector<Vertex2D> source = quads(2);
  buffer.append(source.data(), 8, kQuadIndices.data(), 6);
  const Box3d box = buffer.getBoundingBox();

  // The whole array, and a run from inside it: growing the array would free what is copied.
  for (uint32_t offset : {0u, 4u, 7u}) {
    // Runs of 8, 4 and 1 vertices from inside the buffer are all ignored whole, indices and box
    // included.
    buffer.append(buffer.getVertices() + offset, 8 - offset, kQuadIndices.data(), 6);
    EXPECT_EQ(8u, buffer.getVertexCount()) << offset;
    EXPECT_EQ(6u, buffer.getIndexCount()) << offset;
    EXPECT_EQ(box, buffer.getBoundingBox()) << offset;
  }
  for (uint32_t i = 0; i < 8; ++i) expectVertex(source[i], buffer.getVertices()[i]);
}

TEST(CMeshBufferTest, NullArraysAppendNothingOfTheirKind) {
  CMeshBuffer buffer;
  const std::vector<Vertex2D> source = quads(1);
  // A null vertex array still appends the indices, unrebased because nothing is held.
  buffer.append(nullptr, 4, kQuadIndices.data(), 6);
  EXPECT_EQ(0u, buffer.getVertexCount());
  EXPECT_EQ(kQuadIndices, indicesOf(buffer));

  // Null indices with a count of 6 still append the vertices.
  buffer.append(source.data(), 4, nullptr, 6);
  EXPECT_EQ(4u, buffer.getVertexCount());
  EXPECT_EQ(6u, buffer.getIndexCount());
}

TEST(CMeshBufferTest, AppendingGrowsTheBoxOverTheNewPositions) {
  struct Case {
    const char* name;
    std::vector<Vertex2D> vertices;
    Box3d expected;
  };
  // Each box starts as the unit box and only widens. A vertex inside it changes nothing; others
  // push out the maximum or the minimum on every axis they pass.
  const Case cases[] = {
      {"inside the unit box", {vertexAt(0.5f, -0.5f, 0.0f)}, kUnitBox},
      {"beyond every maximum",
       {vertexAt(3.0f, 0.0f, 0.0f), vertexAt(0.0f, 5.0f, 2.0f)},
       Box3d(Vector3d(-1, -1, -1), Vector3d(3, 5, 2))},
      {"below every minimum",
       {vertexAt(-4.0f, -2.0f, -3.0f)},
       Box3d(Vector3d(-4, -2, -3), Vector3d(1, 1, 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMeshBuffer buffer;
    // Null indices with count 0 append vertices only.
    buffer.append(c.vertices.data(), static_cast<uint32_t>(c.vertices.size()), nullptr, 0);
    EXPECT_EQ(c.expected, buffer.getBoundingBox());
  }
}

TEST(CMeshBufferTest, RecalculatingFitsTheBoxToTheVerticesOrZeroWithoutAny) {
  CMeshBuffer empty;
  empty.recalculateBoundingBox();
  // An empty buffer recalculates to a default-constructed box.
  EXPECT_EQ(Box3d(), empty.getBoundingBox());

  CMeshBuffer buffer;
  const std::vector<Vertex2D> source = {vertexAt(5.0f, 6.0f, 0.5f), vertexAt(9.0f, 2.0f, 0.25f),
                                        vertexAt(7.0f, 8.0f, 0.75f)};
  buffer.append(source.data(), 3, nullptr, 0);
  // The appends kept the unit box's corners; the recalculated box holds only the vertices.
  buffer.recalculateBoundingBox();
  EXPECT_EQ(Box3d(Vector3d(5, 2, 0.25f), Vector3d(9, 8, 0.75f)), buffer.getBoundingBox());

  const Box3d set(Vector3d(-10, -20, 0), Vector3d(10, 20, 1));
  // The box that is set replaces the current one as is.
  buffer.setBoundingBox(set);
  EXPECT_EQ(set, buffer.getBoundingBox());
}

TEST(CMeshBufferTest, TheDriverDrawsItsPrimitiveCountOfTriangles) {
  auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create(800, 600));
  auto buffer = RefPointer<CMeshBuffer>::adopt(new CMeshBuffer());
  const std::vector<Vertex2D> source = quads(2);
  buffer->append(source.data(), 4, kQuadIndices.data(), 6);
  buffer->append(source.data() + 4, 4, kQuadIndices.data(), 6);
  // Set by hand to 3 triangles, fewer than the 4 the 12 indices describe.
  buffer->primitiveCount = 3;
  driver->drawMeshBuffer(buffer.get());

  const auto draws = driver->callsOf(RecordedCall::kDrawPrimitives);
  ASSERT_EQ(1u, draws.size());
  // All 8 vertices are handed over, though the three triangles use only 0 to 6.
  EXPECT_EQ(8u, draws[0]->vertexCount);
  EXPECT_EQ(3u, draws[0]->primitiveCount);
  EXPECT_EQ(6, draws[0]->primitiveType);
  EXPECT_EQ(kVertexStandard, draws[0]->vertexType);
  // The second quad's indices were rebased to 4 to 7, but only 4, 5 and 6 fall within the three
  // triangles drawn.
  const std::vector<uint32_t> drawn = {0, 1, 2, 0, 2, 3, 4, 5, 6};
  EXPECT_EQ(drawn, draws[0]->indices);
}

// The vertex count after every append in turn, and whether the last one was refused.
TEST(CMeshBufferTest, AppendsNeverPassWhatSixteenBitIndicesReach) {
  const std::vector<Vertex2D> many(65537, vertexAt(1.0f, 2.0f));
  // The indices of a quad that ends at 65535, the largest 16-bit index.
  const std::vector<uint16_t> lastQuad = {65532, 65533, 65534, 65532, 65534, 65535};
  const std::vector<uint16_t> beyond = {0, 1, 2, 0, 2, 3};
  struct Step {
    uint32_t vertices;
    const std::vector<uint16_t>* indices;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    uint32_t vertexCount;  // after the last step
    bool refused;
  };
  // 65536 vertices at once fit, with lastQuad used as is. 65534 plus a quad makes 65538, which is
  // refused. 65532 plus 2 vertices fits in count, but lastQuad rebased by 65532 would go past
  // 65535.
  const Case cases[] = {
      {"exactly 65536 at once", {{65536, &lastQuad}}, 65536, false},
      {"65537 at once", {{65537, nullptr}}, 0, true},
      {"filled up, then one more",
       {{65532, nullptr}, {4, &kQuadIndices}, {1, nullptr}},
       65536,
       true},
      {"a quad past the last index", {{65534, nullptr}, {4, &kQuadIndices}}, 65534, true},
      // The vertices fit, but a rebased index would wrap to the start.
      {"an index beyond the new vertices", {{65532, nullptr}, {2, &lastQuad}}, 65532, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto buffer = RefPointer<CMeshBuffer>::adopt(new CMeshBuffer());
    ::testing::internal::CaptureStdout();
    uint32_t indicesBefore = 0;
    Box3d boxBefore;
    for (const Step& step : c.steps) {
      // Recorded before each step, so after the loop these hold the state just before the last
      // append.
      indicesBefore = buffer->getIndexCount();
      boxBefore = buffer->getBoundingBox();
      const uint16_t* indices = step.indices ? step.indices->data() : nullptr;
      const uint32_t indexCount = step.indices ? uint32_t(step.indices->size()) : 0;
      buffer->append(many.data(), step.vertices, indices, indexCount);
    }
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(buffer->getVertexCount(), c.vertexCount);
    if (c.refused) {
      // Refused whole: nothing of the last append arrived.
      EXPECT_EQ(buffer->getIndexCount(), indicesBefore);
      EXPECT_EQ(buffer->getBoundingBox(), boxBefore);
      // rfind from position 0 matches only a prefix, so the message must start the log.
      EXPECT_EQ(log.rfind("ERR: Refused to append ", 0), 0u) << log;
      EXPECT_NE(log.find("16-bit indices reach 65536"), std::string::npos) << log;
      // The only newline is the final character, so exactly one message was logged.
      EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line";
    } else {
      EXPECT_EQ(log, "");
      // Accepted into an empty buffer, lastQuad arrives without rebasing.
      EXPECT_EQ(indicesOf(*buffer), lastQuad);
    }
  }
}

TEST(CMeshBufferTest, TheLastIndexReachesTheLastVertex) {
  auto buffer = RefPointer<CMeshBuffer>::adopt(new CMeshBuffer());
  const std::vector<Vertex2D> filler(65532, vertexAt(0.0f, 0.0f));
  buffer->append(filler.data(), 65532, nullptr, 0);
  const std::vector<Vertex2D> last = quads(1);
  buffer->append(last.data(), 4, kQuadIndices.data(), 6);
  ASSERT_EQ(buffer->getVertexCount(), 65536u);
  // The quad's indices 0 to 5 are rebased by the 65532 held, so the last one is 65535, the largest
  // a 16-bit index holds.
  EXPECT_EQ(indicesOf(*buffer), (std::vector<uint16_t>{65532, 65533, 65534, 65532, 65534, 65535}));
  expectVertex(last[3], buffer->getVertices()[65535]);
}

}  // namespace
}  // namespace yvo
