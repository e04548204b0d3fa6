#pragma once

#include <cstdint>

#include "game/app/GBaseSceneNode.h"

namespace yvo {
class TextNode;
}

namespace plimova {

class ClientConfig;
class GClientNode;

// The card that presents a kind of client a level brings in for the first time: its name,
// description, patience and features, with a copy of the client standing on the card and
// playing its idle animation every few seconds.
class GGameNewClientScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1115)

 public:
  static constexpr float kStandIntervalMs = 5000.0f;

  GGameNewClientScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                      yvo::ISceneManager* sceneManager = nullptr);
  ~GGameNewClientScene() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;
  bool OnUpdate(uint32_t elapsed) override;

  // Fills the card for a client kind; null does nothing. The copy wears one of the day's
  // colours (1 to `colors`, at most 5), as the kind's dancers arrive in them.
  void setClient(ClientConfig* config, int32_t colors);

  // 0 impatient, 1 moderate, 2 patient.
  static int32_t patienceClass(int32_t patienceLevel);

  yvo::TextNode* getNameText() const { return nameText_; }
  yvo::TextNode* getDescText() const { return descText_; }
  yvo::TextNode* getPatienceText() const { return patienceText_; }
  yvo::BaseNode* getFeaturesLabel() const { return featuresLabel_; }
  yvo::TextNode* getFeaturesText() const { return featuresText_; }
  yvo::BaseNode* getClientHolder() const { return clientHolder_; }
  GClientNode* getClientCopy() const { return clientCopy_; }
  float getStandTimerMs() const { return standTimerMs_; }

 private:
  yvo::TextNode* nameText_ = nullptr;
  yvo::TextNode* descText_ = nullptr;
  yvo::TextNode* patienceText_ = nullptr;
  yvo::BaseNode* featuresLabel_ = nullptr;
  yvo::TextNode* featuresText_ = nullptr;
  yvo::BaseNode* clientHolder_ = nullptr;
  GClientNode* clientCopy_ = nullptr;
  float standTimerMs_ = 0.0f;
};

}  // namespace plimova
