/*
 * Draws a progress bar with two sprite children, one per atlas picture, cut at the current value.
 * The constructor creates both sprites. The property table, the property bag methods and copyFrom
 * all pass textures to those sprites, and the getters read them back from the sprites, so the
 * sprites are the only place the textures are kept. Texture setters, copyFrom and value changes
 * all end in onValueChanged, which sizes and positions the two sprites. They sit side by side when
 * the bar is no taller than it is wide, and stacked otherwise. setProperties sets the textures
 * without laying the bar out.
 */
#include "game/widgets/GTwoSpritesProgressBarNode.h"

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/PropertyTable.h"
#include "engine/video/IDriverTexture.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

namespace {

using Bar = GTwoSpritesProgressBarNode;

// One of the bar's own pictures: a listed ghost (drawn as a child, never saved or cloned) that
// crops its image to its bounds. The bar's child list holds the only reference.
yvo::SpriteNode* makeSprite(Bar* bar, const char* name) {
  auto* sprite = new yvo::SpriteNode(yvo::NodeCreationContext(), bar, bar->getSceneManager());
  // The creation reference is dropped at once, which leaves the parent's reference as the one
  // keeping the sprite alive. The raw pointers the bar keeps are valid only while the sprites
  // remain its children.
  sprite->release();
  sprite->setName(yvo::NameRegistry::intern(yvo::String(name)));
  sprite->setGhost(true);
  sprite->setImageStretchX(yvo::kImageCropToNode);
  sprite->setImageStretchY(yvo::kImageCropToNode);
  return sprite;
}

void place(yvo::SpriteNode* sprite, const yvo::Vector2d& pivot, float width, float height, float x,
           float y, float z) {
  // Only width and height change; the depth of the bounds is kept.
  const yvo::Vector3d& bounds = sprite->getBounds();
  sprite->setBounds(yvo::Vector3d(width, height, bounds.z));
  sprite->setPosition(yvo::Vector3d(x, y, z));
  // The image pivot picks which part of the full-size picture appears at the sprite's origin. This
  // is how each sprite shows only its own slice.
  sprite->setImagePivotPoint(pivot);
  sprite->markTransformDirty();
}

}  // namespace

GTwoSpritesProgressBarNode::GTwoSpritesProgressBarNode(const yvo::NodeCreationContext& context,
                                                       yvo::BaseNode* parent,
                                                       yvo::ISceneManager* sceneManager)
    : BaseProgressBarNode(context, parent, sceneManager) {
  // Both sprites exist from construction on, which is why every other method uses them without a
  // null check.
  firstSprite_ = makeSprite(this, "_Texture1");
  secondSprite_ = makeSprite(this, "_Texture2");
}

GTwoSpritesProgressBarNode::~GTwoSpritesProgressBarNode() = default;

const yvo::WString& GTwoSpritesProgressBarNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GTwoSpritesProgressBarNode");
  return *name;
}

yvo::BaseNode* GTwoSpritesProgressBarNode::create(const yvo::NodeCreationContext& context) {
  return new GTwoSpritesProgressBarNode(context);
}

const yvo::PropertyTable& GTwoSpritesProgressBarNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GTwoSpritesProgressBarNode::propertyTable() {
  // Built once from the base table plus the two texture entries, and kept until exit.
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      BaseProgressBarNode::propertyTable(),
      {
          {"AtlasTexture1",
           [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
             // This goes through setAtlasTexture1, so a texture set by table entry lays the bar
             // out again. The bag path in setProperties does not.
             static_cast<Bar&>(h).setAtlasTexture1(yvo::getPropertyAtlasTexture(v));
           },
           [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
             return yvo::CPropertyDataAtlasTexture::create(
                 static_cast<const Bar&>(h).getAtlasTexture1());
           }},
          {"AtlasTexture2",
           [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
             static_cast<Bar&>(h).setAtlasTexture2(yvo::getPropertyAtlasTexture(v));
           },
           [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
             return yvo::CPropertyDataAtlasTexture::create(
                 static_cast<const Bar&>(h).getAtlasTexture2());
           }},
      });
  return *table;
}

yvo::BaseNode* GTwoSpritesProgressBarNode::clone(yvo::BaseNode* parent,
                                                 yvo::ISceneManager* sceneManager) const {
  return cloneAs<GTwoSpritesProgressBarNode>(parent, sceneManager);
}

const yvo::WString& GTwoSpritesProgressBarNode::getClassName() const {
  return className();
}

const yvo::WString& GTwoSpritesProgressBarNode::getTypeName() const {
  return className();
}

void GTwoSpritesProgressBarNode::copyFrom(const yvo::BaseNode& source,
                                          yvo::ISceneManager* sceneManager) {
  BaseProgressBarNode::copyFrom(source, sceneManager);
  // A source of another kind copies only the base part and leaves this bar's textures as they are.
  const auto* bar = yvo::kind_cast<GTwoSpritesProgressBarNode>(&source);
  if (!bar) return;
  firstSprite_->setAtlasTexture(bar->getAtlasTexture1());
  secondSprite_->setAtlasTexture(bar->getAtlasTexture2());
  // The layout runs once, after both textures are in place.
  onValueChanged();
}

yvo::CAtlasTexture* GTwoSpritesProgressBarNode::getAtlasTexture1() const {
  return firstSprite_->getAtlasTexture();
}

yvo::CAtlasTexture* GTwoSpritesProgressBarNode::getAtlasTexture2() const {
  return secondSprite_->getAtlasTexture();
}

void GTwoSpritesProgressBarNode::setAtlasTexture1(yvo::CAtlasTexture* texture) {
  firstSprite_->setAtlasTexture(texture);
  onValueChanged();
}

void GTwoSpritesProgressBarNode::setAtlasTexture2(yvo::CAtlasTexture* texture) {
  secondSprite_->setAtlasTexture(texture);
  onValueChanged();
}

void GTwoSpritesProgressBarNode::onValueChanged() {
  yvo::CAtlasTexture* picture = getAtlasTexture1();
  // Without the first picture there is no size to work from, so the sprites keep their previous
  // layout.
  if (!picture) return;
  const float range = getMaxValue() - getMinValue();
  // Example: with min 0, max 200 and value 50, t = 0.25. An empty or inverted range gives 0.
  const float t = range > 0.0f ? (getValue() - getMinValue()) / range : 0.0f;
  // The pixel size of the first picture; both are expected to have it.
  float w = 0.0f;
  float h = 0.0f;
  // With no image or no driver texture, w and h stay 0 and both sprites get zero size.
  const yvo::CImageTexture* image = picture->getImageTexture();
  if (const yvo::IDriverTexture* texture = image ? image->getDriverTexture() : nullptr) {
    const yvo::FloatRect& uv = picture->getUVRect();
    // The picture's pixel width is its UV span times the texture width, e.g. a span of 0.5 on a
    // 512-wide texture gives 256.
    w = (uv.right - uv.left) * static_cast<float>(texture->getSize().width);
    h = (uv.bottom - uv.top) * static_cast<float>(texture->getSize().height);
  }
  // Both sprites take the second sprite's current depth, so relayout never changes their depth.
  const float z = secondSprite_->getPosition().z;
  if (getBounds().y <= getBounds().x) {
    // The second picture fills from the left up to the value.
    const float cut = w * t;
    // Example with w = 200 and t = 0.25: the second sprite is 50 wide at x 0. The first is 150
    // wide at x 50 and shows the picture from column 50.
    place(secondSprite_, yvo::Vector2d(0.0f, 0.0f), cut, h, 0.0f, 0.0f, z);
    place(firstSprite_, yvo::Vector2d(cut, 0.0f), w * (1.0f - t), h, cut, 0.0f, z);
  } else {
    // The second picture fills from the bottom up to the value.
    const float cut = h * (1.0f - t);
    const float x = secondSprite_->getPosition().x;
    // Example with h = 100 and t = 0.25: cut is 75. The first sprite shows the top 75 rows, and
    // the second shows the last 25 rows at y 75, starting from picture row 75.
    place(firstSprite_, yvo::Vector2d(0.0f, 0.0f), w, cut, x, 0.0f, z);
    place(secondSprite_, yvo::Vector2d(0.0f, cut), w, h * t, 0.0f, cut, z);
  }
}

void GTwoSpritesProgressBarNode::getProperties(yvo::CPropertyBag& bag) const {
  BaseProgressBarNode::getProperties(bag);
  // Only textures that are set are written; a null texture is left out of the bag.
  if (getAtlasTexture1()) bag.addAtlasTexture("AtlasTexture1", getAtlasTexture1());
  if (getAtlasTexture2()) bag.addAtlasTexture("AtlasTexture2", getAtlasTexture2());
}

void GTwoSpritesProgressBarNode::setProperties(const yvo::CPropertyBag& bag) {
  BaseProgressBarNode::setProperties(bag);
  yvo::PropertyPointer value;
  // Stored without a new layout, as the bar's values are.
  if (findBagValue(bag, "AtlasTexture1", &value)) {
    // An entry missing from the bag leaves that sprite's current texture in place.
    firstSprite_->setAtlasTexture(yvo::getPropertyAtlasTexture(value.get()));
  }
  if (findBagValue(bag, "AtlasTexture2", &value)) {
    secondSprite_->setAtlasTexture(yvo::getPropertyAtlasTexture(value.get()));
  }
}

}  // namespace plimova
