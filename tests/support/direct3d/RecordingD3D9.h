#pragma once

#include <string>
#include <vector>

#include "tests/support/direct3d/D3D9Recording.h"
#include "tests/support/direct3d/RecordingDevice9.h"

namespace yvo {

// Installs the recording backend as "d3d9.dll" (and "d3dx9_30.dll" when the script asks for it
// at construction or through installD3DX) while it lives; one at a time.
class RecordingD3D9 {
 public:
  RecordingD3D9();
  explicit RecordingD3D9(const D3D9Script& script);
  ~RecordingD3D9();
  RecordingD3D9(const RecordingD3D9&) = delete;
  RecordingD3D9& operator=(const RecordingD3D9&) = delete;

  D3D9Script& script() { return m_recording->script; }
  // Registers the modules again after the script's withD3DX changed.
  void reinstall();

  const std::vector<D3D9Call>& calls() const { return m_recording->calls; }
  // Only the calls of that name, in order.
  std::vector<D3D9Call> callsNamed(const std::string& name) const;
  size_t countOf(const std::string& name) const;
  // Only the names, in order.
  std::vector<std::string> callNames() const;
  void clearCalls() { m_recording->calls.clear(); }

  // The device last created, or null.
  RecordingDevice9* device() const { return m_recording->device; }
  int liveObjects() const { return m_recording->liveObjects; }

  static RecordingD3D9* current();
  const D3D9RecordingPtr& recording() const { return m_recording; }

 private:
  D3D9RecordingPtr m_recording;
};

}  // namespace yvo
