#pragma once

#include "game/level/GStaffNode.h"

namespace plimova {

// The heroine the player directs: a two-handed worker whose every visit is numbered on the
// locations, who walks diagonally and never walks home.
class GHeroNode : public GStaffNode {
  YVO_TYPE(GStaffNode, 1149)

 public:
  GHeroNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
            yvo::ISceneManager* sceneManager = nullptr);
  ~GHeroNode() override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using GStaffNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;

  void playMoveAnimation(const yvo::Vector2d& direction) override;
  void OnWalkFinished() override;
  void setLocation(GLocationNode* location) override;
  void dropLastQueued() override;
  void clearQueue() override;
  void serveClientNow(GClientNode* client) override;
  void resetWorkAnimation() override;
  void OnClientReleased(GClientNode* client) override;
  void walkToNextLocation() override;
  void OnVisitDone(GLocationNode* location) override;
  void playStandAnimation() override;

  bool isRepositioning() const { return reposition_; }

 protected:
  // What her hands hold, as her states name it: "", "R" (hand 0), "L" (hand 1) or "LR".
  const char* handsSuffix() const;

  // Set while she walks back to her place after a client released her.
  bool reposition_ = false;
};

// The node when it is a heroine; null-safe.
GHeroNode* castToGHeroNode(yvo::BaseNode* node);

}  // namespace plimova
