/*
 * Gives each test a real 800 x 600 window with an OpenGL driver on it. The window class is
 * registered once per suite. Each SetUp opens a visible popup window and creates the driver on it,
 * and each TearDown releases both. Helpers read single pixels back, fill rectangles with raw
 * immediate-mode GL, and set materials with lighting, depth and culling turned off.
 */
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/RefCounted.h"
#include "engine/video/COpenGLDriver.h"
#include "platform/WindowSystem.h"

namespace yvo {
namespace test {

using platform::WindowId;

inline intptr_t openGLTestProc(WindowId window, platform::WindowMessage id, uintptr_t wParam,
                               intptr_t lParam) {
  return platform::windowSystem().defaultWindowProc(window, id, wParam, lParam);
}

// A real window of 800 x 600 with an OpenGL driver drawing into it.
class OpenGLWindowTest : public ::testing::Test {
 protected:
  // Runs once for the suite, before any SetUp, so createWindow can find the "GLDriver" class.
  static void SetUpTestSuite() {
    platform::windowSystem().registerWindowClass("GLDriver", openGLTestProc);
  }

  void SetUp() override {
    platform::WindowSystem& ws = platform::windowSystem();
    parameters.width = 800;
    parameters.height = 600;
    parameters.bits = 32;
    // The pixel format is requested before createWindow, from the same 800 x 600, 32-bit
    // parameters the driver is later created with.
    ws.requestPixelFormat(COpenGLDriver::pixelFormatFor(parameters));
    const uint32_t style = platform::kStylePopup | platform::kStyleVisible;
    window = ws.createWindow("GLDriver", u"GL driver", style, 0, 0, 800, 600);
    ASSERT_NE(window, 0u);
    ::testing::internal::CaptureStdout();
    driver = RefPointer<COpenGLDriver>::adopt(COpenGLDriver::create(parameters, nullptr, window));
    startLog = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(driver.get(), nullptr) << startLog;
    // Pixel reads come from the back buffer, where drawing goes before any swap.
    glReadBuffer(GL_BACK);
  }

  void TearDown() override {
    // The driver, made for this window, is released before the window is destroyed.
    driver = nullptr;
    platform::windowSystem().destroyWindow(window);
  }

  // The colour at a pixel counted from the top left, as 0xRRGGBB.
  static uint32_t pixelAt(int32_t x, int32_t y, int32_t height = 600) {
    uint8_t rgba[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom. With the default height 600, y = 0 reads row 599 and y = 599
    // reads row 0. Alpha is read but dropped.
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return (uint32_t(rgba[0]) << 16) | (uint32_t(rgba[1]) << 8) | rgba[2];
  }

  // Fills a rectangle in the driver's 2-D coordinates with raw GL.
  static void fillRect(float left, float top, float right, float bottom, float r, float g,
                       float b) {
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex3f(left, top, 0);
    glVertex3f(right, top, 0);
    glVertex3f(right, bottom, 0);
    glVertex3f(left, bottom, 0);
    glEnd();
  }

  static void plainMaterial(COpenGLDriver* d) {
    CMaterial material;
    material.lighting = 0;
    material.zBuffer = 0;
    material.backfaceCulling = 0;
    d->setMaterial(material);
  }

  // Draws a white quad from (10, 10) to (50, 50) in 2-D mode with the given material type.
  void drawWhiteQuad(int32_t materialType) {
    CMaterial material;
    material.materialType = materialType;
    material.lighting = 0;
    material.zBuffer = 0;
    material.backfaceCulling = 0;
    driver->setMaterial(material);
    driver->enter2DMode();
    Vertex2D v[4];
    const float xy[4][2] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    for (int i = 0; i < 4; ++i) {
      v[i].x = xy[i][0];
      v[i].y = xy[i][1];
      v[i].color = Color(0xFFFFFFFFu);
    }
    driver->drawPrimitives(v, 4, nullptr, 1, kVertexStandard, kIndex16Bit, kPrimitiveQuads);
  }

  CDeviceParameters parameters;
  WindowId window = 0;
  RefPointer<COpenGLDriver> driver;
  std::string startLog;
};

}  // namespace test
}  // namespace yvo
