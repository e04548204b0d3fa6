#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace yvo {

// One recorded call: its name and its numeric arguments (enums and flags as numbers, floats as
// themselves), so a test lists the calls it expects in order.
struct D3D9Call {
  std::string name;
  std::vector<double> args;
  // Text arguments (entry point and profile of a compile), empty for most calls.
  std::string text;

  bool operator==(const D3D9Call& other) const {
    return name == other.name && args == other.args && text == other.text;
  }
  bool operator!=(const D3D9Call& other) const { return !(*this == other); }
};

// d3dCall("SetRenderState", D3DRS_ZENABLE, 1)
template <typename... Args>
D3D9Call d3dCall(std::string name, Args... args) {
  return D3D9Call{std::move(name), {static_cast<double>(args)...}, std::string()};
}

// A float as the 32-bit pattern render and sampler states carry it.
inline uint32_t floatBits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline std::ostream& operator<<(std::ostream& out, const D3D9Call& call) {
  out << call.name << "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    out << (i ? ", " : "") << call.args[i];
  }
  if (!call.text.empty()) out << (call.args.empty() ? "" : ", ") << call.text;
  return out << ")";
}

}  // namespace yvo
