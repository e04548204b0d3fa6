#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyData.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/Base.h"

namespace yvo {

// Animates the target's properties through timed key frames. The bag names the animated
// properties (its values are also the scratch values written to the target); each frame
// holds one value per bag entry, the time since the previous frame, an optional jump and
// the easing of the segment that ends at it.
class KeyFrame : public Base {
  YVO_TYPE(Base, 1)

 public:
  struct Frame {
    Array<PropertyPointer> values;  // in bag order; may be shorter than the bag
    uint32_t t = 0;                 // milliseconds from the previous frame
    int32_t g = -1;                 // frame to jump to when this one is reached, -1 none
    int32_t i = -1;                 // easing of the segment ending here: 0 linear, -1 hold
  };

  KeyFrame();
  // Reports the end to an owner it still has.
  ~KeyFrame() override;

  const WString& getClassName() const override;

  // Binds the bag's names to the target's property table and rewinds to the first frame.
  void setTarget(BaseNode* target) override;
  void setTime(float t, bool apply) override;
  float getPosition() const override;
  float getLength() const override;
  // With toEnd, the last frame is applied first unless the action is already there.
  void stop(bool toEnd, bool report) override;
  bool OnUpdate(uint32_t elapsed) override;

  bool readFromXml(IXmlStreamReader& reader, const NodeCreationContext& context,
                   const WString& elementName) override;
  void writeToXml(IXmlStreamWriter& writer, const WString& elementName) const override;
  RefPointer<Base> clone(BaseNode* target, const NodeCreationContext& context) const override;

  CPropertyBag* getBag() const { return bag_.get(); }
  // Takes a reference; rebinds the target's properties.
  void setBag(CPropertyBag* bag);
  uint32_t getFrameCount() const { return frames_.size(); }
  // Frames and their value slots can be read and replaced; the index must be below the count.
  Frame& getFrame(uint32_t index) { return frames_[index]; }
  const Frame& getFrame(uint32_t index) const { return frames_[index]; }
  void appendFrame(const Frame& frame) { frames_.append(frame); }
  // The table row each bag entry is bound to, -1 for none.
  int32_t getPropertyIndex(uint32_t entry) const;

  int32_t getTimeShift() const { return timeShift_; }
  void setTimeShift(int32_t shift) { timeShift_ = shift; }
  // Multiplies the elapsed time of every tick; 1 by default.
  float getSpeed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }
  uint32_t getFrameIndex() const { return frame_; }
  float getFrameTime() const { return time_; }

 private:
  void bindProperties();
  bool advance();
  void applyFrame(uint32_t index);
  void applyAt(uint32_t index, float x);
  void setOnTarget(uint32_t entry);
  void prepareFrames();

  RefPointer<CPropertyBag> bag_;
  Array<Frame> frames_;
  Array<int32_t> propertyMap_;
  uint32_t frame_ = 0;
  float time_ = 0.0f;
  int32_t timeShift_ = 0;
  float speed_ = 1.0f;
};

// The action as a key-frame animation when it is one, else null (also for null).
KeyFrame* castToKeyFrameAction(Base* action);

// The value between from and to at t written into out, through the values' own (eased)
// interpolation; false, nothing written, when a value is missing or the curve is unknown.
bool interpolatePropertyValues(const CPropertyData* from, const CPropertyData* to,
                               CPropertyData* out, float t);
bool interpolatePropertyValuesEased(const CPropertyData* from, const CPropertyData* to,
                                    CPropertyData* out, float t, int32_t easing, float parameter1,
                                    float parameter2);

}  // namespace yvo
