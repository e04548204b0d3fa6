#include "tests/support/HitTestingOpenGL.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/device/core/CDeviceParameters.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/RenderEntry.h"
#include "engine/scene/SceneManager.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/widgets/NineGridSpriteNode.h"
#include "engine/widgets/ParticleSystemNode.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "game/widgets/GEllipseSectorNode.h"
#include "game/widgets/GSectorSpriteNode.h"
#include "tests/support/FakeDriverTexture.h"

namespace plimova {
namespace testing {

using namespace yvo;

namespace {

// A texture that keeps the image it was made from.
class ImageTexture : public test::FakeDriverTexture {
 public:
  explicit ImageTexture(CSoftwareImage* image)
      : FakeDriverTexture(image->getColorFormat(), image->getWidth(), image->getHeight()),
        image_(RefPointer<CSoftwareImage>::retain(image)) {}
  CSoftwareImage* getSourceImage() const override { return image_.get(); }

 private:
  RefPointer<CSoftwareImage> image_;
};

// The nodes whose own draw draws them alone: a clipped group among them gathers nothing more.
bool drawsAlone(BaseNode& node) {
  return dynamic_cast<SpriteNode*>(&node) || dynamic_cast<NineGridSpriteNode*>(&node) ||
         dynamic_cast<TextNode*>(&node) || dynamic_cast<ParticleSystemNode*>(&node) ||
         dynamic_cast<GEllipseSectorNode*>(&node) || dynamic_cast<GSectorSpriteNode*>(&node);
}

bool depthSorting(const BaseNode& node) {
  const ISceneManager* manager = node.getSceneManager();
  return manager && manager->isDepthSorting();
}

void gatherDrawOf(BaseNode& node);

// Whether drawing the node gathers more: a scene manager its scene, a clipped group its
// children (but for the nodes that draw themselves alone).
bool gathersMore(BaseNode& node) {
  if (kind_cast<SceneManager>(&node)) return true;
  return node.isChildrenClipped() && !drawsAlone(node);
}

// Gathers what drawing the entries gathers, in the order they are drawn: sorted when drawing
// sorts them, since what a node does when first gathered may depend on who came first. Only
// the entries that gather more have an order that matters; sorting them alone gives the order
// the sort of the whole list gives them, unless two of them are equal to it, whose order then
// depends on every entry: only then is the whole list sorted, as drawing does.
void gatherEntries(RenderList& list, bool sorted) {
  std::vector<RenderEntry> more;
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (gathersMore(*list[i].node)) more.push_back(list[i]);
  }
  if (sorted && more.size() >= 2) {
    std::sort(more.begin(), more.end());
    bool tied = false;
    for (size_t i = 1; i < more.size(); ++i) tied = tied || !(more[i - 1] < more[i]);
    if (tied) {
      list.sort();
      more.clear();
      for (uint32_t i = 0; i < list.size(); ++i) {
        if (gathersMore(*list[i].node)) more.push_back(list[i]);
      }
    }
  }
  for (const RenderEntry& entry : more) gatherDrawOf(*entry.node);
}

// What drawing the node gathers: a scene manager its scene; a clipped group its children (a
// control its template first, drawn in their gathered order; any other group sorts them).
void gatherDrawOf(BaseNode& node) {
  if (auto* manager = kind_cast<SceneManager>(&node)) return gatherLikeADrawnFrame(*manager);
  RenderList list;
  auto* control = dynamic_cast<ControlNode*>(&node);
  if (control && control->getTemplateRoot()) control->getTemplateRoot()->collectRenderables(list);
  for (uint32_t i = 0; i < node.getChildCount(); ++i) node.getChild(i)->collectRenderables(list);
  gatherEntries(list, !control && depthSorting(node));
}

}  // namespace

void gatherLikeADrawnFrame(BaseNode& scene) {
  if (scene.isTransformDirty()) scene.updateAbsoluteTransform();
  if (scene.isColorDirty()) scene.updateAbsoluteColor();
  RenderList list;
  for (uint32_t i = 0; i < scene.getChildCount(); ++i) scene.getChild(i)->collectRenderables(list);
  auto* manager = kind_cast<SceneManager>(&scene);
  gatherEntries(list, manager && manager->isDepthSorting());
}

HitTestingOpenGL::HitTestingOpenGL(const CDeviceParameters& parameters)
    : CNullDriver(parameters, nullptr) {}

IDriverTexture* HitTestingOpenGL::createTextureFromImage(CSoftwareImage* image) {
  if (!image) return nullptr;
  if (getTextureCreationFlag(kTextureReleaseSourceImage)) {
    return new test::FakeDriverTexture(image->getColorFormat(), image->getWidth(),
                                       image->getHeight());
  }
  return new ImageTexture(image);
}

void HitTestingOpenGL::drawOneFrameIn(uint32_t every, std::function<BaseNode*()> scene) {
  every_ = every == 0 ? 1 : every;
  frame_ = 0;
  scene_ = std::move(scene);
}

bool HitTestingOpenGL::beginScene(bool clearBackBuffer, bool clearZBuffer, Color color,
                                  void* presentWindow, const Rect* sourceRect) {
  BaseNode* scene = scene_ ? scene_() : nullptr;
  const bool drawn = !scene || frame_ % every_ == 0;
  ++frame_;
  if (drawn) {
    return CNullDriver::beginScene(clearBackBuffer, clearZBuffer, color, presentWindow, sourceRect);
  }
  gatherLikeADrawnFrame(*scene);
  return false;
}

IDriverTexture* createImageKeepingTexture(CSoftwareImage* image) {
  return image ? new ImageTexture(image) : nullptr;
}

IVideoDriver* createHitTestingOpenGL(const CDeviceParameters& parameters, IFilesManager*,
                                     uint32_t) {
  return new HitTestingOpenGL(parameters);
}

}  // namespace testing
}  // namespace plimova
