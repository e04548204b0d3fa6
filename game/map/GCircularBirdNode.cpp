/*
 * Flies a bird cloned from a template around a figure built from two ellipses. setBirdTemplate
 * finds the template's body through the scene manager and detaches the node. The next drawing then
 * clones that body as a child, draws random start angles and a flap wait, and attaches the node to
 * the scene scheduler. Each OnUpdate advances both angles, places the bird with
 * GCircularMovableNode::figurePosition, switches the bird's direction state when the heading on
 * the second ellipse changes, and starts a flap when the wait runs out. Scene activation, template
 * changes, copying and the BirdTemplateID property all go through setBirdTemplate, so each of them
 * rebuilds the bird on the following drawing when a body is found.
 */
#include "game/map/GCircularBirdNode.h"

#include <cmath>

#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/Base.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/content/GContentContract.h"
#include "game/map/GCircularMovableNode.h"
#include "game/map/GPathMovableNode.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;
using yvo::Vector2d;

namespace {

uint32_t drawFlapWait() {
  // A nextFloat of 0.5 gives 5500 ms; 0 gives 4000 and 1 gives 7000.
  return static_cast<uint32_t>(4000.0f + 3000.0f * sharedRandom().nextFloat());
}

// The state named by the direction's text and "_Flap".
int32_t flapStateOf(int32_t direction) {
  yvo::String name = yvo::NameRegistry::getName(direction);
  name.append(content::kBirdFlapSuffix);
  return yvo::NameRegistry::intern(name);
}

// The first action of the node's current state, or null.
yvo::Base* firstAction(const BaseNode& node) {
  yvo::NodeState* state = node.getCurrentState();
  if (!state || state->getActions().size() == 0) return nullptr;
  return state->getActions()[0];
}

}  // namespace

GCircularBirdNode::GCircularBirdNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                                     yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

GCircularBirdNode::~GCircularBirdNode() {
  templateBody_.reset();
  attach(nullptr);
}

BaseNode* GCircularBirdNode::create(const yvo::NodeCreationContext& context) {
  return new GCircularBirdNode(context);
}

const yvo::WString& GCircularBirdNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GCircularBirdNode");
  return *name;
}

const yvo::WString& GCircularBirdNode::getClassName() const {
  return className();
}

const yvo::WString& GCircularBirdNode::getTypeName() const {
  return className();
}

BaseNode* GCircularBirdNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GCircularBirdNode>(parent, sceneManager);
}

const yvo::PropertyTable& GCircularBirdNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GCircularBirdNode::propertyTable() {
  using Node = GCircularBirdNode;
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          {"BirdTemplateID",
           [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
             // The setter goes through setBirdTemplate, so assigning the property also looks up
             // the body and detaches the node.
             static_cast<Node&>(h).setBirdTemplate(yvo::getPropertyNameId(v));
           },
           [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
             return yvo::CPropertyDataString::create(static_cast<const Node&>(h).birdTemplateId_);
           }},
          vector2dRow<Node, &Node::ellipse1Size>("Ellipse1Size"),
          vector2dRow<Node, &Node::ellipse2Size>("Ellipse2Size"),
          floatRow<Node, &Node::angularVelocity1>("AngularVelocity1"),
          floatRow<Node, &Node::angularVelocity2>("AngularVelocity2"),
      });
  return *table;
}

void GCircularBirdNode::setBirdTemplate(int32_t nameId) {
  // The body is cleared first, so a failed lookup leaves no body and no new bird is built.
  templateBody_.reset();
  birdTemplateId_ = nameId;
  yvo::ISceneManager* manager = getSceneManager();
  yvo::TemplateCollectionNode* templates = manager ? manager->getTemplateCollection() : nullptr;
  // -1 stands for no template; a missing scene manager or template collection also gives none.
  BaseNode* found = templates && nameId != -1 ? templates->findTemplate(nameId) : nullptr;
  if (found) {
    // A reference is held so that later drawings can clone the body.
    templateBody_ = yvo::RefPointer<BaseNode>::retain(
        found->findChildByName(yvo::NameRegistry::intern(yvo::String(content::kBirdBody)), 1));
  }
  // Detaching lets the next drawing get past the scheduler check in collectRenderables and build a
  // fresh bird from the new body.
  if (getScheduler()) attach(nullptr);
}

bool GCircularBirdNode::OnSceneActivated(yvo::CEventNodeSceneActivated*) {
  // Both events look up the stored id again in the current template collection.
  setBirdTemplate(birdTemplateId_);
  return false;
}

bool GCircularBirdNode::OnTemplatesChanged(yvo::CEventNodeTemplatesChanged*) {
  setBirdTemplate(birdTemplateId_);
  return false;
}

void GCircularBirdNode::collectRenderables(yvo::RenderList& list) {
  BaseNode::collectRenderables(list);
  // An attached node is already flying, and without a body there is nothing to clone.
  if (getScheduler() || !templateBody_) return;
  // A bird from an earlier run is unparented first, so the old bird does not stay beside the new
  // one.
  if (bird_ && hasChild(*this, bird_)) bird_->setParent(nullptr);
  bird_ = templateBody_->clone(this, getSceneManager());
  if (!bird_) return;
  bird_->setGhost(true);
  // -1 makes the first tick see a direction change and start that direction's flap state.
  flyDirection_ = -1;
  yvo::CRandom& random = sharedRandom();
  angle1 = random.nextFloatRange(0.0f, 360.0f);
  angle2 = random.nextFloatRange(0.0f, 360.0f);
  bird_->setPosition(
      GCircularMovableNode::figurePosition(angle1, angle2, ellipse1Size, ellipse2Size));
  bird_->markTransformDirty();
  flapTimer = drawFlapWait();
  attach(sceneSchedulerOf(*this));
}

void GCircularBirdNode::startFlap(bool carryTime) {
  // Only a direction change carries time over; it is read from the first action of the current
  // state when that action is scheduled.
  yvo::Base* running = carryTime ? firstAction(*bird_) : nullptr;
  if (running && running->getScheduler()) {
    // The running action's time, taken as a whole number, is passed into the new direction's flap
    // state, so the wing beat goes on from the same point.
    const float time = static_cast<float>(yvo::saturateToInt(running->getPosition()));
    bird_->startState(flapStateOf(flyDirection_));
    if (yvo::Base* next = firstAction(*bird_)) next->setTime(time, false);
  } else {
    // With nothing running, a direction change shows the plain direction state, and a timed flap
    // starts the flap state from its beginning.
    bird_->startState(carryTime ? flyDirection_ : flapStateOf(flyDirection_));
  }
}

bool GCircularBirdNode::OnUpdate(uint32_t elapsed) {
  // The bird may have left (and been destroyed) since the start: only its address is compared.
  if (!bird_ || !hasChild(*this, bird_)) {
    bird_ = nullptr;
    return false;
  }
  const float s = static_cast<float>(elapsed) * 0.001f;
  // Angles grow by velocity times seconds: 90 per second over 0.02 s adds 1.8.
  angle1 += angularVelocity1 * s;
  angle2 += angularVelocity2 * s;
  const float a2 = angle2 * yvo::kRadiansPerDegree;
  // The flight follows the second ellipse only.
  const Vector2d d(-std::sin(a2) * ellipse2Size.y * ellipse2Size.x,
                   std::cos(a2) * ellipse2Size.x * ellipse2Size.y);
  // d is (-sin, cos) of the second angle times the product of both sizes, so a negative product
  // reverses it and a zero size gives the zero vector. The bird switches only when the resulting
  // state differs from the last one, and -1 leaves its current state running.
  const int32_t direction = GPathMovableNode::directionStateFor(d);
  if (direction != flyDirection_) {
    flyDirection_ = direction;
    if (direction != -1) startFlap(true);
  }
  bird_->setPosition(
      GCircularMovableNode::figurePosition(angle1, angle2, ellipse1Size, ellipse2Size));
  bird_->markTransformDirty();
  // This is an unsigned countdown. When the elapsed time reaches the wait, a flap starts and a new
  // wait is added to the leftover: 20 left with 30 elapsed becomes 20 plus the new wait.
  if (flapTimer > elapsed) {
    flapTimer -= elapsed;
  } else {
    if (flyDirection_ != -1) startFlap(false);
    flapTimer += drawFlapWait();
  }
  return true;
}

void GCircularBirdNode::copyFrom(const BaseNode& source, yvo::ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const auto* other = yvo::kind_cast<GCircularBirdNode>(&source);
  if (!other || other == this) return;
  ellipse1Size = other->ellipse1Size;
  ellipse2Size = other->ellipse2Size;
  angle1 = other->angle1;
  angle2 = other->angle2;
  angularVelocity1 = other->angularVelocity1;
  angularVelocity2 = other->angularVelocity2;
  // The template goes through setBirdTemplate, which also detaches this node, so the copy builds
  // its own bird on its next drawing.
  setBirdTemplate(other->birdTemplateId_);
}

void GCircularBirdNode::getProperties(yvo::CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  // The template is written only when one is set, and it is written by name rather than by id.
  if (birdTemplateId_ != -1) {
    bag.addString("BirdTemplateID", yvo::NameRegistry::getName(birdTemplateId_));
  }
  writeVector2dUnlessZero(bag, "Ellipse1Size", ellipse1Size);
  writeVector2dUnlessZero(bag, "Ellipse2Size", ellipse2Size);
  if (angularVelocity1 != 0.0f) bag.addFloat("AngularVelocity1", angularVelocity1);
  if (angularVelocity2 != 0.0f) bag.addFloat("AngularVelocity2", angularVelocity2);
}

void GCircularBirdNode::setProperties(const yvo::CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  yvo::PropertyPointer value;
  // A missing BirdTemplateID leaves the current template and the running flight untouched.
  if (findBagValue(bag, "BirdTemplateID", &value)) {
    setBirdTemplate(yvo::getPropertyNameId(value.get()));
  }
  readVector2d(bag, "Ellipse1Size", ellipse1Size);
  readVector2d(bag, "Ellipse2Size", ellipse2Size);
  readFloat(bag, "AngularVelocity1", angularVelocity1);
  readFloat(bag, "AngularVelocity2", angularVelocity2);
}

}  // namespace plimova
