/*
 * Shows a debug text over the scene with the frame rate and the application's last step time.
 * Entering the scene creates a TextNode child through the node factory and gives it a font, and
 * each update then rewrites its text. statsText_ stays null until that creation succeeds, and
 * updates skip the text until then and whenever there is no video driver.
 */
#include "game/menus/GDebugStatsScene.h"

#include "engine/device/content/CContentManager.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/video/IVideoDriver.h"
#include "engine/widgets/IFont.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GApplication.h"

namespace plimova {

GDebugStatsScene::GDebugStatsScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                                   yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GDebugStatsScene::~GDebugStatsScene() = default;

const yvo::WString& GDebugStatsScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GDebugStatsScene");
  return *name;
}

yvo::BaseNode* GDebugStatsScene::create(const yvo::NodeCreationContext& context) {
  return new GDebugStatsScene(context);
}

yvo::BaseNode* GDebugStatsScene::clone(yvo::BaseNode* parent,
                                       yvo::ISceneManager* sceneManager) const {
  return cloneAs<GDebugStatsScene>(parent, sceneManager);
}

const yvo::WString& GDebugStatsScene::getClassName() const {
  return className();
}

const yvo::WString& GDebugStatsScene::getTypeName() const {
  return className();
}

void GDebugStatsScene::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GBaseSceneNode::copyFrom(source, sceneManager);
}

bool GDebugStatsScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  if (event->toScene != this) return false;
  // Cleared first, so a failed creation leaves no earlier text node being updated.
  statsText_ = nullptr;
  yvo::NodeFactory* factory = yvo::CEngineServices::getInstance()->getNodeFactory();
  yvo::BaseNode* node =
      factory ? factory->createNode(u"TextNode", yvo::NodeCreationContext()) : nullptr;
  if (!node) return true;
  // A factory result of another kind is released, and no text is shown.
  if (!node->isKindOf(yvo::TextNode::kTypeId)) {
    node->release();
    return true;
  }
  // statsText_ keeps the factory's reference while the node is also added to this scene as a
  // child.
  statsText_ = yvo::RefPointer<yvo::TextNode>::adopt(static_cast<yvo::TextNode*>(node));
  addChild(node);
  node->setPivotPoint(yvo::Vector2d(0.0f, 0.0f));
  node->setPosition(yvo::Vector3d(0.0f, 0.0f, 0.0f));
  statsText_->setText(u"0");
  if (yvo::CContentManager* content = getContext().contentManager) {
    auto font = yvo::RefPointer<yvo::IContent>::adopt(
        content->load(yvo::IFont::kContentType, u"scenes/fonts/arial18.zfnt", false));
    // A failed load, or content of another type, leaves the text without this font.
    if (font && font->getTypeCode() == yvo::IFont::kContentType) {
      statsText_->setFont(static_cast<yvo::IFont*>(font.get()));
    }
  }
  return true;
}

bool GDebugStatsScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  return GBaseSceneNode::OnClickFinishedNotify(event);
}

yvo::WString GDebugStatsScene::formatStats(int32_t fps, uint32_t stepMs) {
  yvo::WString text(u"fps: ");
  text.append(fps);
  text.append(u"\nms:");
  // Pads the step time to three characters: 7 gives "ms:  7", 42 gives "ms: 42" and 150 gives
  // "ms:150". So formatStats(60, 7) yields "fps: 60", a newline, then "ms:  7".
  if (stepMs < 100) text.appendChar(u' ');
  if (stepMs < 10) text.appendChar(u' ');
  text.append(stepMs);
  return text;
}

bool GDebugStatsScene::OnUpdate(uint32_t elapsed) {
  // The base result is ignored; this node always returns true.
  GBaseSceneNode::OnUpdate(elapsed);
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
  GApplication* application = GApplication::getInstance();
  if (statsText_ && driver) {
    statsText_->setText(
        formatStats(driver->getFps(), application ? application->getLastElapsedMs() : 0));
  }
  return true;
}

}  // namespace plimova
