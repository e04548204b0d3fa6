/*
 * Loads and checks the shared media: the atlas collections, fonts, the sound pack with its sound
 * files, and the dictionary with the glyphs its texts need. Each check loads through load(),
 * reports each problem through fail(file, line, kind, detail), and gathers the names it found
 * (atlasNames_, cues_, dictionary_), which it then compares with the contract rows of the matching
 * kind. checkSoundFiles runs inside checkSounds, and checkDictionaryGlyphs runs inside
 * checkDictionary once dictionary_ is set. Where a later step needs something an earlier check
 * already reported as missing, it returns quietly so the problem is named only once.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/audio/CNullAudioDriver.h"
#include "engine/audio/CSoundCue.h"
#include "engine/audio/CSoundDecoder.h"
#include "engine/audio/CSoundPack.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/content/CImageTexture.h"
#include "engine/device/content/CSoundLoadersRegistry.h"
#include "engine/device/core/CDeviceParameters.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/CAtlasTextureCollection.h"
#include "engine/widgets/IFont.h"
#include "engine/widgets/ParticleCollection.h"
#include "game/app/AssetArchivePassword.h"
#include "game/content/GContentContract.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/GameNames.h"
#include "game/level/LevelNodeClasses.h"
#include "game/level/LevelsConfiguration.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/map/GMapPathCollection.h"
#include "game/program/GameClassRegistry.h"
#include "tools/content_check/CContentChecker.h"
#include "tools/content_check/CheckingText.h"
#include "tools/content_check/CheckingXml.h"

// Atlases, fonts, sounds and the dictionary.

namespace plimova {

using namespace yvo;
using namespace checking;

// Reads each atlas collection, records every frame name in atlasNames_, and checks each frame's UV
// rectangle and image; only after all collections are read are the contract's AtlasFrame rows
// checked against the names gathered.
void CContentChecker::checkAtlases() {
  std::vector<std::string> paths = {"atlases/Characters.xml", "atlases/Locations.xml",
                                    content::kMainMenuAtlasPath, content::kMapAtlasPath};
  // Each setting's atlas is inserted at index 2, ahead of the main menu and map atlases. Repeated
  // inserts at the same index put later settings first: for settings {1,2} the order is
  // Characters, Locations, setting 2's, setting 1's, main menu, map.
  for (int32_t setting : settings_)
    paths.insert(paths.begin() + 2, settingPath("atlases/Setting1.xml", setting));
  for (const std::string& path : paths) {
    auto loaded = load(kContentTypeAtlasCollection, path);
    auto* atlas = dynamic_cast<CAtlasTextureCollection*>(loaded.get());
    if (!atlas) {
      fail(path, 0, "atlas unreadable", "the atlas reader made nothing");
      continue;
    }
    keep(loaded);
    for (uint32_t i = 0; i < atlas->getAtlasTextureCount(); ++i) {
      CAtlasTexture* texture = atlas->getAtlasTexture(i);
      if (!texture) continue;
      const std::string name = narrow(texture->getName());
      // The names from all collections share one set, so a contract frame is found in whichever
      // atlas holds it.
      atlasNames_.insert(name);
      const FloatRect& uv = texture->getUVRect();
      // Every edge must lie within 0..1 of the sheet; a right edge of 1.02, for example, fails.
      // The reported line is the one kept in atlasNameLines_ for that name, or 0 when none is
      // kept.
      if (uv.left < 0.0f || uv.top < 0.0f || uv.right > 1.0f || uv.bottom > 1.0f) {
        const auto at = atlasNameLines_.find(name);
        fail(path, at == atlasNameLines_.end() ? 0 : at->second.second,
             "atlas rectangle outside its sheet", name);
      }
      // A frame needs both its image texture and that image's driver texture.
      if (!texture->getImageTexture() || !texture->getImageTexture()->getDriverTexture())
        fail(path, 0, "atlas image missing", name);
    }
  }
  for (const auto& row : content::contractRows()) {
    if (row.kind == content::RowKind::AtlasFrame && !atlasNames_.count(row.name))
      fail("atlases", 0, "atlas frame missing", row.name);
  }
}

void CContentChecker::checkFonts() {
  for (const char* path : content::kFontPaths) {
    auto loaded = load(IFont::kContentType, path);
    auto* font = dynamic_cast<IFont*>(loaded.get());
    // A null font and a font without glyphs get the same report, and continue skips the texture
    // check for them.
    if (!font || font->getGlyphCount() == 0) {
      fail(path, 0, "font unreadable", "the font reader found no glyphs");
      continue;
    }
    // Each texture index below getTextureCount must give a texture; the detail is the failing
    // index.
    for (uint32_t i = 0; i < font->getTextureCount(); ++i) {
      if (!font->getTexture(static_cast<int32_t>(i)))
        fail(path, 0, "font texture missing", std::to_string(i));
    }
  }
}

void CContentChecker::checkSounds() {
  auto loaded = load(CSoundPack::kContentType, content::kSoundPackPath);
  auto* pack = dynamic_cast<CSoundPack*>(loaded.get());
  // Without a pack the function stops here, so neither the sound files nor the contract's cue rows
  // are checked.
  if (!pack) return fail(content::kSoundPackPath, 0, "sound pack unreadable", "no pack");
  for (uint32_t i = 0; i < pack->getCueCount(); ++i) {
    // Cue names are stored as the name registry's text for each cue's name id; null cues are
    // skipped.
    if (pack->getCue(i)) cues_.insert(NameRegistry::getName(pack->getCue(i)->getName()).c_str());
  }
  // Each path that undecodedSounds returns gets its own report.
  for (const std::string& bad : undecodedSounds())
    fail(bad, 0, "sound does not decode", "the engine's loaders refuse it");
  checkSoundFiles();
  for (const auto& row : content::contractRows()) {
    if (row.kind == content::RowKind::Cue && !cues_.count(row.name))
      fail(content::kSoundPackPath, 0, "cue missing", row.name);
  }
}

// A cue whose file is missing loads without it and plays nothing, so the loaders never see it.
void CContentChecker::checkSoundFiles() {
  // Reads the pack's XML directly instead of the loaded pack, so that Sound entries whose files
  // are missing are still seen.
  auto* reader = files()->openXmlReaderAt(wide(content::kSoundPackPath));
  if (!reader) return;  // named by the pack check
  const std::string pack = content::kSoundPackPath;
  // The folder is everything up to and including the last slash: "sounds/pack.xml" gives
  // "sounds/". With no slash, rfind gives npos, npos + 1 wraps to 0 and the folder is empty.
  const std::string folder = pack.substr(0, pack.rfind('/') + 1);
  std::string cue;
  while (reader->readNext()) {
    if (reader->nodeKind() != XmlNodeKind::Element) continue;
    // The latest SoundCue's name is kept, so each Sound is reported under the cue it follows; a
    // Sound before any SoundCue is reported with an empty cue name.
    if (reader->tagName() == u"SoundCue") cue = narrow(reader->attributeText(u"Name"));
    if (reader->tagName() != u"Sound") continue;
    const std::string file = narrow(reader->attributeText(u"Filename"));
    // An empty Filename and a file that does not exist both fail, and each is reported with its
    // own detail.
    if (file.empty() || !exists(folder + file))
      fail(pack, 0, "sound file missing", cue + ": " + (file.empty() ? "no Filename" : file));
  }
  reader->release();
}

void CContentChecker::checkDictionary() {
  // The dictionary is stored in dictionary_ only after it has loaded; the glyph check and the key
  // rows run after that.
  auto dictionary = RefPointer<CDictionary>::adopt(new CDictionary());
  auto* reader = files()->openXmlReaderAt(wide(content::kDictionaryPath));
  if (!reader) return fail(content::kDictionaryPath, 0, "file missing", "dictionary");
  dictionary->load(reader);
  reader->release();
  dictionary_ = dictionary;
  checkDictionaryGlyphs();
  for (const auto& row : content::contractRows()) {
    if (row.kind != content::RowKind::DictionaryKey) continue;
    // A key counts as missing when getText returns the key wrapped in percent signs; for a key
    // "Play" the text compared is "%Play%".
    const WString missing = wide(std::string("%") + row.name + "%");
    if (dictionary->getText(String(row.name)) == missing)
      fail(content::kDictionaryPath, 0, "dictionary key missing", row.name);
  }
}

// A text the font cannot draw shows the font's default glyph in its place.
void CContentChecker::checkDictionaryGlyphs() {
  auto loaded = load(IFont::kContentType, content::kTextFontPath);
  auto* font = dynamic_cast<IFont*>(loaded.get());
  if (!font) return;  // named by the font check
  const XmlText* dictionary = xmlText(content::kDictionaryPath);
  if (!dictionary) return;
  auto file = dictionary->open();
  CXmlStreamReader reader(file.get());
  // ordinal counts elements from -1, so the first element is 0 and dictionary->line can map each
  // element to its line in the file.
  int32_t ordinal = -1, line = 0;
  std::string key;
  while (reader.readNext()) {
    if (reader.nodeKind() == XmlNodeKind::Element) {
      ++ordinal;
      line = dictionary->line(ordinal);
      // Only an s element sets a key, taken from its n attribute; any other element clears it, so
      // text that follows is skipped.
      key = reader.tagName() == WString(u"s") ? narrow(reader.attributeText(u"n")) : "";
      continue;
    }
    if (reader.nodeKind() != XmlNodeKind::Text || key.empty()) continue;
    const WString& text = reader.textContent();
    // Each UTF-16 code unit is tested on its own, and line breaks are exempt. Only the first
    // missing character of an entry is reported, and the break stops the scan there.
    for (uint32_t i = 0; i < text.size(); ++i) {
      const char16_t c = text.c_str()[i];
      if (c == u'\n' || c == u'\r' || font->hasGlyph(c)) continue;
      fail(content::kDictionaryPath, line, "character missing from its font",
           key + " has U+" + hex4(c) + ", which " + content::kTextFontPath + " lacks");
      break;
    }
    // Clearing the key limits the check to the first text node after each s element.
    key.clear();
  }
}

}  // namespace plimova
