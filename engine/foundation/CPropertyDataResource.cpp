/*
 * Stores engine resources (a font, a sound source or an atlas texture) as property values that can
 * be written as a path, read back from text and blended over t. Each kind keeps a counted
 * reference to its resource and a content manager pointer. setValue moves that pointer to the
 * resource's own manager, and fromWideString needs it to load anything. Text goes out through
 * resourcePath and comes in through loadResource. The atlas kind adds frame stepping:
 * prepareInterpolation fills frames_ with every frame from the start to the target, and
 * interpolate uses a matching entry from that list or loads the frame itself.
 */
#include "engine/foundation/CPropertyDataResource.h"

#include <cstdio>

#include "engine/audio/ISoundSource.h"
#include "engine/device/content/CContentManager.h"
#include "engine/foundation/MathUtils.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/IFont.h"

namespace yvo {

namespace {

// The resource of type T at the path, or null when nothing of that type loads.
template <typename T>
RefPointer<T> loadResource(CContentManager* manager, const WString& path, bool relative) {
  // Without a manager nothing can load, so the result is null rather than a call through a null
  // pointer.
  if (!manager) return RefPointer<T>();
  // The load result is adopted, so its reference ends with this scope.
  const auto content = RefPointer<IContent>::adopt(manager->load(T::kContentType, path, relative));
  // Content whose type code differs from the one asked for yields null instead of a wrong
  // static_cast.
  if (!content || content->getTypeCode() != T::kContentType) return RefPointer<T>();
  // Retained, so the returned pointer holds its own reference after content gives up the adopted
  // one.
  return RefPointer<T>::retain(static_cast<T*>(content.get()));
}

// Uses the creation path of the resource, made relative by the manager when one is given and left
// whole otherwise. A missing resource gives the empty text, which is how an unset value writes
// out.
WString resourcePath(const IContent* resource, const CContentManager* manager) {
  if (!resource) return WString::emptyString();
  const WString& path = resource->getCreationContext().getPath();
  return manager ? manager->makeRelativePath(path) : path;
}

// prefix + the frame in four digits + suffix, the name of a neighbouring frame.
WString frameName(const CAtlasTexture& texture, int32_t frame) {
  // Sixteen bytes hold any int32 in this format, sign included. Example: frame 7 gives "0007",
  // frame 12345 keeps all five digits, and -3 gives "-003".
  char digits[16];
  std::snprintf(digits, sizeof(digits), "%04d", frame);
  WString name(texture.getNamePrefix());
  name.append(WString(digits));
  name.append(texture.getNameSuffix());
  return name;
}

}  // namespace

// ---- font

CPropertyDataFont::CPropertyDataFont(CContentManager* context) : context_(context) {}

CPropertyDataFont::~CPropertyDataFont() = default;

RefPointer<CPropertyDataFont> CPropertyDataFont::create(IFont* font) {
  auto value = RefPointer<CPropertyDataFont>::adopt(new CPropertyDataFont());
  value->setValue(font);
  return value;
}

void CPropertyDataFont::setValue(IFont* font) {
  // An identical set returns before touching the reference or the context.
  if (font == font_.get()) return;
  font_ = RefPointer<IFont>::retain(font);
  // A null font leaves context_ as it was, so fromWideString can still load after the value is
  // cleared.
  if (font) context_ = font->getCreationContext().contentManager;
}

const WString& CPropertyDataFont::getTypeName() const {
  static const WString name(u"font");
  return name;
}

const WString& CPropertyDataFont::getClassName() const {
  static const WString name(u"CPropertyDataFont");
  return name;
}

PropertyPointer CPropertyDataFont::clone() const {
  return create(font_.get());
}

WString CPropertyDataFont::toWideString() const {
  // Paths are made relative through context_, which after any non-null setValue is the font's own
  // manager.
  return resourcePath(font_.get(), context_);
}

String CPropertyDataFont::toString() const {
  return String(toWideString().c_str());
}

void CPropertyDataFont::fromString(const String& text) {
  fromWideString(WString(text.c_str()));
}

void CPropertyDataFont::fromWideString(const WString& text) {
  // A path can only be resolved through a manager; without one the current font stays.
  if (!context_) return;
  // A path that loads no font sets null and clears the value. The text is loaded as relative, so
  // it is read against the manager's base.
  setValue(loadResource<IFont>(context_, text, true).get());
}

bool CPropertyDataFont::equals(const CPropertyData& other) const {
  // Compares the identity of the font object, not its path: two distinct font objects compare
  // unequal even with the same path.
  return sameKind(other) && static_cast<const CPropertyDataFont&>(other).font_ == font_;
}

bool CPropertyDataFont::interpolate(const CPropertyData& target, CPropertyData& out,
                                    float t) const {
  if (!sameKind(target, out)) return false;
  // There is no blend between fonts, so the value jumps. t = 0.99 keeps the start font, while t =
  // 1 or more gives the target's. A NaN t fails the test and keeps the start.
  IFont* font = t >= 1.0f ? static_cast<const CPropertyDataFont&>(target).font_.get() : font_.get();
  auto& result = static_cast<CPropertyDataFont&>(out);
  // Returning false when out already holds the chosen font tells the caller nothing changed.
  if (result.font_ == font) return false;
  result.setValue(font);
  return true;
}

// ---- sound

CPropertyDataSound::CPropertyDataSound(CContentManager* context) : context_(context) {}

CPropertyDataSound::~CPropertyDataSound() = default;

RefPointer<CPropertyDataSound> CPropertyDataSound::create(ISoundSource* sound) {
  auto value = RefPointer<CPropertyDataSound>::adopt(new CPropertyDataSound());
  value->setValue(sound);
  return value;
}

void CPropertyDataSound::setValue(ISoundSource* sound) {
  if (sound == sound_.get()) return;
  sound_ = RefPointer<ISoundSource>::retain(sound);
  // A null sound leaves context_ as it was, so a cleared value can still load from text.
  if (sound) context_ = sound->getCreationContext().contentManager;
}

const WString& CPropertyDataSound::getTypeName() const {
  static const WString name(u"sound");
  return name;
}

const WString& CPropertyDataSound::getClassName() const {
  static const WString name(u"CPropertyDataSound");
  return name;
}

PropertyPointer CPropertyDataSound::clone() const {
  return create(sound_.get());
}

WString CPropertyDataSound::toWideString() const {
  return resourcePath(sound_.get(), context_);
}

String CPropertyDataSound::toString() const {
  return String(toWideString().c_str());
}

void CPropertyDataSound::fromString(const String& text) {
  fromWideString(WString(text.c_str()));
}

void CPropertyDataSound::fromWideString(const WString& text) {
  if (!context_) return;
  // A path that loads no sound source clears the value to null.
  setValue(loadResource<ISoundSource>(context_, text, true).get());
}

bool CPropertyDataSound::equals(const CPropertyData& other) const {
  return sameKind(other) && static_cast<const CPropertyDataSound&>(other).sound_ == sound_;
}

bool CPropertyDataSound::interpolate(const CPropertyData& target, CPropertyData& out,
                                     float t) const {
  if (!sameKind(target, out)) return false;
  // Same jump as fonts: below 1, or NaN, keeps the start sound; 1 or more gives the target's.
  ISoundSource* sound =
      t >= 1.0f ? static_cast<const CPropertyDataSound&>(target).sound_.get() : sound_.get();
  auto& result = static_cast<CPropertyDataSound&>(out);
  if (result.sound_ == sound) return false;
  result.setValue(sound);
  return true;
}

// ---- atlasTexture

CPropertyDataAtlasTexture::CPropertyDataAtlasTexture(CContentManager* context)
    : context_(context) {}

CPropertyDataAtlasTexture::~CPropertyDataAtlasTexture() = default;

RefPointer<CPropertyDataAtlasTexture> CPropertyDataAtlasTexture::create(CAtlasTexture* texture) {
  auto value = RefPointer<CPropertyDataAtlasTexture>::adopt(new CPropertyDataAtlasTexture());
  value->setValue(texture);
  return value;
}

void CPropertyDataAtlasTexture::setValue(CAtlasTexture* texture) {
  // There is no early return here, so setting the held texture again still retains it and
  // reassigns context_.
  texture_ = RefPointer<CAtlasTexture>::retain(texture);
  if (texture) context_ = texture->getCreationContext().contentManager;
}

const WString& CPropertyDataAtlasTexture::getTypeName() const {
  static const WString name(u"atlasTexture");
  return name;
}

const WString& CPropertyDataAtlasTexture::getClassName() const {
  static const WString name(u"CPropertyDataAtlasTexture");
  return name;
}

PropertyPointer CPropertyDataAtlasTexture::clone() const {
  // The copy starts with this value's context, so it keeps one even without a texture. It shares
  // the prefetched frame pointers rather than loading them again.
  auto copy = RefPointer<CPropertyDataAtlasTexture>::adopt(new CPropertyDataAtlasTexture(context_));
  copy->setValue(texture_.get());
  copy->frames_ = frames_;
  return copy;
}

WString CPropertyDataAtlasTexture::toWideString() const {
  // No texture writes the empty text.
  if (!texture_) return WString::emptyString();
  return resourcePath(texture_.get(), texture_->getCreationContext().contentManager);
}

String CPropertyDataAtlasTexture::toString() const {
  return String(toWideString().c_str());
}

void CPropertyDataAtlasTexture::fromString(const String& text) {
  fromWideString(WString(text.c_str()));
}

void CPropertyDataAtlasTexture::fromWideString(const WString& text) {
  // Empty text is ignored, so reading an empty value keeps the current texture instead of clearing
  // it.
  if (!context_ || text.empty()) return;
  setValue(loadResource<CAtlasTexture>(context_, text, true).get());
}

bool CPropertyDataAtlasTexture::equals(const CPropertyData& other) const {
  return sameKind(other) &&
         static_cast<const CPropertyDataAtlasTexture&>(other).texture_ == texture_;
}

bool CPropertyDataAtlasTexture::interpolate(const CPropertyData& target, CPropertyData& out,
                                            float t) const {
  if (!sameKind(target, out)) return false;
  const CAtlasTexture* end = static_cast<const CPropertyDataAtlasTexture&>(target).texture_.get();
  RefPointer<CAtlasTexture> candidate;
  // From t = 1 the target texture is taken as it is, even a null one.
  if (t >= 1.0f) {
    candidate = RefPointer<CAtlasTexture>::retain(const_cast<CAtlasTexture*>(end));
  } else {
    candidate = texture_;
    // Stepping needs both textures and both frame numbers. A frame number of -1 on either side
    // keeps the start texture for every t below 1.
    if (texture_ && end && texture_->getFrameNumber() != -1 && end->getFrameNumber() != -1) {
      const int32_t start = texture_->getFrameNumber();
      const int32_t d = end->getFrameNumber() - start;
      // k is the step count from start. Example: start frame 3, target 7, t = 0.5 gives d = 4, k =
      // 2 and frame 5.
      const int32_t k = saturateToInt(t * static_cast<float>(d));
      // distance indexes frames_, whose entry k lies k steps from start. It is widened so that
      // negating the smallest int32 cannot overflow.
      const int64_t distance = k < 0 ? -static_cast<int64_t>(k) : k;
      const int32_t frame = saturateToInt(double(start) + k);
      // The frames were fetched for the target and the texture of the last preparation; one
      // fetched in the other direction (another target, or t below 0) or of another animation
      // (the texture was replaced since) is not the frame asked for.
      const CAtlasTexture* fetched =
          distance < frames_.size() ? frames_[static_cast<uint32_t>(distance)].get() : nullptr;
      if (fetched && fetched->getFrameNumber() == frame &&
          fetched->getNamePrefix() == texture_->getNamePrefix() &&
          fetched->getNameSuffix() == texture_->getNameSuffix()) {
        // Continuing the example, preparing from 3 to 7 stored frames 3 to 7, so entry 2 is frame
        // 5 and passes the checks.
        candidate = frames_[static_cast<uint32_t>(distance)];
      } else {
        // With no matching entry, the frame is loaded by the name built from the start texture's
        // prefix and suffix, not relative to a base. A failed load gives null, and out is set to
        // none.
        candidate = loadResource<CAtlasTexture>(texture_->getCreationContext().contentManager,
                                                frameName(*texture_, frame), false);
      }
    }
  }
  auto& result = static_cast<CPropertyDataAtlasTexture&>(out);
  // False when out already holds the candidate, so callers see whether the step changed the
  // texture.
  if (result.texture_ == candidate) return false;
  result.setValue(candidate.get());
  return true;
}

void CPropertyDataAtlasTexture::prepareInterpolation(const CPropertyData& target) {
  if (!sameKind(target)) return;
  const CAtlasTexture* end = static_cast<const CPropertyDataAtlasTexture&>(target).texture_.get();
  // With no texture on either side, the earlier list stays. interpolate checks each entry's frame
  // and name before using it.
  if (!texture_ || !end) return;
  // Cleared before the checks below, so a range that will not be prefetched keeps no entries from
  // an earlier target.
  frames_.clear();
  const int32_t a = texture_->getFrameNumber();
  const int32_t b = end->getFrameNumber();
  if (a == -1 || b == -1 || a == b) return;
  const int32_t step = b > a ? 1 : -1;
  // (b - a) * step is the frame distance. Example: 0 to 9999 is 9999 steps and loads 10000 frames,
  // while 0 to 10000 loads none.
  if ((b - a) * step >= kMaxPrefetchFrames) return;
  CContentManager* manager = texture_->getCreationContext().contentManager;
  // Both ends are included, start first, so entry k is frame a + k * step. A failed load still
  // appends a null, which keeps that indexing.
  for (int32_t c = a;; c += step) {
    frames_.append(loadResource<CAtlasTexture>(manager, frameName(*texture_, c), false));
    if (c == b) break;
  }
}

CAtlasTexture* getPropertyAtlasTexture(const CPropertyData* value) {
  const auto* data = kind_cast<CPropertyDataAtlasTexture>(value);
  return data ? data->getValue() : nullptr;
}

}  // namespace yvo
