/*
 * Lays out the level's places and staff from upgrade and level configuration. applyUpgrades runs
 * three passes in order. The first gives each place its template, configuration, color and
 * visibility. The second replaces the hero, masseur and fitness worker with template clones under
 * the characters node. The third sets background states. arrangeDancePads moves the dance pads
 * that have a template into a centered layout. It then rebuilds the pad pairs whose bounding boxes
 * previewPairDrop tests. The file also keeps a first-in, first-out list of upgrades to introduce.
 */
#include <algorithm>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/StaffConfig.h"
#include "game/level/UpgradesConfiguration.h"

namespace plimova {

namespace {

int32_t currentValue(UpgradesConfiguration* upgrades, int32_t line) {
  UpgradeStep* current = nullptr;
  UpgradeStep* next = nullptr;
  // Gives -1 when there is no configuration, no steps for the line, or no current step.
  if (!upgrades || !upgrades->getSteps(line, current, next) || !current) return -1;
  return current->type;
}

// Grows the pair's box to cover the pad. Without a ClickArea node the pad covers position ±
// bounds: at (200,300) with bounds (40,20) this is (160,280) to (240,320). With a ClickArea node,
// the area spans from position plus area position to that plus area bounds.
void widen(PadPair& pair, const GLocationNode* pad) {
  const yvo::Vector3d& at = pad->getPosition();
  yvo::Vector2d low(at.x - pad->getBounds().x, at.y - pad->getBounds().y);
  yvo::Vector2d high(at.x + pad->getBounds().x, at.y + pad->getBounds().y);
  yvo::BaseNode* root = pad->getTemplateRoot();
  yvo::BaseNode* area =
      root ? root->findChildByName(yvo::NameRegistry::intern("ClickArea"), 1) : nullptr;
  if (area != nullptr) {
    low = yvo::Vector2d(at.x + area->getPosition().x, at.y + area->getPosition().y);
    high = yvo::Vector2d(low.x + area->getBounds().x, low.y + area->getBounds().y);
  }
  const yvo::Vector2d corners[4] = {low, yvo::Vector2d(high.x, low.y), high,
                                    yvo::Vector2d(low.x, high.y)};
  for (const yvo::Vector2d& corner : corners) {
    pair.minX = std::min(pair.minX, corner.x);
    pair.minY = std::min(pair.minY, corner.y);
    pair.maxX = std::max(pair.maxX, corner.x);
    pair.maxY = std::max(pair.maxY, corner.y);
  }
}

}  // namespace

void GGameLevelScene::addPadPair(int32_t nameA, int32_t nameB) {
  if (!locationsNode_) return;
  auto* padA = yvo::kind_cast<GLocationNode>(locationsNode_->findChildByName(nameA, 1));
  auto* padB = yvo::kind_cast<GLocationNode>(locationsNode_->findChildByName(nameB, 1));
  // A pair with a missing pad is skipped, so padPairs_ can hold fewer than five entries.
  if (!padA || !padB) return;
  PadPair pair;
  pair.padA = padA;
  pair.padB = padB;
  pair.minX = padA->getPosition().x;
  pair.minY = padA->getPosition().y;
  pair.maxX = padB->getPosition().x;
  pair.maxY = padB->getPosition().y;
  widen(pair, padA);
  widen(pair, padB);
  padPairs_.append(pair);
}

void GGameLevelScene::rebuildPadPairs() {
  // The index kept by previewPairDrop may now be past the end; that function range-checks it.
  padPairs_.clear();
  static const char* const kPairs[5][2] = {{"DancePad1", "DancePad2"},
                                           {"DancePad3", "DancePad4"},
                                           {"DancePad5", "DancePad6"},
                                           {"FitnessPlace1", "FitnessPlace2"},
                                           {"MassageTable1", "MassageTable2"}};
  for (const auto& names : kPairs)
    addPadPair(yvo::NameRegistry::intern(names[0]), yvo::NameRegistry::intern(names[1]));
}

// Collects the clients on the partner pad of every pair that contains this client's place. The
// result is empty for a null client or one without a place.
yvo::Array<GClientNode*> GGameLevelScene::findNeighbours(const GClientNode* client) const {
  yvo::Array<GClientNode*> neighbours;
  if (!client || !client->getLocation()) return neighbours;
  for (const PadPair& pair : padPairs_) {
    GLocationNode* other = nullptr;
    if (pair.padA == client->getLocation()) other = pair.padB;
    if (pair.padB == client->getLocation()) other = pair.padA;
    if (!other) continue;
    for (GClientNode* neighbour : other->getClients()) neighbours.append(neighbour);
  }
  return neighbours;
}

// Duplicates are ignored. Masseur1 replaces a listed MassageTable1, and MassageTable1 is ignored
// once Masseur1 is listed. For example, [MassageTable1] plus Masseur1 gives [Masseur1].
void GGameLevelScene::addUpgradeToIntroduce(int32_t upgrade) {
  const int32_t masseur = yvo::NameRegistry::intern("Masseur1");
  const int32_t table = yvo::NameRegistry::intern("MassageTable1");
  for (int32_t& listed : upgradesToIntroduce_) {
    if (listed == upgrade) return;
    // The masseur and its table are introduced as one.
    if (upgrade == masseur && listed == table) {
      listed = masseur;
      return;
    }
    if (upgrade == table && listed == masseur) return;
  }
  upgradesToIntroduce_.append(upgrade);
}

int32_t GGameLevelScene::takeUpgradeToIntroduce() {
  // Returns -1 when nothing is left; otherwise it removes and returns the oldest entry.
  if (upgradesToIntroduce_.empty()) return -1;
  const int32_t first = upgradesToIntroduce_[0];
  upgradesToIntroduce_.erase(0);
  return first;
}

void GGameLevelScene::applyUpgrades(UpgradesConfiguration* upgrades, bool preview) {
  applyLocationUpgrades(upgrades);
  applyStaffUpgrades(upgrades, preview);
  applyEnvironmentUpgrades(upgrades);
}

void GGameLevelScene::applyLocationUpgrades(UpgradesConfiguration* upgrades) {
  // The level-3 machine variants apply only when not paused.
  const bool drink3 =
      pauseMode_ == 0 && currentValue(upgrades, yvo::NameRegistry::intern("EnergyDrinkMachine")) ==
                             yvo::NameRegistry::intern("EnergyDrinkMachine3");
  const bool sandwich3 =
      pauseMode_ == 0 && currentValue(upgrades, yvo::NameRegistry::intern("SandwichMachine")) ==
                             yvo::NameRegistry::intern("SandwichMachine3");
  for (GLocationNode* location : locations_) {
    const int32_t name = location->getName();
    int32_t color = 0;
    if (levelConfig_) {
      // The color comes from the level's location types, and is 0 for a place not listed there.
      for (const LevelLocationType& type : levelConfig_->locationTypes) {
        if (type.place == name) {
          color = type.color;
          break;
        }
      }
    }
    int32_t templateName = currentValue(upgrades, name);
    int32_t configName = templateName;
    // At drink level 3 the base machine gets -1 for both names. The two 2_1 and 2_2 machines keep
    // their own templates but use the EnergyDrinkMachine3 configuration.
    if (drink3) {
      if (name == yvo::NameRegistry::intern("EnergyDrinkMachine")) {
        templateName = configName = -1;
      } else if (name == yvo::NameRegistry::intern("EnergyDrinkMachine2_1") ||
                 name == yvo::NameRegistry::intern("EnergyDrinkMachine2_2")) {
        templateName = name;
        configName = yvo::NameRegistry::intern("EnergyDrinkMachine3");
      }
    }
    // At sandwich level 3 both machines use the SandwichMachine3 configuration, with templates 3_1
    // and 3_2.
    if (sandwich3) {
      if (name == yvo::NameRegistry::intern("SandwichMachine")) {
        configName = yvo::NameRegistry::intern("SandwichMachine3");
        templateName = yvo::NameRegistry::intern("SandwichMachine3_1");
      } else if (name == yvo::NameRegistry::intern("SandwichMachine2")) {
        configName = yvo::NameRegistry::intern("SandwichMachine3");
        templateName = yvo::NameRegistry::intern("SandwichMachine3_2");
      }
    }
    location->setTemplateName(templateName);
    location->setColor(color);
    LocationConfig* config =
        objectConfigurations_ ? objectConfigurations_->findLocation(configName) : nullptr;
    // A place is shown and enabled only when a configuration is found for its configuration name.
    location->setVisible(config != nullptr);
    location->setEnabled(config != nullptr);
    location->setPressMode(1);
    location->setLocationConfig(config);
    location->setLevelScene(this);
    if (pauseMode_ == 0) {
      location->setUpgradeMode(false, nullptr, nullptr, nullptr);
      // Leaving the shop's view enables the object; a place not bought stays disabled.
      location->setEnabled(config != nullptr);
    }
  }
}

void GGameLevelScene::applyStaffUpgrades(UpgradesConfiguration* upgrades, bool preview) {
  // Without upgrades, the level config's default types are used for all three workers.
  if (!upgrades) {
    if (levelConfig_) {
      setHero(levelConfig_->heroType);
      setMasseur(levelConfig_->masseurType);
      setFitness(levelConfig_->fitnessType);
    }
    return;
  }
  UpgradeStep* current = nullptr;
  UpgradeStep* next = nullptr;
  if (upgrades->getSteps(yvo::NameRegistry::intern("Hero"), current, next) && current)
    setHero(current->type);
  const char* const lines[2] = {"Masseur", "Fitness"};
  for (int32_t k = 0; k < 2; ++k) {
    current = nullptr;
    next = nullptr;
    upgrades->getSteps(yvo::NameRegistry::intern(lines[k]), current, next);
    int32_t type = -1;
    bool have = false;
    // In preview, a line whose current type is -1, or that has no current step, uses the next
    // step. A line with neither is left as it is.
    if (current && (!preview || current->type != -1)) {
      type = current->type;
      have = true;
    } else if (preview && next) {
      type = next->type;
      have = true;
    }
    if (!have) continue;
    if (k == 0) {
      setMasseur(type);
    } else {
      setFitness(type);
    }
  }
}

void GGameLevelScene::applyEnvironmentUpgrades(UpgradesConfiguration* upgrades) {
  if (!background_) return;
  const char* const lines[6] = {"Up1", "Up2", "Up3", "Up4", "Up5", "Up6"};
  for (const char* line : lines) {
    // The lines are applied in order, so a later line with a value overrides an earlier background
    // state.
    const int32_t value = currentValue(upgrades, yvo::NameRegistry::intern(line));
    if (value != -1) background_->setState(value);
  }
}

void GGameLevelScene::arrangeDancePads() {
  yvo::Array<GLocationNode*> pads;
  const char* const names[6] = {"DancePad1", "DancePad2", "DancePad3",
                                "DancePad4", "DancePad5", "DancePad6"};
  // Pads are collected in DancePad1..6 order and only when they have a template.
  for (const char* name : names) {
    for (GLocationNode* location : locations_) {
      if (location->getName() == yvo::NameRegistry::intern(name)) {
        if (location->getTemplateName() != -1) pads.append(location);
        break;
      }
    }
  }
  const uint32_t n = pads.size();
  const char* layoutName =
      (n % 2 == 1) ? "DancePadsLayout5" : (n > 4 ? "DancePadsLayout6" : "DancePadsLayout4");
  yvo::BaseNode* layout = findChildByName(yvo::NameRegistry::intern(layoutName), 1);
  if (!layout || layout->getChildCount() < n) return;
  // Centers the pads among the layout's slots. For example, 3 pads in a 5-slot layout give start 1
  // and use slots 1 to 3.
  const uint32_t start = (layout->getChildCount() - n) / 2;
  for (uint32_t i = 0; i < n; ++i) {
    pads[i]->setPosition(layout->getChild(start + i)->getPosition());
  }
  // The walk areas and pad-pair boxes depend on pad positions, so both are rebuilt after moving.
  stampWalkAreas();
  rebuildPadPairs();
}

void GGameLevelScene::setHero(int32_t type) {
  // The old hero is removed from the tree first. If the new configuration or template is missing,
  // the level is left with no hero.
  if (hero_) {
    hero_->setParent(nullptr);
    hero_ = nullptr;
  }
  if (type == -1) type = yvo::NameRegistry::intern("Hero1");
  StaffConfig* config = objectConfigurations_ ? objectConfigurations_->findStaff(type) : nullptr;
  yvo::TemplateCollectionNode* templates =
      getSceneManager() ? getSceneManager()->getTemplateCollection() : nullptr;
  if (!config || !templates || !charactersNode_) return;
  auto* heroTemplate = yvo::kind_cast<GHeroNode>(templates->findTemplate(config->templateName));
  if (!heroTemplate) return;
  // The clone lands under charactersNode_, takes the name "Hero" and stands at heroPlace_ when
  // there is one.
  auto* hero = yvo::kind_cast<GHeroNode>(heroTemplate->clone(charactersNode_, nullptr));
  // The characters group holds the only reference of a clone made under it.
  if (!hero) return;
  hero_ = hero;
  hero->setName(yvo::NameRegistry::intern("Hero"));
  hero->setVisible(true);
  hero->setStaffConfig(config);
  hero->setLevelScene(this);
  if (heroPlace_) hero->setPosition(heroPlace_->getPosition());
}

namespace {

// Returns null without a place, configuration, template collection, characters node or matching
// template. Otherwise the clone is named, configured and bound to the place.
GStaffNode* hireWorker(GGameLevelScene& level, int32_t type, const char* name,
                       GLocationNode* place) {
  ObjectConfigurations* configs = level.getObjectConfigurations();
  StaffConfig* config = configs ? configs->findStaff(type) : nullptr;
  yvo::TemplateCollectionNode* templates =
      level.getSceneManager() ? level.getSceneManager()->getTemplateCollection() : nullptr;
  if (!config || !templates || !level.getCharactersNode() || !place) return nullptr;
  auto* workerTemplate = yvo::kind_cast<GStaffNode>(templates->findTemplate(config->templateName));
  if (!workerTemplate) return nullptr;
  auto* worker =
      yvo::kind_cast<GStaffNode>(workerTemplate->clone(level.getCharactersNode(), nullptr));
  // The characters group holds the only reference of a clone made under it.
  if (!worker) return nullptr;
  worker->setName(yvo::NameRegistry::intern(name));
  worker->setVisible(true);
  worker->setStaffConfig(config);
  worker->setLevelScene(&level);
  worker->setLocation(place);
  return worker;
}

}  // namespace

void GGameLevelScene::setMasseur(int32_t type) {
  const int32_t name = yvo::NameRegistry::intern("Masseur");
  // Removes at most one existing "Masseur", detaching it from its place and from the tree.
  for (uint32_t i = 0; i < staff_.size(); ++i) {
    if (staff_[i]->getName() == name) {
      GStaffNode* old = staff_[i];
      staff_.erase(i);
      old->setLocation(nullptr);
      old->setParent(nullptr);
      break;
    }
  }
  GLocationNode* place = nullptr;
  // The masseur goes to the first masseur place with no clients. With no free place, none is
  // hired.
  for (GLocationNode* candidate : masseurPlaces_) {
    if (candidate->getClientCount() == 0) {
      place = candidate;
      break;
    }
  }
  GStaffNode* worker = hireWorker(*this, type, "Masseur", place);
  if (!worker) return;
  worker->setPosition(place->getPosition());
  staff_.append(worker);
}

void GGameLevelScene::setFitness(int32_t type) {
  const int32_t name = yvo::NameRegistry::intern("Fitness");
  for (uint32_t i = 0; i < staff_.size(); ++i) {
    if (staff_[i]->getName() == name) {
      GStaffNode* old = staff_[i];
      staff_.erase(i);
      old->setLocation(nullptr);
      old->setParent(nullptr);
      break;
    }
  }
  GLocationNode* place =
      fitnessPlace_ && fitnessPlace_->getClientCount() == 0 ? fitnessPlace_ : nullptr;
  GStaffNode* worker = hireWorker(*this, type, "Fitness", place);
  if (!worker) return;
  const yvo::Vector3d& at = place->getPosition();
  // z is set to x*0.1 + y, so a place at (100,400) gives z 410.
  worker->setPosition(yvo::Vector3d(at.x, at.y, at.x * 0.1f + at.y));
  staff_.append(worker);
}

}  // namespace plimova
