/*
 * Turns engine software images into OpenGL 2D textures, fitting their size and colour format to
 * what the driver supports, and builds their mip levels. The same textures serve as render targets
 * in two ways: a plain target draws into the frame buffer and copies the result back, while
 * framebuffer-object targets draw straight into the texture. A framebuffer colour target holds a
 * reference to the depth texture attached to it. lock reads the texture into an A8R8G8B8 copy, and
 * unlock writes that copy back unless any lock since the last unlock was read-only. Each object
 * reaches its driver through a shared link, and once that link yields null no GL call is made.
 */
#include "engine/video/COpenGLTexture.h"

#include <GL/glext.h>

#include <cstring>
#include <string>

#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/MathUtils.h"
#include "engine/video/COpenGLDriver.h"
#include "engine/video/CSoftwareImage.h"

namespace yvo {

COpenGLTexture::COpenGLTexture(CSoftwareImage* image, COpenGLDriver* driver)
    : link_(RefPointer<COpenGLDriverLink>::retain(driver->getLink())) {
  image_ = image;
  if (image_ != nullptr) image_->addRef();
  // The mip-map choice is taken from the driver's flags at creation and is not revisited later.
  hasMipMaps_ = driver->getTextureCreationFlag(kTextureCreateMipMaps);
  // A name is generated even for an invalid image. That texture then has no storage and a zero
  // textureSize_, which makes lock return null.
  glGenTextures(1, &textureName_);
  if (image_ == nullptr || image_->getWidth() == 0 || image_->getHeight() == 0) {
    logLine("Invalid size of image for OpenGL Texture.", 3);
    return;
  }
  imageSize_ = Dimension2d(image_->getWidth(), image_->getHeight());
  if (driver->queryFeature(kFeatureNonPowerOfTwoTextures)) {
    textureSize_ = imageSize_;
  } else {
    // For example, a 100x60 image becomes a 128x64 texture. If non-square textures are also
    // unsupported, the block below widens it to 128x128.
    textureSize_ = Dimension2d(nextPowerOfTwo(imageSize_.width), nextPowerOfTwo(imageSize_.height));
  }
  if (!driver->queryFeature(kFeatureNonSquareTextures)) {
    const int32_t side =
        textureSize_.width > textureSize_.height ? textureSize_.width : textureSize_.height;
    textureSize_ = Dimension2d(side, side);
  }
  colorFormat_ = driver->getBestTextureFormat(image_->getColorFormat());

  CSoftwareImage* upload = nullptr;
  // There are three cases. An image of the right size and format is uploaded directly, with an
  // extra reference released at the end of the constructor. A different format at the same size
  // gets a converted copy. Any size change gets a copy scaled to the texture size.
  if (textureSize_ == imageSize_ && colorFormat_ == image_->getColorFormat()) {
    upload = image_;
    upload->addRef();
  } else if (textureSize_ == imageSize_) {
    upload = new CSoftwareImage(NodeCreationContext(), colorFormat_, imageSize_.width,
                                imageSize_.height);
    image_->copyTo(upload->getPixels(), imageSize_.width, imageSize_.height, colorFormat_,
                   upload->getPitch());
  } else {
    upload = new CSoftwareImage(NodeCreationContext(), colorFormat_, textureSize_.width,
                                textureSize_.height);
    image_->copyToScaled(upload->getPixels(), textureSize_.width, textureSize_.height, colorFormat_,
                         upload->getPitch());
  }

  // Picks the GL internal format, source format and type that read the engine's pixel layout
  // unchanged.
  switch (colorFormat_) {
    case A1R5G5B5:
      internalFormat_ = GL_RGBA;
      pixelFormat_ = GL_BGRA;
      pixelType_ = GL_UNSIGNED_SHORT_1_5_5_5_REV;
      break;
    case A4R4G4B4:
      internalFormat_ = GL_RGBA;
      pixelFormat_ = GL_BGRA;
      pixelType_ = GL_UNSIGNED_SHORT_4_4_4_4_REV;
      break;
    case R5G6B5:
      // The packed 5-6-5 types are only valid with GL_RGB; red in the top bits matches the
      // engine's word.
      internalFormat_ = GL_RGB;
      pixelFormat_ = GL_RGB;
      pixelType_ = GL_UNSIGNED_SHORT_5_6_5;
      break;
    case R8G8B8:
      internalFormat_ = GL_RGB;
      pixelFormat_ = GL_RGB;
      pixelType_ = GL_UNSIGNED_BYTE;
      break;
    case A8R8G8B8:
      internalFormat_ = GL_RGBA;
      pixelFormat_ = GL_BGRA;
      // The packed 8_8_8_8_REV type is used only when the handler's version is above 101.
      // Otherwise the bytes are read one at a time in blue, green, red, alpha order.
      pixelType_ =
          driver->getExtensions().version > 101 ? GL_UNSIGNED_INT_8_8_8_8_REV : GL_UNSIGNED_BYTE;
      break;
    // An unsupported format keeps the member defaults for the GL format and type and is still
    // uploaded.
    default: {
      const std::string line = "Unsupported texture format: " + std::to_string(colorFormat_);
      logLine(line.c_str(), 3);
      break;
    }
  }

  // The texture must be bound before its parameters are set and its levels uploaded.
  bindOnUnitZero(driver);
  // Automatic generation must be switched on before level 0 is uploaded, because GL rebuilds the
  // lower levels when level 0 changes. Without it, the lower levels are built by hand from image_.
  if (hasMipMaps_ && driver->queryFeature(kFeatureAutomaticMipMaps)) {
    glHint(GL_GENERATE_MIPMAP_HINT_SGIS, GL_NICEST);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
    automaticMipMaps_ = true;
  } else {
    regenerateMipMapLevels();
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  hasMipMaps_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  uploadTexture(upload);
  // Drops only the upload's own reference. When upload is image_, the texture's reference keeps it
  // alive.
  upload->release();

  // Once the source image is released, regenerateMipMapLevels has nothing to scale from and does
  // nothing.
  if (driver->getTextureCreationFlag(kTextureReleaseSourceImage)) releaseSourceImage();
}

COpenGLTexture::COpenGLTexture(const Dimension2d& size, ColorFormat format, COpenGLDriver* driver)
    : imageSize_(size),
      textureSize_(size),
      colorFormat_(format),
      link_(RefPointer<COpenGLDriverLink>::retain(driver->getLink())) {
  // No texture name or storage is made here, and textureName_ stays 0 until a subclass creates
  // one.
  isRenderTarget_ = true;
}

COpenGLTexture::~COpenGLTexture() {
  // Without the driver the name died with its context; deleting it now could hit a texture of
  // a later context that reuses the number.
  if (COpenGLDriver* driver = getDriver()) {
    driver->forgetTexture(this);
    if (textureName_ != 0) glDeleteTextures(1, &textureName_);
  }
  // The CPU-side images are released even when the driver is gone.
  if (image_ != nullptr) image_->release();
  if (lockImage_ != nullptr) lockImage_->release();
}

void COpenGLTexture::bindOnUnitZero(COpenGLDriver* driver) {
  // Through the driver, so its record of unit 0 stays true.
  driver->setActiveTexture(0, nullptr);
  driver->setActiveTexture(0, this);
}

// Uploads level 0 only. A GL error is logged, not returned.
void COpenGLTexture::uploadTexture(CSoftwareImage* upload) {
  // Rows of the engine's images are packed without padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat_), upload->getWidth(),
               upload->getHeight(), 0, pixelFormat_, pixelType_, upload->getPixels());
  if (glGetError() != GL_NO_ERROR) logLine("Could not glTexImage2D", 3);
}

void COpenGLTexture::regenerateMipMapLevels() {
  // Nothing is built when GL generates the levels itself, when the texture has no mip maps, or
  // when the source image or driver is gone.
  if (automaticMipMaps_ || !hasMipMaps_ || image_ == nullptr || getDriver() == nullptr) return;
  if (textureSize_.width == 1 && textureSize_.height == 1) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int32_t width = textureSize_.width;
  int32_t height = textureSize_.height;
  GLint level = 0;
  // Each level halves each side down to 1 and is scaled from the full source image. For example,
  // 128x64 gives 64x32 at level 1, then 32x16 and so on, down to 1x1 at level 7.
  while (width > 1 || height > 1) {
    if (width > 1) width /= 2;
    if (height > 1) height /= 2;
    ++level;
    CSoftwareImage* mip = new CSoftwareImage(NodeCreationContext(), colorFormat_, width, height);
    image_->copyToScaled(mip->getPixels(), width, height, colorFormat_, mip->getPitch());
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internalFormat_), width, height, 0,
                 pixelFormat_, pixelType_, mip->getPixels());
    mip->release();
  }
}

void COpenGLTexture::releaseSourceImage() {
  if (image_ != nullptr) image_->release();
  image_ = nullptr;
}

int32_t COpenGLTexture::getPitch() const {
  // The pitch is known only while a lock image exists, and is 0 otherwise.
  return lockImage_ != nullptr ? lockImage_->getPitch() : 0;
}

void* COpenGLTexture::lock(bool readOnly) {
  COpenGLDriver* driver = getDriver();
  if (driver == nullptr) return nullptr;
  // The read-only state is sticky: one read-only lock suppresses the upload at the next unlock,
  // whatever later locks ask for.
  readOnlyLock_ = readOnlyLock_ || readOnly;
  // An image texture changes only through unlock, so the copy kept from an earlier lock is still
  // current. A render target is read again on every lock because drawing changes it.
  if (lockImage_ != nullptr && !isRenderTarget_) return lockImage_->getPixels();
  if (lockImage_ == nullptr) {
    if (textureSize_.width <= 0 || textureSize_.height <= 0) return nullptr;
    // The lock image is always A8R8G8B8, whatever colorFormat_ is, matching the GL_BGRA byte read
    // below.
    lockImage_ = new CSoftwareImage(NodeCreationContext(), A8R8G8B8, textureSize_.width,
                                    textureSize_.height);
    if (lockImage_->getPixels() == nullptr) {
      lockImage_->release();
      lockImage_ = nullptr;
      return nullptr;
    }
  }
  GLint saved = 0;
  // The previous binding is saved and restored directly with glBindTexture, so the driver's unit
  // records are not touched.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved);
  glBindTexture(GL_TEXTURE_2D, textureName_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  uint8_t* pixels = static_cast<uint8_t*>(lockImage_->getPixels());
  // Only render targets hold their rows bottom first (as the frame buffer does); image
  // textures keep the image's order, so a lock and unlock never turns them upside down.
  const bool invert =
      isRenderTarget_ && driver->getExtensions().hasExtension("GL_MESA_pack_invert");
  // The MESA extension flips rows during the read itself. Without it, a render target is flipped
  // in memory afterwards.
  if (invert) glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
  if (invert)
    glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
  else if (isRenderTarget_)
    flipLockImage();
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(saved));
  return pixels;
}

void COpenGLTexture::flipLockImage() {
  uint8_t* pixels = static_cast<uint8_t*>(lockImage_->getPixels());
  const int32_t pitch = lockImage_->getPitch();
  std::string row(static_cast<size_t>(pitch), '\0');
  // Swaps rows pairwise from the outside in. For a height of 5, rows 0 and 4 swap, then rows 1 and
  // 3, and row 2 stays.
  for (int32_t top = 0, bottom = lockImage_->getHeight() - 1; top < bottom; ++top, --bottom) {
    std::memcpy(&row[0], pixels + top * pitch, static_cast<size_t>(pitch));
    std::memcpy(pixels + top * pitch, pixels + bottom * pitch, static_cast<size_t>(pitch));
    std::memcpy(pixels + bottom * pitch, row.data(), static_cast<size_t>(pitch));
  }
}

void COpenGLTexture::unlock() {
  // Writes back only when a lock image exists, no lock was read-only, and the driver is alive.
  if (lockImage_ != nullptr && !readOnlyLock_ && getDriver() != nullptr) {
    GLint saved = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved);
    glBindTexture(GL_TEXTURE_2D, textureName_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Back in the order the texture keeps its rows in.
    if (isRenderTarget_) flipLockImage();
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat_), lockImage_->getWidth(),
                 lockImage_->getHeight(), 0, GL_BGRA, GL_UNSIGNED_BYTE, lockImage_->getPixels());
    // The second flip restores the lock image's top-first order after the upload.
    if (isRenderTarget_) flipLockImage();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(saved));
  }
  // The read-only state is cleared even when nothing was uploaded.
  readOnlyLock_ = false;
}

void COpenGLTexture::bindRenderTarget() {
  if (getDriver() == nullptr) return;
  // Only the viewport changes, so drawing goes to the frame buffer at the texture's size.
  glViewport(0, 0, textureSize_.width, textureSize_.height);
}

void COpenGLTexture::unbindRenderTarget() {
  COpenGLDriver* driver = getDriver();
  if (driver == nullptr) return;
  // Binding through the driver puts this texture on unit 0, which glCopyTexSubImage2D then writes
  // into.
  driver->setActiveTexture(0, this);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, textureSize_.width, textureSize_.height);
}

COpenGLFBOTexture::COpenGLFBOTexture(const Dimension2d& size, ColorFormat format,
                                     COpenGLDriver* driver)
    : COpenGLTexture(size, format, driver) {
  // Float formats get nearest filtering and GL_FLOAT data. Any other format falls back to linearly
  // filtered 8-bit RGBA.
  GLint filter = GL_NEAREST;
  pixelType_ = GL_FLOAT;
  switch (format) {
    case R16F:
      pixelFormat_ = GL_RED;
      internalFormat_ = GL_RGB16F_ARB;
      break;
    case G16R16F:
      pixelFormat_ = GL_RGB;
      internalFormat_ = GL_RGB16F_ARB;
      break;
    case A16B16G16R16F:
      pixelFormat_ = GL_RGBA;
      internalFormat_ = GL_RGBA16F_ARB;
      break;
    case R32F:
      pixelFormat_ = GL_RED;
      internalFormat_ = GL_RGB32F_ARB;
      break;
    case G32R32F:
      pixelFormat_ = GL_RGB;
      internalFormat_ = GL_RGB32F_ARB;
      break;
    case A32B32G32R32F:
      pixelFormat_ = GL_RGBA;
      internalFormat_ = GL_RGBA32F_ARB;
      break;
    default:
      filter = GL_LINEAR;
      pixelFormat_ = GL_RGBA;
      pixelType_ = GL_UNSIGNED_BYTE;
      internalFormat_ = GL_RGBA8;
      break;
  }
  const COpenGLExtensionHandler& ext = driver->getExtensions();
  // The framebuffer is bound so that the attachment made after the texture exists goes into it. It
  // is unbound again at the end of the constructor.
  if (ext.pGlGenFramebuffersEXT != nullptr) ext.pGlGenFramebuffersEXT(1, &frameBuffer_);
  if (ext.pGlBindFramebufferEXT != nullptr)
    ext.pGlBindFramebufferEXT(GL_FRAMEBUFFER_EXT, frameBuffer_);
  glGenTextures(1, &textureName_);
  bindOnUnitZero(driver);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A null data pointer allocates the storage with undefined contents.
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat_), size.width, size.height, 0,
               pixelFormat_, pixelType_, nullptr);
  if (ext.pGlFramebufferTexture2DEXT != nullptr)
    ext.pGlFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                   textureName_, 0);
  if (ext.pGlBindFramebufferEXT != nullptr) ext.pGlBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

COpenGLFBOTexture::~COpenGLFBOTexture() {
  // The reference to the depth texture is dropped even without a driver. The colour texture's name
  // is deleted by the base destructor.
  if (depthTexture_ != nullptr) depthTexture_->release();
  COpenGLDriver* driver = getDriver();
  if (driver == nullptr) return;
  const COpenGLExtensionHandler& ext = driver->getExtensions();
  if (frameBuffer_ != 0 && ext.pGlDeleteFramebuffersEXT != nullptr)
    ext.pGlDeleteFramebuffersEXT(1, &frameBuffer_);
}

void COpenGLFBOTexture::setDepthTexture(COpenGLTexture* depth) {
  // Taking the new reference before dropping the old one keeps a texture alive when it is set
  // again as its own replacement.
  if (depth != nullptr) depth->addRef();
  if (depthTexture_ != nullptr) depthTexture_->release();
  depthTexture_ = depth;
}

void COpenGLFBOTexture::bindRenderTarget() {
  COpenGLDriver* driver = getDriver();
  if (driver == nullptr) return;
  const COpenGLExtensionHandler& ext = driver->getExtensions();
  if (ext.pGlBindFramebufferEXT != nullptr)
    ext.pGlBindFramebufferEXT(GL_FRAMEBUFFER_EXT, frameBuffer_);
}

void COpenGLFBOTexture::unbindRenderTarget() {
  COpenGLDriver* driver = getDriver();
  if (driver == nullptr) return;
  const COpenGLExtensionHandler& ext = driver->getExtensions();
  if (ext.pGlBindFramebufferEXT != nullptr) ext.pGlBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

COpenGLFBODepthTexture::COpenGLFBODepthTexture(const Dimension2d& size, COpenGLDriver* driver,
                                               bool useStencil)
    : COpenGLFBOTexture(size, A8R8G8B8, driver), useStencil_(useStencil) {
  const COpenGLExtensionHandler& ext = driver->getExtensions();
  if (useStencil_) {
    glGenTextures(1, &depth_);
    // This binds directly rather than through the driver, which is why the texture is forgotten by
    // the driver below.
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (ext.hasExtension("GL_EXT_packed_depth_stencil")) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8_EXT, size.width, size.height, 0,
                   GL_DEPTH_STENCIL_EXT, GL_UNSIGNED_INT_24_8_EXT, nullptr);
      // A packed depth-stencil texture serves as both attachments under one name. Without the
      // extension, stencil_ stays 0.
      stencil_ = depth_;
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.width, size.height, 0,
                   GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    }
    // The binding was changed behind the unit records.
    driver->forgetTexture(this);
    glBindTexture(GL_TEXTURE_2D, 0);
  } else if (ext.pGlGenRenderbuffersEXT != nullptr && ext.pGlBindRenderbufferEXT != nullptr &&
             ext.pGlRenderbufferStorageEXT != nullptr) {
    // The depth renderbuffer is made only when all three entry points exist. Otherwise depth_
    // stays 0.
    ext.pGlGenRenderbuffersEXT(1, &depth_);
    ext.pGlBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth_);
    ext.pGlRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT, size.width, size.height);
  }
}

COpenGLFBODepthTexture::~COpenGLFBODepthTexture() {
  COpenGLDriver* driver = getDriver();
  if (driver == nullptr) return;
  const COpenGLExtensionHandler& ext = driver->getExtensions();
  if (useStencil_) {
    if (depth_ != 0) glDeleteTextures(1, &depth_);
    // The extra check skips the second delete when stencil_ shares depth_'s name.
    if (stencil_ != 0 && stencil_ != depth_) glDeleteTextures(1, &stencil_);
  } else if (depth_ != 0 && ext.pGlDeleteRenderbuffersEXT != nullptr) {
    ext.pGlDeleteRenderbuffersEXT(1, &depth_);
  }
}

// Binds the colour target's framebuffer, adds this depth (and stencil) storage to it, and checks
// completeness. On success the colour target keeps a reference to this.
bool COpenGLFBODepthTexture::attach(COpenGLFBOTexture* colourTarget) {
  COpenGLDriver* driver = getDriver();
  if (colourTarget == nullptr || driver == nullptr) return false;
  const COpenGLExtensionHandler& ext = driver->getExtensions();
  if (ext.pGlBindFramebufferEXT == nullptr) return false;
  ext.pGlBindFramebufferEXT(GL_FRAMEBUFFER_EXT, colourTarget->getFrameBufferName());
  if (useStencil_) {
    if (ext.pGlFramebufferTexture2DEXT != nullptr) {
      ext.pGlFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                                     depth_, 0);
      ext.pGlFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_TEXTURE_2D,
                                     stencil_, 0);
    }
  } else if (ext.pGlFramebufferRenderbufferEXT != nullptr) {
    ext.pGlFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT,
                                      GL_RENDERBUFFER_EXT, depth_);
  }
  // When the status check is unavailable, the status stays 0 and counts as incomplete.
  GLenum status = 0;
  if (ext.pGlCheckFramebufferStatusEXT != nullptr)
    status = ext.pGlCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
  if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
    const char* text = nullptr;
    switch (status) {
      case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT:
        text = "FBO has one or several incomplete image attachments";
        break;
      case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT:
        text = "FBO missing an image attachment";
        break;
      case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
        text = "FBO has one or several image attachments with different dimensions";
        break;
      case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
        text = "FBO has one or several image attachments with different internal formats";
        break;
      case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT:
        text = "FBO has invalid draw buffer";
        break;
      case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT:
        text = "FBO has invalid read buffer";
        break;
      case GL_FRAMEBUFFER_UNSUPPORTED_EXT:
        text = "FBO format unsupported";
        break;
      default:
        break;
    }
    if (text != nullptr) logLine(text, 3);
    // The generic lines are logged for every failure, after the specific text when the status is a
    // known one.
    logLine("FBO error", 3);
    logLine("FBO incomplete", 1);
    // Drawing must not go on into a framebuffer that cannot be drawn to.
    ext.pGlBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    return false;
  }
  // The depth texture is held only once the framebuffer proved complete.
  colourTarget->setDepthTexture(this);
  ext.pGlBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  return true;
}

}  // namespace yvo
