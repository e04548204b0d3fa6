#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"

// Text conversions the content check's reports and look-ups share.
namespace plimova {
namespace checking {

inline std::string narrow(const yvo::WString& text) {
  return yvo::String(text.c_str()).c_str();
}
inline yvo::WString wide(const std::string& text) {
  return yvo::WString(yvo::String(text.c_str()).c_str());
}
inline int32_t nameId(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}
inline std::string nameText(int32_t name) {
  return name == -1 ? std::string("(none)") : yvo::NameRegistry::getName(name).c_str();
}
// A node's place in a report: the path of its parent, then its own name.
inline std::string childPath(const std::string& parent, int32_t name) {
  return parent.empty() ? nameText(name) : parent + "/" + nameText(name);
}

}  // namespace checking
}  // namespace plimova
