/*
 * Builds and refreshes the overhead interface of a client: the action panel that offers variants
 * of the wanted resource, and the row of wish icons and markers. showActionPanel clones a two- or
 * three-button template, picks one button at random as the right one, places the glow on it and
 * fills each button's image through showIconImage. OnActionPanelClicked maps the clicked button
 * back to its variant, starts that order, then refreshes the icons and removes the panel.
 * updateWishIcons first hides every icon child, then shows again the busy and click markers, the
 * request icon or the wish items, and a progress pie. updateItemHighlight and OnHoveredChanged
 * feed that refresh from carried items and hover changes.
 */
#include <cmath>
#include <set>
#include <string>

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/content/GContentContract.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/ClientWishList.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/ResourceConfig.h"

// The action panel and the wish icons above the client.

namespace plimova {

using clientsupport::childNamed;
using clientsupport::nameOf;

namespace {

// Builds the path kItemIconsFolder + iconName + ".png", loads that atlas texture and gives it to
// the sprite even when the load failed. The reference returned by the load is released once the
// sprite has it. Does nothing unless the icon is a SpriteNode, a resource is given and the icon
// has a content manager.
void showIconImage(yvo::BaseNode* icon, const ResourceConfig* resource) {
  auto* sprite = yvo::kind_cast<yvo::SpriteNode>(icon);
  yvo::CContentManager* content = icon ? icon->getCreationContext().contentManager : nullptr;
  if (!sprite || !resource || !content) return;
  yvo::WString path(content::kItemIconsFolder);
  path.append(resource->iconName);
  path.append(yvo::WString(u".png"));
  auto* texture = static_cast<yvo::CAtlasTexture*>(content->loadAtlasTexture(path, false));
  // The wish shows an empty bubble: say once which picture is missing.
  static std::set<std::u16string>* reported = new std::set<std::u16string>();
  // insert reports true only for a path not seen before, so each missing picture is logged once
  // for the whole run, not once per frame.
  if (!texture && reported->insert(std::u16string(path.c_str())).second) {
    yvo::WString line(u"GClientNode: no icon for resource ");
    line.append(yvo::WString(yvo::NameRegistry::getName(resource->name).c_str()));
    line.append(yvo::WString(u" at "));
    line.append(path);
    yvo::CLogWriter::getInstance()->log(line, yvo::kLogWarning);
  }
  sprite->setAtlasTexture(texture);
  if (texture) texture->release();
}

// Pie progress children are driven through their angle properties by name.

// The marker of a client who cannot be served now: "WantBusy" while she talks, else "Busy".
int32_t busyMarker(bool talking) {
  if (talking) {
    // The static keeps the name lookup to the first call.
    static const int32_t wantBusy = nameOf("WantBusy");
    return wantBusy;
  }
  static const int32_t busy = nameOf("Busy");
  return busy;
}

}  // namespace

// Any existing panel is always removed first, so calling with false only tears it down. A new
// panel is built only when the wanted resource has at least two variants. With 2 variants the
// "ActionPanel2" template is used; with 3 or more, "ActionPanel3", and only the first three
// variants get buttons.
void GClientNode::showActionPanel(bool show) {
  if (actionPanel_) {
    yvo::BaseNode* panel = actionPanel_;
    actionPanel_ = nullptr;
    if (panel->getParent()) panel->getParent()->removeChild(panel);
  }
  yvo::TemplateCollectionNode* templates =
      getSceneManager() ? getSceneManager()->getTemplateCollection() : nullptr;
  if (!show || !templates) return;
  ResourceConfig* wanted = getWantedResource();
  if (!wanted) return;
  const uint32_t n = wanted->specificResources.size();
  if (n <= 1) return;
  yvo::BaseNode* source = templates->findTemplate(nameOf(n < 3 ? "ActionPanel2" : "ActionPanel3"));
  if (!source) return;
  actionPanel_ = source->clone(this, getSceneManager());
  if (!actionPanel_) return;
  actionPanel_->setName(nameOf("ActionPanel"));
  actionPanel_->setVisible(true);
  const uint32_t buttons = n < 3 ? n : 3;
  GGameLevelScene* level = levelScene();
  // rightButton_ falls in [0, buttons): with 5 variants, buttons is 3 and a draw of 7 gives 7 % 3
  // = 1, so Button2 is right. Without a level scene Button1 is right. startOrder compares the
  // clicked button against this value.
  rightButton_ = level ? static_cast<int32_t>(level->getRandom()->nextTwister() % buttons) : 0;
  yvo::BaseNode* glow = childNamed(actionPanel_, nameOf("Glow"));
  if (glow) glow->setVisible(true);
  static const char* const kButtons[] = {"Button1", "Button2", "Button3"};
  for (uint32_t k = 0; k < buttons; ++k) {
    yvo::BaseNode* button = childNamed(actionPanel_, nameOf(kButtons[k]));
    if (!button) continue;
    ResourceConfig* resource = findResource(wanted->specificResources[k]);
    // A variant with no resource config hides its button and gets no glow.
    if (!resource) {
      button->setVisible(false);
      continue;
    }
    if (glow && static_cast<int32_t>(k) == rightButton_) {
      yvo::Vector3d at = button->getPosition();
      // The glow takes the right button's position, nudged 0.1 in z.
      at.z += 0.1f;
      glow->setPosition(at);
    }
    showIconImage(childNamed(button, nameOf("Action")), resource);
  }
}

// Handles only clicks on direct children of the node named "ActionPanel" and returns false for
// anything else. Even when no button matches, the icons are refreshed and the panel is removed.
bool GClientNode::OnActionPanelClicked(yvo::CEventNodeClickFinishedNotify* event) {
  yvo::BaseNode* clicked = event ? event->node : nullptr;
  yvo::BaseNode* parent = clicked ? clicked->getParent() : nullptr;
  if (!parent || parent->getName() != nameOf("ActionPanel")) return false;
  yvo::EventTargetGuard self(this);
  ResourceConfig* wanted = getWantedResource();
  const uint32_t n = wanted ? wanted->specificResources.size() : 0;
  static const char* const kButtons[] = {"Button1", "Button2", "Button3"};
  for (uint32_t k = 0; k < 3; ++k) {
    // The k >= n test keeps a button from indexing past the variants the wish really has.
    if (clicked->getName() != nameOf(kButtons[k]) || k >= n) continue;
    const int32_t picked = wanted->specificResources[k];
    // A "Dance" variant stores "Dance1" to "Dance3" to match the button. startServiceAnimation
    // uses it once, in place of a random dance.
    if (picked == nameOf("Dance")) {
      static const char* const kDances[] = {"Dance1", "Dance2", "Dance3"};
      danceAnimation_ = nameOf(kDances[k]);
    }
    startOrder(picked, static_cast<int32_t>(k));
    break;
  }
  updateWishIcons(false);
  showActionPanel(false);
  return true;
}

// keepImages true skips reloading icon textures and is used by the per-tick refresh. Visibility is
// always rebuilt from scratch: everything is hidden first.
void GClientNode::updateWishIcons(bool keepImages) {
  if (!iconsNode_) return;
  for (uint32_t i = 0; i < iconsNode_->getChildCount(); ++i) {
    iconsNode_->getChild(i)->setVisible(false);
  }
  // Run for every client every frame: each name is looked up once, when first needed.
  const bool talkingFree = talking_ && blockers_.size() == 0;
  if (state_ == kClientOrderOnHold || talkingFree) {
    // A client on hold who is not talking gets "Busy". A client who is talking with no blockers
    // gets "WantBusy", whatever her state.
    if (yvo::BaseNode* busy = childNamed(iconsNode_, busyMarker(talking_))) busy->setVisible(true);
  }
  if (state_ == kClientAtLocation || state_ == kClientWaitingForStaff) {
    static const int32_t wantClick = nameOf("WantClick");
    if (yvo::BaseNode* click = childNamed(iconsNode_, wantClick)) click->setVisible(true);
  }
  static const int32_t iconName = nameOf(content::kWishIcon);
  // While an item request is active, only the request icon gets a resource. The wish item icons
  // stay hidden.
  const bool requestCurrent =
      currentRequest_ >= 0 && static_cast<uint32_t>(currentRequest_) < itemRequests_.size();
  const bool hovered = isHovered() || isLocationHovered();
  // Wish items are shown only when there is a current wish and either the client follows no one in
  // a group or a preview location is set.
  const bool showsItems = currentWish_ && (!previous_ || previewLocation_);
  // The item icons are the first three children; the markers keep what was set above.
  for (uint32_t i = 0; i < iconsNode_->getChildCount(); ++i) {
    yvo::BaseNode* child = iconsNode_->getChild(i);
    const bool isRequestIcon = child->getName() == iconName;
    if (!isRequestIcon && (i >= static_cast<uint32_t>(content::kWishItemIcons) || !showsItems))
      continue;
    int32_t resource = -1;
    ClientWishList* item = nullptr;
    if (requestCurrent) {
      if (isRequestIcon) resource = itemRequests_[static_cast<uint32_t>(currentRequest_)].resource;
    } else if (!isRequestIcon && currentWish_) {
      int32_t index = -1;
      // With a chosen item, slot 0 shows it and later slots show otherItems_ in order. For
      // example, chosenItem_ 2 and otherItems_ {0,1} give children 2, 0, 1. Otherwise the pair
      // indexes are used, or slots map one to one to children.
      if (chosenItem_ != -1) {
        if (i == 0)
          index = chosenItem_;
        else if (i - 1 < otherItems_.size())
          index = otherItems_[i - 1];
      } else if (pairWishIndexes_.size() != 0) {
        if (i < pairWishIndexes_.size()) index = pairWishIndexes_[i];
      } else {
        index = static_cast<int32_t>(i);
      }
      // Indexes past the wish's children leave resource at -1, so that slot stays hidden.
      if (index >= 0 && static_cast<uint32_t>(index) < currentWish_->children.size()) {
        item = currentWish_->children[static_cast<uint32_t>(index)].get();
        resource = item->name;
      }
    }
    if (resource == -1) continue;
    child->setVisible(true);
    ResourceConfig* config = findResource(resource);
    yvo::BaseNode* image = childNamed(child, iconName);
    if (!keepImages && image) {
      auto* sprite = yvo::kind_cast<yvo::SpriteNode>(image);
      const yvo::CAtlasTexture* before = sprite ? sprite->getAtlasTexture() : nullptr;
      showIconImage(image, config);
      // The appear state starts only when the request icon's texture actually changed, so a new
      // request animates once and repeated refreshes don't replay it.
      if (isRequestIcon && sprite && sprite->getAtlasTexture() != before) {
        child->startState(nameOf(content::kStateAppear));
      }
    }
    const float progress = item ? item->serviceProgress : 0.0f;
    const bool first = i == 0 && chosenItem_ != -1;
    yvo::BaseNode* pie = childNamed(child, nameOf(content::kWishProgress));
    // The icon stays visible when the client is hovered, for the request icon, or while its
    // progress is zero and it is slot 0 or nothing is chosen. Once an item is chosen, the other
    // items show only on hover. The chosen one hides after service starts unless hovered.
    if ((progress == 0.0f && (i == 0 || chosenItem_ == -1)) || hovered || isRequestIcon) {
      if (pie) {
        const int32_t total = totalServiceTime();
        // The pie appears only for the chosen slot under hover once progress has begun. Its angle
        // is progress / total × 360, rounded: 1500 of 6000 gives 90.
        if (first && progress > 0.0f && !isRequestIcon && hovered && total > 0) {
          pie->setVisible(true);
          clientsupport::setPieAngles(pie, 0.0f,
                                      std::round(progress / static_cast<float>(total) * 360.0f));
        } else {
          pie->setVisible(false);
        }
      }
    } else {
      child->setVisible(false);
    }
  }
}

// The highlight flag is set when the client is waiting for an item and any carried item equals the
// requested resource. It is recomputed from false on every call.
void GClientNode::updateItemHighlight(const yvo::Array<int32_t>& carriedItems) {
  itemHighlight_ = false;
  if (state_ == kClientWantsItem && currentRequest_ >= 0 &&
      static_cast<uint32_t>(currentRequest_) < itemRequests_.size()) {
    const int32_t wanted = itemRequests_[static_cast<uint32_t>(currentRequest_)].resource;
    for (uint32_t i = 0; i < carriedItems.size(); ++i) {
      if (carriedItems[i] == wanted) itemHighlight_ = true;
    }
  }
  // During a rotation warning the flag is still updated, but the "Item" node keeps its current
  // state.
  if (rotationWarning_) return;
  if (yvo::BaseNode* highlight = childNamed(iconsNode_, nameOf("Item"))) {
    highlight->setState(nameOf(itemHighlight_ ? "HLOn" : "HLOff"));
  }
}

void GClientNode::OnHoveredChanged() {
  // The mouse-over reaction follows the client's own hover only when her location exists and is
  // not itself hovered, or when she follows another client in a group.
  if ((location_ && !location_->isHovered()) || previous_) setMouseOverReaction(isHovered());
  updateWishIcons(false);
  updateHeartIcons();
}

}  // namespace plimova
