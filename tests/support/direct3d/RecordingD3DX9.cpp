/*
 * Supplies the objects that the recording D3DX answers hand out, and the two D3DX entry points
 * themselves. Buffers and constant tables each count themselves in the recording's liveObjects for
 * as long as they exist, so a test can check that everything was released. Each entry point logs
 * first, clears its outputs, checks its arguments, and then answers failure with the script's
 * shaderErrors text or success with a small code buffer. A constant table copies the script's
 * constants when it is made; its handles are pointers into that copy, and every lookup goes
 * through them.
 */
#include "tests/support/direct3d/RecordingD3DX9.h"

#include <cstring>

#include "tests/support/direct3d/RecordingD3D9.h"

namespace yvo {

namespace {

// Appends a NUL so the text can be read as a C string.
ID3DXBuffer* bufferOf(const D3D9RecordingPtr& recording, const std::string& text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return new RecordingBuffer(recording, std::move(bytes));
}

// A few words of "code": the backends look at nothing but its presence.
ID3DXBuffer* codeOf(const D3D9RecordingPtr& recording) {
  return new RecordingBuffer(recording, std::vector<uint8_t>(16, 0xAB));
}

}  // namespace

// The counter goes up here and down in the destructor. The shared pointer keeps the recording
// alive at least as long as the buffer.
RecordingBuffer::RecordingBuffer(D3DRecordingBasePtr recording, std::vector<uint8_t> bytes)
    : m_recording(std::move(recording)), m_bytes(std::move(bytes)) {
  ++m_recording->liveObjects;
}

RecordingBuffer::~RecordingBuffer() {
  --m_recording->liveObjects;
}

// The constants are copied once, so later changes to the script never reach an existing table, and
// handles point into this copy's strings.
RecordingConstantTable::RecordingConstantTable(D3D9RecordingPtr recording)
    : m_recording(std::move(recording)), m_constants(m_recording->script.constants) {
  ++m_recording->liveObjects;
}

RecordingConstantTable::~RecordingConstantTable() {
  --m_recording->liveObjects;
}

// Compares pointers, not text. Only a handle this table gave out matches; a different string with
// the same name finds nothing.
const D3D9Script::Constant* RecordingConstantTable::find(D3DXHANDLE constant) const {
  for (const D3D9Script::Constant& c : m_constants) {
    if (c.name.c_str() == constant) return &c;
  }
  return nullptr;
}

HRESULT RecordingConstantTable::GetDesc(D3DXCONSTANTTABLE_DESC* desc) {
  m_recording->record(d3dCall("ConstantTable::GetDesc"));
  if (!desc) return D3DERR_INVALIDCALL;
  desc->Creator = "recording";
  desc->Version = 0;
  desc->Constants = uint32_t(m_constants.size());
  return D3D_OK;
}

// Only top-level constants are answered: a non-null parent, or an index at or past the count,
// gives null.
D3DXHANDLE RecordingConstantTable::GetConstant(D3DXHANDLE parent, uint32_t index) {
  m_recording->record(d3dCall("ConstantTable::GetConstant", index));
  if (parent || index >= m_constants.size()) return nullptr;
  return m_constants[index].name.c_str();
}

// Matches by text and returns this table's own pointer, so the result works with find. With
// duplicate names the first one wins.
D3DXHANDLE RecordingConstantTable::GetConstantByName(D3DXHANDLE parent, const char* name) {
  m_recording->record(d3dCall("ConstantTable::GetConstantByName"));
  if (parent || !name) return nullptr;
  for (const D3D9Script::Constant& c : m_constants) {
    if (c.name == name) return c.name.c_str();
  }
  return nullptr;
}

// An unknown handle, a null argument or a zero count is refused before the scripted result is
// taken. On success only the first description is filled and count becomes 1.
HRESULT RecordingConstantTable::GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* descs,
                                                uint32_t* count) {
  m_recording->record(d3dCall("ConstantTable::GetConstantDesc"));
  const D3D9Script::Constant* c = find(constant);
  if (!c || !descs || !count || *count == 0) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("ConstantTable::GetConstantDesc");
  if (FAILED(result)) return result;
  descs[0].Name = c->name.c_str();
  descs[0].RegisterIndex = c->registerIndex;
  descs[0].RegisterCount = c->registerCount;
  *count = 1;
  return D3D_OK;
}

// Only logs the call and checks for a device; no device state changes.
HRESULT RecordingConstantTable::SetDefaults(IDirect3DDevice9* device) {
  m_recording->record(d3dCall("ConstantTable::SetDefaults"));
  return device ? D3D_OK : D3DERR_INVALIDCALL;
}

// The data is checked for presence but never stored. The count goes into the log, and the scripted
// result decides the outcome.
HRESULT RecordingConstantTable::SetFloatArray(IDirect3DDevice9* device, D3DXHANDLE constant,
                                              const float* data, uint32_t count) {
  m_recording->record(d3dCall("ConstantTable::SetFloatArray", count));
  if (!device || !find(constant) || !data) return D3DERR_INVALIDCALL;
  return m_recording->take("ConstantTable::SetFloatArray");
}

// Outputs are cleared before the checks, so a failing call never leaves a stale pointer. The
// defines and the include handler are ignored.
HRESULT recordingAssembleShader(const char* source, uint32_t sourceLength, const void* defines,
                                void* include, uint32_t flags, ID3DXBuffer** shader,
                                ID3DXBuffer** errors) {
  RecordingD3D9* current = RecordingD3D9::current();
  if (!current) return E_FAIL;
  const D3D9RecordingPtr& recording = current->recording();
  recording->record(d3dCall("D3DXAssembleShader", sourceLength, flags));
  (void)defines;
  (void)include;
  if (shader) *shader = nullptr;
  if (errors) *errors = nullptr;
  if (!source || !shader) return D3DERR_INVALIDCALL;
  if (!recording->script.shaderErrors.empty()) {
    if (errors) *errors = bufferOf(recording, recording->script.shaderErrors);
    return E_FAIL;
  }
  *shader = codeOf(recording);
  return D3D_OK;
}

HRESULT recordingCompileShader(const char* source, uint32_t sourceLength, const void* defines,
                               void* include, const char* function, const char* profile,
                               uint32_t flags, ID3DXBuffer** shader, ID3DXBuffer** errors,
                               ID3DXConstantTable** constants) {
  RecordingD3D9* current = RecordingD3D9::current();
  if (!current) return E_FAIL;
  const D3D9RecordingPtr& recording = current->recording();
  // The logged text is the function name, a space, then the profile. For example, a null function
  // with "vs_2_0" gives " vs_2_0", and "main" with a null profile gives "main no profile".
  D3D9Call call = d3dCall("D3DXCompileShader", sourceLength, flags);
  call.text = std::string(function ? function : "") + " " + (profile ? profile : "no profile");
  recording->record(call);
  (void)defines;
  (void)include;
  if (shader) *shader = nullptr;
  if (errors) *errors = nullptr;
  if (constants) *constants = nullptr;
  if (!source || !shader) return D3DERR_INVALIDCALL;
  if (!recording->script.shaderErrors.empty()) {
    if (errors) *errors = bufferOf(recording, recording->script.shaderErrors);
    return E_FAIL;
  }
  *shader = codeOf(recording);
  // A constant table is made only on success and only when the caller asks for one.
  if (constants) *constants = new RecordingConstantTable(recording);
  return D3D_OK;
}

}  // namespace yvo
