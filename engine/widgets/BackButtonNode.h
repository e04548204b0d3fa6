#pragma once

#include "engine/widgets/ButtonNode.h"

namespace yvo {

class CEventNodeClickFinishedNotify;

// A button that, once its click has finished, takes the manager's top scene back to the scene
// below it. A click finished inside its template does the same.
class BackButtonNode : public ButtonNode {
  YVO_TYPE(ButtonNode, 10)

 public:
  BackButtonNode(const NodeCreationContext& context, BaseNode* parent = nullptr,
                 ISceneManager* sceneManager = nullptr);
  ~BackButtonNode() override;

  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;

  static const MessageMap& getMessageMap();
  bool onEvent(CEvent* event) override;

  // Never consumes, so the notification still reaches the scene.
  virtual bool OnClickFinishedNotify(CEventNodeClickFinishedNotify* event);
};

}  // namespace yvo
