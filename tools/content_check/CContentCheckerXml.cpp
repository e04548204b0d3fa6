/*
 * Checks the map path files and runs one pass of per-file rules over XML content, adding each
 * problem through fail. checkMapPaths reads the map picture's size once, looks for self-closing
 * Path tags in a raw scan, then loads each file with GMapPathCollection and reports points beyond
 * the picture and its margin. scanXml replays problems kept in a process-wide KeptReadings for the
 * same path and bytes; otherwise scanXmlRules walks the elements with a stack of open tags and
 * picks its rules by the root element's name. atlasNameLines_ carries atlas names from one file to
 * the next, so results that depend on it are not kept.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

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
#include "tools/content_check/KeptReadings.h"

// The rules of a single pass over an XML file, and the map path files.

namespace plimova {

using namespace yvo;
using namespace checking;

// The picture is loaded only once the first existing path file is met, so nothing is loaded when
// none exist.
void CContentChecker::checkMapPaths() {
  struct PathFile {
    const char* path;
    // Scooters and the airplane come in and leave out of sight, this far beyond the edges.
    float margin;
  };
  // The margin widens the accepted box on every side: with a 1024x768 picture, a scooter point may
  // lie from -200 to 1224 in x and from -200 to 968 in y.
  static const PathFile kFiles[] = {{"scenes/MapCarPaths.xml", 0.0f},
                                    {"scenes/MapScooterPaths.xml", 200.0f},
                                    {"scenes/MapPlanePaths.xml", 200.0f},
                                    {"scenes/MapHumanPaths.xml", 0.0f}};
  static const char kPicture[] = "scenes/images/Map/MapBackground.png";
  Dimension2d size;
  bool sized = false;
  for (const PathFile& file : kFiles) {
    if (!exists(file.path)) continue;
    // sized makes sure the picture is loaded at most once per call, even when it cannot be read.
    if (!sized) {
      sized = true;
      auto loaded = load(kContentTypeImageTexture, kPicture);
      auto* picture = dynamic_cast<CImageTexture*>(loaded.get());
      if (picture && picture->getDriverTexture()) {
        size = picture->getDriverTexture()->getImageSize();
      } else {
        // The size is not set here, so the bounds check further down is skipped when both of its
        // sides are zero.
        fail(kPicture, 0, "map picture unreadable", "map path points cannot be placed");
      }
    }

    // The path reader reads a "Path" up to the next "Path" end tag, so a self-closing one
    // takes the points of the path after it.
    const XmlText* text = xmlText(file.path);
    if (!text) {
      fail(file.path, 0, "unreadable", "cannot be read");
      continue;
    }
    auto scanned = text->open();
    CXmlStreamReader scanner(scanned.get());
    // ordinal counts element starts from 0 in document order, which is the index text->line
    // expects.
    int32_t ordinal = -1;
    while (scanner.readNext()) {
      if (scanner.nodeKind() != XmlNodeKind::Element) continue;
      ++ordinal;
      // Only Path elements that close themselves are reported, since the game's reader cannot tell
      // them apart from a normal Path.
      if (narrow(scanner.tagName()) != "Path" || !scanner.isSelfClosing()) continue;
      const int32_t line = text->line(ordinal);
      fail(file.path, line, "self-closing Path",
           "<Path/> takes the points of the path after it as its own");
    }

    // This is a second, separate read through the game's own loader; the raw scan above could not
    // be replaced by it, because load does not report the self-closing case.
    IXmlStreamReader* reader = openXml(file.path);
    if (!reader) continue;
    auto paths = RefPointer<GMapPathCollection>::adopt(new GMapPathCollection());
    const bool whole = paths->load(*reader);
    reader->release();
    // A false result from load still leaves the paths read so far, and these are checked against
    // the bounds below.
    if (!whole) fail(file.path, 0, "map paths unreadable", "the file ends before </Paths>");
    // Without a picture size there is nothing to compare the points against.
    if (size.width == 0 && size.height == 0) continue;
    const float right = static_cast<float>(size.width) + file.margin;
    const float bottom = static_cast<float>(size.height) + file.margin;
    for (uint32_t i = 0; i < paths->getPathCount(); ++i) {
      const GMapPath* path = paths->getPath(i);
      for (uint32_t k = 0; k < path->points.size(); ++k) {
        const GMapPathPoint& point = path->points[k];
        // The bounds include the edges themselves, so a point exactly at -margin or at the width
        // plus margin is accepted.
        if (point.x >= -file.margin && point.x <= right && point.y >= -file.margin &&
            point.y <= bottom)
          continue;
        // Points are not tied to an element, so this report carries no line number.
        fail(file.path, 0, "map path point outside the map",
             "path " + nameText(path->id) + " point " + std::to_string(k) + " at (" +
                 std::to_string(point.x) + ", " + std::to_string(point.y) + ")");
      }
    }
  }
}

// What the rules found in a file that they read alone is kept for its path and bytes.
void CContentChecker::scanXml(const std::string& path) {
  const XmlText* text = xmlText(path);
  if (!text) return fail(path, 0, "unreadable", "cannot be read");
  // Static, so every checker in the process shares what earlier passes found for identical files.
  static KeptReadings<std::vector<std::string>> kept;
  if (const auto* found = kept.find(path, text->bytes)) {
    // A hit replays the same problems without scanning the file again.
    problems_.insert(problems_.end(), found->begin(), found->end());
    return;
  }
  // Marks where this file's problems begin, so only the problems added by this pass are kept.
  const size_t before = problems_.size();
  // A false result means the problems also depend on other files or on what exists elsewhere, so
  // they must not be kept.
  if (!scanXmlRules(path, text)) return;
  kept.keep(path, text->bytes,
            std::vector<std::string>(problems_.begin() + static_cast<std::ptrdiff_t>(before),
                                     problems_.end()));
}

// One pass of the XML reader over a file, with the rules the game's readers rely on.
bool CContentChecker::scanXmlRules(const std::string& path, const XmlText* text) {
  auto file = text->open();
  CXmlStreamReader reader(file.get());
  // Holds the names of the open elements that are not self-closing; its top is the parent and its
  // size is the depth.
  std::vector<std::string> stack;
  // Names of the open scene nodes, for naming the node a rule refuses.
  std::vector<std::string> nodeNames;
  std::string root, state, actionType;
  // frame is the index of the next KeyFrame within the current animator; miniGameLevels counts the
  // "level" records.
  int32_t ordinal = -1, frame = 0, miniGameLevels = 0;
  // The mini-game loaders take "level" records wherever they stand, up to the first end of
  // "MiniGame".
  const bool miniGame =
      isOneOf(path, {content::kBallConfigurationPath, content::kDanceConfigurationPath,
                     content::kRoulConfigurationPath});
  bool miniGameEnded = false;
  while (reader.readNext()) {
    if (reader.nodeKind() == XmlNodeKind::ElementEnd) {
      if (miniGame && narrow(reader.tagName()) == "MiniGame") miniGameEnded = true;
      // Each SceneNode start that is not self-closing pushed a name, so its end tag pops that
      // name.
      if (!nodeNames.empty() && narrow(reader.tagName()) == "SceneNode") nodeNames.pop_back();
      // Pops the element pushed at the bottom of the loop.
      if (!stack.empty()) stack.pop_back();
      continue;
    }
    if (reader.nodeKind() != XmlNodeKind::Element) continue;
    ++ordinal;
    const int32_t line = text->line(ordinal);
    const std::string name = narrow(reader.tagName());
    const std::string parent = stack.empty() ? "" : stack.back();
    const size_t depth = stack.size();
    // The first top-level element picks which set of rules applies to every element after it.
    if (depth == 0) root = name;
    const bool closed = reader.isSelfClosing();

    if (root == "ObjectConfigurations" || root == "LevelsConfiguration") {
      // Under ObjectConfigurations only direct children of the root count as records; under
      // LevelsConfiguration these names count at any depth.
      const bool record =
          root == "ObjectConfigurations"
              ? depth == 1 && isOneOf(name, {"Location", "Resource", "Client", "Staff"})
              : isOneOf(name, {"Level", "ClientsQueue", "Pair", "LocationTypes", "ChainBonuses",
                               "NextClientPlaceBoosts"});
      const bool container =
          isOneOf(name, {"ProvidedResources", "AdditionalItems", "ResourceTimings", "TalkActions"});
      if (closed && (record || container))
        fail(path, line, "self-closing record or container",
             "<" + name + "/> is read on to an end tag it does not have");
      // Example: <Location><Price/></Location> under ObjectConfigurations has depth 2 and parent
      // Location, so it needs Value; a Level's children need the root to be LevelsConfiguration
      // instead.
      const bool valueElement =
          depth == 2 && !container &&
          !isOneOf(name, {"ClientsQueue", "LocationTypes", "Resource"}) &&
          isOneOf(parent, {"Location", "Resource", "Client", "Staff", "Level"}) &&
          root == (parent == "Level" ? "LevelsConfiguration" : "ObjectConfigurations");
      if (valueElement && !hasAttribute(reader, u"Value"))
        fail(path, line, "value element without Value", "<" + name + "> in <" + parent + ">");
      // The reader takes a filter it does not know for the sequential one, silently.
      if (isOneOf(name, {"ClientWishList", "Resource"}) && hasAttribute(reader, u"Filter")) {
        const WString filter = reader.attributeText(u"Filter");
        // A name that maps to a filter and back unchanged is known; any other name reads back as a
        // different name and is reported.
        if (wishListFilterName(wishListFilterFromName(filter)) != filter)
          fail(path, line, "unknown wish-list filter", narrow(filter));
      }
    } else if (root == "Upgrades") {
      if (closed && isOneOf(name, {"Upgrades", "Level", "Locations", "Staff", "Env"}))
        fail(path, line, "self-closing record or container", "<" + name + "/>");
    } else if (root == "SceneNode") {
      if (name == "SceneNode" && closed &&
          (hasAttribute(reader, u"Type") || hasAttribute(reader, u"ClassOverride")))
        fail(path, line, "self-closing record or container",
             "a typed SceneNode without an end tag");
      // The node's name is unknown until its Properties are read, so an empty name is pushed first
      // and filled in at the next line.
      if (name == "SceneNode" && !closed) nodeNames.push_back("");
      if (name == "string" && parent == "Properties" && !nodeNames.empty() &&
          reader.attributeText(u"Name") == WString(u"Name"))
        nodeNames.back() = narrow(reader.attributeText(u"Value"));
      const std::string node = nodeNames.empty() ? "" : nodeNames.back();
      // This is computed from the state in force before this element, which is the enclosing State
      // for Animator and KeyFrame elements.
      const bool transition = inList(content::transitionStates(), state);
      // A new state starts its key frame count again at 0.
      if (name == "State" && parent == "States") {
        state = narrow(reader.attributeText(u"Name"));
        frame = 0;
      } else if (parent == "State" && isOneOf(name, {"Animator", "StartAnimator", "EndAnimator"})) {
        actionType = narrow(reader.attributeText(u"Type"));
        frame = 0;
        if (name == "Animator" && inList(content::awaitedStates(), state) &&
            isOneOf(actionType, {"SetProps", "SetStates"}))
          fail(path, line, "awaited state never ends",
               "state " + state + " has " + actionType + " among its main actions");
        if (name == "Animator" && transition && isOneOf(actionType, {"SetProps", "SetStates"}))
          fail(path, line, "transition never ends",
               "node " + node + ", state " + state + " has " + actionType +
                   " among its main actions");
      } else if (name == "KeyFrame" && parent == "Animator") {
        // frame is this KeyFrame's index within its animator, so the third frame (index 2) with g
        // of 0, 1 or 2 fails, while g of 3 passes; a g that cannot be read gives -1 and passes.
        if (inList(content::leavingStates(), state) && hasAttribute(reader, u"g") &&
            reader.attributeInt(u"g", -1) >= 0 && reader.attributeInt(u"g", -1) <= frame)
          fail(path, line, "leaving animation loops",
               "state " + state + " jumps back, so the client never leaves");
        if (transition && hasAttribute(reader, u"g"))
          fail(path, line, "transition never ends",
               "node " + node + ", state " + state + " has a looping key frame");
        // Counted after the checks, so the checks above see this frame's own index.
        ++frame;
      }
    } else if (miniGame && !miniGameEnded) {
      // Every element inside a record is read by its "value".
      if (name == "level") {
        ++miniGameLevels;
      } else if (std::find(stack.begin(), stack.end(), "level") != stack.end()) {
        if (!hasAttribute(reader, u"value")) {
          fail(path, line, "value element without value", "<" + name + "> reads as 0 or empty");
        } else if (name == "ImageFilenames" && !exists(narrow(reader.attributeText(u"value")))) {
          fail(path, line, "mini-game image missing", narrow(reader.attributeText(u"value")));
        }
      }
    } else if (root == "AtlasTextureCollection" && name == "t") {
      const std::string entry = narrow(reader.attributeText(u"n"));
      auto found = atlasNameLines_.find(entry);
      if (found != atlasNameLines_.end()) {
        fail(path, line, "atlas name used twice",
             entry + " is already defined at " + found->second.first + ":" +
                 std::to_string(found->second.second));
      } else {
        atlasNameLines_[entry] = {path, line};
      }
    }
    // Self-closing elements never become parents and have no end tag to pop, so they are not
    // pushed.
    if (!closed) stack.push_back(name);
  }
  // This is checked only after the whole file has been read, because level records may appear
  // anywhere before the first end of MiniGame.
  if (miniGame && miniGameLevels == 0)
    fail(path, 0, "mini-game configuration without level", "every level plays the defaults");
  // The mini-games' images and the atlas names across the atlases are read beyond the file.
  return !miniGame && root != "AtlasTextureCollection";
}

}  // namespace plimova
