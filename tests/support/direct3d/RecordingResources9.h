/*
 * Declares the Direct3D 9 only objects: a texture that adds mip generation to the shared texture
 * template, and vertex and pixel shader objects that hold the recording only for its live count.
 */
#pragma once

#include "platform/direct3d/D3D9.h"
#include "platform/direct3d/D3D9Object.h"
#include "tests/support/direct3d/D3D9Recording.h"
#include "tests/support/direct3d/RecordingResources.h"

namespace yvo {

using RecordingSurface9 = RecordingSurface<IDirect3DSurface9>;

class RecordingTexture9 : public RecordingTexture<IDirect3DTexture9, IDirect3DSurface9> {
 public:
  using RecordingTexture::RecordingTexture;
  void GenerateMipSubLevels() override;
};

class RecordingVertexShader9 : public D3D9Object<IDirect3DVertexShader9> {
 public:
  explicit RecordingVertexShader9(D3D9RecordingPtr recording);
  ~RecordingVertexShader9() override;

 private:
  D3D9RecordingPtr m_recording;
};

class RecordingPixelShader9 : public D3D9Object<IDirect3DPixelShader9> {
 public:
  explicit RecordingPixelShader9(D3D9RecordingPtr recording);
  ~RecordingPixelShader9() override;

 private:
  D3D9RecordingPtr m_recording;
};

}  // namespace yvo
