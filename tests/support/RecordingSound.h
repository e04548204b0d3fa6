#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/CSoundCue.h"
#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/audio/IAudioDriver.h"
#include "engine/audio/ISoundSource.h"
#include "engine/foundation/NameRegistry.h"
#include "tests/support/FakeContentManager.h"

namespace yvo {
namespace testing {

class RecordingSound;

// What the sounds of one test did: every clone made, every start by sound id, and which
// sound ids refuse to start.
struct SoundBoard {
  std::vector<RecordingSound*> live;
  std::vector<int32_t> starts;
  std::vector<int32_t> refusing;
};

// A sound that plays nothing but keeps its state, volume and loop flag where a test can see
// and change them. Clones share the board and the id of their original.
class RecordingSound : public ISoundSource {
 public:
  RecordingSound(const NodeCreationContext& context, std::shared_ptr<SoundBoard> board, int32_t id)
      : ISoundSource(context), board_(std::move(board)), id_(id) {
    board_->live.push_back(this);
  }
  ~RecordingSound() override {
    auto& live = board_->live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
  }

  ISoundSource* clone() const override {
    auto* copy = new RecordingSound(getCreationContext(), board_, id_);
    copy->volume_ = volume_;
    copy->loop_ = loop_;
    return copy;
  }
  int32_t getState() const override { return state_; }
  bool play() override {
    if (std::find(board_->refusing.begin(), board_->refusing.end(), id_) !=
        board_->refusing.end()) {
      return false;
    }
    board_->starts.push_back(id_);
    state_ = kPlaying;
    return true;
  }
  void stop() override { state_ = kStopped; }
  void setPaused(bool paused) override {
    if (state_ != kStopped) state_ = paused ? kPaused : kPlaying;
  }
  float getVolume() const override { return volume_; }
  void setVolume(float volume) override { volume_ = volume; }
  bool getLoop() const override { return loop_; }
  void setLoop(bool loop) override { loop_ = loop; }

  int32_t getId() const { return id_; }
  // The sound reaches its end by itself.
  void finish() { state_ = kStopped; }

 private:
  std::shared_ptr<SoundBoard> board_;
  int32_t id_;
  int32_t state_ = kStopped;
  float volume_ = 1.0f;
  bool loop_ = false;
};

// Serves recording sounds by path, a new clone for every load as static sources are handed
// out, and notes the driver's streaming threshold at each load.
class SoundContentManager : public FakeContentManager {
 public:
  SoundContentManager() : board(std::make_shared<SoundBoard>()) {}
  ~SoundContentManager() override {
    for (auto& entry : sounds_) entry.second->release();
  }

  // A sound at the path with the id; ids are what SoundBoard::starts records.
  void addSound(const char* path, int32_t id) {
    NodeCreationContext context;
    context.init(this, WString(path));
    sounds_[path] = new RecordingSound(context, board, id);
  }

  IContent* load(ContentTypeCode type, const WString& path, bool relative) override {
    const std::string key = String(path.c_str()).c_str();
    requests.push_back({type, key, relative});
    if (driver) thresholds.push_back(driver->getStreamingThreshold());
    auto found = sounds_.find(key);
    if (type != ISoundSource::kContentType || found == sounds_.end()) return nullptr;
    return found->second->clone();
  }

  std::shared_ptr<SoundBoard> board;
  IAudioDriver* driver = nullptr;
  std::vector<uint32_t> thresholds;

 private:
  std::map<std::string, RecordingSound*> sounds_;
};

// A cue of the name read from the "SoundCue" element text, with one reference.
inline CSoundCue* readCue(const std::string& xml, const char* name, CContentManager* manager) {
  CXmlStreamReader* reader = readerOnFirstElement(xml);
  auto* cue = new CSoundCue(NameRegistry::intern(String(name)));
  cue->readXml(reader, manager);
  reader->release();
  return cue;
}

// A cue player over recording sounds: every cue named has a sound of its own, whose id is the
// cue's position in the list, so a test counts what each cue started.
class CueBoard {
 public:
  explicit CueBoard(std::vector<std::string> cues)
      : player(new CSoundCuePlayer(nullptr)), cues_(std::move(cues)) {
    for (int32_t id = 0; id < static_cast<int32_t>(cues_.size()); ++id) {
      const std::string path = cues_[static_cast<size_t>(id)] + ".wav";
      content.addSound(path.c_str(), id);
      CSoundCue* cue = readCue("<SoundCue GroupID='0'><Sound Filename='" + path + "'/></SoundCue>",
                               cues_[static_cast<size_t>(id)].c_str(), &content);
      player->addCue(cue);
      cue->release();
    }
  }
  ~CueBoard() { player->release(); }
  CueBoard(const CueBoard&) = delete;
  CueBoard& operator=(const CueBoard&) = delete;

  int32_t idOf(const char* cue) const {
    for (size_t id = 0; id < cues_.size(); ++id) {
      if (cues_[id] == cue) return static_cast<int32_t>(id);
    }
    return -1;
  }
  // How many times a sound of the cue started.
  int32_t starts(const char* cue) const {
    const int32_t id = idOf(cue);
    return static_cast<int32_t>(std::count(content.board->starts.begin(), content.board->starts.end(), id));
  }
  // Every sounding instance of the cue reaches its end.
  void finish(const char* cue) {
    for (RecordingSound* sound : content.board->live) {
      if (sound->getId() == idOf(cue)) sound->finish();
    }
  }
  // One frame of the player: ended instances are dropped.
  void update(uint32_t elapsed = 20) {
    CEventSystemFrameUpdate event(elapsed);
    player->onEvent(&event);
  }
  // Every instance ends and leaves the player, so only-if-not-playing cues can start again.
  void settle() {
    for (RecordingSound* sound : content.board->live) sound->finish();
    update();
  }

  SoundContentManager content;
  CSoundCuePlayer* player;

 private:
  std::vector<std::string> cues_;
};

}  // namespace testing
}  // namespace yvo
