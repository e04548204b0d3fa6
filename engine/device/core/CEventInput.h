/*
 * Declares the input events the device posts. An abstract input base only passes its category on
 * to CEvent. A mouse branch gives every mouse event a client-area position, and a key branch gives
 * every key event the produced character, the virtual key and the modifier state. The middle
 * classes have protected constructors, so only the leaf events can be built: move, the three
 * buttons down and up, wheel, and key down and up. A handler tells the leaves apart by their type
 * and reads the shared fields through the branch class.
 */
#pragma once

#include <cstdint>

#include "engine/scene/CEvent.h"

namespace yvo {

// The user's input (ids 23 to 35): keyboard events are of kind 4, mouse events of kind 5.
class CEventInput : public CEvent {
  YVO_TYPE(CEvent, 3)

 protected:
  // Each branch fixes the category here, so the category alone tells a mouse event from a key
  // event.
  explicit CEventInput(uint32_t category) : CEvent(category) {}
};

class CEventInputMouse : public CEventInput {
  YVO_TYPE(CEventInput, 5)

 public:
  int32_t x;  // client-area pixels; outside the client area while the mouse is captured
  int32_t y;

 protected:
  // Both coordinates are stored as given, with no clamping, so a captured mouse can report
  // negative values or values past the client size.
  CEventInputMouse(int32_t x, int32_t y) : CEventInput(kEventCategoryMouse), x(x), y(y) {}
};

class CEventInputMouseMove : public CEventInputMouse {
  YVO_TYPE(CEventInputMouse, 23)

 public:
  CEventInputMouseMove(int32_t x, int32_t y) : CEventInputMouse(x, y) {}
};

class CEventInputMouseLeftDown : public CEventInputMouse {
  YVO_TYPE(CEventInputMouse, 24)

 public:
  CEventInputMouseLeftDown(int32_t x, int32_t y) : CEventInputMouse(x, y) {}
};

class CEventInputMouseRightDown : public CEventInputMouse {
  YVO_TYPE(CEventInputMouse, 25)

 public:
  CEventInputMouseRightDown(int32_t x, int32_t y) : CEventInputMouse(x, y) {}
};

class CEventInputMouseMiddleDown : public CEventInputMouse {
  YVO_TYPE(CEventInputMouse, 26)

 public:
  CEventInputMouseMiddleDown(int32_t x, int32_t y) : CEventInputMouse(x, y) {}
};

class CEventInputMouseLeftUp : public CEventInputMouse {
  YVO_TYPE(CEventInputMouse, 27)

 public:
  CEventInputMouseLeftUp(int32_t x, int32_t y) : CEventInputMouse(x, y) {}
};

class CEventInputMouseRightUp : public CEventInputMouse {
  YVO_TYPE(CEventInputMouse, 28)

 public:
  CEventInputMouseRightUp(int32_t x, int32_t y) : CEventInputMouse(x, y) {}
};

class CEventInputMouseMiddleUp : public CEventInputMouse {
  YVO_TYPE(CEventInputMouse, 29)

 public:
  CEventInputMouseMiddleUp(int32_t x, int32_t y) : CEventInputMouse(x, y) {}
};

class CEventInputMouseWheel : public CEventInputMouse {
  YVO_TYPE(CEventInputMouse, 33)

 public:
  // The wheel event also carries the pointer position, alongside the notch count.
  CEventInputMouseWheel(int32_t x, int32_t y, float delta) : CEventInputMouse(x, y), delta(delta) {}

  float delta;  // notches: +1 per notch away from the user, -1 toward
};

class CEventInputKey : public CEventInput {
  YVO_TYPE(CEventInput, 4)

 public:
  char16_t character;  // what the key produces with the keyboard state, 0 for none
  int32_t virtualKey;  // Windows virtual-key code
  bool shiftDown;
  bool controlDown;
  bool reserved;  // always false

 protected:
  // All five fields come unchanged from the leaf constructor.
  CEventInputKey(char16_t character, int32_t virtualKey, bool shiftDown, bool controlDown,
                 bool reserved)
      : CEventInput(kEventCategoryKeyboard),
        character(character),
        virtualKey(virtualKey),
        shiftDown(shiftDown),
        controlDown(controlDown),
        reserved(reserved) {}
};

class CEventInputKeyDown : public CEventInputKey {
  YVO_TYPE(CEventInputKey, 34)

 public:
  // `reserved` can be left out by callers and then stays false.
  CEventInputKeyDown(char16_t character, int32_t virtualKey, bool shiftDown, bool controlDown,
                     bool reserved = false)
      : CEventInputKey(character, virtualKey, shiftDown, controlDown, reserved) {}
};

class CEventInputKeyUp : public CEventInputKey {
  YVO_TYPE(CEventInputKey, 35)

 public:
  CEventInputKeyUp(char16_t character, int32_t virtualKey, bool shiftDown, bool controlDown,
                   bool reserved = false)
      : CEventInputKey(character, virtualKey, shiftDown, controlDown, reserved) {}
};

}  // namespace yvo
