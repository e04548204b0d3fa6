/*
 * Fills GLFunctions9's pointers by name through the window system's proc-address lookup and
 * reports whether every one was found.
 */
#include "platform/direct3d/GLFunctions9.h"

#include "platform/WindowSystem.h"

namespace yvo {

namespace {

template <typename F>
bool fetch(F& function, const char* name) {
  // The untyped address is cast to the member's own pointer type F; a name that is not found
  // leaves that member null.
  function = reinterpret_cast<F>(platform::windowSystem().getGLProcAddress(name));
  return function != nullptr;
}

}  // namespace

bool GLFunctions9::load() {
  // &= rather than && lets every fetch run after a failure, so all found pointers are set while
  // the result is false if any is missing.
  bool ok = true;
  ok &= fetch(genFramebuffers, "glGenFramebuffers");
  ok &= fetch(deleteFramebuffers, "glDeleteFramebuffers");
  ok &= fetch(bindFramebuffer, "glBindFramebuffer");
  ok &= fetch(framebufferTexture2D, "glFramebufferTexture2D");
  ok &= fetch(framebufferRenderbuffer, "glFramebufferRenderbuffer");
  ok &= fetch(checkFramebufferStatus, "glCheckFramebufferStatus");
  ok &= fetch(genRenderbuffers, "glGenRenderbuffers");
  ok &= fetch(deleteRenderbuffers, "glDeleteRenderbuffers");
  ok &= fetch(bindRenderbuffer, "glBindRenderbuffer");
  ok &= fetch(renderbufferStorage, "glRenderbufferStorage");
  ok &= fetch(blitFramebuffer, "glBlitFramebuffer");
  ok &= fetch(generateMipmap, "glGenerateMipmap");
  return ok;
}

}  // namespace yvo
