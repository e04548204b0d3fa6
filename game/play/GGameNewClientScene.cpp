/*
 * Builds the card that introduces a new client. setClient writes the name, description and
 * features keys from the client's registered name. It also sets the patience text and state for
 * the client's patience class. It then clones the client's template from the world scene manager's
 * template collection into the holder node, centres it and gives it a random colour. OnUpdate
 * returns the copy to the "Stand1" state each time the stand interval passes.
 */
#include "game/play/GGameNewClientScene.h"

#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GApplication.h"
#include "game/level/ClientConfig.h"
#include "game/level/GClientNode.h"
#include "game/widgets/SceneLookups.h"

namespace plimova {

namespace {

struct PatienceTexts {
  const char16_t* text;
  int32_t state;
};

// Indexed by the patience class.
const PatienceTexts* patienceTexts() {
  // Built once and never freed. Its entries follow the classes that patienceClass returns: 0
  // impatient, 1 moderate, 2 patient.
  static const PatienceTexts* texts = new PatienceTexts[3]{
      {u"%NewClient_Impatient%", nameId("Impatient")},
      {u"%NewClient_Moderate%", nameId("Moderate")},
      {u"%NewClient_Patient%", nameId("Patient")},
  };
  return texts;
}

yvo::WString key(const yvo::WString& name, const char* suffix) {
  // Wraps the name and suffix in percent signs: a name N with suffix "_D" becomes "%N_D%".
  return u"%" + name + (yvo::String(suffix) + "%").c_str();
}

}  // namespace

GGameNewClientScene::GGameNewClientScene(const yvo::NodeCreationContext& context,
                                         yvo::BaseNode* parent, yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GGameNewClientScene::~GGameNewClientScene() = default;

const yvo::WString& GGameNewClientScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GGameNewClientScene");
  return *name;
}

yvo::BaseNode* GGameNewClientScene::create(const yvo::NodeCreationContext& context) {
  return new GGameNewClientScene(context);
}

yvo::BaseNode* GGameNewClientScene::clone(yvo::BaseNode* parent,
                                          yvo::ISceneManager* sceneManager) const {
  return cloneAs<GGameNewClientScene>(parent, sceneManager);
}

const yvo::WString& GGameNewClientScene::getClassName() const {
  return className();
}

const yvo::WString& GGameNewClientScene::getTypeName() const {
  return className();
}

void GGameNewClientScene::OnLoaded() {
  yvo::BaseNode* scene = directChild(this, "Scene");
  nameText_ = directChildOfKind<yvo::TextNode>(scene, "NameText");
  descText_ = directChildOfKind<yvo::TextNode>(scene, "DescText");
  patienceText_ = directChildOfKind<yvo::TextNode>(scene, "PatientText");
  featuresLabel_ = directChild(scene, "FeaturesLabel");
  featuresText_ = directChildOfKind<yvo::TextNode>(scene, "FeaturesText");
  clientHolder_ = directChild(scene, "ClientNode");
}

bool GGameNewClientScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  if (!event->node || event->node->getName() != nameId("BackButton")) return false;
  goBack(0, stateNavBackFrom(), stateNavBackTo());
  return true;
}

bool GGameNewClientScene::OnUpdate(uint32_t elapsed) {
  GBaseSceneNode::OnUpdate(elapsed);
  // Time accumulates in milliseconds. Without a client copy the timer keeps growing and nothing is
  // reset.
  standTimerMs_ += static_cast<float>(elapsed);
  if (standTimerMs_ >= kStandIntervalMs && clientCopy_) {
    clientCopy_->setState(nameId("Stand1"));
    // After each switch to "Stand1" the count starts again from zero.
    standTimerMs_ = 0.0f;
  }
  // The base result is ignored, so this tick always keeps running.
  return true;
}

int32_t GGameNewClientScene::patienceClass(int32_t patienceLevel) {
  // Negative levels map to 0, zero maps to 1 and positive levels map to 2. For example, -3 gives
  // 0, 0 gives 1 and 4 gives 2.
  if (patienceLevel < 0) return 0;
  return patienceLevel == 0 ? 1 : 2;
}

void GGameNewClientScene::setClient(ClientConfig* config, int32_t colors) {
  if (!config) return;
  // The configured name is a registered id, turned back into text to build the dictionary keys.
  const yvo::WString name(yvo::NameRegistry::getName(config->name).c_str());
  if (nameText_) nameText_->setText(key(name, ""));
  if (descText_) descText_->setText(key(name, "_D"));
  if (featuresText_) featuresText_->setText(key(name, "_F"));

  const PatienceTexts& patience = patienceTexts()[patienceClass(config->patienceLevel)];
  if (patienceText_) {
    patienceText_->setText(patience.text);
    patienceText_->startState(patience.state);
  }

  yvo::ISceneManager* manager = getSceneManager();
  // Needs this scene's manager and its template collection, even though the template itself is
  // looked up in the world scene manager's collection.
  if (!clientHolder_ || !manager || !manager->getTemplateCollection()) return;
  GApplication* application = GApplication::getInstance();
  yvo::SceneManager* world = application ? application->getWorldSceneManager() : nullptr;
  yvo::TemplateCollectionNode* templates = world ? world->getTemplateCollection() : nullptr;
  yvo::BaseNode* found = templates ? templates->findTemplate(config->templateName) : nullptr;
  // A missing template, or one that is not a GClientNode, leaves any earlier copy on the card.
  if (!found || !found->isKindOf(GClientNode::kTypeId)) return;
  // A second client replaces the first on the card.
  if (clientCopy_) clientHolder_->removeChild(clientCopy_);
  // The clone is made under the holder, with this scene's manager.
  clientCopy_ = static_cast<GClientNode*>(found->clone(clientHolder_, manager));
  if (!clientCopy_) return;
  clientCopy_->setState(nameId("Stand"));
  const yvo::Vector3d& bounds = clientHolder_->getBounds();
  // Placed at half the holder's width and at its full height bound.
  clientCopy_->setPosition(yvo::Vector3d(bounds.x * 0.5f, bounds.y, 0.0f));
  yvo::CRandom* random = yvo::CEngineServices::getInstance()->getRandom();
  // colors is clamped to the range 1 to 5. For example, 0 gives 1, so only colour 1 can be drawn,
  // and 7 gives 5.
  const int32_t last = colors < 1 ? 1 : colors > 5 ? 5 : colors;
  // Without a random source the colour is 1.
  clientCopy_->setColor(random ? random->nextIntRange(1, last) : 1);
  // The timer starts at the interval, so the next tick's check passes at once and switches the
  // copy to "Stand1".
  standTimerMs_ = kStandIntervalMs;
}

}  // namespace plimova
