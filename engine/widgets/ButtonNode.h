#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"
#include "engine/scene/ControlNode.h"

namespace yvo {

class CAtlasTexture;
class SpriteNode;
class TextNode;

// The clickable control. Its look is its template's; its own content is a text and an image,
// shown by the template's direct children "Text" (a text node) and "Image" (a sprite). Until
// the template is loaded the setters only store.
class ButtonNode : public ControlNode {
  YVO_TYPE(ControlNode, 9)

 public:
  ButtonNode(const NodeCreationContext& context, BaseNode* parent = nullptr,
             ISceneManager* sceneManager = nullptr);
  ~ButtonNode() override;

  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();
  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;
  void copyFrom(const BaseNode& source, ISceneManager* sceneManager) override;

  // Gives the text to the text child again.
  bool OnReservedEvent41(CEvent* event) override;
  // Only inside a scene manager: rebuilds the template, finds the children and shows the
  // stored text and image on them.
  void loadTemplate() override;

  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

  void setText(const WString& text);
  const WString& getText() const { return text_; }
  // Null clears the image; the image child is told even when nothing changed.
  void setImage(CAtlasTexture* image);
  CAtlasTexture* getImage() const { return image_.get(); }
  TextNode* getTextChild() const { return textChild_.get(); }
  SpriteNode* getImageChild() const { return imageChild_.get(); }

 private:
  WString text_;
  RefPointer<CAtlasTexture> image_;
  RefPointer<TextNode> textChild_;
  RefPointer<SpriteNode> imageChild_;
};

}  // namespace yvo
