#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/direct3d/D3D9Call.h"
#include "tests/support/direct3d/D3D9Script.h"

namespace yvo {

class RecordingDevice9;

// What every object of the recording backend shares: the script it answers from and the one
// log of calls, in the order they were made.
struct D3D9Recording {
  D3D9Script script;
  std::vector<D3D9Call> calls;
  // The device last created (not referenced); null once it is destroyed.
  RecordingDevice9* device = nullptr;
  // Objects alive, to prove that a test's code released everything.
  int liveObjects = 0;

  void record(D3D9Call call) { calls.push_back(std::move(call)); }
  // The next scripted result of that call, D3D_OK when none is queued.
  HRESULT take(const std::string& call);
};

using D3D9RecordingPtr = std::shared_ptr<D3D9Recording>;

}  // namespace yvo
