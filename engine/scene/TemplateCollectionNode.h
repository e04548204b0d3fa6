#pragma once

#include <cstdint>

#include "engine/foundation/Map.h"
#include "engine/scene/BaseNode.h"

namespace yvo {

// A node whose direct children are templates: named subtrees that controls, message boxes
// and game code copy their content from. Each child is registered under its node name once
// the collection is loaded; the first child of a name keeps it. The map holds a reference on
// every registered template, so a template outlives its removal from the collection.
class TemplateCollectionNode : public BaseNode {
  YVO_TYPE(BaseNode, 20)

 public:
  TemplateCollectionNode(const NodeCreationContext& context, BaseNode* parent,
                         ISceneManager* sceneManager);
  ~TemplateCollectionNode() override;

  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;

  // Registers the direct children, first to last, under their names (-1 for unnamed).
  void OnLoaded() override;

  // The template registered under the name, or null; no reference is added.
  BaseNode* findTemplate(int32_t nameId) const;
  // Rebuilds root as a copy of the template's children and states, after stopping and
  // dropping what root held. -1 only empties root (true); an unknown name empties it and
  // answers false, as does a null root (which changes nothing).
  bool instantiate(int32_t nameId, BaseNode* root) const;

 private:
  Map<int32_t, BaseNode*> templates_;
};

}  // namespace yvo
