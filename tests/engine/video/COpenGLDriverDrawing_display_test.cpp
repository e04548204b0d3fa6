// The OpenGL driver's drawing on a real context: primitives, 2D images and shapes, stencil shadows
// and the screenshots of presented frames.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/COpenGLDriver.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/IDriverTexture.h"
#include "tests/support/OpenGLWindowTest.h"

namespace yvo {
namespace {

class COpenGLDrawingDisplayTest : public test::OpenGLWindowTest {
 protected:
  // An A8R8G8B8 texture whose columns left of split are one colour and the rest another.
  RefPointer<IDriverTexture> texture(int32_t width, int32_t height, uint32_t left, uint32_t right,
                                     int32_t split) {
    // The software image is only a staging copy: once createTextureFromImage has built the driver
    // texture from it, the local reference is dropped a few lines below, and only the driver
    // texture is returned.
    CSoftwareImage* image = new CSoftwareImage(NodeCreationContext(), A8R8G8B8, width, height);
    for (int32_t y = 0; y < height; ++y) {
      // Each row is found through the image's pitch rather than width × 4, so a padded row layout
      // is still filled correctly; the row is then written as 32-bit A8R8G8B8 texels.
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->getPixels()) +
                                                  y * image->getPitch());
      // Example: width 32 with split 10 makes columns 0..9 the left colour and 10..31 the right
      // one; a split equal to the width makes the whole texture one colour.
      for (int32_t x = 0; x < width; ++x) row[x] = x < split ? left : right;
    }
    // The texture made from the image is handed to the caller through this RefPointer; callers
    // check it for null before drawing with it.
    RefPointer<IDriverTexture> made =
        RefPointer<IDriverTexture>::adopt(driver->createTextureFromImage(image));
    image->release();
    return made;
  }

  // Every test that draws starts through here, so each scene begins with the plain material and
  // cleared buffers. Colours are built alpha first, then red, green, blue, so the default
  // background is opaque black.
  void start(Color background = Color(255, 0, 0, 0)) {
    plainMaterial(driver.get());
    ASSERT_TRUE(driver->beginScene(true, true, background));
  }

  // Each channel within a tolerance, for blended results.
  static void expectNear(uint32_t actual, uint32_t expected, int tolerance = 2) {
    // Shifts 0, 8 and 16 pick blue, green and red. The alpha byte is never compared, because the
    // expected values are written as 0xRRGGBB.
    for (int shift = 0; shift <= 16; shift += 8) {
      const int a = int((actual >> shift) & 0xFF);
      const int e = int((expected >> shift) & 0xFF);
      EXPECT_NEAR(a, e, tolerance) << std::hex << "actual " << actual << " expected " << expected;
    }
  }
};

TEST_F(COpenGLDrawingDisplayTest, BatchedQuadsWithVertexAlphaMaterialBlendTextureAndVertexAlpha) {
  // Opaque blue background, so any coverage by the red texture shows as a red and blue mix.
  start(Color(255, 0, 0, 255));
  // Half-transparent red texture over a blue background.
  RefPointer<IDriverTexture> red = texture(4, 4, 0x80FF0000u, 0x80FF0000u, 4);
  ASSERT_NE(red.get(), nullptr);
  CMaterial material;
  material.materialType = 24;
  material.lighting = 0;
  material.zBuffer = 0;
  material.layers[0].texture = red.get();
  CQuadBatcher* batcher = driver->getQuadBatcher();
  ASSERT_NE(batcher, nullptr);
  batcher->begin();
  const Vector2d uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Vector2d opaque[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
  const Vector2d faded[4] = {{100, 10}, {140, 10}, {140, 50}, {100, 50}};
  const Vector2d tinted[4] = {{200, 10}, {240, 10}, {240, 50}, {200, 50}};
  // The three quads differ only in vertex colour: white, white at alpha 128, and green.
  batcher->addQuadCorners(&material, opaque, uv, 0.0f, Color(255, 255, 255, 255));
  batcher->addQuadCorners(&material, faded, uv, 0.0f, Color(128, 255, 255, 255));
  // The vertex colour modulates the texture colour: green vertices leave nothing of the red.
  batcher->addQuadCorners(&material, tinted, uv, 0.0f, Color(255, 0, 255, 0));
  batcher->end();
  // Red 255 at alpha 0.5 over blue 255 gives about 0x80 red and 0x7F blue.
  expectNear(pixelAt(30, 30), 0x80007Fu);   // texture alpha 0.5
  // Vertex alpha 128 times texture alpha 128 is about 0.25, so red falls to about 0x40 and blue
  // keeps about 0xBF.
  expectNear(pixelAt(120, 30), 0x4000BFu);  // 0.5 x 0.5
  // Green vertices times a red texture give black in every channel; at alpha 0.5 over blue only
  // 0x7F blue remains.
  expectNear(pixelAt(220, 30), 0x00007Fu);  // black at 0.5 over blue
  // x = 60 lies between the first and second quads, so it shows the background untouched.
  EXPECT_EQ(pixelAt(60, 30), 0x0000FFu);
  // Once the batch is flushed, the material must leave depth writes off and blending on.
  GLboolean depthWrite = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
  EXPECT_EQ(depthWrite, GL_FALSE);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  driver->endScene();
  // Three quads, each counted as two triangles, make 6.
  EXPECT_EQ(driver->getPrimitiveCount(0), 6u);
}

TEST_F(COpenGLDrawingDisplayTest, ClampRepeatsTheEdgeTexelAsDirect3DDoes) {
  start(Color(255, 0, 0, 255));
  RefPointer<IDriverTexture> green = texture(2, 2, 0xFF00FF00u, 0xFF00FF00u, 2);
  ASSERT_NE(green.get(), nullptr);
  CMaterial material;
  material.lighting = 0;
  material.zBuffer = 0;
  material.layers[0].texture = green.get();
  // Wrap mode 1 with bilinear filtering: the filter reaches past the outer texels, which is where
  // a border colour would show.
  material.layers[0].wrapMode = 1;
  material.layers[0].bilinearFilter = 1;
  CQuadBatcher* batcher = driver->getQuadBatcher();
  ASSERT_NE(batcher, nullptr);
  batcher->begin();
  // Stretched, so the outer pixels sample the texture's outer half texel.
  const Vector2d uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Vector2d corners[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
  batcher->addQuadCorners(&material, corners, uv, 0.0f, Color(255, 255, 255, 255));
  batcher->end();
  // No border colour mixed in at any edge: the drivers draw a clamped sprite alike.
  for (const auto& at : {std::pair<int, int>{10, 30}, {49, 30}, {30, 10}, {30, 49}, {10, 10}}) {
    EXPECT_EQ(pixelAt(at.first, at.second), 0x00FF00u) << at.first << ", " << at.second;
  }
  driver->endScene();
}

TEST_F(COpenGLDrawingDisplayTest, VertexColoursReachGLAsRedGreenBlueAlphaForEveryVertexType) {
  start();
  const Color color(255, 10, 200, 30);
  struct Case {
    int32_t type;
    uint32_t stride;
  };
  // The strides give each vertex type its own record size. Only the Vertex2D prefix of each record
  // is filled; the remaining bytes keep the zeros the vector was made with.
  const Case cases[] = {
      {kVertexStandard, 24}, {kVertexNormal, 36}, {kVertexTwoCoords, 44}, {kVertexTangents, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::vector<uint8_t> bytes(c.stride * 4, 0);
    const float corners[4][2] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    for (int i = 0; i < 4; ++i) {
      Vertex2D v;
      // Each type is drawn 40 pixels further right per unit of its type value, so the squares of
      // different types do not overwrite one another.
      v.x = corners[i][0] + 40.0f * c.type;
      v.y = corners[i][1];
      v.color = color;
      std::memcpy(&bytes[c.stride * i], &v, sizeof v);
    }
    driver->enter2DMode();
    driver->drawPrimitives(bytes.data(), 4, nullptr, 1, c.type, kIndex16Bit, kPrimitiveQuads);
    // Color(255, 10, 200, 30) must read back as red 0x0A, green 0xC8 and blue 0x1E, showing that
    // no channel is swapped for any stride.
    EXPECT_EQ(pixelAt(20 + 40 * c.type, 20), 0x0AC81Eu);
  }
}

TEST_F(COpenGLDrawingDisplayTest, PrimitiveTypesDrawTheirVertexCountsWithAndWithoutIndices) {
  start();
  Vertex2D v[6];
  const float xy[6][2] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {60, 10}, {60, 30}};
  for (int i = 0; i < 6; ++i) {
    v[i].x = xy[i][0];
    v[i].y = xy[i][1];
    v[i].color = Color(255, 255, 255, 255);
  }
  driver->enter2DMode();
  // A strip of 2 triangles over 4 vertices: 10..30 square when ordered as a strip.
  const uint16_t strip16[4] = {3, 0, 2, 1};
  driver->drawPrimitives(v, 6, strip16, 2, kVertexStandard, kIndex16Bit, kPrimitiveTriangleStrip);
  EXPECT_EQ(pixelAt(20, 20), 0xFFFFFFu);
  // Vertices 4 and 5 are not named by the strip, so x = 45 stays black.
  EXPECT_EQ(pixelAt(45, 20), 0x000000u);
  // Two quads of a quad strip need 6 vertices: the second reaches x = 60.
  for (Vertex2D& vertex : v) vertex.color = Color(255, 0, 255, 0);
  // As a quad strip, the first quad is 0, 3, 2, 1 (the 10..30 square) and the second is 1, 2, 5,
  // 4, which spans x 30..60.
  const uint32_t strip32[6] = {0, 3, 1, 2, 4, 5};
  driver->drawPrimitives(v, 6, strip32, 2, kVertexStandard, kIndex32Bit, kPrimitiveQuadStrip);
  EXPECT_EQ(pixelAt(20, 20), 0x00FF00u);
  EXPECT_EQ(pixelAt(45, 20), 0x00FF00u);
  driver->endScene();
  // 2 strip triangles plus 2 strip quads make 4, so here each quad counts as one primitive.
  EXPECT_EQ(driver->getPrimitiveCount(0), 4u);
}

TEST_F(COpenGLDrawingDisplayTest, PointsTakeTheMaterialThicknessAndSpritesSwitchReplacementOff) {
  start();
  CMaterial material;
  material.lighting = 0;
  material.zBuffer = 0;
  material.thickness = 5.0f;
  driver->setMaterial(material);
  driver->enter2DMode();
  Vertex2D point;
  // 100.5 is the centre of pixel 100. A 5-pixel point then covers pixels 98..102, which is why 97
  // and 103 stay black.
  point.x = 100.5f;
  point.y = 100.5f;
  point.color = Color(0xFFFFFFFFu);
  driver->drawPrimitives(&point, 1, nullptr, 1, kVertexStandard, kIndex16Bit, kPrimitivePoints);
  EXPECT_EQ(pixelAt(100, 100), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(98, 102), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(97, 100), 0x000000u);
  EXPECT_EQ(pixelAt(103, 100), 0x000000u);
  GLfloat size = 0;
  glGetFloatv(GL_POINT_SIZE, &size);
  // The material's thickness is left behind in GL as the point size.
  EXPECT_FLOAT_EQ(size, 5.0f);

  point.x = 200.5f;
  driver->drawPrimitives(&point, 1, nullptr, 1, kVertexStandard, kIndex16Bit,
                         kPrimitivePointSprites);
  EXPECT_EQ(pixelAt(202, 100), 0xFFFFFFu);
  // After the sprite draw, sprite mode, coordinate replacement and both client arrays must be off
  // again, so later draws do not inherit them.
  EXPECT_FALSE(glIsEnabled(GL_POINT_SPRITE_ARB));
  GLint replace = 1;
  glGetTexEnviv(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, &replace);
  EXPECT_EQ(replace, GL_FALSE);
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
}

TEST_F(COpenGLDrawingDisplayTest, TooManyPrimitivesAreRefusedWithOneLineAndTheMaximumDraws) {
  start();
  // 65536 triangles, all but the first degenerate.
  std::vector<Vertex2D> vertices(3 * 65536);
  for (Vertex2D& vertex : vertices) vertex.color = Color(255, 255, 0, 0);
  vertices[0].x = 0;
  vertices[0].y = 0;
  vertices[1].x = 100;
  vertices[1].y = 0;
  vertices[2].x = 0;
  vertices[2].y = 100;
  driver->enter2DMode();
  ::testing::internal::CaptureStdout();
  // The refused draw must log exactly one line, compared byte for byte including its CRLF ending.
  driver->drawPrimitives(vertices.data(), uint32_t(vertices.size()), nullptr, 65536,
                         kVertexStandard, kIndex16Bit, kPrimitiveTriangles);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERR: Could not draw triangles, too many primitives(65536), maxium is 65535.\r\n");
  // The refusal draws nothing at all, not even the first triangle.
  EXPECT_EQ(pixelAt(10, 10), 0x000000u);
  // 65535 is the largest count accepted, and it draws.
  driver->drawPrimitives(vertices.data(), 3 * 65535, nullptr, 65535, kVertexStandard, kIndex16Bit,
                         kPrimitiveTriangles);
  EXPECT_EQ(pixelAt(10, 10), 0xFF0000u);
  // Nothing at all for empty input.
  driver->drawPrimitives(nullptr, 3, nullptr, 1, kVertexStandard, kIndex16Bit, kPrimitiveTriangles);
  driver->drawPrimitives(vertices.data(), 0, nullptr, 1, kVertexStandard, kIndex16Bit,
                         kPrimitiveTriangles);
  driver->endScene();
  EXPECT_EQ(driver->getPrimitiveCount(0), 65535u);
}

// Bytes whose end touches an unreadable page: reading one byte past them faults.
class GuardedBytes {
 public:
  // The size is rounded up to whole pages, with one more page for the guard. Example: page 4096
  // and size 100 give (100 + 4095) / 4096 + 1 = 2 pages, 8192 bytes.
  explicit GuardedBytes(size_t size) {
    page_ = size_t(sysconf(_SC_PAGESIZE));
    length_ = ((size + page_ - 1) / page_ + 1) * page_;
    void* mapped =
        mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // Aborting keeps a test from going on with no guard behind the data.
    if (mapped == MAP_FAILED) std::abort();
    base_ = static_cast<uint8_t*>(mapped);
    // Only the last page is made unreadable; the pages before it stay read-write for the data.
    if (mprotect(base_ + length_ - page_, page_, PROT_NONE) != 0) std::abort();
    // The data is placed so it ends exactly at the guard page. In the example above it starts at
    // base + 8192 − 4096 − 100 = base + 3996. For size 0 the mapping is the guard page alone, and
    // data_ points at its start.
    data_ = base_ + length_ - page_ - size;
  }
  // Unmapping the whole length releases the guard page along with the data pages.
  ~GuardedBytes() { munmap(base_, length_); }
  // Copying is deleted so that only one object ever unmaps the region.
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;

  template <typename T>
  T* as() const {
    // In every use here the size is a whole number of Vertex2D records, so data_ ends on a
    // multiple of sizeof(T) below a page boundary and keeps T's alignment.
    return reinterpret_cast<T*>(data_);
  }

 private:
  size_t page_ = 0;
  size_t length_ = 0;
  uint8_t* base_ = nullptr;
  uint8_t* data_ = nullptr;
};

// Vertices around the square (10, 10) to (90, 90), so every kind of primitive shows something
// inside it when it is drawn.
void squareVertices(Vertex2D* vertices, uint32_t count) {
  // The corners sit at pixel centres just inside 10..90. The i % 4 cycle repeats them for any
  // count, so 8 vertices give the same square twice.
  const float corners[4][2] = {{10.5f, 10.5f}, {89.5f, 10.5f}, {89.5f, 89.5f}, {10.5f, 89.5f}};
  for (uint32_t i = 0; i < count; ++i) {
    // Each vertex is assigned whole first, so the fields not set below hold Vertex2D's defaults.
    vertices[i] = Vertex2D();
    vertices[i].x = corners[i % 4][0];
    vertices[i].y = corners[i % 4][1];
    vertices[i].color = Color(0xFFFFFFFFu);
  }
}

// Whether any pixel of the square (0, 0) to (100, 100) is not black.
bool squareTouched() {
  std::vector<uint8_t> rgb(100 * 100 * 3);
  // Rows are packed tightly to match the 100 × 100 × 3 buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The 600 is the window height. GL counts rows from the bottom, so starting at row 500 reads the
  // top 100 rows of the screen.
  glReadPixels(0, 600 - 100, 100, 100, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  for (uint8_t value : rgb) {
    if (value != 0) return true;
  }
  return false;
}

struct PrimitiveNeed {
  int32_t type;
  uint32_t primitives;
  uint32_t vertices;  // what that many primitives of the type read
};

// For each primitive type, the count and the vertices it reads. Worked: 2 lines read 4 vertices, a
// 2-segment line strip reads 3, 2 quads read 8, and 1 strip quad reads 4. For the polygon the
// count equals the vertex count.
const PrimitiveNeed kNeeds[] = {
    {kPrimitivePoints, 2, 2},    {kPrimitiveLineStrip, 2, 3},     {kPrimitiveLineLoop, 3, 3},
    {kPrimitiveLines, 2, 4},     {kPrimitiveTriangleStrip, 2, 4}, {kPrimitiveTriangleFan, 2, 4},
    {kPrimitiveTriangles, 2, 6}, {kPrimitiveQuadStrip, 1, 4},     {kPrimitiveQuads, 2, 8},
    {kPrimitivePolygon, 4, 4},   {kPrimitivePointSprites, 2, 2},
};

TEST_F(COpenGLDrawingDisplayTest, TooFewVerticesForThePrimitiveCountDrawNothingAndSayWhy) {
  for (const PrimitiveNeed& need : kNeeds) {
    SCOPED_TRACE(need.type);
    start();
    driver->enter2DMode();
    // One vertex short, ending right at the unreadable page.
    const uint32_t given = need.vertices - 1;
    // The given vertices end right at the guard page, so any read one vertex past them faults the
    // test instead of silently drawing garbage.
    GuardedBytes bytes(sizeof(Vertex2D) * given);
    squareVertices(bytes.as<Vertex2D>(), given);
    ::testing::internal::CaptureStdout();
    driver->drawPrimitives(bytes.as<Vertex2D>(), given, nullptr, need.primitives, kVertexStandard,
                           kIndex16Bit, need.type);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERR: Could not draw primitives, they need " + std::to_string(need.vertices) +
                  " vertices but " + std::to_string(given) + " were given.\r\n");
    // The refusal leaves the test square fully black.
    EXPECT_FALSE(squareTouched());
    driver->endScene();
    // A refused draw adds nothing to the scene's primitive count.
    EXPECT_EQ(driver->getPrimitiveCount(0), 0u);
  }
}

TEST_F(COpenGLDrawingDisplayTest, ExactlyTheVerticesThePrimitivesNeedStillDraw) {
  for (const PrimitiveNeed& need : kNeeds) {
    SCOPED_TRACE(need.type);
    start();
    driver->enter2DMode();
    GuardedBytes bytes(sizeof(Vertex2D) * need.vertices);
    squareVertices(bytes.as<Vertex2D>(), need.vertices);
    ::testing::internal::CaptureStdout();
    // The same draw with exactly enough vertices must not touch the guard page. It must log
    // nothing, and it counts every requested primitive.
    driver->drawPrimitives(bytes.as<Vertex2D>(), need.vertices, nullptr, need.primitives,
                           kVertexStandard, kIndex16Bit, need.type);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(squareTouched());
    driver->endScene();
    EXPECT_EQ(driver->getPrimitiveCount(0), need.primitives);
  }
}

TEST_F(COpenGLDrawingDisplayTest, IndicesPastTheGivenVerticesDrawNothingAndSayWhich) {
  // With 4 vertices the valid indices are 0..3, so 4 is the first bad one. 70000 can only be
  // expressed with 32-bit indices.
  const uint16_t short16[6] = {0, 1, 2, 0, 2, 4};
  const uint32_t wide32[6] = {0, 1, 2, 0, 2, 70000};
  struct Case {
    const void* indices;
    int32_t indexType;
    uint32_t bad;
  };
  const Case cases[] = {{short16, kIndex16Bit, 4}, {wide32, kIndex32Bit, 70000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    start();
    driver->enter2DMode();
    GuardedBytes bytes(sizeof(Vertex2D) * 4);
    squareVertices(bytes.as<Vertex2D>(), 4);
    ::testing::internal::CaptureStdout();
    // Only the first bad index found is named in the message.
    driver->drawPrimitives(bytes.as<Vertex2D>(), 4, c.indices, 2, kVertexStandard, c.indexType,
                           kPrimitiveTriangles);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERR: Could not draw primitives, index " + std::to_string(c.bad) +
                  " names a vertex past the 4 given.\r\n");
    EXPECT_FALSE(squareTouched());
    driver->endScene();
    EXPECT_EQ(driver->getPrimitiveCount(0), 0u);
  }
  // The last vertex given is a valid index, right at the unreadable page.
  start();
  driver->enter2DMode();
  GuardedBytes bytes(sizeof(Vertex2D) * 4);
  squareVertices(bytes.as<Vertex2D>(), 4);
  // Index 3 names the last vertex, whose bytes end at the guard page. Naming it must still be
  // accepted.
  const uint16_t good[6] = {0, 1, 2, 0, 2, 3};
  driver->drawPrimitives(bytes.as<Vertex2D>(), 4, good, 2, kVertexStandard, kIndex16Bit,
                         kPrimitiveTriangles);
  // Triangles (0,1,2) and (0,2,3) cover the square, so its centre is lit.
  EXPECT_EQ(pixelAt(50, 50), 0xFFFFFFu);
}

TEST_F(COpenGLDrawingDisplayTest, ZeroCountsDrawNothingAndLogNothing) {
  start();
  driver->enter2DMode();
  Vertex2D v[4];
  squareVertices(v, 4);
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  ::testing::internal::CaptureStdout();
  // Three empty cases: zero primitives, zero vertices with indices, and zero vertices for quads.
  // The last would otherwise need 8 vertices, yet it is treated as empty input and logs nothing.
  driver->drawPrimitives(v, 4, nullptr, 0, kVertexStandard, kIndex16Bit, kPrimitiveTriangles);
  driver->drawPrimitives(v, 0, indices, 2, kVertexStandard, kIndex16Bit, kPrimitiveTriangles);
  driver->drawPrimitives(v, 0, nullptr, 2, kVertexStandard, kIndex16Bit, kPrimitiveQuads);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(squareTouched());
}

TEST_F(COpenGLDrawingDisplayTest, RectanglesFillExactPixelsAndAreCutToTheClip) {
  start();
  // Rect's right and bottom are exclusive, so Rect(10, 20, 30, 40) fills x 10..29 and y 20..39.
  driver->drawRectangle(Color(255, 255, 0, 0), Rect(10, 20, 30, 40), nullptr);
  EXPECT_EQ(pixelAt(10, 20), 0xFF0000u);
  EXPECT_EQ(pixelAt(29, 39), 0xFF0000u);
  EXPECT_EQ(pixelAt(30, 39), 0x000000u);
  EXPECT_EQ(pixelAt(29, 40), 0x000000u);
  EXPECT_EQ(pixelAt(9, 20), 0x000000u);
  // Drawing the rectangle leaves render mode 1. Compare the image test below, which expects 2
  // after enter3DMode when nothing is drawn.
  EXPECT_EQ(driver->getRenderMode(), 1);

  const Rect clip(100, 100, 120, 110);
  // The rectangle reaches well past the clip on every side, but it is cut to x 100..119 and y
  // 100..109.
  driver->drawRectangle(Color(255, 0, 255, 0), Rect(90, 90, 200, 200), &clip);
  EXPECT_EQ(pixelAt(100, 100), 0x00FF00u);
  EXPECT_EQ(pixelAt(119, 109), 0x00FF00u);
  EXPECT_EQ(pixelAt(120, 105), 0x000000u);
  EXPECT_EQ(pixelAt(99, 105), 0x000000u);
  EXPECT_EQ(pixelAt(110, 110), 0x000000u);

  // Without a clip an inverted rectangle draws nothing; with one it collapses to nothing.
  driver->drawRectangle(Color(255, 0, 0, 255), Rect(300, 300, 250, 350), nullptr);
  driver->drawRectangle(Color(255, 0, 0, 255), Rect(300, 300, 350, 350), &clip);
  EXPECT_EQ(pixelAt(275, 320), 0x000000u);
  EXPECT_EQ(pixelAt(320, 320), 0x000000u);

  // The four colours land at the top-left, top-right, bottom-left and bottom-right corners, in
  // that order.
  driver->drawRectangleGradient(Rect(400, 400, 500, 500), Color(255, 255, 0, 0),
                                Color(255, 0, 255, 0), Color(255, 0, 0, 255),
                                Color(255, 255, 255, 255), nullptr);
  // Pixel centres sit half a pixel inside the corners, so interpolation moves each channel by
  // about 255 × 0.5 / 100 ≈ 1.3. The tolerance of 6 allows for that.
  expectNear(pixelAt(400, 400), 0xFF0000u, 6);
  expectNear(pixelAt(499, 400), 0x00FF00u, 6);
  expectNear(pixelAt(400, 499), 0x0000FFu, 6);
  expectNear(pixelAt(499, 499), 0xFFFFFFu, 6);
}

TEST_F(COpenGLDrawingDisplayTest, LinesAndPixelsUpToTheTargetEdge) {
  start();
  driver->drawLine2D(Position2d(10, 50), Position2d(100, 50), Color(255, 0, 255, 0));
  int lit = 0;
  // Exactly one of the rows 49..51 may be lit at x = 50, so the line is one pixel thick.
  for (int y = 49; y <= 51; ++y) lit += pixelAt(50, y) == 0x00FF00u;
  EXPECT_EQ(lit, 1);

  // Moving the 2-D world by -0.5 puts a pixel at x on the centre of screen pixel x; moving it
  // further shows a skipped pixel where it would have landed.
  struct Case {
    uint32_t x, y;
    float shift;
    bool drawn;
  };
  // (5, 7) with shift 0.5 lands on pixel (5, 7). (800, 600) with shift 1.5 lands on 798.5 and
  // lights pixel 798, so coordinates equal to the size are still drawn. 801 or 601 with shift 2.5
  // would also land on 798.5, yet stays black.
  const Case cases[] = {
      {5, 7, 0.5f, true}, {800, 600, 1.5f, true}, {801, 600, 2.5f, false}, {800, 601, 2.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    // Each case starts from a cleared frame, so a pixel from an earlier case cannot pass for this
    // one.
    driver->beginScene(true, true, Color(255, 0, 0, 0));
    Matrix4 world;
    // Elements 12 and 13 hold the world matrix's x and y translation.
    world[12] = -c.shift;
    world[13] = -c.shift;
    driver->setTransformMatrix(kTransformWorld, world);
    driver->drawPixel(c.x, c.y, Color(255, 255, 255, 0));
    // The truncation gives the pixel the shifted point falls in. Example: int(801 − 2.5) =
    // int(798.5) = 798.
    const int32_t px = int32_t(float(c.x) - c.shift);
    const int32_t py = int32_t(float(c.y) - c.shift);
    EXPECT_EQ(pixelAt(px, py), c.drawn ? 0xFFFF00u : 0x000000u);
  }
}

TEST_F(COpenGLDrawingDisplayTest, ImageIsCutAtTheScreenEdgeWithItsSourceMovedAlike) {
  start();
  // 10 green columns then 22 red ones: drawn at x = -10 only the red ones remain.
  RefPointer<IDriverTexture> image = texture(32, 8, 0xFF00FF00u, 0xFFFF0000u, 10);
  // Drawn at x = −10, the green columns 0..9 fall off the screen. The red columns 10..31 land on x
  // 0..21, so x 22 and row 8 stay black.
  driver->drawImage(image.get(), Position2d(-10, 0), Rect(0, 0, 32, 8), nullptr, Color(0xFFFFFFFFu),
                    false);
  EXPECT_EQ(pixelAt(0, 0), 0xFF0000u);
  EXPECT_EQ(pixelAt(21, 7), 0xFF0000u);
  EXPECT_EQ(pixelAt(22, 0), 0x000000u);
  EXPECT_EQ(pixelAt(0, 8), 0x000000u);

  // A source part at an offset lands exactly at the position.
  driver->drawImage(image.get(), Position2d(100, 100), Rect(8, 2, 12, 6), nullptr,
                    Color(0xFFFFFFFFu), false);
  EXPECT_EQ(pixelAt(100, 100), 0x00FF00u);
  EXPECT_EQ(pixelAt(101, 103), 0x00FF00u);
  EXPECT_EQ(pixelAt(102, 100), 0xFF0000u);
  EXPECT_EQ(pixelAt(104, 100), 0x000000u);
  EXPECT_EQ(pixelAt(100, 104), 0x000000u);

  // The colour modulates, and with alpha below 255 blends.
  driver->drawImage(image.get(), Position2d(200, 200), Rect(10, 0, 20, 8), nullptr,
                    Color(128, 255, 255, 255), false);
  expectNear(pixelAt(205, 205), 0x800000u);
}

TEST_F(COpenGLDrawingDisplayTest, ImageOutsideItsClipDrawsNothingAndLeavesStatesAlone) {
  start();
  RefPointer<IDriverTexture> image = texture(16, 16, 0xFFFFFFFFu, 0xFFFFFFFFu, 16);
  // In 3-D mode with the image wholly outside its clip, the call must return early. The render
  // mode stays 2 and blending stays off, although the colour's alpha is below 255 and the alpha
  // channel is asked for.
  driver->enter3DMode();
  const Rect clip(300, 300, 400, 400);
  driver->drawImage(image.get(), Position2d(10, 10), Rect(0, 0, 16, 16), &clip,
                    Color(100, 255, 255, 255), true);
  EXPECT_EQ(driver->getRenderMode(), 2);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(pixelAt(15, 15), 0x000000u);

  // Cut by the clip on its left: the rest is drawn from the clip edge.
  driver->drawImage(image.get(), Position2d(290, 300), Rect(0, 0, 16, 16), &clip,
                    Color(0xFFFFFFFFu), false);
  EXPECT_EQ(pixelAt(299, 305), 0x000000u);
  EXPECT_EQ(pixelAt(300, 305), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(305, 305), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(306, 305), 0x000000u);

  // A null texture or an inverted source draws nothing.
  driver->drawImage(nullptr, Position2d(500, 500), Rect(0, 0, 16, 16), nullptr, Color(0xFFFFFFFFu),
                    false);
  driver->drawImage(image.get(), Position2d(500, 500), Rect(16, 0, 0, 16), nullptr,
                    Color(0xFFFFFFFFu), false);
  EXPECT_EQ(pixelAt(505, 505), 0x000000u);
}

TEST_F(COpenGLDrawingDisplayTest, ImageAlphaChannelBlendsWithTheBackground) {
  start(Color(255, 0, 0, 255));
  // The left columns are red with alpha 0 and the right ones red with alpha 0x80, over a blue
  // background.
  RefPointer<IDriverTexture> image = texture(8, 8, 0x00FF0000u, 0x80FF0000u, 4);
  driver->drawImage(image.get(), Position2d(0, 0), Rect(0, 0, 8, 8), nullptr, Color(0xFFFFFFFFu),
                    true);
  // Alpha 0 leaves the blue background as it was.
  EXPECT_EQ(pixelAt(1, 1), 0x0000FFu);
  expectNear(pixelAt(6, 1), 0x80007Fu);
  // Without the alpha channel the texture covers the background.
  driver->drawImage(image.get(), Position2d(20, 0), Rect(0, 0, 8, 8), nullptr, Color(0xFFFFFFFFu),
                    false);
  EXPECT_EQ(pixelAt(21, 1), 0xFF0000u);
}

TEST_F(COpenGLDrawingDisplayTest, StretchedImageIsUnmodulatedWithoutColoursAndScissoredByClip) {
  start();
  RefPointer<IDriverTexture> image = texture(4, 4, 0xFF3080C0u, 0xFF3080C0u, 4);
  // Null colours leave the texel colour unmodulated. The destination covers x 10..109 and y
  // 10..59.
  driver->drawImageStretched(image.get(), Rect(10, 10, 110, 60), Rect(0, 0, 4, 4), nullptr, nullptr,
                             false);
  EXPECT_EQ(pixelAt(10, 10), 0x3080C0u);
  EXPECT_EQ(pixelAt(109, 59), 0x3080C0u);
  EXPECT_EQ(pixelAt(110, 30), 0x000000u);

  const Rect clip(200, 200, 220, 210);
  const Color red[4] = {Color(0xFFFF0000u), Color(0xFFFF0000u), Color(0xFFFF0000u),
                        Color(0xFFFF0000u)};
  RefPointer<IDriverTexture> white = texture(4, 4, 0xFFFFFFFFu, 0xFFFFFFFFu, 4);
  // Red corner colours modulate the white texture to red. The 150..299 destination is cut to the
  // clip's 200..219 by 200..209.
  driver->drawImageStretched(white.get(), Rect(150, 150, 300, 300), Rect(0, 0, 4, 4), &clip, red,
                             false);
  EXPECT_EQ(pixelAt(200, 200), 0xFF0000u);
  EXPECT_EQ(pixelAt(219, 209), 0xFF0000u);
  EXPECT_EQ(pixelAt(199, 205), 0x000000u);
  EXPECT_EQ(pixelAt(210, 210), 0x000000u);
  // The scissor used for the clip is switched off again afterwards.
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(COpenGLDrawingDisplayTest, StretchedImageSamplesTheDrawnTextureWithoutFiltering) {
  start();
  // Drawn first, so nothing was bound when the image states were set: the nearest filter must
  // still reach this texture, or the two texels would blend across the whole quad.
  RefPointer<IDriverTexture> image = texture(2, 1, 0xFFFF0000u, 0xFF0000FFu, 1);
  driver->drawImageStretched(image.get(), Rect(0, 0, 200, 10), Rect(0, 0, 2, 1), nullptr, nullptr,
                             false);
  // x 90 and x 110 sit ten pixels either side of the texel border at x 100. They keep their
  // texel's exact colour only if nearest filtering reached this texture.
  EXPECT_EQ(pixelAt(90, 5), 0xFF0000u);
  EXPECT_EQ(pixelAt(110, 5), 0x0000FFu);
}

TEST_F(COpenGLDrawingDisplayTest, MaterialIsAppliedAgainAfterAnImageChangedTheStates) {
  start(Color(255, 0, 0, 255));
  RefPointer<IDriverTexture> red = texture(4, 4, 0x80FF0000u, 0x80FF0000u, 4);
  CMaterial material;
  material.materialType = 24;
  material.lighting = 0;
  material.zBuffer = 0;
  material.layers[0].texture = red.get();
  const Vector2d uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Vector2d first[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
  const Vector2d second[4] = {{100, 10}, {140, 10}, {140, 50}, {100, 50}};
  CQuadBatcher* batcher = driver->getQuadBatcher();
  batcher->begin();
  batcher->addQuadCorners(&material, first, uv, 0.0f, Color(0xFFFFFFFFu));
  batcher->end();
  // An opaque image switches blending off behind the material's back.
  driver->drawImage(red.get(), Position2d(300, 300), Rect(0, 0, 4, 4), nullptr, Color(0xFFFFFFFFu),
                    false);
  batcher->begin();
  batcher->addQuadCorners(&material, second, uv, 0.0f, Color(0xFFFFFFFFu));
  batcher->end();
  // Both quads must show the half red over blue. The second quad follows the image, so the
  // material's blending was set up again for it.
  expectNear(pixelAt(30, 30), 0x80007Fu);
  expectNear(pixelAt(120, 30), 0x80007Fu);
  // The image ignored the texture's alpha and covers the background in plain red.
  EXPECT_EQ(pixelAt(301, 301), 0xFF0000u);
}

// A material that uses no layer draws its vertex colours alone, even when the material before
// it had a texture: the driver's copy of the material keeps layers past the used count.
TEST_F(COpenGLDrawingDisplayTest, MaterialWithoutUsedLayersDrawsNoTextureOfTheMaterialBefore) {
  start(Color(255, 0, 0, 255));
  // Transparent black, as an atlas's corner is.
  RefPointer<IDriverTexture> clear = texture(4, 4, 0x00000000u, 0x00000000u, 4);
  CMaterial textured;
  textured.materialType = 24;
  textured.lighting = 0;
  textured.zBuffer = 0;
  textured.layers[0].texture = clear.get();
  const Vector2d uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Vector2d corners[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
  CQuadBatcher* batcher = driver->getQuadBatcher();
  batcher->begin();
  batcher->addQuadCorners(&textured, corners, uv, 0.0f, Color(0xFFFFFFFFu));
  batcher->end();
  // Two material types are tried. The type 0 fan is moved 100 pixels right so each type draws its
  // own square.
  for (int32_t type : {15, 0}) {
    SCOPED_TRACE(type);
    CMaterial flat;
    flat.materialType = type;
    flat.usedLayerCount = 0;
    flat.lighting = 0;
    flat.zBuffer = 0;
    flat.zWriteEnable = 0;
    driver->setMaterial(flat);
    Vertex2D fan[4];
    const float at[4][2] = {{100, 10}, {140, 10}, {140, 50}, {100, 50}};
    for (int i = 0; i < 4; ++i) {
      fan[i].x = at[i][0] + (type == 0 ? 100.0f : 0.0f);
      fan[i].y = at[i][1];
      fan[i].color = Color(255, 240, 138, 44);
    }
    driver->enter2DMode();
    // No indices are passed, so index type 0 is never read.
    driver->drawPrimitives(fan, 4, nullptr, 2, kVertexStandard, 0, kPrimitiveTriangleFan);
    // The exact vertex colour 0xF08A2C shows that no texture was modulated into the fan.
    EXPECT_EQ(pixelAt(type == 0 ? 220 : 120, 30), 0xF08A2Cu);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // The textured material binds its texture again.
    batcher->begin();
    batcher->addQuadCorners(&textured, corners, uv, 0.0f, Color(0xFFFFFFFFu));
    batcher->end();
    // The textured material turns texturing back on after the flat one turned it off.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  }
}

TEST_F(COpenGLDrawingDisplayTest, ImageBatchPlacesSourcesSideBySideAndStopsAtABadOne) {
  start();
  RefPointer<IDriverTexture> image = texture(8, 4, 0xFF00FF00u, 0xFFFF0000u, 4);
  Array<Rect> sources;
  sources.append(Rect(0, 0, 4, 4));  // green
  sources.append(Rect(4, 0, 8, 4));  // red
  // Left 4 and right 0 make an inverted source.
  sources.append(Rect(4, 0, 0, 4));  // inverted
  Array<int32_t> indices;
  indices.append(1);
  indices.append(0);
  indices.append(2);
  indices.append(0);
  // Sources are placed side by side in index order. Index 1 puts red at x 50..53 and index 0 puts
  // green at 54..57. Index 2 is the inverted source and stops the batch, so the final index 0
  // never draws and x 58 stays black.
  driver->drawImageBatch(image.get(), Position2d(50, 50), sources, indices, nullptr,
                         Color(0xFFFFFFFFu), false);
  EXPECT_EQ(pixelAt(50, 50), 0xFF0000u);
  EXPECT_EQ(pixelAt(54, 53), 0x00FF00u);
  EXPECT_EQ(pixelAt(57, 50), 0x00FF00u);
  EXPECT_EQ(pixelAt(58, 50), 0x000000u);
}

TEST_F(COpenGLDrawingDisplayTest, ScreenshotRowsStartAtTheTopOfTheScreen) {
  // A driver keeps no frame until asked to.
  EXPECT_FALSE(driver->getKeepPresentedFrame());
  driver->setKeepPresentedFrame(true);
  start();
  driver->drawRectangle(Color(255, 255, 0, 0), Rect(0, 0, 800, 300), nullptr);
  driver->drawRectangle(Color(255, 0, 0, 255), Rect(0, 300, 800, 600), nullptr);
  // A single green pixel marks the top-left corner.
  driver->drawRectangle(Color(255, 0, 255, 0), Rect(0, 0, 1, 1), nullptr);
  ASSERT_TRUE(driver->endScene());
  // The screenshot is owned by the caller and released at the end of the test.
  CSoftwareImage* shot = driver->takeScreenshot();
  ASSERT_NE(shot, nullptr);
  // The picture is stored as R8G8B8, yet getPixel reports alpha as 0xFF.
  EXPECT_EQ(shot->getColorFormat(), R8G8B8);
  EXPECT_EQ(shot->getWidth(), 800);
  EXPECT_EQ(shot->getHeight(), 600);
  // The green marker is found at row 0, so the picture's first row is the top of the screen and
  // not the bottom.
  EXPECT_EQ(shot->getPixel(0, 0).color, 0xFF00FF00u);
  EXPECT_EQ(shot->getPixel(1, 0).color, 0xFFFF0000u);
  EXPECT_EQ(shot->getPixel(799, 299).color, 0xFFFF0000u);
  EXPECT_EQ(shot->getPixel(0, 300).color, 0xFF0000FFu);
  EXPECT_EQ(shot->getPixel(799, 599).color, 0xFF0000FFu);
  shot->release();
}

TEST_F(COpenGLDrawingDisplayTest, StencilDrawingNeedsAStencilBuffer) {
  start();
  // The default window is created without a stencil buffer. Both stencil calls must then draw
  // nothing and raise no GL error.
  ASSERT_FALSE(driver->getExtensions().stencilBuffer);
  const Vector3d triangle[3] = {Vector3d(-1, -1, 0), Vector3d(1, -1, 0), Vector3d(0, 1, 0)};
  driver->drawStencilShadowVolume(triangle, 3, false);
  driver->drawStencilShadow(true, Color(0xFFFFFFFFu), Color(0xFFFFFFFFu), Color(0xFFFFFFFFu),
                            Color(0xFFFFFFFFu));
  EXPECT_EQ(pixelAt(400, 300), 0x000000u);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

class COpenGLStencilDisplayTest : public test::OpenGLWindowTest {
 protected:
  void SetUp() override {
    // The parameter must be set before the base SetUp, which creates the window and context from
    // it.
    parameters.stencilBuffer = true;
    test::OpenGLWindowTest::SetUp();
  }
};

TEST_F(COpenGLStencilDisplayTest, ShadowVolumeMarksTheStencilAndTheOverlayColoursOnlyThere) {
  ASSERT_TRUE(driver->getExtensions().stencilBuffer);
  plainMaterial(driver.get());
  driver->beginScene(true, true, Color(255, 0, 0, 0));
  // The stencil is cleared explicitly, so the shadow volume starts from zero everywhere.
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  driver->enter3DMode();
  // Clockwise on screen, so front-facing: z-pass counts it once.
  const Vector3d triangle[3] = {Vector3d(-1, -1, 0.5f), Vector3d(0, 1, 0.5f),
                                Vector3d(1, -1, 0.5f)};
  driver->drawStencilShadowVolume(triangle, 3, false);
  EXPECT_EQ(pixelAt(400, 300), 0x000000u);  // colour writing was off
  GLboolean colorWrite[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, colorWrite);
  EXPECT_EQ(colorWrite[0], GL_TRUE);  // state restored
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));

  const Color shadow(255, 200, 0, 0);
  // The overlay colours only the pixels the volume marked. The centre turns red 200 (0xC8), while
  // the corners outside the triangle stay black.
  driver->drawStencilShadow(true, shadow, shadow, shadow, shadow);
  EXPECT_EQ(pixelAt(400, 300), 0xC80000u);
  EXPECT_EQ(pixelAt(5, 5), 0x000000u);
  EXPECT_EQ(pixelAt(795, 5), 0x000000u);
  GLint stencil = -1;
  glReadPixels(400, 300, 1, 1, GL_STENCIL_INDEX, GL_INT, &stencil);
  EXPECT_EQ(stencil, 0);  // cleared as asked
  // Blending is left off after the overlay.
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// ---- Screenshots ----

// The renderer the context runs on; a separate test entry runs this suite again on Mesa's other
// software rasteriser (GALLIUM_DRIVER=softpipe).
class COpenGLScreenshotDisplayTest : public test::OpenGLWindowTest {
 protected:
  void SetUp() override {
    test::OpenGLWindowTest::SetUp();
    // If the base SetUp failed fatally there is no usable driver, so no GL call is made.
    if (HasFatalFailure()) return;
    // When GALLIUM_DRIVER is set, the renderer string must contain it, which shows the requested
    // rasteriser is the one in use.
    const char* asked = std::getenv("GALLIUM_DRIVER");
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (asked != nullptr) {
      ASSERT_NE(renderer.find(asked), std::string::npos) << renderer;
    }
    plainMaterial(driver.get());
    // Every test in this suite keeps presented frames unless it turns keeping off itself.
    driver->setKeepPresentedFrame(true);
  }

  // Top half red, bottom half blue, a green top-left pixel and a white bottom-right one.
  void presentPattern() {
    ASSERT_TRUE(driver->beginScene(true, true, Color(255, 0, 0, 0)));
    driver->drawRectangle(Color(255, 255, 0, 0), Rect(0, 0, 800, 300), nullptr);
    driver->drawRectangle(Color(255, 0, 0, 255), Rect(0, 300, 800, 600), nullptr);
    driver->drawRectangle(Color(255, 0, 255, 0), Rect(0, 0, 1, 1), nullptr);
    // A white marker at the bottom-right pixel catches a picture that is flipped or cut off at
    // either end.
    driver->drawRectangle(Color(255, 255, 255, 255), Rect(799, 599, 800, 600), nullptr);
    ASSERT_TRUE(driver->endScene());
  }

  static void expectPattern(const CSoftwareImage* shot) {
    // A fatal assertion here returns only from this helper; the calling test goes on to its end.
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->getWidth(), 800);
    ASSERT_EQ(shot->getHeight(), 600);
    EXPECT_EQ(shot->getPixel(0, 0).color, 0xFF00FF00u);
    EXPECT_EQ(shot->getPixel(1, 0).color, 0xFFFF0000u);
    EXPECT_EQ(shot->getPixel(400, 150).color, 0xFFFF0000u);
    EXPECT_EQ(shot->getPixel(799, 299).color, 0xFFFF0000u);
    EXPECT_EQ(shot->getPixel(0, 300).color, 0xFF0000FFu);
    EXPECT_EQ(shot->getPixel(798, 599).color, 0xFF0000FFu);
    EXPECT_EQ(shot->getPixel(799, 599).color, 0xFFFFFFFFu);
  }
};

TEST_F(COpenGLScreenshotDisplayTest, IsThePresentedFrame) {
  presentPattern();
  auto shot = RefPointer<CSoftwareImage>::adopt(driver->takeScreenshot());
  expectPattern(shot.get());
}

TEST_F(COpenGLScreenshotDisplayTest, IsThePresentedFrameWhileTheNextOneIsBeingDrawn) {
  presentPattern();
  // The key that asks for a screenshot is handled while the next frame is under way.
  ASSERT_TRUE(driver->beginScene(true, true, Color(255, 255, 255, 0)));
  driver->drawRectangle(Color(255, 0, 255, 255), Rect(0, 0, 400, 600), nullptr);
  // Taken in the middle of the new frame, the screenshot must still show the frame presented last.
  auto shot = RefPointer<CSoftwareImage>::adopt(driver->takeScreenshot());
  expectPattern(shot.get());
  // Taking it disturbs neither the frame being drawn nor the texture bound for it.
  EXPECT_EQ(pixelAt(10, 10), 0x00FFFFu);
  EXPECT_EQ(pixelAt(600, 10), 0xFFFF00u);
}

TEST_F(COpenGLScreenshotDisplayTest, FollowsEachPresentedFrame) {
  presentPattern();
  // A second frame of only its clear colour is presented.
  ASSERT_TRUE(driver->beginScene(true, true, Color(255, 10, 20, 30)));
  ASSERT_TRUE(driver->endScene());
  auto shot = RefPointer<CSoftwareImage>::adopt(driver->takeScreenshot());
  ASSERT_NE(shot, nullptr);
  // Color(255, 10, 20, 30) reads back as 0xFF0A141E, so the screenshot shows the latest frame, not
  // the pattern.
  EXPECT_EQ(shot->getPixel(0, 0).color, 0xFF0A141Eu);
  EXPECT_EQ(shot->getPixel(799, 599).color, 0xFF0A141Eu);
}

TEST_F(COpenGLScreenshotDisplayTest, IsBlackBeforeAnyFrameWasPresented) {
  // The scene has begun but nothing has been presented yet, so the red clear does not appear in
  // the shot.
  ASSERT_TRUE(driver->beginScene(true, true, Color(255, 255, 0, 0)));
  auto shot = RefPointer<CSoftwareImage>::adopt(driver->takeScreenshot());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->getWidth(), 800);
  EXPECT_EQ(shot->getPixel(0, 0).color, 0xFF000000u);
  EXPECT_EQ(shot->getPixel(799, 599).color, 0xFF000000u);
}

// Nothing reads a kept frame but a screenshot: by default no frame is copied at all.
TEST_F(COpenGLScreenshotDisplayTest, AFrameIsCopiedOnlyWhileFramesAreKept) {
  driver->setKeepPresentedFrame(false);
  EXPECT_FALSE(driver->getKeepPresentedFrame());
  // Five frames are presented while keeping is off, and not one is copied.
  for (int i = 0; i < 5; ++i) presentPattern();
  EXPECT_EQ(driver->frameCopies(), 0u);
  // Off, the screenshot reads the front buffer, a picture of the screen's size all the same.
  auto front = RefPointer<CSoftwareImage>::adopt(driver->takeScreenshot());
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->getWidth(), 800);
  EXPECT_EQ(front->getHeight(), 600);

  driver->setKeepPresentedFrame(true);
  // Each frame presented while keeping is on adds one copy, and the blue channel 30 × i (30, 60,
  // 90, 120) shows which frame the shot holds.
  for (uint64_t i = 1; i <= 4; ++i) {
    ASSERT_TRUE(driver->beginScene(true, true, Color(255, 10, 20, uint32_t(30 * i))));
    ASSERT_TRUE(driver->endScene());
    EXPECT_EQ(driver->frameCopies(), i);
    auto shot = RefPointer<CSoftwareImage>::adopt(driver->takeScreenshot());
    ASSERT_NE(shot, nullptr);
    // Example: for i = 2 the expected value is 0xFF0A1400 | 60 = 0xFF0A143C.
    EXPECT_EQ(shot->getPixel(400, 300).color, 0xFF0A1400u | uint32_t(30 * i)) << i;
  }
  // Once keeping is off again, a presented frame adds no copy, so the count stays at 4.
  driver->setKeepPresentedFrame(false);
  presentPattern();
  EXPECT_EQ(driver->frameCopies(), 4u);
}

TEST_F(COpenGLScreenshotDisplayTest, IsTheWindowsFrameWhenARenderTargetWasLeftBound) {
  auto target = RefPointer<IDriverTexture>::adopt(
      driver->createRenderTargetTexture(Dimension2d(64, 64), A8R8G8B8));
  ASSERT_NE(target.get(), nullptr);
  ASSERT_TRUE(driver->beginScene(true, true, Color(255, 0, 0, 255)));
  // The render target is cleared to red and left bound when the scene ends.
  ASSERT_TRUE(driver->setRenderTarget(target.get(), true, true, Color(255, 255, 0, 0)));
  ASSERT_TRUE(driver->endScene());
  auto shot = RefPointer<CSoftwareImage>::adopt(driver->takeScreenshot());
  ASSERT_NE(shot, nullptr);
  // The screenshot shows the window's blue clear, not the target's red.
  EXPECT_EQ(shot->getPixel(10, 10).color, 0xFF0000FFu);
  // The target is still the one drawn into.
  driver->drawRectangle(Color(255, 0, 255, 0), Rect(0, 0, 64, 64), nullptr);
  // Only the low 24 bits of the first texel are compared, leaving alpha out.
  const auto* texels = static_cast<const uint32_t*>(target->lock(true));
  ASSERT_NE(texels, nullptr);
  EXPECT_EQ(texels[0] & 0xFFFFFFu, 0x00FF00u);
  target->unlock();
  // Binding null returns drawing to the window before the test ends.
  driver->setRenderTarget(nullptr, false, false, Color(0));
}

}  // namespace
}  // namespace yvo
