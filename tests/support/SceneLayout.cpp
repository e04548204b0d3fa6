/*
 * Answers layout questions about game content for tests: node rectangles, state end tints, path
 * bounds, node pictures, image sizes, pixels and means, and sound samples. The constructor mounts
 * the content folder and builds a content manager over null video and audio drivers, so scenes
 * load through the engine's loaders without a device. Impl caches loaded scenes and decoded images
 * by path, failures included. Tint, path and node-picture queries read the XML directly, while
 * resolve turns a picture path or an "atlas#entry" name into the image region the image queries
 * share.
 */
#include "tests/support/SceneLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/audio/CNullAudioDriver.h"
#include "engine/audio/CSoundBuffer.h"
#include "engine/audio/CSoundDecoder.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/content/CImageLoadersRegistry.h"
#include "engine/device/content/CSoundLoadersRegistry.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/device/core/CDeviceParameters.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/IReadableFile.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/Matrix4.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/scene/NodeFactory.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CSoftwareImage.h"
#include "game/program/GameClassRegistry.h"
#include "platform/TextConversion.h"

namespace yvo {
namespace testing {

namespace {

// Converts UTF-8 to the engine's UTF-16 string; every path and every text compared with the reader
// goes through here.
WString wide(const std::string& text) {
  const std::u16string converted = platform::fromUtf8(text);
  return WString(converted.c_str());
}

}  // namespace

// Owns the drivers, the files manager and the content pipeline. processors and content start empty
// and are set by the SceneLayout constructor once files and the drivers exist.
struct SceneLayout::Impl {
  RefPointer<CFilesManager> files = RefPointer<CFilesManager>::adopt(new CFilesManager());
  RefPointer<CNullDriver> video =
      RefPointer<CNullDriver>::adopt(new CNullDriver(CDeviceParameters(), nullptr));
  RefPointer<CNullAudioDriver> audio = RefPointer<CNullAudioDriver>::adopt(
      new CNullAudioDriver(CDeviceParameters(), nullptr, nullptr));
  RefPointer<CContentProcessorsManager> processors;
  RefPointer<CContentManager> content;
  std::map<std::string, RefPointer<IContent>> scenes;
  std::map<std::string, RefPointer<CSoftwareImage>> images;
  std::string folder;

  // Returns the cached image for a path, or loads it once. A null result is also stored, so a
  // missing or undecodable file is not retried.
  CSoftwareImage* image(const std::string& path) {
    auto found = images.find(path);
    if (found != images.end()) return found->second.get();
    auto file = RefPointer<IReadableFile>::adopt(files->openReadFile(wide(path)));
    // An atlas names its picture ".png" also when the build packed it as "zimg".
    const size_t dot = path.rfind('.');
    // Example: when "ui/panel.png" is not found, "ui/panel.zimg" is tried; a path with no dot gets
    // no second try.
    if (!file && dot != std::string::npos) {
      file = RefPointer<IReadableFile>::adopt(
          files->openReadFile(wide(path.substr(0, dot) + ".zimg")));
    }
    RefPointer<CSoftwareImage> decoded;
    if (file) {
      decoded = RefPointer<CSoftwareImage>::adopt(
          CEngineServices::getInstance()->getImageLoadersRegistry()->loadImage(
              file.get(), NodeCreationContext()));
    }
    images[path] = decoded;
    return decoded.get();
  }
};

// Game classes are registered in the node factory before the processors that use it are built, and
// the folder is mounted before any file is opened.
SceneLayout::SceneLayout(const std::string& contentFolder) : impl_(new Impl()) {
  NodeFactory* factory = CEngineServices::getInstance()->getNodeFactory();
  plimova::registerGameClasses(*factory, plimova::getLoadedGameClasses());
  impl_->folder = contentFolder;
  impl_->files->mountArchive(wide(contentFolder), nullptr);
  impl_->processors = RefPointer<CContentProcessorsManager>::adopt(new CContentProcessorsManager(
      impl_->video.get(), impl_->audio.get(), impl_->files.get(), factory));
  impl_->content = RefPointer<CContentManager>::adopt(
      new CContentManager(impl_->video.get(), impl_->files.get(), impl_->processors.get()));
}

SceneLayout::~SceneLayout() = default;

// Loads a scene the first time it is asked for and keeps the result, null included. The cast gives
// null when the loaded content is not a BaseNode.
BaseNode* SceneLayout::scene(const std::string& sceneFile) {
  auto found = impl_->scenes.find(sceneFile);
  if (found == impl_->scenes.end()) {
    found = impl_->scenes
                .emplace(sceneFile, RefPointer<IContent>::adopt(impl_->content->load(
                                        kContentTypeSceneNode, wide(sceneFile), false)))
                .first;
  }
  return dynamic_cast<BaseNode*>(found->second.get());
}

bool SceneLayout::loads(const std::string& sceneFile) {
  return scene(sceneFile) != nullptr;
}

bool SceneLayout::rectOf(const std::string& sceneFile, const std::string& nodePath,
                         DesignRect& rect) {
  BaseNode* root = scene(sceneFile);
  if (!root) return false;
  // Absolute transforms are refreshed from the top before any node's transform is read below.
  root->updateAbsoluteTransform();
  BaseNode* node = root;
  size_t at = 0;
  // Walks the path one slash-separated part at a time. For "Root/Panel/Button" the parts are
  // "Root", "Panel" and "Button", and the last part runs to the end of the string. An empty path
  // leaves node at the scene's top node.
  while (node && !nodePath.empty()) {
    const size_t slash = nodePath.find('/', at);
    const std::string part = nodePath.substr(at, slash == std::string::npos ? slash : slash - at);
    const int32_t name = NameRegistry::intern(String(part.c_str()));
    // The loader may hand back the file's top node itself when the path starts with it.
    node = at == 0 && node->getName() == name ? node : node->findChildByName(name, 1);
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  if (!node) return false;
  // The rectangle spans from the node's local origin to its bounds, both mapped to absolute space.
  // For a translation of (100, 50) and bounds of (40, 20) this gives {100, 50, 40, 20}.
  Vector3d topLeft(0.0f, 0.0f, 0.0f);
  Vector3d bottomRight = node->getBounds();
  node->getAbsoluteTransform().transformPoint(topLeft);
  node->getAbsoluteTransform().transformPoint(bottomRight);
  rect = {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
  return true;
}

bool SceneLayout::stateEndTint(const std::string& sceneFile, const std::string& state, float& red,
                               float& green, float& blue) {
  // Reads the scene file as XML rather than through the loaded scene.
  auto reader = RefPointer<IXmlStreamReader>::adopt(impl_->files->openXmlReaderAt(wide(sceneFile)));
  if (!reader) return false;
  bool inside = false;
  std::string last;
  // Once the named State is entered, each KeyFrame's Value0 overwrites last, so the last key frame
  // before the State ends wins.
  while (reader->readNext()) {
    const bool element = reader->nodeKind() == XmlNodeKind::Element;
    if (element && reader->tagName() == WString(u"State") &&
        reader->attributeText(WString(u"Name")) == wide(state)) {
      inside = true;
    } else if (inside && element && reader->tagName() == WString(u"KeyFrame")) {
      const WString& value = reader->attributeText(WString(u"Value0"));
      last = platform::toUtf8(value.c_str(), value.size());
    } else if (inside && reader->nodeKind() == XmlNodeKind::ElementEnd &&
               reader->tagName() == WString(u"State")) {
      break;
    }
  }
  unsigned int argb = 0;
  // Only an 8-digit hex value is accepted. Its top byte is skipped and the next three give red,
  // green and blue, so FF804020 gives 128/255, 64/255 and 32/255. A state that is never found
  // leaves last empty and returns false.
  if (last.size() != 8 || std::sscanf(last.c_str(), "%8x", &argb) != 1) return false;
  red = static_cast<float>((argb >> 16) & 0xFFu) / 255.0f;
  green = static_cast<float>((argb >> 8) & 0xFFu) / 255.0f;
  blue = static_cast<float>(argb & 0xFFu) / 255.0f;
  return true;
}

bool SceneLayout::pathBounds(const std::string& pathFile, DesignRect& rect) {
  auto reader = RefPointer<IXmlStreamReader>::adopt(impl_->files->openXmlReaderAt(wide(pathFile)));
  if (!reader) return false;
  // The first parsed point seeds all four edges and later points widen them: points (10;5) and
  // (30;-2) give {10, -2, 20, 7}. Elements whose p attribute does not parse as x;y are skipped,
  // and rect is left untouched when none parse.
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  bool any = false;
  while (reader->readNext()) {
    if (reader->nodeKind() != XmlNodeKind::Element || reader->tagName() != WString(u"p")) continue;
    const WString& text = reader->attributeText(WString(u"p"));
    float x = 0.0f, y = 0.0f;
    if (std::sscanf(platform::toUtf8(text.c_str(), text.size()).c_str(), "%f;%f", &x, &y) != 2)
      continue;
    left = any ? std::min(left, x) : x;
    top = any ? std::min(top, y) : y;
    right = any ? std::max(right, x) : x;
    bottom = any ? std::max(bottom, y) : y;
    any = true;
  }
  if (any) rect = {left, top, right - left, bottom - top};
  return any;
}

// A rectangle within an image. image is borrowed from Impl's cache and stays valid while the
// SceneLayout does.
struct SceneLayout::Region {
  CSoftwareImage* image = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

bool SceneLayout::resolve(const std::string& picture, Region& region) {
  const size_t hash = picture.find('#');
  // Without a #, the whole image is the region, at x = y = 0.
  if (hash == std::string::npos) {
    region.image = impl_->image(picture);
    if (!region.image) return false;
    region.width = region.image->getWidth();
    region.height = region.image->getHeight();
    return true;
  }
  // An atlas: its pictures ("a f=") in order, its entries ("t n= i= r=left;top;right;bottom").
  const std::string atlas = picture.substr(0, hash);
  const WString entry = wide(picture.substr(hash + 1));
  // The atlas's folder with its trailing slash, or empty when the atlas path has no slash; the
  // atlas's picture files are taken relative to it.
  const std::string folder = atlas.substr(0, atlas.rfind('/') + 1);
  auto reader = RefPointer<IXmlStreamReader>::adopt(impl_->files->openXmlReaderAt(wide(atlas)));
  if (!reader) return false;
  std::vector<std::string> images;
  while (reader->readNext()) {
    if (reader->nodeKind() != XmlNodeKind::Element) continue;
    // Pictures are numbered in the order their a elements appear, so an entry's index only
    // resolves against a elements read before it.
    if (reader->tagName() == WString(u"a")) {
      const WString& file = reader->attributeText(WString(u"f"));
      images.push_back(folder + platform::toUtf8(file.c_str(), file.size()));
    } else if (reader->tagName() == WString(u"t") &&
               reader->attributeText(WString(u"n")) == entry) {
      const int32_t index = reader->attributeInt(WString(u"i"), -1);
      const WString& r = reader->attributeText(WString(u"r"));
      int32_t left = 0, top = 0, right = 0, bottom = 0;
      // Example: r="10;20;50;60" gives a 40 by 40 region at (10, 20). The first matching t element
      // decides, and the result is false when the index, the rectangle or its fit inside the
      // picture fails.
      if (index < 0 || static_cast<size_t>(index) >= images.size() ||
          std::sscanf(platform::toUtf8(r.c_str(), r.size()).c_str(), "%d;%d;%d;%d", &left, &top,
                      &right, &bottom) != 4) {
        return false;
      }
      region.image = impl_->image(images[static_cast<size_t>(index)]);
      region = {region.image, left, top, right - left, bottom - top};
      return region.image && region.width > 0 && region.height > 0 &&
             right <= region.image->getWidth() && bottom <= region.image->getHeight();
    }
  }
  return false;
}

bool SceneLayout::nodePicture(const std::string& sceneFile, const std::string& nodePath,
                              std::string& picture) {
  auto reader = RefPointer<IXmlStreamReader>::adopt(impl_->files->openXmlReaderAt(wide(sceneFile)));
  if (!reader) return false;
  // The names of the nodes the reader is inside, from the file's top node down.
  std::vector<std::string> names;
  std::string entry;
  auto text = [&](const char16_t* attribute) {
    const WString& value = reader->attributeText(WString(attribute));
    return platform::toUtf8(value.c_str(), value.size());
  };
  // Stops at the first matching atlasTexture. A node's name comes from its string element named
  // Name, which must come before the node's atlasTexture for the path to match; each SceneNode end
  // pops one name.
  while (entry.empty() && reader->readNext()) {
    const WString& tag = reader->tagName();
    if (reader->nodeKind() == XmlNodeKind::ElementEnd) {
      if (tag == WString(u"SceneNode") && !names.empty()) names.pop_back();
      continue;
    }
    if (reader->nodeKind() != XmlNodeKind::Element) continue;
    if (tag == WString(u"SceneNode")) {
      names.emplace_back();
    } else if (!names.empty() && tag == WString(u"string") && text(u"Name") == "Name") {
      names.back() = text(u"Value");
    } else if (!names.empty() && tag == WString(u"atlasTexture")) {
      std::string path;
      for (const std::string& name : names) path += (path.empty() ? "" : "/") + name;
      // The path may leave out the file's top node, as rectOf's does.
      const size_t slash = path.find('/');
      // For the names Scene/Panel/Icon, both "Scene/Panel/Icon" and "Panel/Icon" match.
      if (path == nodePath || (slash != std::string::npos && path.substr(slash + 1) == nodePath)) {
        const std::string value = text(u"Value");
        // Keeps only the part of the value after its last slash as the atlas entry name.
        entry = value.substr(value.rfind('/') + 1);
      }
    }
  }
  if (entry.empty()) return false;
  // The atlases folder is listed on disk, not through the mounted files, and a missing folder sets
  // failed and yields no entries. The first .xml atlas that resolves the entry wins. Directory
  // order is unspecified, so an entry found in several atlases may give any of them.
  std::error_code failed;
  for (const auto& file : std::filesystem::directory_iterator(impl_->folder + "/atlases", failed)) {
    if (file.path().extension() != ".xml") continue;
    const std::string atlas = "atlases/" + file.path().filename().string();
    Region region;
    if (resolve(atlas + "#" + entry, region)) {
      picture = atlas + "#" + entry;
      return true;
    }
  }
  return false;
}

// Reports the region's size, so an atlas entry gives its rectangle's size rather than that of the
// whole atlas picture.
bool SceneLayout::imageSize(const std::string& picture, int32_t& width, int32_t& height) {
  Region region;
  if (!resolve(picture, region)) return false;
  width = region.width;
  height = region.height;
  return true;
}

bool SceneLayout::soundFrames(const std::string& file, std::vector<int16_t>& samples,
                              int32_t& channels, int32_t& rate) {
  auto read = RefPointer<IReadableFile>::adopt(impl_->files->openReadFile(wide(file)));
  if (!read) return false;
  auto decoder = RefPointer<CSoundDecoder>::adopt(
      CEngineServices::getInstance()->getSoundLoadersRegistry()->loadSound(read.get(),
                                                                           NodeCreationContext()));
  // Only 16-bit mono and stereo decoders are accepted; every other format returns false.
  if (!decoder || (decoder->getFormatCode() != CSoundDecoder::kFormatMono16 &&
                   decoder->getFormatCode() != CSoundDecoder::kFormatStereo16))
    return false;
  auto sound = RefPointer<CDecodedSound>::adopt(new CDecodedSound(decoder.get()));
  if (!sound->hasData()) return false;
  const std::vector<uint8_t>& bytes = sound->getData();
  // The decoders deliver native-endian samples, as OpenAL takes them.
  samples.resize(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  channels = sound->getChannels();
  rate = sound->getSampleRate();
  return true;
}

bool SceneLayout::imagePixels(const std::string& picture, std::vector<ScreenColor>& pixels,
                              std::vector<bool>& opaque, int32_t& width, int32_t& height) {
  Region region;
  if (!resolve(picture, region)) return false;
  width = region.width;
  height = region.height;
  pixels.clear();
  opaque.clear();
  // Pixels go out row by row from the region's top-left, so region pixel (i, j) lands at index j *
  // width + i. A 40 by 40 region gives 1600 entries in each vector, and a pixel counts as opaque
  // at alpha 200 or more.
  for (int32_t j = region.y; j < region.y + height; ++j) {
    for (int32_t i = region.x; i < region.x + width; ++i) {
      const Color c = region.image->getPixel(static_cast<uint32_t>(i), static_cast<uint32_t>(j));
      pixels.push_back({static_cast<int32_t>(c.getRed()), static_cast<int32_t>(c.getGreen()),
                        static_cast<int32_t>(c.getBlue())});
      opaque.push_back(c.getAlpha() >= 200);
    }
  }
  return true;
}

bool SceneLayout::imageMean(const std::string& picture, int32_t x, int32_t y, int32_t width,
                            int32_t height, ScreenColor& mean) {
  Region region;
  if (!resolve(picture, region)) return false;
  // The window is relative to the region and must lie fully inside it with a positive size.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > region.width ||
      y + height > region.height) {
    return false;
  }
  int64_t r = 0, g = 0, b = 0;
  for (int32_t j = region.y + y; j < region.y + y + height; ++j) {
    for (int32_t i = region.x + x; i < region.x + x + width; ++i) {
      const Color c = region.image->getPixel(static_cast<uint32_t>(i), static_cast<uint32_t>(j));
      r += c.getRed();
      g += c.getGreen();
      b += c.getBlue();
    }
  }
  // Each channel is averaged by integer division, which truncates: reds of 10 and 15 over a 2 by 1
  // window give 12.
  const int64_t n = static_cast<int64_t>(width) * height;
  mean = {static_cast<int32_t>(r / n), static_cast<int32_t>(g / n), static_cast<int32_t>(b / n)};
  return true;
}

}  // namespace testing
}  // namespace yvo
