#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/widgets/BaseProgressBarNode.h"

namespace plimova {

class GEllipseSectorNode;

// A bar drawn as a pie slice: drives the angles of the "Ellipse" sector of its template.
// FillType 0 grows the slice from 12 o'clock, 1 shrinks it toward a full turn.
class EllipseProgressBarNode : public yvo::BaseProgressBarNode {
  YVO_TYPE(BaseProgressBarNode, 1125)

 public:
  static constexpr int32_t kFillGrow = 0;
  static constexpr int32_t kFillShrink = 1;

  EllipseProgressBarNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                         yvo::ISceneManager* sceneManager = nullptr);
  ~EllipseProgressBarNode() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void loadTemplate() override;
  void onValueChanged() override;

  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

  // Stored without redrawing.
  void setFillType(int32_t fillType) { fillType_ = fillType; }
  int32_t getFillType() const { return fillType_; }
  GEllipseSectorNode* getSectorNode() const { return sectorNode_.get(); }

 private:
  yvo::RefPointer<GEllipseSectorNode> sectorNode_;
  int32_t fillType_ = 0;
};

}  // namespace plimova
