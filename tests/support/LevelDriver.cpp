/*
 * Turns one script input into the matching mouse event and sends it to the scene manager,
 * dispatched to the manager itself and then its children, as a window would pass on the mouse.
 */
#include "tests/support/LevelDriver.h"

#include "engine/foundation/RefCounted.h"
#include "engine/device/core/CEventInput.h"
#include "engine/scene/SceneManager.h"

namespace plimova {
namespace testing {

using namespace yvo;

void deliverInput(SceneManager& manager, const ScriptInput& input) {
  // Adopted, so this is the event's only reference from here; it is dropped on return, and a
  // handler that keeps the event, as the harness's recorder does, must retain its own.
  RefPointer<CEvent> event;
  switch (input.kind) {
    case ScriptInput::kDown:
      event = RefPointer<CEvent>::adopt(new CEventInputMouseLeftDown(input.x, input.y));
      break;
    case ScriptInput::kUp:
      event = RefPointer<CEvent>::adopt(new CEventInputMouseLeftUp(input.x, input.y));
      break;
    case ScriptInput::kMove:
      event = RefPointer<CEvent>::adopt(new CEventInputMouseMove(input.x, input.y));
      break;
    case ScriptInput::kRight:
      event = RefPointer<CEvent>::adopt(new CEventInputMouseRightDown(input.x, input.y));
      break;
  }
  manager.sendToChildren(kDispatchSelfThenChildren, event.get());
}

}  // namespace testing
}  // namespace plimova
