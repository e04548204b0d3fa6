#include "tests/support/LevelLayoutCheck.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/RenderEntry.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "game/content/GContentContract.h"
#include "game/level/GCharacterNode.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/GSuperPadNode.h"
#include "game/widgets/GSectorSpriteNode.h"

namespace plimova {
namespace testing {

namespace {

// Shared by less than this much either way, two rectangles only touch.
constexpr float kTouch = 1.0f;

std::string nameOf(const yvo::BaseNode* node) {
  return node ? yvo::NameRegistry::getName(node->getName()).c_str() : "-";
}

// The node's name with those of its parents up to the level, for the fault lines.
std::string pathOf(const yvo::BaseNode* node, const yvo::BaseNode* stop) {
  std::string path = nameOf(node);
  for (node = node ? node->getParent() : nullptr; node && node != stop; node = node->getParent()) {
    path = nameOf(node) + "/" + path;
  }
  return path;
}

ScreenRect transformedBounds(const yvo::BaseNode* node) {
  const yvo::Vector3d& size = node->getBounds();
  yvo::Vector3d corners[4] = {yvo::Vector3d(0.0f, 0.0f, 0.0f), yvo::Vector3d(size.x, 0.0f, 0.0f),
                              yvo::Vector3d(0.0f, size.y, 0.0f),
                              yvo::Vector3d(size.x, size.y, 0.0f)};
  ScreenRect rect;
  for (int32_t i = 0; i < 4; ++i) {
    node->getAbsoluteTransform().transformPoint(corners[i]);
    if (i == 0) rect = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    rect.left = std::min(rect.left, corners[i].x);
    rect.top = std::min(rect.top, corners[i].y);
    rect.right = std::max(rect.right, corners[i].x);
    rect.bottom = std::max(rect.bottom, corners[i].y);
  }
  return rect;
}

// What one entry of the render list covers, and whether it shows at all.
bool drawnRect(yvo::BaseNode* node, ScreenRect& rect, bool& opaque) {
  if (auto* sprite = yvo::kind_cast<yvo::SpriteNode>(node)) {
    if (!sprite->getAtlasTexture()) return false;
    const yvo::BatchQuad& quad = sprite->getQuad();
    rect = {quad.vertices[0].x, quad.vertices[0].y, quad.vertices[0].x, quad.vertices[0].y};
    for (const yvo::Vertex2D& v : quad.vertices) {
      rect.left = std::min(rect.left, v.x);
      rect.top = std::min(rect.top, v.y);
      rect.right = std::max(rect.right, v.x);
      rect.bottom = std::max(rect.bottom, v.y);
    }
    opaque = quad.vertices[0].color.getAlpha() > 0;
    return !rect.empty();
  }
  if (auto* pie = yvo::kind_cast<GSectorSpriteNode>(node)) {
    const yvo::Array<yvo::Vertex2D>& corners = pie->getTriangleVertices();
    if (!pie->getAtlasTexture() || corners.size() < 3) return false;
    rect = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const yvo::Vertex2D& v : corners) {
      rect.left = std::min(rect.left, v.x);
      rect.top = std::min(rect.top, v.y);
      rect.right = std::max(rect.right, v.x);
      rect.bottom = std::max(rect.bottom, v.y);
    }
    opaque = corners[0].color.getAlpha() > 0;
    return !rect.empty();
  }
  if (auto* text = yvo::kind_cast<yvo::TextNode>(node)) {
    if (text->getText().empty()) return false;
  }
  if (node->getBounds().x <= 0.0f || node->getBounds().y <= 0.0f) return false;
  rect = transformedBounds(node);
  opaque = node->getAbsoluteColor().getAlpha() > 0;
  return !rect.empty();
}

struct Drawn {
  yvo::BaseNode* node = nullptr;
  ScreenRect rect;
  bool opaque = false;
  bool overlay = false;
  bool effect = false;
  const GCharacterNode* owner = nullptr;
  // For a client's labels: the label the node belongs to (her hearts row, a bubble, her
  // name); null for the parts of a figure and for everything else.
  const yvo::BaseNode* label = nullptr;
  // A part of the figure itself (not its shadow).
  bool figure = false;
};

void describe(Drawn& drawn, const yvo::BaseNode* effects) {
  const yvo::BaseNode* child = nullptr;
  for (const yvo::BaseNode* node = drawn.node; node; child = node, node = node->getParent()) {
    if (effects && node == effects) drawn.effect = true;
    auto* character = yvo::kind_cast<GCharacterNode>(const_cast<yvo::BaseNode*>(node));
    if (!character) continue;
    drawn.owner = character;
    if (!child) return;
    if (yvo::kind_cast<yvo::SpriteNode>(const_cast<yvo::BaseNode*>(child))) {
      drawn.figure = nameOf(child) != "Shadow";
      return;
    }
    auto* client = yvo::kind_cast<GClientNode>(character);
    if (!client) return;
    drawn.label = child;
    if (child == client->getIconsNode()) {
      // Each item of the icon row is a label of its own.
      for (const yvo::BaseNode* inner = drawn.node; inner && inner != child;
           inner = inner->getParent()) {
        drawn.label = inner;
      }
      // The highlight is the halo round the asked item's bubble: one label with it.
      static const int32_t highlight = yvo::NameRegistry::intern("Item");
      static const int32_t request = yvo::NameRegistry::intern(content::kWishIcon);
      if (drawn.label != child && drawn.label->getName() == highlight) {
        if (const yvo::BaseNode* bubble = child->findChildByName(request, 1)) drawn.label = bubble;
      }
    }
    return;
  }
}

// A client standing on a place of the queue.
bool isQueued(const GCharacterNode* character, const GGameLevelScene* level) {
  if (!yvo::kind_cast<GClientNode>(const_cast<GCharacterNode*>(character))) return false;
  const float x = character->getAbsoluteTransform()[12];
  const float y = character->getAbsoluteTransform()[13];
  for (const GLocationNode* place : level->getQueuePlaces()) {
    const float dx = place->getAbsoluteTransform()[12] - x;
    const float dy = place->getAbsoluteTransform()[13] - y;
    if (dx * dx + dy * dy < 4.0f) return true;
  }
  return false;
}

// One of the client's wish bubbles: an item of her wish or the item she asks for.
bool isBubble(const yvo::BaseNode* label, const GClientNode* client) {
  const yvo::BaseNode* icons = client ? client->getIconsNode() : nullptr;
  if (!label || !icons || label->getParent() != icons) return false;
  static const int32_t request = yvo::NameRegistry::intern(content::kWishIcon);
  if (label->getName() == request) return true;
  for (uint32_t i = 0; i < icons->getChildCount() && i < content::kWishItemIcons; ++i) {
    if (icons->getChild(i) == label) return true;
  }
  return false;
}

// The same client, or two clients linked in one group (the group's wish floats over it).
bool inOneGroup(const GClientNode* a, const GClientNode* b) {
  for (const GClientNode* c = a; c; c = c->getNext()) {
    if (c == b) return true;
  }
  for (const GClientNode* c = a->getPrevious(); c; c = c->getPrevious()) {
    if (c == b) return true;
  }
  return false;
}

// Two dancers on one super pad stand 60 units apart by the pad's rule, closer than a row of
// hearts is wide: each row may reach over the partner's body, never a bubble.
bool sharePad(const GClientNode* a, const GClientNode* b) {
  return a->getLocation() && a->getLocation() == b->getLocation() &&
         yvo::kind_cast<GSuperPadNode>(a->getLocation()) != nullptr;
}

// Where a bubble reads as the client's own: beside her face and up to a stack's height above
// it, out over the lane to her right where her own bubbles stand. Beside her face a bubble is
// taken for hers whichever head its tail points to; lower, beside her body, it reads as the
// wish of the client whose head stands under it; higher, over the face of a client waiting
// behind her, as that client's.
std::vector<ScreenRect> headColumns(const std::vector<const GClientNode*>& clients) {
  std::vector<ScreenRect> columns;
  for (const GClientNode* client : clients) {
    ScreenRect column = LevelLayoutCheck::ownRect(client);
    column.bottom = column.top + (column.bottom - column.top) / 3.0f;
    column.top -= LevelLayoutCheck::kStackHeight;
    yvo::BaseNode* icons = client->getIconsNode();
    for (uint32_t i = 0; icons && i < icons->getChildCount() && i < content::kWishItemIcons; ++i) {
      ScreenRect rect;
      bool opaque = false;
      if (drawnRect(icons->getChild(i), rect, opaque)) {
        column.right = std::max(column.right, rect.right);
      }
    }
    columns.push_back(column);
  }
  for (size_t i = 0; i < columns.size(); ++i) {
    const ScreenRect whole = columns[i];
    const float head = LevelLayoutCheck::ownRect(clients[i]).top;
    for (const ScreenRect& other : columns) {
      const bool inLane =
          std::min(whole.right, other.right) - std::max(whole.left, other.left) > kTouch;
      if (inLane && other.bottom > whole.top && other.bottom <= head) {
        columns[i].top = std::max(columns[i].top, other.bottom);
      }
    }
  }
  return columns;
}

bool isHeartsRow(const yvo::BaseNode* label) {
  static const int32_t hearts = yvo::NameRegistry::intern("ClientHearts");
  return label && label->getName() == hearts;
}

bool isPassing(const GCharacterNode* character, const GGameLevelScene* level) {
  if (!character) return false;
  if (character->getPath().size() > 0) return true;
  return level->getHeldClient() == character;
}

}  // namespace

bool ScreenRect::overlaps(const ScreenRect& other) const {
  return std::min(right, other.right) - std::max(left, other.left) > kTouch &&
         std::min(bottom, other.bottom) - std::max(top, other.top) > kTouch;
}

void ScreenRect::unite(const ScreenRect& other) {
  if (empty()) {
    *this = other;
    return;
  }
  left = std::min(left, other.left);
  top = std::min(top, other.top);
  right = std::max(right, other.right);
  bottom = std::max(bottom, other.bottom);
}

std::string ScreenRect::text() const {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.0f,%.0f)-(%.0f,%.0f)", left, top, right, bottom);
  return buffer;
}

LevelLayoutCheck::LevelLayoutCheck(GGameLevelScene* level) : level_(level) {}

void LevelLayoutCheck::addOverlay(yvo::BaseNode* layer) {
  if (layer) overlays_.push_back(layer);
}

void LevelLayoutCheck::addKeepOut(const std::string& name, const ScreenRect& rect) {
  keepOuts_.emplace_back(name, rect);
}

ScreenRect LevelLayoutCheck::ownRect(const GCharacterNode* character) {
  const float x = character->getAbsoluteTransform()[12];
  const float y = character->getAbsoluteTransform()[13];
  const yvo::Vector3d& size = character->getBounds();
  return {x - size.x / 2.0f, y - size.y, x + size.x / 2.0f, y};
}

int32_t LevelLayoutCheck::countQueued() const {
  int32_t count = 0;
  yvo::ControlNode* characters = level_ ? level_->getCharactersNode() : nullptr;
  for (uint32_t i = 0; characters && i < characters->getChildCount(); ++i) {
    auto* character = yvo::kind_cast<GCharacterNode>(characters->getChild(i));
    if (character && !isPassing(character, level_) && isQueued(character, level_)) ++count;
  }
  return count;
}

std::vector<std::string> LevelLayoutCheck::check(const std::string& moment) const {
  return run(moment, true);
}

std::vector<std::string> LevelLayoutCheck::checkBubbles(const std::string& moment) const {
  return run(moment, false);
}

std::vector<std::string> LevelLayoutCheck::run(const std::string& moment, bool all) const {
  std::vector<std::string> faults;
  if (!level_) return {moment + ": no level"};
  const yvo::BaseNode* effects =
      level_->findChildByName(yvo::NameRegistry::intern(content::kEffectsHolder), 1);

  // Everything drawn, in the order it is drawn.
  std::vector<Drawn> drawn;
  auto collect = [&](yvo::BaseNode* root, bool overlay) {
    yvo::RenderList list;
    root->collectRenderables(list);
    yvo::sortRenderEntries(list, true);
    for (uint32_t i = 0; i < list.size(); ++i) {
      Drawn entry;
      entry.node = list[i].node;
      if (!drawnRect(entry.node, entry.rect, entry.opaque)) continue;
      entry.overlay = overlay;
      describe(entry, effects);
      drawn.push_back(entry);
    }
  };
  collect(level_, false);
  for (yvo::BaseNode* layer : overlays_) collect(layer, true);

  std::vector<const GCharacterNode*> standing;
  yvo::ControlNode* characters = level_->getCharactersNode();
  for (uint32_t i = 0; characters && i < characters->getChildCount(); ++i) {
    auto* character = yvo::kind_cast<GCharacterNode>(characters->getChild(i));
    if (character && character->isVisible() && !isPassing(character, level_)) {
      standing.push_back(character);
    }
  }
  auto fault = [&](const std::string& line) { faults.push_back(moment + ": " + line); };

  for (const GCharacterNode* character : standing) {
    if (!all) break;
    const std::string who = nameOf(character);
    // (a) Over the upper third of her own rectangle, once her figure is drawn.
    size_t figureAt = drawn.size();
    for (size_t i = 0; i < drawn.size(); ++i) {
      if (drawn[i].owner == character && drawn[i].figure && drawn[i].opaque) {
        figureAt = i;
        break;
      }
    }
    ScreenRect face = ownRect(character);
    face.bottom = face.top + (face.bottom - face.top) / 3.0f;
    for (size_t i = figureAt + 1; i < drawn.size(); ++i) {
      const Drawn& over = drawn[i];
      if (over.owner == character || over.effect || (!over.opaque && !over.overlay)) continue;
      if (isPassing(over.owner, level_)) continue;
      if (over.rect.overlaps(face)) {
        fault(pathOf(over.node, level_) + " " + over.rect.text() + " is drawn over the face of " +
              who + " " + face.text());
      }
    }
    // (c) All she shows is on the screen.
    for (const Drawn& part : drawn) {
      if (part.owner != character || !part.opaque) continue;
      if (part.rect.left < -0.5f || part.rect.top < -0.5f ||
          part.rect.right > kScreenWidth + 0.5f || part.rect.bottom > kScreenHeight + 0.5f) {
        fault(pathOf(part.node, level_) + " " + part.rect.text() + " leaves the screen");
      }
    }
  }

  // (b) The labels of each standing client, and of all of them together.
  struct Label {
    const GCharacterNode* owner;
    const yvo::BaseNode* node;
    ScreenRect rect;
  };
  std::vector<Label> labels;
  std::map<const yvo::BaseNode*, size_t> labelAt;
  for (const Drawn& part : drawn) {
    if (!part.label || !part.opaque) continue;
    if (std::find(standing.begin(), standing.end(), part.owner) == standing.end()) continue;
    auto found = labelAt.find(part.label);
    if (found == labelAt.end()) {
      labelAt[part.label] = labels.size();
      labels.push_back({part.owner, part.label, part.rect});
    } else {
      labels[found->second].rect.unite(part.rect);
    }
  }
  for (size_t i = 0; all && i < labels.size(); ++i) {
    for (size_t j = i + 1; j < labels.size(); ++j) {
      if (labels[i].owner != labels[j].owner &&
          (!isQueued(labels[i].owner, level_) || !isQueued(labels[j].owner, level_))) {
        continue;
      }
      if (!labels[i].rect.overlaps(labels[j].rect)) continue;
      fault(nameOf(labels[i].owner) + "/" + nameOf(labels[i].node) + " " + labels[i].rect.text() +
            " overlaps " + nameOf(labels[j].owner) + "/" + nameOf(labels[j].node) + " " +
            labels[j].rect.text());
    }
  }

  // (d) Bubbles just above their owner's head and over no other client; hearts over none.
  std::vector<const GClientNode*> clients;
  for (const GCharacterNode* character : standing) {
    if (auto* client = yvo::kind_cast<GClientNode>(const_cast<GCharacterNode*>(character))) {
      clients.push_back(client);
    }
  }
  const std::vector<ScreenRect> columns = headColumns(clients);
  for (const GClientNode* client : clients) {
    ScreenRect bubbles;
    for (const Label& label : labels) {
      if (label.owner != client) continue;
      const bool bubble = isBubble(label.node, client);
      if (bubble) bubbles.unite(label.rect);
      if (!bubble && !isHeartsRow(label.node)) continue;
      for (size_t k = 0; k < clients.size(); ++k) {
        const GClientNode* other = clients[k];
        if (inOneGroup(client, other)) continue;
        if (label.rect.overlaps(ownRect(other))) {
          if (!bubble && sharePad(client, other)) continue;
          fault(nameOf(client) + "/" + nameOf(label.node) + " " + label.rect.text() +
                " floats over " + nameOf(other) + " " + ownRect(other).text());
          continue;
        }
        // A stack that rises beside another head reads as hers as much as its owner's. The
        // super pad's two dancers stand 60 units apart by the pad's rule, so the left one's
        // bubble always stands over her partner's column: left to the pad's own layout.
        if (sharePad(client, other)) continue;
        const ScreenRect& column = columns[k];
        if (bubble && label.rect.overlaps(column)) {
          fault(nameOf(client) + "/" + nameOf(label.node) + " " + label.rect.text() +
                " rises beside another client's head: " + nameOf(other) + " " + column.text());
        }
      }
    }
    if (bubbles.empty()) continue;
    const float gap = ownRect(client).top - bubbles.bottom;
    if (gap < -0.5f || gap > kBubbleGapMax + 0.5f) {
      char text[48];
      std::snprintf(text, sizeof text, "%.0f", gap);
      fault(nameOf(client) + "'s bubbles " + bubbles.text() + " stand " + text +
            " px above her head " + ownRect(client).text());
    }
  }

  // (e) Nothing of a standing client under a part of the screen drawn over the level.
  for (const auto& keepOut : all ? keepOuts_ : decltype(keepOuts_)()) {
    for (const Drawn& part : drawn) {
      if (!part.opaque || !part.owner ||
          !yvo::kind_cast<GClientNode>(const_cast<GCharacterNode*>(part.owner)))
        continue;
      if (std::find(standing.begin(), standing.end(), part.owner) == standing.end()) continue;
      if (!part.rect.overlaps(keepOut.second)) continue;
      fault(pathOf(part.node, level_) + " " + part.rect.text() + " lies under " + keepOut.first +
            " " + keepOut.second.text());
    }
  }
  return faults;
}

}  // namespace testing
}  // namespace plimova
