#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/CPropertyData.h"

namespace yvo {

class CAtlasTexture;
class CContentManager;
class IFont;
class ISoundSource;

// The resource kinds hold a shared resource (or none) and a content manager, their context,
// that loads resources named by text. Setting a resource makes its own content manager the
// context; setting none keeps the context. The text form is the resource's path, relative to
// the context's current base path when there is a context.

// "font".
class CPropertyDataFont : public CPropertyData {
  YVO_TYPE(CPropertyData, 14)

 public:
  explicit CPropertyDataFont(CContentManager* context = nullptr);
  ~CPropertyDataFont() override;
  static RefPointer<CPropertyDataFont> create(IFont* font);

  IFont* getValue() const { return font_.get(); }
  // Nothing when the font is the one held.
  void setValue(IFont* font);
  CContentManager* getContext() const { return context_; }

  const WString& getTypeName() const override;
  const WString& getClassName() const override;
  // Shares the font; the context follows the font, so a value without one has none.
  PropertyPointer clone() const override;
  WString toWideString() const override;
  String toString() const override;
  void fromString(const String& text) override;
  // With a context, the font loaded from the path (none for a path that loads nothing);
  // without one, nothing happens.
  void fromWideString(const WString& text) override;
  // The same font object.
  bool equals(const CPropertyData& other) const override;
  // The target's font from t >= 1; true when out changed.
  bool interpolate(const CPropertyData& target, CPropertyData& out, float t) const override;

 private:
  RefPointer<IFont> font_;
  CContentManager* context_;
};

// "sound".
class CPropertyDataSound : public CPropertyData {
  YVO_TYPE(CPropertyData, 15)

 public:
  explicit CPropertyDataSound(CContentManager* context = nullptr);
  ~CPropertyDataSound() override;
  static RefPointer<CPropertyDataSound> create(ISoundSource* sound);

  ISoundSource* getValue() const { return sound_.get(); }
  // Nothing when the sound is the one held.
  void setValue(ISoundSource* sound);
  CContentManager* getContext() const { return context_; }

  const WString& getTypeName() const override;
  const WString& getClassName() const override;
  PropertyPointer clone() const override;
  WString toWideString() const override;
  String toString() const override;
  void fromString(const String& text) override;
  void fromWideString(const WString& text) override;
  bool equals(const CPropertyData& other) const override;
  bool interpolate(const CPropertyData& target, CPropertyData& out, float t) const override;

 private:
  RefPointer<ISoundSource> sound_;
  CContentManager* context_;
};

// "atlasTexture". Between two numbered frames of one animation it steps through the frames
// named in between; prepareInterpolation loads them once so the steps cost no loads.
class CPropertyDataAtlasTexture : public CPropertyData {
  YVO_TYPE(CPropertyData, 13)

 public:
  // A range of more frames than four digits can number is not prefetched.
  static constexpr int32_t kMaxPrefetchFrames = 10000;

  explicit CPropertyDataAtlasTexture(CContentManager* context = nullptr);
  ~CPropertyDataAtlasTexture() override;
  // Holds the texture, no prefetched frames.
  static RefPointer<CPropertyDataAtlasTexture> create(CAtlasTexture* texture);

  CAtlasTexture* getValue() const { return texture_.get(); }
  void setValue(CAtlasTexture* texture);
  CContentManager* getContext() const { return context_; }
  // Entry k is frame start + k steps towards the target of the last prepareInterpolation;
  // null where the load failed.
  const Array<RefPointer<CAtlasTexture>>& getPrefetchedFrames() const { return frames_; }

  const WString& getTypeName() const override;
  const WString& getClassName() const override;
  // Shares the texture and the prefetched frames.
  PropertyPointer clone() const override;
  // The texture's path, relative through the texture's own content manager.
  WString toWideString() const override;
  String toString() const override;
  void fromString(const String& text) override;
  // Loads only with a context and a non-empty text.
  void fromWideString(const WString& text) override;
  bool equals(const CPropertyData& other) const override;
  bool interpolate(const CPropertyData& target, CPropertyData& out, float t) const override;
  void prepareInterpolation(const CPropertyData& target) override;

 private:
  RefPointer<CAtlasTexture> texture_;
  CContentManager* context_;
  Array<RefPointer<CAtlasTexture>> frames_;
};

// The texture of an atlas-texture value; null for none or a value of another kind.
CAtlasTexture* getPropertyAtlasTexture(const CPropertyData* value);

}  // namespace yvo
