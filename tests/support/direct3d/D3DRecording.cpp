/*
 * Answers the shared recording's queries over its call log and scripted results, and gives the
 * script its default adapter identity.
 */
#include "tests/support/direct3d/D3DRecording.h"

#include <cstdio>

namespace yvo {

// Pops from the front, so results queued under one name come out in the order they were queued; an
// empty or missing queue gives D3D_OK.
HRESULT D3DRecordingBase::take(const std::string& call) {
  std::map<std::string, std::deque<HRESULT>>& results = commonScript().results;
  auto it = results.find(call);
  if (it == results.end() || it->second.empty()) return D3D_OK;
  HRESULT result = it->second.front();
  it->second.pop_front();
  return result;
}

// Copies the calls that match, keeping their log order.
std::vector<D3D9Call> D3DRecordingBase::callsNamed(const std::string& name) const {
  std::vector<D3D9Call> result;
  for (const D3D9Call& call : calls) {
    if (call.name == name) result.push_back(call);
  }
  return result;
}

std::vector<std::string> D3DRecordingBase::callNames() const {
  std::vector<std::string> names;
  for (const D3D9Call& call : calls) names.push_back(call.name);
  return names;
}

D3DADAPTER_IDENTIFIER9 D3DScript::defaultIdentifier() {
  D3DADAPTER_IDENTIFIER9 identifier;
  std::snprintf(identifier.Description, sizeof identifier.Description, "Recording adapter");
  std::snprintf(identifier.Driver, sizeof identifier.Driver, "recording.dll");
  // Each version part packs two 16-bit halves: the high part reads 1 and 2, the low part 3 and 4.
  identifier.DriverVersionHighPart = (1u << 16) | 2u;
  identifier.DriverVersionLowPart = (3u << 16) | 4u;
  identifier.VendorId = 0;
  return identifier;
}

}  // namespace yvo
