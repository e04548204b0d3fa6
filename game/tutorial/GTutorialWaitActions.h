#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "game/tutorial/GTutorialAction.h"

namespace yvo {
class MessageMap;
}

namespace plimova {

class GEventClientStateChanged;
class GEventLocationStateChanged;

// The kinds that wait for time to pass or for the level to reach a state. None of them
// consumes an event.

// "Timed": completes once its time has run while its hint was current.
class GTutorialActionTimed : public GTutorialAction {
 public:
  void update(uint32_t elapsed) override;
  bool isDone() const override { return remainingMs_ <= 0; }
  void read(yvo::IXmlStreamReader& reader) override;

  int32_t getRemainingMs() const { return remainingMs_; }

 protected:
  int32_t remainingMs_ = 0;
};

// "ClientStateChanged": completes when a named client (any, with no names) enters the state;
// with "CheckCurrent" a named client already in it completes the hint when it is shown.
class GTutorialActionClientStateChanged : public GTutorialAction {
 public:
  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;
  void setTarget(GGameLevelScene* target) override;
  bool isDone() const override { return done_; }
  void read(yvo::IXmlStreamReader& reader) override;

  virtual bool OnClientStateChanged(GEventClientStateChanged* event);

  const yvo::Array<int32_t>& getNames() const { return names_; }
  int32_t getState() const { return state_; }
  bool getCheckCurrent() const { return checkCurrent_; }

 protected:
  bool done_ = false;
  yvo::Array<int32_t> names_;
  int32_t state_ = 0;
  bool checkCurrent_ = false;
};

// "LocationStateChanged": the same for locations.
class GTutorialActionLocationStateChanged : public GTutorialAction {
 public:
  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;
  void setTarget(GGameLevelScene* target) override;
  bool isDone() const override { return done_; }
  void read(yvo::IXmlStreamReader& reader) override;

  virtual bool OnLocationStateChanged(GEventLocationStateChanged* event);

  const yvo::Array<int32_t>& getNames() const { return names_; }
  int32_t getState() const { return state_; }
  bool getCheckCurrent() const { return checkCurrent_; }

 protected:
  bool done_ = false;
  yvo::Array<int32_t> names_;
  int32_t state_ = 0;
  bool checkCurrent_ = false;
};

}  // namespace plimova
