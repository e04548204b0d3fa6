#pragma once

#include <cstdint>

#include "engine/widgets/ButtonNode.h"

namespace yvo {
class SpriteNode;
}

namespace plimova {

// One level button of the map: its text is the level's label, its template is "MapButton"
// or, for the selected level, "MapButtonCurrent", and the template's "Star" sprite shows the
// medal earned in the level (bronze, silver or gold). A locked button hides its medal.
class GMapLocationButton : public yvo::ButtonNode {
  YVO_TYPE(ButtonNode, 1127)

 public:
  GMapLocationButton(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                     yvo::ISceneManager* sceneManager = nullptr);
  ~GMapLocationButton() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void setEnabled(bool enabled) override;
  void loadTemplate() override;

  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

  // The selected level's look, or the normal one. The template is rebuilt every time.
  void setCurrent(bool current);
  // 0 none, 1 bronze, 2 silver, 3 gold; any other value shows no star.
  void setMedal(int32_t medal);

  int32_t getMedal() const { return medal_; }
  yvo::SpriteNode* getStarSprite() const { return starSprite_.get(); }
  int32_t getAssociatedLevelIndex() const { return associatedLevelIndex_; }
  void setAssociatedLevelIndex(int32_t index) { associatedLevelIndex_ = index; }

  // The template names, interned once.
  static int32_t templateMapButton();
  static int32_t templateMapButtonCurrent();

 private:
  int32_t associatedLevelIndex_ = -1;
  int32_t medal_ = -1;
  // Held, as the button holds its text and image children: a template rebuilt from outside
  // must not leave it pointing at a freed sprite.
  yvo::RefPointer<yvo::SpriteNode> starSprite_;
};

}  // namespace plimova
