#pragma once

namespace yvo {

class Base;
class WString;

// Makes node actions from the class names that scene files store.
class IActionFactory {
 public:
  virtual ~IActionFactory() = default;

  // A new action with one reference, or null for a class name it does not know.
  virtual Base* createAction(const WString& className) const = 0;
};

}  // namespace yvo
