#pragma once

namespace plimova {

// What a magnet needs of the client whose heart flies to it: the client's heart icons stay
// as they are while the heart is on its way, and are brought up to date when it has arrived.
class IHeartIconsOwner {
 public:
  virtual ~IHeartIconsOwner() = default;

  // Freezes (true) or releases (false) the heart icons, refreshing them.
  virtual void setHeartIconsLocked(bool locked) = 0;
  // Shows the current hearts.
  virtual void updateHeartIcons() = 0;
};

}  // namespace plimova
