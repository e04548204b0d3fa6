#pragma once

#include <cstdint>

#include "engine/device/core/CDeviceParameters.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/Rect.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/foundation/Vector3d.h"
#include "engine/foundation/WString.h"
#include "engine/scene/IEventTarget.h"
#include "game/app/GameClassTable.h"

namespace yvo {
class CContentManager;
class CYVODevice;
class CEventDeviceVideoDriverCreated;
class CEventInputKeyDown;
class CEventInputKeyUp;
class CEventSystemFlowCloseRequest;
class CEventSystemFrameRender;
class CEventSystemFrameUpdate;
class CEventSystemWindowActivate;
class CScheduler;
class SceneManager;
class SceneNode;
}  // namespace yvo

namespace plimova {

class GAchievements;
class GApplicationShellServices;
class GLogoList;
class LevelsConfiguration;
class ObjectConfigurations;
class UpgradesConfiguration;

// The game's one application object: starts the device with the game's settings, owns the
// game-wide managers and records, mounts the content and shows the first scene. At run time
// it is the device's event handler of priority 0: it draws each frame with black bars around
// the 1024 x 768 design area and keeps the design-to-window scaling up to date.
class GApplication : public yvo::IEventTarget {
 public:
  static constexpr int32_t kUpgradeTableCount = 5;
  static constexpr float kDesignWidth = 1024.0f;
  static constexpr float kDesignHeight = 768.0f;

  enum FadeState : int32_t { Idle = 0, FadingUp = 1, FadingDown = 2, Ducked = 3 };

  GApplication();
  ~GApplication() override;

  // The start-up sequence; extraMountPath is relative to the working folder (may be empty).
  // False when the game cannot run.
  bool init(const yvo::WString& extraMountPath);
  // One pass of the device's main loop; false once the window has closed.
  bool runFrame();

  // The application, or null before construction and after destruction.
  static GApplication* getInstance();

  yvo::SceneManager* getUiSceneManager() const { return uiSceneManager_.get(); }
  yvo::SceneManager* getWorldSceneManager() const { return worldSceneManager_.get(); }
  yvo::CContentManager* getContentManager() const { return contentManager_.get(); }
  GAchievements* getAchievements() const { return achievements_.get(); }
  GLogoList* getLogoList() const { return logoList_.get(); }
  LevelsConfiguration* getLevelConfigurations() const { return levelConfigurations_.get(); }
  ObjectConfigurations* getObjectConfigurations() const { return objectConfigurations_.get(); }
  // Null for an index out of range.
  UpgradesConfiguration* getUpgradeTable(int32_t index) const;
  yvo::CDeviceParameters& getDeviceParameters() { return deviceParameters_; }
  uint32_t getLastElapsedMs() const { return lastElapsedMs_; }

  // The device start-up made, or null before it.
  yvo::CYVODevice* getDevice() const { return device_; }
  // The video driver type a stored "VideoDriver" value selects: 1, 2 or 3, anything else 2.
  static int32_t selectVideoDriver(int32_t stored);

  // Keeps a resource loaded for the whole run; null is ignored.
  void keepResource(yvo::RefCounted* resource);

  // Recomputes scaling, offset and bars from the video driver's screen size.
  void updateLayout();
  // A window position in design units.
  yvo::Vector3d screenToDesign(const yvo::Vector3d& point) const;

  const yvo::Rect& getBar(int32_t index) const { return bars_[index == 0 ? 0 : 1]; }
  const yvo::Vector3d& getLayoutScale() const { return layoutScale_; }
  const yvo::Vector3d& getLayoutOffset() const { return layoutOffset_; }

  // Process-wide paths kept beside the application.
  static const yvo::WString& getProgramPath();
  static const yvo::WString& getProgramFolder();
  static const yvo::WString& getWorkingFolder();
  static void setProgramPath(const yvo::WString& path);
  static void setWorkingFolder(const yvo::WString& folder);

  // The game's node classes: the program hands them over before the application starts, since
  // the tables name every scene and node of the game. init() registers the start-up table; the
  // intro's first loading step registers the loaded one. Empty until set.
  static void setGameClassTables(const GameClassTable& startup, const GameClassTable& loaded);
  static const GameClassTable& getLoadedClassTable();

  // Event entry.
  bool onEvent(yvo::CEvent* event) override;
  static const yvo::MessageMap& getMessageMap();

  virtual bool OnVideoDriverCreated(yvo::CEventDeviceVideoDriverCreated* event);
  virtual bool OnFrameUpdate(yvo::CEventSystemFrameUpdate* event);
  virtual bool OnRender(yvo::CEventSystemFrameRender* event);
  virtual bool OnWindowActivate(yvo::CEventSystemWindowActivate* event);
  virtual bool OnCloseRequest(yvo::CEventSystemFlowCloseRequest* event);

  // ---- Settings, music fading and debug mode (GApplicationSettings.cpp,
  // GApplicationDebug.cpp) ----
  // Group volumes and music from the active player's settings.
  void applySoundSettings();
  // Mouse cursor and windowed or fullscreen mode from the active player's settings.
  void applyDisplaySettings();
  // false lowers the music while a loud effect plays, true brings it back.
  void duckMusic(bool restore);
  // One step of the music fade.
  void updateMusicFade(uint32_t elapsedMs);
  FadeState getFadeState() const { return fadeState_; }
  float getFadeValue() const { return fadeValue_; }
  float getFadeTarget() const { return fadeTarget_; }

  // True once the access code has been typed; stays on for the rest of the run.
  static bool isDebugMode();
  // Tests start each case locked; the game itself never leaves debug mode.
  static void resetDebugModeForTests();
  const yvo::String& getTypedCode() const { return typedCode_; }
  virtual bool OnKeyDown(yvo::CEventInputKeyDown* event);
  virtual bool OnKeyUp(yvo::CEventInputKeyUp* event);

  // Reads the music cue of a game-play scene (kind 1114), which the game-play scene installs;
  // without a reader such a scene has no music of its own.
  using SceneMusicCueReader = int32_t (*)(yvo::SceneNode* scene);
  static void setPlaySceneMusicCueReader(SceneMusicCueReader reader);

 private:
  // Developer keys: the screen as "screenshot<n>.jpg" in the user data folder, and the sound
  // pack read again.
  void takeScreenshot();
  void reloadSounds();

 public:
  // ---- end of the settings and debug block ----

 private:
  void mountContent(const yvo::WString& extraMountPath);
  void applyWindowIcon();
  void setUpSoundGroups();
  void loadLogoList();

  yvo::Vector3d designSize_{kDesignWidth, kDesignHeight, 0.0f};
  yvo::Rect bars_[2];
  yvo::CDeviceParameters deviceParameters_;
  yvo::RefPointer<yvo::CScheduler> uiScheduler_;
  yvo::RefPointer<yvo::CScheduler> worldScheduler_;
  yvo::RefPointer<yvo::SceneManager> uiSceneManager_;
  yvo::RefPointer<yvo::SceneManager> worldSceneManager_;
  yvo::RefPointer<yvo::CContentManager> contentManager_;
  yvo::RefPointer<GAchievements> achievements_;
  yvo::RefPointer<GLogoList> logoList_;
  yvo::RefPointer<LevelsConfiguration> levelConfigurations_;
  yvo::RefPointer<ObjectConfigurations> objectConfigurations_;
  yvo::RefPointer<UpgradesConfiguration> upgradeTables_[kUpgradeTableCount];
  yvo::Array<yvo::RefPointer<yvo::RefCounted>> keptResources_;
  uint32_t lastElapsedMs_ = 0;
  yvo::String typedCode_;
  yvo::Vector3d layoutScale_{0.0f, 0.0f, 0.0f};
  yvo::Vector3d layoutOffset_{0.0f, 0.0f, 0.0f};
  FadeState fadeState_ = Idle;
  float fadeValue_ = 1.0f;
  float fadeTarget_ = 1.0f;
  // The device start-up made; the application holds its creation reference.
  yvo::CYVODevice* device_ = nullptr;
  GApplicationShellServices* shellServices_ = nullptr;
};

// The application's achievements; null without an application.
GAchievements* applicationAchievements();

}  // namespace plimova
