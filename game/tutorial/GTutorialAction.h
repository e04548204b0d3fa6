#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"
#include "engine/scene/IEventTarget.h"

namespace yvo {
class BaseNode;
class IXmlStreamReader;
}  // namespace yvo

namespace plimova {

class GGameLevelScene;
class ObjectConfigurations;

// One action of a tutorial hint: decides when its hint is over (and how many hints the
// tutorial then skips), filters the player's input while the hint is shown, or acts on the
// running level when the hint is shown. The kinds are made by their "Type" text.
class GTutorialAction : public yvo::IEventTarget {
 public:
  // The kind named by the text (case-sensitive), with one reference; null for any other text.
  // The objects serve the kinds that read level configuration (not kept).
  static GTutorialAction* create(const yvo::WString& type, const ObjectConfigurations* objects);

  // The base consumes nothing.
  bool onEvent(yvo::CEvent* event) override;
  // Called each time the hint is shown; the acting kinds act here.
  virtual void setTarget(GGameLevelScene* target);
  virtual void update(uint32_t elapsed);
  virtual bool isDone() const;
  // Called on every action of a hint once the hint completed.
  virtual void finish();
  // Reads the kind's attributes from the "Action" element the reader stands on.
  virtual void read(yvo::IXmlStreamReader& reader);

  GGameLevelScene* getTarget() const { return target_; }
  int32_t getSkipCount() const { return skipCount_; }

  // Attribute forms shared by the kinds. A missing or empty attribute gives the default.
  static int32_t readInt(const yvo::IXmlStreamReader& reader, const char16_t* name,
                         int32_t defaultValue);
  // Exactly 1.
  static bool readIntFlag(const yvo::IXmlStreamReader& reader, const char16_t* name);
  // Exactly "true".
  static bool readTextFlag(const yvo::IXmlStreamReader& reader, const char16_t* name);
  // The whole text narrowed and interned; -1 when missing or empty.
  static int32_t readName(const yvo::IXmlStreamReader& reader, const char16_t* name);
  // ";"-separated names, trimmed, empty ones dropped.
  static yvo::Array<int32_t> readNameList(const yvo::IXmlStreamReader& reader,
                                          const char16_t* name);
  // Every run of "-" and digits is a number, truncated (saturating) to an integer.
  static yvo::Array<int32_t> readIntList(const yvo::IXmlStreamReader& reader, const char16_t* name);

  // Whether the node's name (or the name id) is one of the list's.
  static bool isNamed(const yvo::Array<int32_t>& names, int32_t name);
  static bool isNamed(const yvo::Array<int32_t>& names, const yvo::BaseNode* node);

 protected:
  GTutorialAction() = default;

  GGameLevelScene* target_ = nullptr;
  int32_t skipCount_ = 0;
};

}  // namespace plimova
