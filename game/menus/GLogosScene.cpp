/*
 * Drives the first scene: entering it loads achievements and the dictionary and sets the window
 * title and thousands delimiter, and once the transition ends the first logo from the
 * application's logo list is shown. OnUpdate counts remaining_ down; below zero the next logo is
 * taken, and after the list runs out a final fade of kFinalFadeMs plays before the intro scene is
 * opened. Each new logo starts on Logo2 while Logo1 takes over the picture Logo2 showed, which
 * gives the cross-fade.
 */
#include "game/menus/GLogosScene.h"

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/app/GAchievements.h"
#include "game/app/GApplication.h"
#include "game/app/GLogoList.h"
#include "game/widgets/ThousandsDelimiter.h"

namespace plimova {

namespace {

const char kIntroScene[] = "scenes/IntroScene.zscn";

yvo::SpriteNode* spriteChild(yvo::BaseNode* parent, const char* name) {
  yvo::BaseNode* node =
      parent ? parent->findChildByName(yvo::NameRegistry::intern(name), 1) : nullptr;
  // Null unless the child exists and is a SpriteNode.
  return node && node->isKindOf(yvo::SpriteNode::kTypeId) ? static_cast<yvo::SpriteNode*>(node)
                                                          : nullptr;
}

// Starts Logo1's "Swap" with the picture Logo2 shows now, so the old logo fades out.
void handOver(yvo::SpriteNode* logo1, yvo::SpriteNode* logo2) {
  if (!logo1) return;
  logo1->startState(yvo::NameRegistry::intern("Swap"));
  // logo2 is read without a check: both callers pass it only when it is set.
  logo1->setAtlasTexture(logo2->getAtlasTexture());
}

}  // namespace

GLogosScene::GLogosScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                         yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GLogosScene::~GLogosScene() = default;

const yvo::WString& GLogosScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GLogosScene");
  return *name;
}

yvo::BaseNode* GLogosScene::create(const yvo::NodeCreationContext& context) {
  return new GLogosScene(context);
}

yvo::BaseNode* GLogosScene::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GLogosScene>(parent, sceneManager);
}

const yvo::WString& GLogosScene::getClassName() const {
  return className();
}

const yvo::WString& GLogosScene::getTypeName() const {
  return className();
}

void GLogosScene::OnLoaded() {
  yvo::BaseNode* scene = findChildByName(yvo::NameRegistry::intern("Scene"), 1);
  logo1_ = spriteChild(scene, "Logo1");
  logo2_ = spriteChild(scene, "Logo2");
}

void GLogosScene::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GBaseSceneNode::copyFrom(source, sceneManager);
}

bool GLogosScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  if (event->toScene != this) return false;
  setupTexts();
  return true;
}

bool GLogosScene::OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) {
  if (GBaseSceneNode::OnSceneTransitionEnd(event)) return true;
  if (event->toScene != this) return false;
  showNextLogo();
  return true;
}

bool GLogosScene::sendToChildren(int32_t mode, yvo::CEvent* event) {
  // skipLogo's true marks the press handled, so no child sees it, even on an unskippable logo.
  if (event && event->isKindOf(yvo::CEventInputMouseLeftDown::kTypeId)) return skipLogo(event);
  return GBaseSceneNode::sendToChildren(mode, event);
}

bool GLogosScene::skipLogo(yvo::CEvent*) {
  if (skippable_) {
    // Zero rather than negative: the next update with any elapsed time pushes it below zero and
    // moves on. Clearing skippable_ makes a second click do nothing more.
    remaining_ = 0;
    skippable_ = false;
  }
  return true;
}

bool GLogosScene::OnUpdate(uint32_t elapsed) {
  GBaseSceneNode::OnUpdate(elapsed);
  // Saturating: a long stall must not wrap a short logo into a long one.
  const int64_t left = static_cast<int64_t>(remaining_) - static_cast<int64_t>(elapsed);
  remaining_ = left < INT32_MIN ? INT32_MIN : static_cast<int32_t>(left);
  // Zero still waits; with 500 left and 700 elapsed it becomes -200 and the next logo is due.
  if (remaining_ >= 0) return true;
  GApplication* application = GApplication::getInstance();
  GLogoList* logos = application ? application->getLogoList() : nullptr;
  // Another logo is due while the list has entries, and once more when it is empty but the final
  // fade has not started; after that fade expires the intro opens.
  if ((logos && !logos->isEmpty()) || !finished_) {
    showNextLogo();
    return true;
  }
  if (!showModalFromFile(kIntroScene, false, stateNavFrom(), stateNavTo()) &&
      !introFailureLogged_) {
    introFailureLogged_ = true;
    yvo::CLogWriter::getInstance()->log(yvo::String("Could not load scene: ") + kIntroScene, 3);
  }
  // remaining_ stays below zero, which is why each later update reaches this point again.
  return false;
}

bool GLogosScene::showNextLogo() {
  GApplication* application = GApplication::getInstance();
  GLogoList* logos = application ? application->getLogoList() : nullptr;
  if (!logos || logos->isEmpty()) {
    if (logo2_) {
      handOver(logo1_, logo2_);
      // After its picture has passed to Logo1, Logo2 is emptied so the final fade leaves no logo
      // behind.
      logo2_->setAtlasTexture(nullptr);
    }
    finished_ = true;
    remaining_ = kFinalFadeMs;
    return false;
  }
  // Copied before removeFirst drops it from the list.
  const GLogoEntry entry = logos->getLogo(0);
  yvo::CContentManager* content = application->getContentManager();
  yvo::RefPointer<yvo::IContent> loaded;
  if (content) {
    loaded = yvo::RefPointer<yvo::IContent>::adopt(
        content->load(yvo::kContentTypeAtlasTexture, yvo::WString(entry.image.c_str()), true));
  }
  // A failed load or content of another type leaves a null image: the slot is still timed, just
  // with no picture.
  yvo::CAtlasTexture* image = loaded && loaded->getTypeCode() == yvo::CAtlasTexture::kContentType
                                  ? static_cast<yvo::CAtlasTexture*>(loaded.get())
                                  : nullptr;
  remaining_ = entry.time;
  skippable_ = entry.skippable;
  logos->removeFirst();
  if (logo2_) {
    // handOver must run before setAtlasTexture below, because it reads the picture Logo2 is about
    // to lose.
    handOver(logo1_, logo2_);
    // Swap0 when Logo2 was still empty, as for the very first logo; Swap otherwise.
    logo2_->startState(yvo::NameRegistry::intern(logo2_->getAtlasTexture() ? "Swap" : "Swap0"));
    logo2_->setAtlasTexture(image);
  }
  return true;
}

void GLogosScene::setupTexts() {
  yvo::CYVODevice* device = yvo::getDevice();
  GApplication* application = GApplication::getInstance();
  yvo::CProfileManager* profiles = device ? device->getProfileManager() : nullptr;
  yvo::CProfile* player = profiles ? profiles->getActiveProfile() : nullptr;
  if (player && application && application->getAchievements()) {
    application->getAchievements()->load(player->getString("AchievementsProgress"),
                                         player->getString("AchievementsViewState"));
  }

  yvo::CDictionary* dictionary = yvo::CEngineServices::getInstance()->getDictionary();
  yvo::IFilesManager* files = device ? device->getFilesManager() : nullptr;
  if (files && dictionary) {
    if (yvo::IXmlStreamReader* reader = files->openXmlReaderAt(u"strings/Dictionary.xml")) {
      dictionary->load(reader);
      reader->release();
    }
  }

  yvo::WString title = dictionary ? dictionary->getText("TitleName") : yvo::WString();
  // Falls back to a fixed title when the dictionary is missing or has no TitleName text.
  if (title.size() == 0) title = u"Quelstrand";
  if (device) {
    if (device->getSettings()) device->getSettings()->setStringW("TitleCaption", title);
    device->setTitleText(title);
  }

  static const char16_t kDelimiterKey[] = u"%ThousandsDelimiter%";
  const yvo::WString delimiter =
      dictionary ? dictionary->expandText(kDelimiterKey) : yvo::WString(kDelimiterKey);
  // The key comes back unchanged when the dictionary cannot expand it; that, or an empty result,
  // falls back to a space, otherwise the first character is used.
  if (delimiter.size() == 0 || delimiter == kDelimiterKey) {
    setThousandsDelimiter(u' ');
  } else {
    setThousandsDelimiter(delimiter.c_str()[0]);
  }
}

}  // namespace plimova
