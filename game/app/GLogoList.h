#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/foundation/Vector2d.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

// One start-up logo: an atlas texture shown for a time, which a click may cut short.
struct GLogoEntry {
  yvo::String image;
  int32_t time = 0;
  bool skippable = false;
};

// A logo of the main menu with the web address it leads to.
struct GMainMenuLogo {
  yvo::String image;
  yvo::Vector2d position;
  yvo::String url;
};

// The start-up logos in file order, consumed from the front by the logos scene.
class GLogoList : public yvo::RefCounted {
 public:
  // Appends the "Logo" and "MMLogo" elements of a "Logos" document; reading stops at the end
  // element "Logos" or at the end of the text. Other elements and text are skipped.
  void load(yvo::IXmlStreamReader& reader);

  bool isEmpty() const { return logos_.size() == 0; }
  uint32_t getCount() const { return logos_.size(); }
  const GLogoEntry& getLogo(uint32_t index) const { return logos_[index]; }
  // Takes the first logo off the list; nothing when it is empty.
  void removeFirst();
  void addLogo(const GLogoEntry& entry) { logos_.append(entry); }

  uint32_t getMainMenuLogoCount() const { return mainMenuLogos_.size(); }
  const GMainMenuLogo& getMainMenuLogo(uint32_t index) const { return mainMenuLogos_[index]; }

 private:
  yvo::Array<GLogoEntry> logos_;
  yvo::Array<GMainMenuLogo> mainMenuLogos_;
};

}  // namespace plimova
