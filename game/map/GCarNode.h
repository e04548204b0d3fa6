#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/BaseNode.h"

namespace yvo {
class SpriteNode;
}

namespace plimova {

class GMapPath;

// One point of a car's curve: the point, the Hermite tangents arriving at and leaving it, the
// length of the segment that begins here and the point's scale.
struct GCarKnot {
  float x = 0.0f;
  float y = 0.0f;
  yvo::Vector2d inTangent;
  yvo::Vector2d outTangent;
  float segmentLength = 0.0f;
  float s = 1.0f;
};

// A car of the map that drives a Catmull-Rom curve through a path's points at its speed and
// shows one of 36 heading frames of its "Body" sprite's "Rotation" animation. The first car on
// a path measures its segments and leaves the lengths in the path for the cars after it. It
// starts on its first drawing and leaves the tree one tick after the end of its path.
class GCarNode : public yvo::BaseNode, public yvo::ITimedCallback {
  YVO_TYPE(BaseNode, 1136)

 public:
  static constexpr uint32_t kUpdatePeriod = 20;

  GCarNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
           yvo::ISceneManager* sceneManager = nullptr);
  ~GCarNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  // Builds the curve and sets the car on its first point; nothing for fewer than two points.
  void start(GMapPath* path);
  // Shows the frame of the heading on the body, standing still.
  virtual void setHeading(float degrees);

  // Frame 0 to 35 of a heading in degrees, counter-clockwise from the right.
  static int32_t headingFrame(float degrees);
  // The point and the velocity of the segment from a to b at t in 0..1.
  static yvo::Vector2d hermite(const GCarKnot& a, const GCarKnot& b, float t);
  static yvo::Vector2d hermiteVelocity(const GCarKnot& a, const GCarKnot& b, float t);

  bool OnUpdate(uint32_t elapsed) override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void collectRenderables(yvo::RenderList& list) override;
  void OnLoaded() override;

  yvo::SpriteNode* getBody() const { return body_; }
  const yvo::Array<GCarKnot>& getKnots() const { return knots_; }
  uint32_t getKnotIndex() const { return knotIndex_; }
  float getTravelled() const { return travelled_; }

  // Units per second along the curve.
  float speed = 100.0f;

 private:
  yvo::SpriteNode* body_ = nullptr;
  yvo::Array<GCarKnot> knots_;
  uint32_t knotIndex_ = 0;
  float travelled_ = 0.0f;
};

}  // namespace plimova
