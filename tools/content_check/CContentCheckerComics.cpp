#include <string>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "game/content/GContentContract.h"
#include "tools/content_check/CContentChecker.h"
#include "tools/content_check/CheckingText.h"
#include "tools/content_check/CheckingXml.h"

// A comic's pages: the comic runs on the end events of the page and text states it starts, so
// a state a page or a text lacks leaves the comic waiting for ever.

namespace plimova {

using namespace yvo;
using namespace checking;

namespace {

bool isTextPart(int32_t name) {
  for (const char* part : content::kComicTextParts)
    if (name == nameId(part)) return true;
  return false;
}

}  // namespace

void CContentChecker::checkComicPages(const std::string& file, BaseNode* root) {
  const std::string partsPath = std::string("Scene/") + content::kComicParts;
  BaseNode* parts = findNodePath(root, partsPath);
  if (!parts) return;  // named by the comic's node rows
  if (parts->getChildCount() == 0) fail(file, 0, "comic without pages", partsPath);
  for (uint32_t i = 0; i < parts->getChildCount(); ++i) {
    BaseNode* page = parts->getChild(i);
    const std::string pagePath = childPath(partsPath, page->getName());
    BaseNode* bg = page->findChildByName(nameId(content::kComicPageBg), 1);
    if (!bg) {
      fail(file, 0, "scene node missing", pagePath + "/" + content::kComicPageBg);
      continue;
    }
    const std::string bgPath = pagePath + "/" + content::kComicPageBg;
    // The page is set to its states, which its "Bg" plays; the page keeps them too.
    for (const char* state : content::kComicPageStates) {
      if (!page->getState(nameId(state)))
        fail(file, 0, "scene state missing", pagePath + ":" + state);
      if (!bg->getState(nameId(state))) fail(file, 0, "scene state missing", bgPath + ":" + state);
    }
    for (uint32_t k = 0; k < bg->getChildCount(); ++k) {
      BaseNode* part = bg->getChild(k);
      if (!isTextPart(part->getName())) continue;
      const std::string partPath = childPath(bgPath, part->getName()) + "#" + std::to_string(k);
      for (const char* state : {content::kComicOnAppear, content::kComicOnDisappear}) {
        if (!part->getState(nameId(state)))
          fail(file, 0, "scene state missing", partPath + ":" + state);
      }
    }
  }
}

}  // namespace plimova
