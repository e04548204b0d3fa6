#pragma once

#include <string>
#include <vector>

#include "tests/support/direct3d/D3D8Recording.h"
#include "tests/support/direct3d/RecordingDevice8.h"

namespace yvo {

// Installs the recording backend as "d3d8.dll" and as the answer of D3DXAssembleShader while it
// lives; one at a time.
class RecordingD3D8 {
 public:
  RecordingD3D8();
  explicit RecordingD3D8(const D3D8Script& script);
  ~RecordingD3D8();
  RecordingD3D8(const RecordingD3D8&) = delete;
  RecordingD3D8& operator=(const RecordingD3D8&) = delete;

  D3D8Script& script() { return m_recording->script; }
  // Registers the backend again (after a test replaced the module).
  void reinstall();

  const std::vector<D3D9Call>& calls() const { return m_recording->calls; }
  // Only the calls of that name, in order.
  std::vector<D3D9Call> callsNamed(const std::string& name) const;
  size_t countOf(const std::string& name) const;
  // Only the names, in order.
  std::vector<std::string> callNames() const;
  void clearCalls() { m_recording->calls.clear(); }

  // The device last created, or null.
  RecordingDevice8* device() const { return m_recording->device; }
  int liveObjects() const { return m_recording->liveObjects; }

  static RecordingD3D8* current();
  const D3D8RecordingPtr& recording() const { return m_recording; }

 private:
  D3D8RecordingPtr m_recording;
};

}  // namespace yvo
