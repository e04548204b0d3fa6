/*
 * Declares the D3DX buffer and constant table of the recording backend and its two "d3dx9_30.dll"
 * entry points. Both object types hold the recording that counts them while they live.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/direct3d/D3D9Object.h"
#include "platform/direct3d/D3DX9.h"
#include "tests/support/direct3d/D3D9Recording.h"

namespace yvo {

// The bytes both recording D3DX answers hand out.
class RecordingBuffer : public D3D9Object<ID3DXBuffer> {
 public:
  // Takes the bytes by value and keeps them unchanged, so the buffer's pointer and size stay fixed
  // for its whole life.
  RecordingBuffer(D3DRecordingBasePtr recording, std::vector<uint8_t> bytes);
  ~RecordingBuffer() override;
  void* GetBufferPointer() override { return m_bytes.data(); }
  uint32_t GetBufferSize() override { return uint32_t(m_bytes.size()); }

 private:
  // Typed as the common base so that the Direct3D 8 recording can own buffers too, as its
  // assembler answer does.
  D3DRecordingBasePtr m_recording;
  std::vector<uint8_t> m_bytes;
};

// The script's constants; handles are the names' own pointers.
class RecordingConstantTable : public D3D9Object<ID3DXConstantTable> {
 public:
  explicit RecordingConstantTable(D3D9RecordingPtr recording);
  ~RecordingConstantTable() override;

  HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) override;
  D3DXHANDLE GetConstant(D3DXHANDLE parent, uint32_t index) override;
  D3DXHANDLE GetConstantByName(D3DXHANDLE parent, const char* name) override;
  HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* descs, uint32_t* count) override;
  HRESULT SetDefaults(IDirect3DDevice9* device) override;
  HRESULT SetFloatArray(IDirect3DDevice9* device, D3DXHANDLE constant, const float* data,
                        uint32_t count) override;

 private:
  // Looks a handle up by pointer identity against the copied names.
  const D3D9Script::Constant* find(D3DXHANDLE constant) const;

  D3D9RecordingPtr m_recording;
  // A copy of the script's constants whose name strings give out the handles. It must not be
  // resized after construction, or handles already given out would stop matching.
  std::vector<D3D9Script::Constant> m_constants;
};

// The "d3dx9_30.dll" entry points of the recording backend.
HRESULT recordingAssembleShader(const char* source, uint32_t sourceLength, const void* defines,
                                void* include, uint32_t flags, ID3DXBuffer** shader,
                                ID3DXBuffer** errors);
HRESULT recordingCompileShader(const char* source, uint32_t sourceLength, const void* defines,
                               void* include, const char* function, const char* profile,
                               uint32_t flags, ID3DXBuffer** shader, ID3DXBuffer** errors,
                               ID3DXConstantTable** constants);

}  // namespace yvo
