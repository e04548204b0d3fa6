// One scene drawn by every video driver that draws on a real window: the frames must agree.
// A driver is one row of kDrivers; every pair of rows is compared.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/foundation/Matrix4.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/RenderEntry.h"
#include "engine/video/CD3D8Driver.h"
#include "engine/video/CD3D9Driver.h"
#include "engine/video/CMaterial.h"
#include "engine/video/COpenGLDriver.h"
#include "engine/video/CPngImageWriter.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/ID3D8DriverServices.h"
#include "engine/video/ID3D9DriverServices.h"
#include "engine/video/Vertex2D.h"
#include "engine/widgets/ParticleSystemNode.h"
#include "engine/widgets/RectangleEmitter.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "platform/FakeClock.h"
#include "platform/WindowSystem.h"
#include "platform/direct3d/Direct3DModules.h"
#include "tests/support/ContentProcessorTesting.h"
#include "tests/support/EmitterTesting.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

// Window width and height alike; every frame is kSide * kSide pixels, indexed y * kSide + x.
constexpr int32_t kSide = 1024;
// The 1024 x 768 design centred in the square window: bars above and below.
constexpr int32_t kBar = 128;

using Frame = std::vector<uint32_t>;  // 0xRRGGBB, rows top first

// Every message goes to the window system's default handling; the class is registered once for the
// suite.
intptr_t sceneTestProc(platform::WindowId window, platform::WindowMessage id, uintptr_t wParam,
                       intptr_t lParam) {
  return platform::windowSystem().defaultWindowProc(window, id, wParam, lParam);
}

// The frame drawn so far, before it is presented.
Frame readOpenGL(IVideoDriver*) {
  // Reads the back buffer before it is presented. Packing alignment 1 keeps rows exactly kSide * 3
  // bytes apart, so the offset arithmetic below holds.
  std::vector<uint8_t> rgb(size_t(kSide) * kSide * 3);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kSide, kSide, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  Frame frame(size_t(kSide) * kSide);
  for (int32_t y = 0; y < kSide; ++y) {
    // OpenGL rows run bottom first: frame row 0 comes from GL row 1023, the last one.
    const uint8_t* row = &rgb[size_t(kSide - 1 - y) * kSide * 3];
    for (int32_t x = 0; x < kSide; ++x) {
      const uint8_t* p = row + x * 3;
      frame[size_t(y) * kSide + x] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
  }
  return frame;
}

// The colours of a memory surface holding a copy of the back buffer; empty when it does not lock.
template <typename Surface>
Frame lockedFrame(Surface* copy) {
  Frame frame;
  D3DLOCKED_RECT locked;
  // When the lock fails the frame stays empty, which drawWith reports as "the frame cannot be
  // read".
  if (copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return frame;
  frame.resize(size_t(kSide) * kSide);
  for (int32_t y = 0; y < kSide; ++y) {
    // Rows advance by Pitch, which may be larger than kSide * 4 bytes.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                        size_t(y) * size_t(locked.Pitch));
    // Dropping the top byte makes X8R8G8B8 and A8R8G8B8 pixels compare like the OpenGL frame,
    // which has no alpha.
    for (int32_t x = 0; x < kSide; ++x) frame[size_t(y) * kSide + x] = row[x] & 0xFFFFFFu;
  }
  copy->UnlockRect();
  return frame;
}

Frame readDirect3D9(IVideoDriver* driver) {
  IDirect3DDevice9* device = static_cast<CD3D9Driver*>(driver)->getD3D9VideoData().device;
  Frame frame;
  IDirect3DSurface9* back = nullptr;
  IDirect3DSurface9* copy = nullptr;
  // Back buffer, then a system-memory copy, then GetRenderTargetData; if any step fails the frame
  // stays empty, and whichever surfaces were obtained are still released.
  if (device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) == D3D_OK &&
      device->CreateOffscreenPlainSurface(kSide, kSide, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                          nullptr) == D3D_OK &&
      device->GetRenderTargetData(back, copy) == D3D_OK) {
    frame = lockedFrame(copy);
  }
  if (copy) copy->Release();
  if (back) back->Release();
  return frame;
}

// Direct3D 8 has no GetRenderTargetData: the back buffer is copied into a memory surface.
Frame readDirect3D8(IVideoDriver* driver) {
  IDirect3DDevice8* device = static_cast<CD3D8Driver*>(driver)->getD3D8VideoData().device;
  Frame frame;
  IDirect3DSurface8* back = nullptr;
  IDirect3DSurface8* copy = nullptr;
  D3DSURFACE_DESC desc;
  // Only 32-bit back buffers are copied, since lockedFrame reads four bytes per pixel.
  if (device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back) == D3D_OK &&
      back->GetDesc(&desc) == D3D_OK &&
      (desc.Format == D3DFMT_X8R8G8B8 || desc.Format == D3DFMT_A8R8G8B8) &&
      device->CreateImageSurface(kSide, kSide, desc.Format, &copy) == D3D_OK &&
      device->CopyRects(back, nullptr, 0, copy, nullptr) == D3D_OK) {
    frame = lockedFrame(copy);
  }
  if (copy) copy->Release();
  if (back) back->Release();
  return frame;
}

IVideoDriver* makeOpenGL(CDeviceParameters& parameters, platform::WindowId window) {
  return COpenGLDriver::create(parameters, nullptr, window);
}

IVideoDriver* makeDirect3D9(CDeviceParameters& parameters, platform::WindowId window) {
  // The Direct3D 9 module is installed before the driver is made; drawWith uninstalls it once the
  // driver is gone.
  installOpenGLDirect3D9();
  parameters.driverType = 2;
  // The window id is carried as a pointer-sized handle.
  parameters.windowHandle = reinterpret_cast<void*>(uintptr_t(window));
  return CD3D9Driver::create(parameters, nullptr);
}

IVideoDriver* makeDirect3D8(CDeviceParameters& parameters, platform::WindowId window) {
  installOpenGLDirect3D8();
  parameters.driverType = 1;
  parameters.windowHandle = reinterpret_cast<void*>(uintptr_t(window));
  return CD3D8Driver::create(parameters, nullptr);
}

// One video driver: how to make it on a window and how to read its unpresented frame.
struct DriverRow {
  const char* name;
  IVideoDriver* (*make)(CDeviceParameters&, platform::WindowId);
  Frame (*read)(IVideoDriver*);
  // takeScreenshot copies the presented frame out of a screen-sized front buffer.
  bool screenshotFromFrontBuffer;
};

// Row order matters: spark positions are checked against the first row's, and frames are compared
// for each pair i < j.
const DriverRow kDrivers[] = {
    {"OpenGL", &makeOpenGL, &readOpenGL, false},
    {"Direct3D9", &makeDirect3D9, &readDirect3D9, true},
    {"Direct3D8", &makeDirect3D8, &readDirect3D8, true},
};

// Where each element lies on the window, and one pixel of it whose colour is known.
struct Element {
  // The area is compared between drivers; the probe pixel is compared against a fixed colour
  // within 3 per channel.
  const char* name;
  Rect area;
  int32_t probeX, probeY;
  uint32_t probe;
};

// Design coordinates are window coordinates shifted down by the top bar.
constexpr int32_t kTop = kBar;
// Sprite probe traced: window x 101 is image x 1, alpha 0x80 - 2 = 126, so red is 126 + 0x30 * 129
// / 255 = 150 (0x96), green 0x40 * 129 / 255 = 32 (0x20) and blue 0x50 * 129 / 255 = 40 (0x28).
// The particle area is 500 ± 42 by 300 ± 32: the outer half sizes 40 and 30, plus 2 for half a
// 4-pixel spark.
const Element kElements[] = {
    {"top bar", Rect(0, 0, kSide, kBar), 500, 60, 0x000000},
    {"bottom bar", Rect(0, kSide - kBar, kSide, kSide), 500, kSide - 60, 0x000000},
    // 50 % red over the background 0x304050, then the image's own ramp to the right.
    {"sprite", Rect(90, kTop + 90, 170, kTop + 170), 101, kTop + 130, 0x962028},
    {"text", Rect(290, kTop + 90, 340, kTop + 110), 302, kTop + 102, 0x00FF00},
    // The yellow square is 200 x 200 from (650, 450): only its part in the group shows.
    {"clipped", Rect(680, kTop + 480, 820, kTop + 580), 710, kTop + 510, 0xFFFF00},
    // Sparks in the band around (500, 300); its middle stays empty.
    {"particles", Rect(458, kTop + 268, 542, kTop + 332), 500, kTop + 300, 0x304050},
    // Vertex colours alone, drawn right after the textured sprites.
    {"untextured", Rect(100, kTop + 300, 180, kTop + 380), 140, kTop + 340, 0xBC6C23},
};
// The colour of every spark texel; the first spark's centre must show it.
constexpr uint32_t kSpark = 0x00FFFF;
const Rect kClipArea(700, kTop + 500, 800, kTop + 560);
// The square sits at (-50, -50) inside the group and covers 200 x 200, so its whole area is (650,
// kTop + 450) to (850, kTop + 650).
const Rect kSquareArea(650, kTop + 450, 850, kTop + 650);

// A driver with the engine's content pipeline over files in memory, and the scene.
class DriverScene {
 public:
  // In-memory files feed the content processors, and both feed the content manager, so content
  // loads without disk access.
  explicit DriverScene(IVideoDriver* driver) : driver_(driver) {
    files_ = RefPointer<testing::XmlFilesManager>::adopt(new testing::XmlFilesManager());
    processors_ = RefPointer<CContentProcessorsManager>::adopt(
        new CContentProcessorsManager(driver, nullptr, files_.get(), nullptr));
    content_ = RefPointer<CContentManager>::adopt(
        new CContentManager(driver, files_.get(), processors_.get()));
  }
  // root_ is released first, while sceneManager_ and scene_, which it is attached to, still exist;
  // member destruction alone would destroy those two first.
  ~DriverScene() {
    root_ = nullptr;
    content_ = nullptr;
    processors_ = nullptr;
    files_ = nullptr;
  }

  // Returns false at the first step that fails. The root is moved down by kBar, so design
  // coordinates become window coordinates.
  bool build() {
    root_ = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
    root_->setPosition(Vector3d(0, float(kBar), 0));
    // Red whose alpha falls from 0x80 at the left to 0 at the right, over the background.
    putImage("Glass.png", 64, 64,
             [](int32_t x, int32_t) { return uint32_t(0x80 - x * 2) << 24 | 0xFF0000u; });
    if (!addSprite(root_.get(), "Glass.png", Vector3d(100, 100, 0))) return false;

    // Columns 0 to 11 are opaque white and 12 to 23 are clear, so "A" is solid, "B" is solid only
    // in its left half, and the space is empty.
    putImage("fonts/Glyphs.png", 24, 8, [](int32_t x, int32_t) {
      return x < 8 || (x >= 8 && x < 12) ? 0xFFFFFFFFu : 0x00FFFFFFu;
    });
    // Glyphs.png is stored under fonts/, beside the font file that names it.
    files_->put("fonts/Blocks.zfnt",
                "<?xml version=\"1.0\"?>\n<Font Type=\"Bitmap\">"
                "<Texture Filename=\"Glyphs.png\"/>"
                "<c c=\"A\" r=\"0;0;8;8\"/><c c=\"B\" r=\"8;0;16;8\"/><c c=\" \" r=\"16;0;24;8\"/>"
                "</Font>");
    // The cast yields null when the loaded content is not a font, and build then fails.
    font_ = RefPointer<IFont>::adopt(dynamic_cast<IFont*>(
        content_->load(kContentTypeFont, WString("fonts/Blocks.zfnt"), false)));
    if (!font_) return false;
    auto* text = new TextNode(NodeCreationContext(), root_.get(), nullptr);
    text->setFont(font_.get());
    text->setPosition(Vector3d(300, 100, 0));
    // The tint gives the white glyph pixels the green 0x00FF00 that the text probe expects.
    text->setTintColor(Color(255, 0, 255, 0));
    text->setText(u"AB A");
    text->release();

    auto* group = new BaseNode(NodeCreationContext(), root_.get(), nullptr);
    group->setPosition(Vector3d(700, 500, 0));
    group->setBounds(Vector3d(100, 60, 0));
    // With clipping on, the group's children draw only inside its 100 x 60 bounds.
    group->setChildrenClipped(true);
    group->release();
    putImage("Yellow.png", 8, 8, [](int32_t, int32_t) { return 0xFFFFFF00u; });
    SpriteNode* square = addSprite(group, "Yellow.png", Vector3d(-50, -50, 0));
    if (!square) return false;
    square->setBounds(Vector3d(200, 200, 0));
    square->setImageStretchX(1);
    square->setImageStretchY(1);
    square->setWrapType(2);

    // Still sparks born between an inner 60 x 40 and an outer 80 x 60 rectangle, from the
    // engine's generator started alike for every driver.
    testing::seededSharedRandom();
    putImage("Spark.png", 4, 4, [](int32_t, int32_t) { return 0xFF000000u | kSpark; });
    RefPointer<CAtlasTexture> spark = loadAtlas("Spark.png");
    if (!spark) return false;
    NodeCreationContext context;
    context.init(content_.get(), u"scenes/Effects.xml");
    auto emitter = RefPointer<RectangleEmitter>::adopt(new RectangleEmitter(context));
    emitter->setName("Band");
    emitter->setPpsRange(Vector2d(200, 200));
    // The lifetime far exceeds the ten steps of 30 ms, so sparks born during the run stay on
    // screen.
    emitter->setLifeTimeRange(Vector2d(100000, 100000));
    emitter->setXRange(Vector2d(30, 40));
    emitter->setYRange(Vector2d(20, 30));
    NodeCreationContext key;
    key.init(content_.get(), u"Band");
    // The emitter is cached under the key "Band", so setEmitterName can find it; if no emitter is
    // found, build fails.
    if (!content_->addCached(key, emitter.get())) return false;
    particles_ = new ParticleSystemNode(context, root_.get(), nullptr);
    particles_->release();
    particles_->setParticleTexture(spark.get());
    particles_->setPosition(Vector3d(500, 300, 0));
    particles_->setEmitterName("Band");
    if (!particles_->getEmitter()) return false;
    // The scene manager is attached last, once the whole tree is built.
    root_->setSceneManager(&sceneManager_, &scene_);
    return true;
  }

  // Where the first spark's centre lies on the window.
  bool firstSpark(int32_t& x, int32_t& y) const {
    if (particles_->getParticles().size() == 0) return false;
    const Vector2d at = particles_->getParticles()[0].position;
    // Particle positions are relative to the node at (500, 300): e.g. (-35.2, 24.7) lands on
    // window pixel (464, 452).
    x = int32_t(std::floor(500 + at.x));
    y = int32_t(std::floor(kTop + 300 + at.y));
    return true;
  }

  // Frames as the game runs them, the scheduler stepped between them; the last is left
  // unpresented for reading.
  bool draw(int32_t frames) {
    // With frames = 10, eleven frames are drawn, ten of them presented, and the scheduler is
    // stepped 30 ms between frames.
    for (int32_t i = 0; i < frames; ++i) {
      if (!drawFrame()) return false;
      driver_->endScene();
      scene_.run(30, 30);
    }
    return drawFrame();
  }

 private:
  bool drawFrame() {
    // The clear colour is the 0x304050 background that the probes and the clip check expect.
    if (!driver_->beginScene(true, true, Color(255, 0x30, 0x40, 0x50))) return false;
    RenderList list;
    root_->collectRenderables(list);
    CQuadBatcher* batcher = driver_->getQuadBatcher();
    // Flushing before begin keeps anything queued earlier out of this frame's batch; the second
    // flush submits the sprites before the square and the bars.
    batcher->flush();
    batcher->begin();
    for (uint32_t i = 0; i < list.size(); ++i) list[i].node->draw(driver_, nullptr);
    batcher->flush();
    drawUntextured();
    // The bars are drawn last so they cover whatever reaches into them.
    driver_->drawRectangle(Color(0xFF000000u), Rect(0, 0, kSide, kBar), nullptr);
    driver_->drawRectangle(Color(0xFF000000u), Rect(0, kSide - kBar, kSide, kSide), nullptr);
    return true;
  }

  // A vertex-coloured square through a material without layers, as the game's clock face
  // draws, while the last sprite's texture may still be bound.
  void drawUntextured() {
    CMaterial material;
    material.materialType = 15;  // vertex alpha
    material.usedLayerCount = 0;
    material.lighting = 0;
    material.gouraudShading = 0;
    material.zBuffer = 0;
    material.zWriteEnable = 0;
    Vertex2D corners[4];
    const float x[4] = {100, 180, 180, 100}, y[4] = {300, 300, 380, 380};
    for (int32_t i = 0; i < 4; ++i) {
      corners[i].x = x[i];
      corners[i].y = float(kTop) + y[i];
      corners[i].color = Color(0xFFBC6C23u);
    }
    // The world transform is reset so no node's transform moves the square; its corners already
    // carry window coordinates.
    driver_->setTransformMatrix(kTransformWorld, Matrix4::identity());
    driver_->setMaterial(material);
    driver_->enter2DMode();
    // Four vertices drawn as a fan of two triangles.
    driver_->drawPrimitives(corners, 4, nullptr, 2, kVertexStandard, 0, kPrimitiveTriangleFan);
  }

  void putImage(const char* path, int32_t width, int32_t height,
                const std::function<uint32_t(int32_t, int32_t)>& paint) {
    // The painted image is encoded as a PNG in the in-memory files.
    files_->put(path, testing_images::paintedPng(width, height, paint));
  }

  RefPointer<CAtlasTexture> loadAtlas(const char* path) {
    IContent* loaded = content_->load(kContentTypeAtlasTexture, WString(path), false);
    auto* atlas = dynamic_cast<CAtlasTexture*>(loaded);
    // Content of another kind is released, and null is returned for it.
    if (loaded && !atlas) loaded->release();
    return RefPointer<CAtlasTexture>::adopt(atlas);
  }

  SpriteNode* addSprite(BaseNode* parent, const char* path, const Vector3d& position) {
    RefPointer<CAtlasTexture> atlas = loadAtlas(path);
    if (!atlas) return nullptr;
    auto* sprite = new SpriteNode(NodeCreationContext(), parent, nullptr);
    sprite->setPosition(position);
    sprite->setAtlasTexture(atlas.get());
    sprite->release();
    return sprite;
  }

  IVideoDriver* driver_;
  RefPointer<testing::XmlFilesManager> files_;
  RefPointer<CContentProcessorsManager> processors_;
  RefPointer<CContentManager> content_;
  RefPointer<IFont> font_;
  RefPointer<BaseNode> root_;
  // A raw pointer, valid as long as root_ holds the node.
  ParticleSystemNode* particles_ = nullptr;  // a child of root_
  testing::FakeSceneManager sceneManager_;
  testing::FakeScene scene_;
};

// error stays empty on success; the spark coordinates stay -1 until the first spark is found.
struct Drawn {
  Frame frame;
  Frame screenshot;  // the driver's own, taken after the frame was presented
  int32_t sparkX = -1, sparkY = -1;
  std::string error;
};

// The scene drawn by one driver in a fresh 1024 x 1024 window, on the same seed.
Drawn drawWith(const DriverRow& row, int32_t left = 0, int32_t top = 0) {
  Drawn drawn;
  platform::WindowSystem& ws = platform::windowSystem();
  CDeviceParameters parameters;
  parameters.width = kSide;
  parameters.height = kSide;
  parameters.bits = 32;
  parameters.fullscreen = false;
  // The pixel format is requested before the window is created.
  ws.requestPixelFormat(COpenGLDriver::pixelFormatFor(parameters));
  const platform::WindowId window =
      ws.createWindow("DriverScene", u"Driver scene",
                      platform::kStylePopup | platform::kStyleVisible, left, top, kSide, kSide);
  // The comma expression sets the error, then returns drawn.
  if (window == 0) return drawn.error = "no window", drawn;
  ::testing::internal::CaptureStdout();
  // Driver creation output is captured so it can be added to the "no driver" error.
  auto driver = RefPointer<IVideoDriver>::adopt(row.make(parameters, window));
  const std::string log = ::testing::internal::GetCapturedStdout();
  if (!driver) {
    drawn.error = "no driver: " + log;
  } else {
    DriverScene scene(driver.get());
    if (!scene.build()) {
      drawn.error = "the scene does not build";
    } else if (!scene.draw(10)) {
      drawn.error = "a frame does not begin";
    } else {
      // The frame is read before endScene presents it; the screenshot is taken after.
      drawn.frame = row.read(driver.get());
      if (!scene.firstSpark(drawn.sparkX, drawn.sparkY)) drawn.error = "no spark";
      driver->endScene();
      if (drawn.frame.empty()) drawn.error = "the frame cannot be read";
      auto shot = RefPointer<CSoftwareImage>::adopt(
          row.screenshotFromFrontBuffer ? driver->takeScreenshot() : nullptr);
      if (shot && shot->getWidth() == kSide && shot->getHeight() == kSide &&
          shot->getPitch() >= kSide * 4) {
        drawn.screenshot.resize(size_t(kSide) * kSide);
        for (int32_t y = 0; y < kSide; ++y) {
          const auto* line = reinterpret_cast<const uint32_t*>(
              static_cast<const uint8_t*>(shot->getPixels()) + y * shot->getPitch());
          for (int32_t x = 0; x < kSide; ++x) {
            drawn.screenshot[size_t(y) * kSide + x] = line[x] & 0xFFFFFFu;
          }
        }
      }
    }
  }
  // On every path, success or error, the driver is released before the modules are uninstalled and
  // the window destroyed.
  driver = nullptr;
  uninstallDirect3D9();
  uninstallDirect3D8();
  ws.destroyWindow(window);
  return drawn;
}

// Compares blue, green and red (shifts 0, 8, 16) and ignores the top byte: 0x962028 against
// 0x972A28 fails with tolerance 3, since the greens differ by 10.
bool near(uint32_t a, uint32_t b, int32_t tolerance) {
  for (int32_t shift = 0; shift <= 16; shift += 8) {
    if (std::abs(int32_t((a >> shift) & 255) - int32_t((b >> shift) & 255)) > tolerance) {
      return false;
    }
  }
  return true;
}

// Each pixel is written opaque. Returns false if the file cannot be opened, is written short, or
// fails to close.
bool writePng(const Frame& frame, const std::string& path) {
  auto image = RefPointer<CSoftwareImage>::adopt(
      new CSoftwareImage(NodeCreationContext(), A8R8G8B8, kSide, kSide));
  for (int32_t y = 0; y < kSide; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->getPixels()) +
                                            y * image->getPitch());
    for (int32_t x = 0; x < kSide; ++x) row[x] = 0xFF000000u | frame[size_t(y) * kSide + x];
  }
  const testing_images::Bytes png = testing_images::encoded(CPngImageWriter(), image.get());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  return std::fclose(file) == 0 && written;
}

// Both frames and their difference (white where a pixel is off by more than 2), beside the test.
std::string keepFrames(const std::string& a, const Frame& first, const std::string& b,
                       const Frame& second) {
  // The images go to a driver-scene folder under the system temporary directory, and the folder is
  // returned for the failure message.
  const std::string folder = std::filesystem::temp_directory_path().string() + "/driver-scene";
  std::filesystem::create_directories(folder);
  Frame difference(first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    difference[i] = near(first[i], second[i], 2) ? 0x000000u : 0xFFFFFFu;
  }
  writePng(first, folder + "/" + a + ".png");
  writePng(second, folder + "/" + b + ".png");
  writePng(difference, folder + "/" + a + "-" + b + "-difference.png");
  return folder;
}

class DriverSceneDisplayTest : public ::testing::Test {
 protected:
  // The window class is registered once, before any test in the suite makes a window.
  static void SetUpTestSuite() {
    platform::windowSystem().registerWindowClass("DriverScene", sceneTestProc);
  }
  platform::FakeClock clock_;
};

TEST_F(DriverSceneDisplayTest, EveryDriverDrawsTheSceneAsEveryOtherDoes) {
  std::vector<Drawn> drawn;
  // Each driver draws in turn; ASSERT ends the test at the first driver that reports an error.
  for (const DriverRow& row : kDrivers) {
    SCOPED_TRACE(row.name);
    drawn.push_back(drawWith(row));
    ASSERT_EQ(drawn.back().error, "");
    const Frame& frame = drawn.back().frame;
    for (const Element& element : kElements) {
      const int32_t x = element.probeX, y = element.probeY;
      EXPECT_TRUE(near(frame[size_t(y) * kSide + x], element.probe, 3))
          << element.name << " at " << x << "," << y << ": " << std::hex
          << frame[size_t(y) * kSide + x];
    }
    // The same seed gives the same sparks.
    EXPECT_EQ(drawn.back().sparkX, drawn.front().sparkX);
    EXPECT_EQ(drawn.back().sparkY, drawn.front().sparkY);
    EXPECT_TRUE(near(frame[size_t(drawn.back().sparkY) * kSide + drawn.back().sparkX], kSpark, 3))
        << "spark at " << drawn.back().sparkX << "," << drawn.back().sparkY;
    // The clipped square stops at the group's edges: of its whole area, only the group's
    // rectangle is drawn, and that fully.
    int32_t outside = 0, missing = 0;
    for (int32_t y = kSquareArea.top; y < kSquareArea.bottom; ++y) {
      for (int32_t x = kSquareArea.left; x < kSquareArea.right; ++x) {
        const bool inside = x >= kClipArea.left && x < kClipArea.right && y >= kClipArea.top &&
                            y < kClipArea.bottom;
        const uint32_t pixel = frame[size_t(y) * kSide + x];
        if (inside) {
          missing += near(pixel, 0xFFFF00, 3) ? 0 : 1;
        } else {
          outside += near(pixel, 0x304050, 3) ? 0 : 1;
        }
      }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(missing, 0);
  }
  // Three rows give three pairs.
  for (size_t i = 0; i < drawn.size(); ++i) {
    for (size_t j = i + 1; j < drawn.size(); ++j) {
      SCOPED_TRACE(std::string(kDrivers[i].name) + " and " + kDrivers[j].name);
      bool agreed = true;
      for (const Element& element : kElements) {
        const Rect& r = element.area;
        int64_t same = 0;
        for (int32_t y = r.top; y < r.bottom; ++y) {
          for (int32_t x = r.left; x < r.right; ++x) {
            const size_t at = size_t(y) * kSide + x;
            same += near(drawn[i].frame[at], drawn[j].frame[at], 2) ? 1 : 0;
          }
        }
        const int64_t all = int64_t(r.right - r.left) * (r.bottom - r.top);
        // At least 99.5 % of each element's pixels must agree: the 50 x 20 text area needs 995 of
        // 1000. Integer products avoid rounding.
        const bool agrees = same * 1000 >= all * 995;
        EXPECT_TRUE(agrees) << element.name << ": " << same << " of " << all << " pixels agree";
        agreed = agreed && agrees;
      }
      // Images are written once per disagreeing pair, however many elements disagreed.
      if (!agreed) {
        ADD_FAILURE() << "frames kept in "
                      << keepFrames(kDrivers[i].name, drawn[i].frame, kDrivers[j].name,
                                    drawn[j].frame);
      }
    }
  }
}

// Away from the screen's corner, the screenshot is the presented frame, not the corner's.
TEST_F(DriverSceneDisplayTest, TheScreenshotIsThePresentedFrame) {
  for (const DriverRow& row : kDrivers) {
    if (!row.screenshotFromFrontBuffer) continue;
    SCOPED_TRACE(row.name);
    // The window starts 200 pixels from the screen's left edge, so a screenshot of the screen's
    // corner would differ from the presented frame.
    const Drawn drawn = drawWith(row, 200, 0);
    ASSERT_EQ(drawn.error, "");
    ASSERT_EQ(drawn.screenshot.size(), drawn.frame.size());
    size_t differing = 0;
    for (size_t i = 0; i < drawn.frame.size(); ++i)
      differing += drawn.frame[i] != drawn.screenshot[i];
    // Every pixel must match exactly, with no tolerance.
    EXPECT_EQ(differing, 0u);
  }
}

}  // namespace
}  // namespace yvo
