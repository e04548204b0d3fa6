// One frame of sprites drawn and presented on a 1024 x 768 window through the Direct3D 9 driver
// (over our Direct3D-shaped layer, which draws with OpenGL into a framebuffer object and copies
// it to the window) beside the OpenGL driver drawing the same frame straight to the window.
// Three figures per frame, each against OpenGL's: the main thread's CPU time (where the driver
// and the layer run), the CPU time of Mesa's rasteriser threads (under Xvfb they do most of the
// drawing and the copies) and the whole process's. The whole-frame copies the layer makes per
// Present are printed apart. No threshold: the ratios are tracked. The run fails when a driver
// cannot draw or is not the one asked for. Needs a display (scripts/bench gives it Xvfb).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/CpuSplit.h"
#include "bench/support/Rounds.h"
#include "bench/support/ShortRun.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CD3D9Driver.h"
#include "engine/video/COpenGLDriver.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/ID3D9DriverServices.h"
#include "platform/WindowSystem.h"
#include "platform/direct3d/Direct3DModules.h"
#include "platform/direct3d/GLDevice9.h"

namespace {

using namespace yvo;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr int32_t kSprites = 300;
constexpr int kWarmUpFrames = 20;
constexpr int kRounds = 5;
constexpr int kFramesPerRound = 100;
constexpr int kShortFrames = 10;

intptr_t benchWindowProc(platform::WindowId window, platform::WindowMessage id, uintptr_t wParam,
                         intptr_t lParam) {
  return platform::windowSystem().defaultWindowProc(window, id, wParam, lParam);
}

IVideoDriver* makeOpenGL(CDeviceParameters& parameters, platform::WindowId window) {
  return COpenGLDriver::create(parameters, nullptr, window);
}

IVideoDriver* makeDirect3D9(CDeviceParameters& parameters, platform::WindowId window) {
  installOpenGLDirect3D9();
  parameters.driverType = 2;
  parameters.windowHandle = reinterpret_cast<void*>(uintptr_t(window));
  return CD3D9Driver::create(parameters, nullptr);
}

// Per-frame CPU seconds of each round, and the layer's copies per Present (-1 when the driver
// draws without the layer).
struct DriverCost {
  std::vector<double> mainThread;
  std::vector<double> rasteriser;
  std::vector<double> process;
  double copiesPerPresent = -1.0;
  bool ran = false;
  // The type of the driver made, 0 when none was.
  int32_t driverType = 0;
};

// A half-transparent 64 x 64 picture drawn kSprites times over a cleared frame, as a busy
// screen of sprites, with a few plain rectangles; then the frame is presented.
void drawFrame(IVideoDriver* driver, IDriverTexture* texture, int32_t frame) {
  driver->beginScene(true, true, Color(0xFF304050u));
  const Rect source(0, 0, 64, 64);
  for (int32_t i = 0; i < kSprites; ++i) {
    const int32_t x = (i * 97 + frame * 3) % (kWidth - 64);
    const int32_t y = (i * 61) % (kHeight - 64);
    driver->drawImage(texture, Position2d(x, y), source, nullptr, Color(0xC0FFFFFFu), true);
  }
  for (int32_t i = 0; i < 8; ++i) {
    driver->drawRectangle(Color(0xFF000000u | uint32_t(i * 0x102030)),
                          Rect(i * 120, 0, i * 120 + 100, 40), nullptr);
  }
  driver->endScene();
}

DriverCost measure(IVideoDriver* (*make)(CDeviceParameters&, platform::WindowId)) {
  DriverCost cost;
  platform::WindowSystem& ws = platform::windowSystem();
  CDeviceParameters parameters;
  parameters.width = kWidth;
  parameters.height = kHeight;
  parameters.bits = 32;
  parameters.fullscreen = false;
  ws.requestPixelFormat(COpenGLDriver::pixelFormatFor(parameters));
  const platform::WindowId window =
      ws.createWindow("DriverFrameBench", u"Driver frame",
                      platform::kStylePopup | platform::kStyleVisible, 0, 0, kWidth, kHeight);
  if (window == 0) return cost;
  auto driver = RefPointer<IVideoDriver>::adopt(make(parameters, window));
  if (driver) cost.driverType = driver->getDriverType();
  if (driver) {
    auto image = RefPointer<CSoftwareImage>::adopt(
        new CSoftwareImage(NodeCreationContext(), A8R8G8B8, 64, 64));
    for (int32_t y = 0; y < 64; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->getPixels()) +
                                              y * image->getPitch());
      for (int32_t x = 0; x < 64; ++x)
        row[x] = uint32_t(0x80 + x) << 24 | uint32_t(x * 4) << 16 | uint32_t(y * 4);
    }
    auto texture = RefPointer<IDriverTexture>::adopt(driver->createTextureFromImage(image.get()));
    if (texture) {
      int32_t frame = 0;
      const bool quick = bench::isShortRun();
      const int warmUp = quick ? 1 : kWarmUpFrames;
      const int rounds = quick ? 1 : kRounds;
      const int frames = quick ? kShortFrames : kFramesPerRound;
      for (int i = 0; i < warmUp; ++i) drawFrame(driver.get(), texture.get(), frame++);
      GLDevice9* layer = nullptr;
      if (driver->getDriverType() == 2) {
        layer = dynamic_cast<GLDevice9*>(
            static_cast<CD3D9Driver*>(driver.get())->getD3D9VideoData().device);
      }
      const uint64_t copiesBefore = layer ? layer->frameCopies() : 0;
      for (int round = 0; round < rounds; ++round) {
        bench::CpuSplit split;
        split.begin();
        for (int i = 0; i < frames; ++i) drawFrame(driver.get(), texture.get(), frame++);
        split.end();
        cost.mainThread.push_back(split.mainThread / frames);
        cost.rasteriser.push_back(split.rasteriser / frames);
        cost.process.push_back(split.process / frames);
        std::printf(
            "driver %d, round %d: per frame main thread %s, rasteriser threads %s, process %s\n",
            cost.driverType, round + 1, bench::formatSeconds(split.mainThread / frames).c_str(),
            bench::formatSeconds(split.rasteriser / frames).c_str(),
            bench::formatSeconds(split.process / frames).c_str());
      }
      if (layer) {
        cost.copiesPerPresent =
            double(layer->frameCopies() - copiesBefore) / double(rounds * frames);
      }
      cost.ran = true;
    }
  }
  driver = nullptr;
  uninstallDirect3D9();
  ws.destroyWindow(window);
  return cost;
}

// Ours (Direct3D 9) against the reference (OpenGL), round by round.
bench::Rounds compared(const std::vector<double>& direct3d9, const std::vector<double>& opengl) {
  bench::Rounds rounds;
  rounds.ours = direct3d9;
  rounds.reference = opengl;
  return rounds;
}

// False, and why, when the driver made is not the one asked for.
bool isAsked(const DriverCost& cost, int32_t asked, const char* name) {
  if (cost.driverType == asked) return true;
  std::fprintf(stderr, "driver_frame_bench: %s was asked for (driver %d), driver %d was made\n",
               name, asked, cost.driverType);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  bench::takeShortFlag(argc, argv);
  platform::windowSystem().registerWindowClass("DriverFrameBench", benchWindowProc);
  // Taking turns round by round would switch OpenGL contexts between rounds; each driver is
  // measured whole instead, OpenGL first.
  const DriverCost opengl = measure(&makeOpenGL);
  const DriverCost direct3d9 = measure(&makeDirect3D9);
  if (!isAsked(opengl, 3, "OpenGL") || !isAsked(direct3d9, 2, "Direct3D 9")) return 1;
  if (!opengl.ran || !direct3d9.ran) {
    std::fprintf(stderr, "driver_frame_bench: a driver could not draw (%s)\n",
                 opengl.ran ? "Direct3D 9" : "OpenGL");
    return 1;
  }
  bench::printRow("frame through Direct3D 9, main thread CPU", "OpenGL",
                  compared(direct3d9.mainThread, opengl.mainThread));
  bench::printRow("frame through Direct3D 9, rasteriser threads' CPU (apart)", "OpenGL",
                  compared(direct3d9.rasteriser, opengl.rasteriser));
  bench::printRow("frame through Direct3D 9, process CPU (apart)", "OpenGL",
                  compared(direct3d9.process, opengl.process));
  char copies[32];
  std::snprintf(copies, sizeof(copies), "%.2f", direct3d9.copiesPerPresent);
  std::printf("Direct3D 9 layer: %s whole-frame copies per Present\n", copies);
  bench::printRow("Direct3D 9 layer, frame copies per Present", copies, "", "");
  return 0;
}
