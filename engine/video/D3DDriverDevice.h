#pragma once

#include <cstdint>

#include "engine/video/D3DDriverDrawing.h"

namespace yvo {

// What the Direct3D 8 and 9 drivers do alike with the device itself: the depth-stencil format,
// the three creation attempts, the start of a frame with its lost-device test, the state
// restored by a reset, the features read from the caps and the screenshot. Each driver's texts
// come from its Api.
template <typename Api>
class D3DDriverDevice : public D3DDriverDrawing<Api> {
  using Base = D3DDriverDrawing<Api>;

 public:
  bool beginScene(bool clearBackBuffer, bool clearZBuffer, Color color,
                  void* presentWindow = nullptr, const Rect* sourceRect = nullptr) override;
  bool queryFeature(int32_t feature) const override;
  void onScreenResize(const Dimension2d& size) override;
  void clearZBuffer() override;
  CSoftwareImage* takeScreenshot() override;
  void setTextureCreationFlag(uint32_t flag, bool on) override;
  // Resets the device with the stored presentation parameters; false (logged) on failure.
  virtual bool resetDevice() = 0;

  using Base::enter3DMode;
  using Base::getFeatureEnabled;
  using Base::setAmbientLight;
  using Base::setFog;

 protected:
  using Base::ambientLight_;
  using Base::antiAlias_;
  using Base::Base;
  using Base::caps_;
  using Base::creationSize_;
  using Base::currentTextures_;
  using Base::d3d_;
  using Base::device_;
  using Base::deviceLost_;
  using Base::exposedData_;
  using Base::fog_;
  using Base::hasSourceRect_;
  using Base::module_;
  using Base::present_;
  using Base::presentWindow_;
  using Base::renderMode_;
  using Base::resetRenderStates_;
  using Base::screenSize_;
  using Base::setVertexType;
  using Base::sourceRect_;
  using Base::stencilBuffer_;
  using Base::videoData_;
  using Base::window_;

  // Keeps the parameters' size, anti-alias level and window, then loads Direct3D unless it is
  // loaded; false (logged) when it cannot be.
  bool openDirect3D(const CDeviceParameters& parameters);
  // Logs the adapter's description, driver and version; false when the adapter cannot say.
  bool logAdapter(typename Api::AdapterIdentifier& identifier);
  // Picks a depth-stencil format for the back buffer; false (logged) when there is none.
  bool chooseDepthStencilFormat();
  // Hardware, then mixed, then software vertex processing; false (logged) when all fail.
  bool createDevice(const CDeviceParameters& parameters);
  // Reads the caps; the stencil buffer is dropped when the device cannot shadow with it.
  void readCaps();
  // Makes the Direct3D objects and the window known to the engine and the textures.
  void exposeDevice();
  // What a successful reset writes again: vertex type 0, the 3D states, fog and ambient light.
  void restoreAfterReset();
  void forgetTextures();
};

}  // namespace yvo
