#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"

namespace yvo {
class BaseNode;
class CContentManager;
class CContentProcessorsManager;
class CDictionary;
class CFilesManager;
class IContent;
class IReadableFile;
class IXmlStreamReader;
class TemplateCollectionNode;
class WString;
}  // namespace yvo

namespace plimova {

class GCircularBirdNode;
class GGameLevelScene;
class LevelConfig;
class LevelsConfiguration;
class ObjectConfigurations;
class UpgradesConfiguration;
struct ShownText;
namespace content {
struct ContractRow;
}

// Checks a content folder or archive against the game's contract table, reading it only
// through the engine's own readers, and collects one line per problem:
// "file:line: rule: detail" (line 0 when the reader gives none).
class CContentChecker {
 public:
  CContentChecker();
  ~CContentChecker();

  // Mounts a folder, or a ".zca" archive with the game's password. False when it cannot.
  bool mount(const std::string& path);
  // Runs every check; true when no problem was found.
  bool run();

  const std::vector<std::string>& problems() const { return problems_; }
  // Lines of content that plays, though perhaps not as meant; they do not fail the check.
  const std::vector<std::string>& warnings() const { return warnings_; }

  // The path of setting n's file for the path of setting 1's ("levels/setting1/..." or
  // "atlases/Setting1.xml"); any other path as it is.
  static std::string settingPath(const std::string& path, int32_t setting);

 private:
  struct Impl;

  void fail(const std::string& file, int32_t line, const std::string& rule,
            const std::string& detail);
  void warn(const std::string& file, int32_t line, const std::string& rule,
            const std::string& detail);
  // The setting-1 path as the path of the setting being checked.
  std::string inSetting(const std::string& path) const { return settingPath(path, setting_); }
  static bool settingScoped(const std::string& path) { return settingPath(path, 2) != path; }
  // The setting 2 to 4 whose folder the path lies in; 0 for setting 1's and shared files.
  static int32_t laterSettingOf(const std::string& path);
  // Setting 1 and every setting from 1 to 4 a level of either level file names.
  void readSettings();
  // The engine's XML reader on a file of the mounted content; null when it cannot be opened.
  yvo::IXmlStreamReader* openXml(const std::string& path);
  bool exists(const std::string& path);
  // The mounted content, for the rules in the other files of the check.
  bool readAll(const std::string& path, std::vector<uint8_t>& bytes);
  // A file's bytes and the lines of its elements. The content does not change while the check
  // runs, and several rules walk the same large scenes, so each file is read once.
  struct XmlText {
    std::vector<uint8_t> bytes;
    std::vector<int32_t> lines;
    yvo::WString name;
    // The line of the element of that ordinal, 0 past the last.
    int32_t line(int32_t ordinal) const;
    // A file over the bytes, for a reader; it must not outlive the text.
    yvo::RefPointer<yvo::IReadableFile> open() const;
  };
  // Null when the file cannot be read.
  const XmlText* xmlText(const std::string& path);
  yvo::RefPointer<yvo::IContent> load(uint32_t type, const std::string& path);
  // Held until the check ends, so what was read from it stays cached.
  void keep(const yvo::RefPointer<yvo::IContent>& loaded);
  yvo::CFilesManager* files() const;
  yvo::CContentManager* contentManager() const;
  // The sound files the engine's loaders refused while the sound pack loaded.
  const std::vector<std::string>& undecodedSounds() const;
  void scanXml(const std::string& path);
  // The rules of scanXml on a file's text; true when what they found depends on the file alone.
  bool scanXmlRules(const std::string& path, const XmlText* text);
  void checkAtlases();
  void checkFonts();
  void checkSounds();
  void checkSoundFiles();
  void checkDictionary();
  // Every dictionary text within the characters of the game's text font.
  void checkDictionaryGlyphs();
  // The shell's scene files: their references and the nodes and states the shell looks up.
  void checkShellScenes();
  // A comic's pages under "Scene/Parts": the states of each page, its "Bg" and its texts.
  void checkComicPages(const std::string& file, yvo::BaseNode* root);
  void checkScenes();
  // Every control template the scenes or the code name has a part a click can land on.
  void checkControlTemplates(const std::vector<yvo::BaseNode*>& scenes,
                             yvo::TemplateCollectionNode* collection);
  // Every control of a scene that changes its look under the pointer can be found by it.
  void checkHoverControls(const std::string& path, const yvo::BaseNode* scene);
  void checkResourceReferences(const std::string& path);
  // The dictionary keys a scene file's texts show, and their characters in the node's font.
  void checkSceneTexts(const std::string& path);
  void checkShownText(const std::string& path, ShownText& shown);
  void checkCodeText(const content::ContractRow& row, yvo::BaseNode* root);
  bool dictionaryHas(const std::string& key);
  void checkIncludedScene(const std::string& from, int32_t line, const yvo::WString& resolved);
  void checkContract(yvo::BaseNode* level, yvo::BaseNode* setting, yvo::BaseNode* common);
  // The four map path files: every "Path" with an end tag, read whole through the game's path
  // reader, every point on the map picture.
  void checkMapPaths();
  // The tutorial files of the content, in order.
  std::vector<std::string> tutorialFiles();
  // A hint whose dictionary text asks for a click ("Click" on the text) ends on that click.
  void checkTutorialClicks();
  // The upgrades of act 1 whose purchase runs a tutorial of their name.
  std::set<std::string> upgradeTutorialNames();
  // A level's tutorial names only clients, places, controls and client kinds its level has.
  void checkTutorialNames();
  // What a tutorial may name: the setting's scenes and templates, the scene that runs it, and
  // the clients of its day (those it inserts are added).
  struct TutorialScope {
    int32_t setting = 1;
    std::string ownerPath;
    std::string what;
    std::set<std::string> clients;
  };
  void checkTutorialNamesIn(const std::string& file, TutorialScope scope);
  void checkMapTutorialNames(const std::string& file);
  // The path of setting 1's file for the level's setting.
  static std::string inSettingOf(const std::string& path, const LevelConfig& level);
  // The map's balloons, birds, waves and jumping rows have what their classes look up.
  void checkMapDecorations(yvo::TemplateCollectionNode* uiTemplates, yvo::BaseNode* node,
                           const std::string& path);
  void checkBird(const GCircularBirdNode& bird, const std::string& path,
                 yvo::TemplateCollectionNode* uiTemplates);
  // A hint's window covers neither its arrows nor the map's or the shop's controls its step
  // presses.
  void checkTutorialWindows(yvo::TemplateCollectionNode* uiTemplates, yvo::BaseNode* mapScene,
                            yvo::BaseNode* shopScene);
  // Reads the object, levels and upgrades files through the game's readers.
  void checkConfigurations();
  void checkConfigRow(const content::ContractRow& row);
  void checkConfigTemplates(const content::ContractRow& row, yvo::BaseNode* level,
                            yvo::BaseNode* setting);
  void checkServiceAnimations(const content::ContractRow& row, yvo::BaseNode* setting);
  void checkWalkRoutes(const content::ContractRow& row, yvo::BaseNode* level);
  // The wish icons' node tree against the names and kinds the client's code looks up in it.
  void checkTemplateTrees(yvo::TemplateCollectionNode* setting,
                          yvo::TemplateCollectionNode* common);
  // Every item a client can wish shows its picture in a bubble: the bubbles have the sprite
  // the picture is set on, and every wishable resource has a picture file.
  void checkWishBubbles(yvo::TemplateCollectionNode* setting, yvo::TemplateCollectionNode* common);
  // A place counts a colour run under itself (Indicators/ColorMatch) exactly when its
  // configuration pays a colour bonus.
  void checkColorCounts(yvo::TemplateCollectionNode* setting);
  void checkPartState(const content::ContractRow& row, yvo::TemplateCollectionNode* setting);
  // Whether the character template's parts play the state; otherwise why not, in words.
  static bool partsHoldState(yvo::BaseNode* owner, int32_t state, std::string& why);
  // The template and its state, reported as missing against the row's file otherwise.
  void requireTemplateState(const std::string& file, yvo::BaseNode* setting, int32_t templateName,
                            const std::string& state, const std::string& why);
  // Level-side shop: what a purchase installs and what the shop plays on the level.
  void checkLevelShopRow(const content::ContractRow& row, yvo::BaseNode* level,
                         yvo::TemplateCollectionNode* setting);
  void checkShopTypes(const content::ContractRow& row, yvo::BaseNode* level,
                      yvo::TemplateCollectionNode* setting);
  // A state "Bg" is set to, reported as missing against the file otherwise.
  void requireBackgroundState(const std::string& file, yvo::BaseNode* level,
                              const std::string& state, const std::string& why);
  // Every level has some resource whose money its clients pay at the checkout.
  void checkLevelsPay();
  LevelsConfiguration* levelsOf(const std::string& path) const;
  // Every level of both level files: its place, its targets, and what its setting gives it.
  void checkLevels();
  // Element and setting of a level, and its targets as written (null when unread); true when
  // its setting is one the check has loaded.
  bool checkLevelPlace(const std::string& file, int32_t number, const LevelConfig& level,
                       int32_t line, const float* targets);
  void checkSettingLines(const std::string& upgradesFile);
  // A model that sends the boombox's heart has the hearts to send in its look.
  void checkBoomboxLook(const std::string& upgradesFile, int32_t levelIndex, int32_t line,
                        int32_t model);
  // The dictionary texts the play flow shows for the level.
  void checkLevelTexts(const std::string& file, int32_t number, const LevelConfig& level);
  // Wishes, dirt and action panels of a level against its setting's places and templates.
  void checkLevelSupplies(const std::string& file, const std::string& upgradesFile, int32_t number,
                          const LevelConfig& level);
  // The shop screen: every Type an upgrades file sells has its icon and its two texts; the
  // offer list's slides are key frames that end in the element's own slot.
  void checkShopOffers();
  void checkShopOffers(const content::ContractRow& row, int32_t setting,
                       yvo::CDictionary& dictionary);
  void checkShopSlides(yvo::TemplateCollectionNode* ui);
  // Where the shop loads the icon of an offer of the Type from.
  static std::string shopIconPath(const std::string& folder, const std::string& type,
                                  bool environment, const std::string& setting);

  std::unique_ptr<Impl> impl_;
  std::vector<std::string> problems_;
  std::vector<std::string> warnings_;
  // The settings checked, and the one whose files the setting rules read now.
  std::set<int32_t> settings_;
  int32_t setting_ = 1;
  std::set<std::string> atlasNames_;
  std::map<std::string, std::pair<std::string, int32_t>> atlasNameLines_;
  std::set<std::string> cues_;
  // Names of the emitters of the particle collections.
  std::set<std::string> emitters_;
  // Whether each path asked about exists; rules ask about the same files many times.
  std::map<std::string, bool> existing_;
  // Every file read through xmlText, unreadable ones as null.
  std::map<std::string, std::unique_ptr<XmlText>> xmlTexts_;
  // Scene files reached through "File", each checked once.
  std::set<std::string> included_;
  yvo::RefPointer<ObjectConfigurations> objects_;
  std::map<std::string, yvo::RefPointer<LevelsConfiguration>> levels_;
  std::map<std::string, yvo::RefPointer<UpgradesConfiguration>> upgrades_;
  // Each checked setting's level scene and template collection, as loaded.
  std::map<int32_t, yvo::RefPointer<yvo::IContent>> levelScenes_;
  std::map<int32_t, yvo::RefPointer<yvo::IContent>> settingTemplates_;
  yvo::RefPointer<yvo::CDictionary> dictionary_;
  // The fonts scene texts name, by resolved path.
  std::map<std::string, yvo::RefPointer<yvo::IContent>> fonts_;
  // Action panels reported missing, by collection, panel and resource.
  std::set<std::string> panelsReported_;
  // Level texts reported missing, each once for both level files.
  std::set<std::string> reportedKeys_;
};

}  // namespace plimova
