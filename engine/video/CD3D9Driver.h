#pragma once

#include <cstdint>

#include "engine/video/D3D9DriverApi.h"
#include "engine/video/D3DDriverDevice.h"

namespace yvo {

class IFilesManager;
class IVideoDriver;

// The video driver of type 2: draws through the Direct3D 9 runtime that "d3d9.dll" answers
// (our own layer), loaded at run time.
class CD3D9Driver : public D3DDriverDevice<D3D9DriverApi>, public ID3D9DriverServices {
 public:
  // A driver for the device's window with one reference, or null (logged) when Direct3D 9
  // cannot be set up.
  static IVideoDriver* create(const CDeviceParameters& parameters, IFilesManager* filesManager);

  CD3D9Driver(const CDeviceParameters& parameters, IFilesManager* filesManager);
  ~CD3D9Driver() override;

  bool initDevice(const CDeviceParameters& parameters);

  // Frame, loss and reset
  bool endScene() override;
  bool resetDevice() override;
  // Set by every reset attempt, cleared when endScene starts.
  bool wasDeviceReset() const { return wasReset_; }

  const char16_t* getName() const override { return u"Direct3D 9.0"; }
  int32_t getDriverType() const override { return 2; }
  ColorFormat getBackBufferFormat() const override { return backBufferColorFormat_; }
  String getVendorInfo() const override { return vendorName_; }
  IShaderServices* getShaderServices() override { return this; }

  // States
  void setScissorRect(const Rect& area) override;
  void enableScissor(bool on) override;

  // Constants by name reach the current HLSL renderer.
  using D3DDriverStates::setPixelShaderConstant;
  using D3DDriverStates::setVertexShaderConstant;
  bool setVertexShaderConstant(const char* name, const float* floats, int32_t count) override;
  bool setPixelShaderConstant(const char* name, const float* floats, int32_t count) override;

  void drawImageStretched(IDriverTexture* texture, const Rect& destination, const Rect& source,
                          const Rect* clip, const Color* colors, bool useAlphaChannel) override;

  // Textures and shader materials
  IDriverTexture* createTextureFromImage(CSoftwareImage* image) override;
  // ColorFormat 12 asks for the back buffer's format.
  IDriverTexture* createRenderTargetTexture(const Dimension2d& size, ColorFormat format) override;
  int32_t addShaderMaterial(const char* vertexProgram, const char* pixelProgram,
                            IShaderConstantCallback* callback, int32_t baseMaterialType,
                            int32_t userData) override;
  int32_t addHighLevelShaderMaterial(const char* vertexProgram, const char* vertexEntry,
                                     int32_t vertexTarget, const char* pixelProgram,
                                     const char* pixelEntry, int32_t pixelTarget,
                                     IShaderConstantCallback* callback, int32_t baseMaterialType,
                                     int32_t userData) override;
  using CNullDriver::addHighLevelShaderMaterialFromFiles;
  using CNullDriver::addShaderMaterialFromFiles;

  // ID3D9DriverServices
  CNullDriver* getNullDriver() override { return this; }
  const D3D9VideoData& getD3D9VideoData() const override { return videoData_; }
  const D3DCAPS9& getD3D9Caps() const override { return caps_; }
  D3DFORMAT getD3D9AdapterFormat() const override { return displayMode_.Format; }
  D3DFORMAT getD3D9BackBufferFormat() const override { return backBufferFormat_; }

 private:
  void chooseAntiAliasing();
  void applyAntiAliasStates(const CMaterial& material, const CMaterial& last,
                            bool resetAll) override;

  ColorFormat backBufferColorFormat_ = A8R8G8B8;
  D3DFORMAT backBufferFormat_ = D3DFMT_A8R8G8B8;
  bool fullscreen_;
  bool wasReset_ = true;
  String vendorName_;
  uint16_t vendorId_ = 0;
  bool alphaToCoverage_ = false;
};

}  // namespace yvo
