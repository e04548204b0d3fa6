/*
 * Builds a tutorial controller for a scene. It opens the file as an XML reader through the
 * device's files manager and creates the controller over the scene, the UI scene manager's
 * template collection and the application's content manager. The controller then loads the file's
 * script for the level, and the reader is released.
 */
#include "game/play/TutorialFiles.h"

#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/WString.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GApplication.h"
#include "game/tutorial/GTutorialController.h"

namespace plimova {

yvo::RefPointer<GTutorialController> loadTutorialFile(yvo::BaseNode* scene, const yvo::String& path,
                                                      GGameLevelScene* level) {
  GApplication* app = GApplication::getInstance();
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::IFilesManager* files = device ? device->getFilesManager() : nullptr;
  // Returns null without an application, a files manager or a scene, before any file is opened.
  if (!app || !files || !scene) return nullptr;
  yvo::IXmlStreamReader* reader = files->openXmlReaderAt(yvo::WString(path.c_str()));
  // A file the manager cannot open gives null, and no controller is built.
  if (!reader) return nullptr;
  yvo::SceneManager* ui = app->getUiSceneManager();
  // Without a UI scene manager the controller gets a null template collection; the load still goes
  // ahead.
  auto controller = yvo::RefPointer<GTutorialController>::adopt(new GTutorialController(
      scene, ui ? ui->getTemplateCollection() : nullptr, app->getContentManager()));
  controller->load(reader, level, path);
  // The reader is released after load returns, whatever load did with it.
  reader->release();
  return controller;
}

}  // namespace plimova
