#pragma once

#include <cstdint>

#include "engine/foundation/Map.h"
#include "engine/foundation/String.h"

namespace yvo {

// Interns identifier-like texts (node, state, property, template and cue names) into
// small ids: 1, 2, 3 ... in order of first registration, -1 for the empty text (and
// for "no name"). Ids follow the order of registration, so they hold for one run only:
// files keep the text. Main thread only.
class NameRegistry {
 public:
  NameRegistry();
  NameRegistry(const NameRegistry&) = delete;
  NameRegistry& operator=(const NameRegistry&) = delete;

  // The process-wide registry. Never destroyed, so names stay valid for objects
  // released late at exit.
  static NameRegistry& getInstance();

  // The id of the text through the process-wide registry, registering it when new.
  static int32_t intern(const String& text);
  // The text of an id of the process-wide registry; the empty text for an id never
  // handed out. The reference stays valid for the rest of the run.
  static const String& getName(int32_t id);

  int32_t registerName(const String& text);
  const String& findName(int32_t id) const;

 private:
  Map<String, int32_t> ids_;
  Map<int32_t, String> names_;
  int32_t lastId_ = 0;
};

}  // namespace yvo
