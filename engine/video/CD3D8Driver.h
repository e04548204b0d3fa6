#pragma once

#include <cstdint>

#include "engine/video/D3D8DriverApi.h"
#include "engine/video/D3DDriverDevice.h"

namespace yvo {

class IFilesManager;
class IVideoDriver;

// The video driver of type 1: draws through the Direct3D 8 runtime that "d3d8.dll" answers
// (our own layer), loaded at run time. Follows the Direct3D 9 driver step for step where
// Direct3D 8 has the same concepts.
class CD3D8Driver : public D3DDriverDevice<D3D8DriverApi>, public ID3D8DriverServices {
 public:
  // A driver for the device's window with one reference, or null (logged) when Direct3D 8
  // cannot be set up.
  static IVideoDriver* create(const CDeviceParameters& parameters, IFilesManager* filesManager);

  CD3D8Driver(const CDeviceParameters& parameters, IFilesManager* filesManager);
  ~CD3D8Driver() override;

  bool initDevice(const CDeviceParameters& parameters);

  // Frame, loss and reset
  bool endScene() override;
  bool resetDevice() override;

  const char16_t* getName() const override { return u"Direct3D 8.1"; }
  int32_t getDriverType() const override { return 1; }
  IShaderServices* getShaderServices() override { return this; }

  // States
  void setScissorRect(const Rect& area) override;
  void enableScissor(bool on) override;

  // Constants by name only log: Direct3D 8 has no HLSL.
  using D3DDriverStates::setPixelShaderConstant;
  using D3DDriverStates::setVertexShaderConstant;
  bool setVertexShaderConstant(const char* name, const float* floats, int32_t count) override;
  bool setPixelShaderConstant(const char* name, const float* floats, int32_t count) override;

  void drawImageStretched(IDriverTexture* texture, const Rect& destination, const Rect& source,
                          const Rect* clip, const Color* colors, bool useAlphaChannel) override;

  // Textures and assembly shader materials; high-level ones keep the base refusal.
  IDriverTexture* createTextureFromImage(CSoftwareImage* image) override;
  // Render targets take the back buffer's format whatever is asked.
  IDriverTexture* createRenderTargetTexture(const Dimension2d& size, ColorFormat format) override;
  int32_t addShaderMaterial(const char* vertexProgram, const char* pixelProgram,
                            IShaderConstantCallback* callback, int32_t baseMaterialType,
                            int32_t userData) override;
  using CNullDriver::addShaderMaterialFromFiles;

  // ID3D8DriverServices
  CNullDriver* getNullDriver() override { return this; }
  const D3D8VideoData& getD3D8VideoData() const override { return videoData_; }
  const D3DCAPS8& getD3D8Caps() const override { return caps_; }
  D3DFORMAT getD3D8AdapterFormat() const override { return displayMode_.Format; }

 private:
  void chooseAntiAliasing();
  void waitForVerticalBlank();

  bool windowedVsync_ = false;
  // The rectangle setScissorRect gave; enableScissor turns it into clip planes.
  Rect scissorRect_;
};

}  // namespace yvo
