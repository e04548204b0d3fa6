#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/direct3d/D3D9Call.h"
#include "tests/support/direct3d/D3DScript.h"

namespace yvo {

// What every object of a recording backend shares: the one log of calls, in the order they were
// made, the count of live objects and the scripted results.
class D3DRecordingBase {
 public:
  virtual ~D3DRecordingBase() = default;

  std::vector<D3D9Call> calls;
  // Objects alive, to prove that a test's code released everything.
  int liveObjects = 0;

  void record(D3D9Call call) { calls.push_back(std::move(call)); }
  // The next scripted result of that call, D3D_OK when none is queued.
  HRESULT take(const std::string& call);
  // Only the calls of that name, in order.
  std::vector<D3D9Call> callsNamed(const std::string& name) const;
  // Only the names, in order.
  std::vector<std::string> callNames() const;

 protected:
  virtual D3DScript& commonScript() = 0;
};

// One backend's recording: its own script and the device last created (not referenced; null
// once it is destroyed).
template <typename Script, typename Device>
class D3DRecording : public D3DRecordingBase {
 public:
  Script script;
  Device* device = nullptr;

 protected:
  D3DScript& commonScript() override { return script; }
};

using D3DRecordingBasePtr = std::shared_ptr<D3DRecordingBase>;

}  // namespace yvo
