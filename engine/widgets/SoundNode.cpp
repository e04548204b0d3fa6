/*
 * Links a node's "SoundCueName" and "Play" properties to one held instance from the device's sound
 * cue player. The setters store the wanted state and call ensureInstance. ensureInstance starts a
 * cue only when there is a scene manager, the node is visible, play_ is set, a name is set and a
 * player exists. collectRenderables calls it again on each visible pass, so a cue that was blocked
 * earlier starts once the node is drawn. dropInstance stops and releases the held instance; it
 * runs on a name change, when copyFrom brings another name, and in the destructor.
 */
#include "engine/widgets/SoundNode.h"

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/NameRegistry.h"

namespace yvo {

namespace {

SoundNode& soundOf(IPropertyHolder& holder) {
  return static_cast<SoundNode&>(holder);
}
const SoundNode& soundOf(const IPropertyHolder& holder) {
  return static_cast<const SoundNode&>(holder);
}

// -1 marks "no cue", and it maps to an empty string, so the registry is never asked for it.
String textOfName(int32_t nameId) {
  return nameId == -1 ? String() : NameRegistry::getName(nameId);
}

// Null without a device; ensureInstance then holds nothing and tries again on the next render
// pass.
CSoundCuePlayer* cuePlayer() {
  CYVODevice* device = getDevice();
  return device ? device->getSoundCuePlayer() : nullptr;
}

}  // namespace

SoundNode::SoundNode(const NodeCreationContext& context, BaseNode* parent,
                     ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager) {}

SoundNode::~SoundNode() {
  dropInstance();
}

const PropertyTable& SoundNode::getPropertyTable() const {
  return propertyTable();
}

// Built once, on the first call, and never freed; its rows extend the base node's table.
const PropertyTable& SoundNode::propertyTable() {
  static const PropertyTable* table = PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          {"SoundCueName",
           [](IPropertyHolder& h, const CPropertyData* v) {
             soundOf(h).setCueName(getPropertyNameId(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataString::create(textOfName(soundOf(h).getCueName()));
           }},
          {"Play",
           [](IPropertyHolder& h, const CPropertyData* v) {
             soundOf(h).setPlay(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(soundOf(h).isPlaying());
           }},
      });
  return *table;
}

// The sound is stopped before the reference is released, and instance_ is left empty, so the next
// ensureInstance can start a fresh cue.
void SoundNode::dropInstance() {
  if (!instance_) return;
  instance_->stop(0);
  instance_.reset();
}

// The same id returns at once, so setting the current name again does not restart a playing cue.
void SoundNode::setCueName(int32_t nameId) {
  if (nameId == cueName_) return;
  dropInstance();
  cueName_ = nameId;
  ensureInstance();
}

// play_ is stored even while hidden, so a later render pass acts on it through ensureInstance.
void SoundNode::setPlay(bool play) {
  play_ = play;
  ensureInstance();
  if (!isVisible() || !instance_) return;
  if (!play) {
    instance_->stop(0);
    return;
  }
  // An instance that is already playing is left alone, so setting "Play" to true twice does not
  // restart it.
  if (instance_->getState() == CSoundCue::kStatePlaying) return;
  // A paused instance (its group is paused) would otherwise come back beside the new one,
  // and it still counts against the group's limit.
  instance_->stop(0);
  instance_ = RefPointer<CSoundCue>::retain(instance_->play(0));
}

// The play_ check comes before the name and instance checks, so a held instance is stopped even
// when cueName_ is -1. A stopped instance stays held, and this method skips whenever instance_ is
// set; only setPlay(true) restarts it.
void SoundNode::ensureInstance() {
  if (!getSceneManager() || !isVisible()) return;
  if (!play_) {
    if (instance_) instance_->stop(0);
    return;
  }
  if (cueName_ == -1 || instance_) return;
  CSoundCuePlayer* player = cuePlayer();
  if (!player) return;
  instance_ = RefPointer<CSoundCue>::retain(player->playCue(cueName_, false, 0));
}

BaseNode* SoundNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<SoundNode>(parent, sceneManager);
}

const WString& SoundNode::getClassName() const {
  static const WString* name = new WString(u"SoundNode");
  return *name;
}

const WString& SoundNode::getTypeName() const {
  return SoundNode::getClassName();
}

// Hidden nodes return before anything else, so this pass neither starts nor stops their sound.
// Dirty transform and color are refreshed before the base call.
void SoundNode::collectRenderables(RenderList& list) {
  if (!isVisible()) return;
  if (isTransformDirty()) updateAbsoluteTransform();
  if (isColorDirty()) updateAbsoluteColor();
  ensureInstance();
  BaseNode::collectRenderables(list);
}

void SoundNode::copyFrom(const BaseNode& source, ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const SoundNode* other = kind_cast<SoundNode>(&source);
  if (!other || other == this) return;
  // An instance of another cue would otherwise keep playing under the new name, and the new
  // cue would never start.
  if (other->cueName_ != cueName_) dropInstance();
  cueName_ = other->cueName_;
  // setPlay is used rather than assigning play_, so the copied state reaches the sound at once
  // when the node is visible.
  setPlay(other->play_);
}

// The name is written only when one is set; "Play" is always written.
void SoundNode::getProperties(CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  if (cueName_ != -1) bag.addString("SoundCueName", textOfName(cueName_));
  bag.addBool("Play", play_);
}

// "Play" is applied before "SoundCueName". A new name then drops the old instance, and
// ensureInstance starts the new cue, because play_ is already set.
void SoundNode::setProperties(const CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  const int32_t playIndex = bag.indexOf("Play");
  if (playIndex >= 0)
    setPlay(getPropertyBool(bag.getValueAt(static_cast<uint32_t>(playIndex)).get()));
  const int32_t nameIndex = bag.indexOf("SoundCueName");
  if (nameIndex >= 0) {
    setCueName(getPropertyNameId(bag.getValueAt(static_cast<uint32_t>(nameIndex)).get()));
  }
}

}  // namespace yvo
