#pragma once

#include <cstdint>

// Run-time kinds without RTTI. Each class of a hierarchy carries a numeric id, a
// virtual getter and an isKindOf chain that answers true for its own id, for every
// ancestor's id and for 0 (the "any kind" id). Nodes, events, property kinds and
// actions are separate hierarchies with separate id spaces: only compare ids within
// one hierarchy.
//
//   class CEvent : public RefCounted {
//     YVO_TYPE_ROOT(1)          // the root of the event ids
//    ...
//   };
//   class CEventNode : public CEvent {
//     YVO_TYPE(CEvent, 8)       // a family id: every node event answers 8
//   };
//   class CEventNodeClicked : public CEventNode {
//     YVO_TYPE(CEventNode, 33)
//   };
//
//   if (CEventNodeClicked* click = kind_cast<CEventNodeClicked>(event)) { ... }
//
// The macros leave the class in its public section. A family id with no class of its
// own gets an (abstract) intermediate class, as CEventNode above. A hierarchy whose
// classes answer only their own id and 0 gives its root the id 0.

#define YVO_TYPE_ROOT(id)                       \
 public:                                        \
  static constexpr int32_t kTypeId = (id);      \
  virtual int32_t getTypeId() const {           \
    return kTypeId;                             \
  }                                             \
  virtual bool isKindOf(int32_t typeId) const { \
    return typeId == kTypeId || typeId == 0;    \
  }

#define YVO_TYPE(BaseClass, id)                              \
 public:                                                     \
  static constexpr int32_t kTypeId = (id);                   \
  int32_t getTypeId() const override {                       \
    return kTypeId;                                          \
  }                                                          \
  bool isKindOf(int32_t typeId) const override {             \
    return typeId == kTypeId || BaseClass::isKindOf(typeId); \
  }

namespace yvo {

// The object as a T when it is of T's kind, else null (also for null).
template <typename T, typename U>
T* kind_cast(U* object) {
  return (object && object->isKindOf(T::kTypeId)) ? static_cast<T*>(object) : nullptr;
}

template <typename T, typename U>
const T* kind_cast(const U* object) {
  return (object && object->isKindOf(T::kTypeId)) ? static_cast<const T*>(object) : nullptr;
}

}  // namespace yvo
