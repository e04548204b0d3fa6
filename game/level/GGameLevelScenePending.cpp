// Operations of the level scene whose bodies are being written; they do nothing yet.
#include "engine/audio/CSoundCue.h"
#include "engine/foundation/CRandom.h"
#include "game/level/ClientWishList.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"

namespace plimova {

// The scene's message map here is SceneNode's unchanged, so none of the class's own handlers is
// registered and onEvent dispatches only what that map lists.
const yvo::MessageMap& GGameLevelScene::getMessageMap() {
  return SceneNode::getMessageMap();
}
bool GGameLevelScene::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}
// None of these handlers acts on its event; the client-state, location-state, staff-items and
// stop-clock ones return true, and the rest return false.
bool GGameLevelScene::OnTransitionBegin(yvo::CEventNodeSceneTransitionBegin*) {
  return false;
}
bool GGameLevelScene::OnTransitionEnd(yvo::CEventNodeSceneTransitionEnd*) {
  return false;
}
bool GGameLevelScene::OnNodeClicked(yvo::CEventNodeClicked*) {
  return false;
}
bool GGameLevelScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify*) {
  return false;
}
bool GGameLevelScene::OnHoverInNotify(yvo::CEventNodeHoverInNotify*) {
  return false;
}
bool GGameLevelScene::OnHoverOutNotify(yvo::CEventNodeHoverOutNotify*) {
  return false;
}
bool GGameLevelScene::OnFocusInNotify(yvo::CEventNodeFocusInNotify*) {
  return false;
}
bool GGameLevelScene::OnFocusOutNotify(yvo::CEventNodeFocusOutNotify*) {
  return false;
}
bool GGameLevelScene::OnClientPicked(GEventClientPicked*) {
  return false;
}
bool GGameLevelScene::OnObjectClicked(GEventObjectClicked*) {
  return false;
}
bool GGameLevelScene::OnClientStateChanged(GEventClientStateChanged*) {
  return true;
}
bool GGameLevelScene::OnLocationStateChanged(GEventLocationStateChanged*) {
  return true;
}
bool GGameLevelScene::OnOrderCompleted(GEventOrderCompleted*) {
  return false;
}
bool GGameLevelScene::OnClientFinished(GEventClientFinished*) {
  return false;
}
bool GGameLevelScene::OnStaffItemsChanged(GEventStaffItemsChanged*) {
  return true;
}
bool GGameLevelScene::OnStopDayClock(GEventStopDayClock*) {
  return true;
}
void GGameLevelScene::setTutorial(yvo::RefCounted* tutorial) {
  tutorial_ = yvo::RefPointer<yvo::RefCounted>::retain(tutorial);
}
void GGameLevelScene::resetLevel(bool) {}
// Only the pause mode is recorded; buttons, characters and the scheduler are left as they are.
void GGameLevelScene::setPaused(int32_t mode) {
  pauseMode_ = mode;
}
// Keeps no message and reports false for every one.
bool GGameLevelScene::postDelayedMessage(yvo::CEvent*, int32_t) {
  return false;
}
void GGameLevelScene::buildClientWaves(yvo::Array<ClientsQueueEntry>&,
                                       yvo::TemplateCollectionNode*) {}
void GGameLevelScene::startWaves() {}
void GGameLevelScene::updateWaveTriggers(GClientNode*, bool, bool, bool) {}
bool GGameLevelScene::spawnWave(GLocationNode*, int32_t) {
  return false;
}
void GGameLevelScene::compactQueue(bool) {}
// The requested colour comes back unchanged.
int32_t GGameLevelScene::chooseClientColor(int32_t requested) {
  return requested;
}
// A fresh empty wish list is returned on each call rather than null.
yvo::RefPointer<ClientWishList> GGameLevelScene::buildWishTree(const yvo::Array<ClientOrder>&) {
  return yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
}
// The money calls change nothing, and the readers below report 0 money and 0 stars for every slot.
void GGameLevelScene::addMoney(float, int32_t, const yvo::Vector3d&, const yvo::WString&) {}
void GGameLevelScene::addDelayedMoney(int32_t, int32_t, int32_t) {}
void GGameLevelScene::addChainBonus(int32_t, const yvo::Vector3d&) {}
float GGameLevelScene::getMoney(int32_t) const {
  return 0.0f;
}
float GGameLevelScene::getRealMoney(int32_t) const {
  return 0.0f;
}
int32_t GGameLevelScene::starsForMoney(float) const {
  return 0;
}
// Both update calls return false, the result the counters give when there is nothing left to move
// or pay.
bool GGameLevelScene::updateDelayedMoney(uint32_t) {
  return false;
}
bool GGameLevelScene::updateMoneyCounter(uint32_t) {
  return false;
}
// sendHeroTo, askStaff and previewPairDrop report false for every input.
bool GGameLevelScene::sendHeroTo(GLocationNode*) {
  return false;
}
bool GGameLevelScene::askStaff(GClientNode*, bool) {
  return false;
}
void GGameLevelScene::serveAfterDrop(GLocationNode*, GClientNode*) {}
bool GGameLevelScene::previewPairDrop(const yvo::Vector2d&) {
  return false;
}
void GGameLevelScene::applyUpgrades(UpgradesConfiguration*, bool) {}
void GGameLevelScene::applyLocationUpgrades(UpgradesConfiguration*) {}
void GGameLevelScene::applyStaffUpgrades(UpgradesConfiguration*, bool) {}
void GGameLevelScene::applyEnvironmentUpgrades(UpgradesConfiguration*) {}
void GGameLevelScene::arrangeDancePads() {}
void GGameLevelScene::setHero(int32_t) {}
void GGameLevelScene::setMasseur(int32_t) {}
void GGameLevelScene::setFitness(int32_t) {}
void GGameLevelScene::rebuildPadPairs() {}
void GGameLevelScene::addPadPair(int32_t, int32_t) {}
// No neighbours are found for any client.
yvo::Array<GClientNode*> GGameLevelScene::findNeighbours(const GClientNode*) const {
  return {};
}
void GGameLevelScene::addUpgradeToIntroduce(int32_t) {}
// Gives -1 on every call, whatever addUpgradeToIntroduce was given.
int32_t GGameLevelScene::takeUpgradeToIntroduce() {
  return -1;
}
// boostQueue and applyClubItem return true, while boostNeediestClient returns false, whatever
// location and amount they get.
bool GGameLevelScene::boostQueue(GLocationNode*, float) {
  return true;
}
bool GGameLevelScene::boostNeediestClient(GLocationNode*, float) {
  return false;
}
bool GGameLevelScene::applyClubItem(GLocationNode*, float) {
  return true;
}
// The look-ups find nothing: an empty list or null for every name and resource.
yvo::Array<GLocationNode*> GGameLevelScene::findAppearLocations(int32_t) const {
  return {};
}
GClientNode* GGameLevelScene::findClient(int32_t) const {
  return nullptr;
}
GStaffNode* GGameLevelScene::findStaff(int32_t) const {
  return nullptr;
}
GLocationNode* GGameLevelScene::findLocationOfferingItem(const ResourceConfig*) const {
  return nullptr;
}
GLocationNode* GGameLevelScene::findLocationWithResource(const ResourceConfig*) const {
  return nullptr;
}

}  // namespace plimova
