#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/video/COpenGLDriverLink.h"
#include "engine/video/IDriverTexture.h"

namespace yvo {

class COpenGLDriver;

// A texture of the OpenGL driver made from a software image.
class COpenGLTexture : public IDriverTexture {
 public:
  COpenGLTexture(CSoftwareImage* image, COpenGLDriver* driver);
  ~COpenGLTexture() override;
  COpenGLTexture(const COpenGLTexture&) = delete;
  COpenGLTexture& operator=(const COpenGLTexture&) = delete;

  void* lock(bool readOnly) override;
  void unlock() override;
  Dimension2d getImageSize() const override { return imageSize_; }
  Dimension2d getSize() const override { return textureSize_; }
  int32_t getDriverType() const override { return 3; }
  ColorFormat getColorFormat() const override { return colorFormat_; }
  int32_t getPitch() const override;
  bool hasMipMaps() const override { return hasMipMaps_; }
  void regenerateMipMapLevels() override;
  bool isRenderTarget() const override { return isRenderTarget_; }
  CSoftwareImage* getSourceImage() const override { return image_; }
  void releaseSourceImage() override;
  bool isFrameBufferObject() const override { return false; }
  // A plain render target draws into the frame buffer at the texture's size.
  void bindRenderTarget() override;
  // Copies the frame buffer's lower-left part into the texture.
  void unbindRenderTarget() override;

  // The driver that made the texture, or null once that driver is gone: the texture then
  // frees only its own memory and touches no GL object.
  COpenGLDriver* getDriver() const { return link_->getDriver(); }
  GLuint getOpenGLTextureName() const { return textureName_; }
  GLenum getInternalFormat() const { return internalFormat_; }
  GLenum getPixelFormat() const { return pixelFormat_; }
  GLenum getPixelType() const { return pixelType_; }
  void markRenderTarget() { isRenderTarget_ = true; }

 protected:
  // For render targets, which set up their own texture.
  COpenGLTexture(const Dimension2d& size, ColorFormat format, COpenGLDriver* driver);
  void uploadTexture(CSoftwareImage* upload);
  void bindOnUnitZero(COpenGLDriver* driver);
  // Swaps the lock image top for bottom.
  void flipLockImage();

  Dimension2d imageSize_;
  Dimension2d textureSize_;
  ColorFormat colorFormat_ = A8R8G8B8;
  RefPointer<COpenGLDriverLink> link_;
  CSoftwareImage* image_ = nullptr;
  CSoftwareImage* lockImage_ = nullptr;
  GLuint textureName_ = 0;
  GLenum internalFormat_ = GL_RGBA;
  GLenum pixelFormat_ = GL_BGRA;
  GLenum pixelType_ = GL_UNSIGNED_BYTE;
  bool hasMipMaps_ = false;
  bool isRenderTarget_ = false;
  bool automaticMipMaps_ = false;
  bool readOnlyLock_ = false;
};

// A colour texture a framebuffer object draws into.
class COpenGLFBOTexture : public COpenGLTexture {
 public:
  COpenGLFBOTexture(const Dimension2d& size, ColorFormat format, COpenGLDriver* driver);
  ~COpenGLFBOTexture() override;
  bool isFrameBufferObject() const override { return true; }
  void bindRenderTarget() override;
  void unbindRenderTarget() override;

  GLuint getFrameBufferName() const { return frameBuffer_; }
  // Keeps the depth attachment alive as long as the colour target.
  void setDepthTexture(COpenGLTexture* depth);

 protected:
  COpenGLTexture* depthTexture_ = nullptr;
  GLuint frameBuffer_ = 0;
};

// The depth (and stencil) attachment of a framebuffer render target.
class COpenGLFBODepthTexture : public COpenGLFBOTexture {
 public:
  COpenGLFBODepthTexture(const Dimension2d& size, COpenGLDriver* driver, bool useStencil);
  ~COpenGLFBODepthTexture() override;
  void bindRenderTarget() override {}
  void unbindRenderTarget() override {}
  // Attaches this as the depth of the colour target; false (logged) when the framebuffer is
  // then incomplete.
  bool attach(COpenGLFBOTexture* colourTarget);

 private:
  GLuint depth_ = 0;
  GLuint stencil_ = 0;
  bool useStencil_;
};

}  // namespace yvo
