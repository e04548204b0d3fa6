// Whether the club reads as a player sees it: what the level draws, in the order it draws it,
// held against the characters it shows. Built on the render list of the level's node tree, so
// a template's parts, the depth of each place and the tint that hides a node all count as the
// screen shows them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace yvo {
class BaseNode;
}

namespace plimova {

class GCharacterNode;
class GGameLevelScene;

namespace testing {

// A rectangle of the screen: left, top, right, bottom.
struct ScreenRect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  bool empty() const { return right <= left || bottom <= top; }
  // More than a pixel shared both ways: edges that touch do not count.
  bool overlaps(const ScreenRect& other) const;
  void unite(const ScreenRect& other);
  std::string text() const;
};

class LevelLayoutCheck {
 public:
  static constexpr float kScreenWidth = 1024.0f;
  static constexpr float kScreenHeight = 768.0f;

  explicit LevelLayoutCheck(GGameLevelScene* level);

  // The farthest a client's wish bubbles may float above the top of her own rectangle: room
  // for her hearts row and for a bubble's pop as it appears.
  static constexpr float kBubbleGapMax = 40.0f;
  // How far above a client's head a bubble still reads as hers: three wishes' bubbles stood
  // one above the other, however her own are laid out.
  static constexpr float kStackHeight = 250.0f;

  // A layer drawn over the whole level (the tutorial's arrows): its nodes count as level
  // nodes drawn last, shown whatever their tint, since they fade in.
  void addOverlay(yvo::BaseNode* layer);
  void clearOverlays() { overlays_.clear(); }
  // A part of the screen drawn over the level by the play scene (a button): nothing a standing
  // client shows may lie under it.
  void addKeepOut(const std::string& name, const ScreenRect& rect);

  // Checks the level as it is drawn now and returns one line per fault, naming the moment:
  // (a) a node drawn after a standing character's figure over the upper third of the
  //     character's own rectangle, unless it is the character's own (icons, hearts) or earned
  //     money rising from the place it was earned;
  // (b) two labels of one client (hearts row, each wish bubble, name, bars) overlapping, or
  //     labels of two clients waiting on places of the queue overlapping;
  // (c) anything a standing character shows outside the screen;
  // (d) a standing client's wish bubbles not just above her head (their lower edge from 0 to
  //     kBubbleGapMax above the top of her rectangle), or a bubble or hearts row of hers over
  //     the rectangle of another standing client, or a bubble of hers beside that client's
  //     head: from the foot of her face up by kStackHeight (no higher than the face of a
  //     client waiting behind her), out to the right edge of her own bubbles; not one linked
  //     with her in a group (nor her partner on a super pad, for the column);
  // (e) anything a standing client shows under a keep-out part of the screen.
  // Walking and dragged characters are passing through and are left out, both as what is
  // covered and as what covers.
  std::vector<std::string> check(const std::string& moment) const;
  // Rule (d) alone.
  std::vector<std::string> checkBubbles(const std::string& moment) const;

  // Clients standing on places of the queue now.
  int32_t countQueued() const;

  // The character's own rectangle: its bounds standing on its feet.
  static ScreenRect ownRect(const GCharacterNode* character);

 private:
  std::vector<std::string> run(const std::string& moment, bool all) const;

  GGameLevelScene* level_;
  std::vector<yvo::BaseNode*> overlays_;
  std::vector<std::pair<std::string, ScreenRect>> keepOuts_;
};

}  // namespace testing
}  // namespace plimova
