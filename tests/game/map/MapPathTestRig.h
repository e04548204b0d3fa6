#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEventNode.h"
#include "game/map/GMapPath.h"
#include "game/map/GMapPathCollection.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace testing {

// An XML reader over the text, held in memory.
inline yvo::RefPointer<yvo::CXmlStreamReader> xmlReaderOf(const std::string& text) {
  auto* block = new uint8_t[text.size() + 1];
  std::memcpy(block, text.data(), text.size());
  auto file = yvo::RefPointer<yvo::IReadableFile>::adopt(
      new yvo::CMemoryReadableFile(block, static_cast<int32_t>(text.size()), u"paths.xml", true));
  return yvo::RefPointer<yvo::CXmlStreamReader>::adopt(new yvo::CXmlStreamReader(file.get()));
}

// A collection loaded from the text; loaded tells what load answered.
inline yvo::RefPointer<GMapPathCollection> pathsOf(const std::string& text,
                                                   bool* loaded = nullptr) {
  auto paths = yvo::RefPointer<GMapPathCollection>::adopt(new GMapPathCollection());
  auto reader = xmlReaderOf(text);
  const bool result = paths->load(*reader);
  if (loaded) *loaded = result;
  return paths;
}

// A path through the points, none of them spread, all of scale 1.
inline yvo::RefPointer<GMapPath> pathThrough(const std::vector<std::pair<float, float>>& points) {
  auto path = yvo::RefPointer<GMapPath>::adopt(new GMapPath());
  for (const auto& p : points) {
    GMapPathPoint point;
    point.x = p.first;
    point.y = p.second;
    path->points.append(point);
  }
  return path;
}

// A node that notes, in order, the name of every state started on it.
class LoggingNode : public yvo::BaseNode {
 public:
  using yvo::BaseNode::BaseNode;
  void startState(int32_t stateId, yvo::StateFallback fallback, int32_t notifyId) override {
    started.push_back(yvo::NameRegistry::getName(stateId).c_str());
    yvo::BaseNode::startState(stateId, fallback, notifyId);
  }
  std::vector<std::string> started;
};

// A child that has a long state of every name given and notes each one started on it.
class StateLog {
 public:
  StateLog(yvo::BaseNode* parent, const char* name, const std::vector<std::string>& states)
      : node(new LoggingNode(yvo::NodeCreationContext(), parent, nullptr)) {
    node->setName(yvo::NameRegistry::intern(yvo::String(name)));
    for (const std::string& state : states) {
      yvo::testing::giveTimedState(node, yvo::NameRegistry::intern(yvo::String(state.c_str())),
                                   1000000);
    }
    held = yvo::RefPointer<LoggingNode>::adopt(node);
  }

  const std::vector<std::string>& started() const { return node->started; }
  void clear() { node->started.clear(); }

  LoggingNode* node;
  // Kept alive for the log, even once its parent is gone.
  yvo::RefPointer<LoggingNode> held;
};

inline std::vector<std::string> directionStates() {
  return {"Right", "RightUp", "Up", "LeftUp", "Left", "LeftDown", "Down", "RightDown"};
}

}  // namespace testing
}  // namespace plimova
