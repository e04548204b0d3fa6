#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/CSoundDecoder.h"
#include "engine/device/content/CSoundLoadersRegistry.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeCreationContext.h"
#include "game/content/GContentContract.h"

namespace plimova {
namespace {

namespace fs = std::filesystem;
using namespace yvo;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct AudioRow {
  std::string name;
  int32_t group;
  bool loop;
  int32_t lengthMs;
};

// The audio table is the generator's own: music rows come before "EFFECTS = [".
void audioTable(std::vector<AudioRow>& music, std::vector<AudioRow>& effects) {
  const std::string table = readText(std::string(YVO_ASSETS_SOURCE) + "/tables/audio.py");
  const size_t split = table.find("EFFECTS = [");
  const std::regex row(R"re(\("(\w+)", (\d), [0-9.]+, (True|False), (\d+))re");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), row);
       it != std::sregex_iterator(); ++it) {
    AudioRow r{(*it)[1], std::stoi((*it)[2]), (*it)[3] == "True", std::stoi((*it)[4])};
    (static_cast<size_t>(it->position()) < split ? music : effects).push_back(r);
  }
}

struct Decoded {
  int32_t formatCode = 0;
  int32_t channels = 0;
  int32_t rate = 0;
  std::vector<int16_t> samples;  // interleaved
};

bool decodeAnew(const std::string& path, Decoded& out) {
  auto manager = RefPointer<CFilesManager>::adopt(new CFilesManager());
  manager->mountArchive(WString(YVO_ASSETS_DIR), nullptr);
  auto file = RefPointer<IReadableFile>::adopt(manager->openReadFile(WString(path.c_str())));
  if (!file) return false;
  auto decoder = RefPointer<CSoundDecoder>::adopt(
      CEngineServices::getInstance()->getSoundLoadersRegistry()->loadSound(file.get(),
                                                                           NodeCreationContext()));
  if (!decoder || decoder->getChannels() < 1) return false;
  out.formatCode = decoder->getFormatCode();
  out.channels = decoder->getChannels();
  out.rate = decoder->getSampleRate();
  out.samples.assign(static_cast<size_t>(decoder->getLength()) * out.channels, 0);
  return decoder->readFrames(out.samples.data(), decoder->getLength()) == decoder->getLength();
}

// The value below which the fraction p of the counted whole numbers lies: the k-th smallest of
// them, k = p * total. Counted, not sorted: the level tunes give millions of values each, and
// sorting them was the slowest part of the content tests.
// Three tests read the same tunes: each file is decoded once per process, kept by its path and
// bytes.
bool decode(const std::string& path, Decoded& out) {
  struct Kept {
    std::string bytes;
    bool read = false;
    Decoded decoded;
  };
  static std::map<std::string, Kept> kept;
  std::ifstream in(fs::path(YVO_ASSETS_DIR) / path, std::ios::binary | std::ios::ate);
  std::string bytes(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
  auto found = kept.find(path);
  if (found == kept.end() || found->second.bytes != bytes) {
    Kept file{bytes, false, Decoded()};
    file.read = decodeAnew(path, file.decoded);
    found = kept.insert_or_assign(path, std::move(file)).first;
  }
  out = found->second.decoded;
  return found->second.read;
}

double percentile(const std::vector<size_t>& counts, size_t total, double p) {
  const size_t k = std::min(total - 1, static_cast<size_t>(p * total));
  size_t below = 0;
  for (size_t value = 0; value < counts.size(); ++value) {
    below += counts[value];
    if (below > k) return static_cast<double>(value);
  }
  return static_cast<double>(counts.size() - 1);
}

// A loop joins without a step when, in every channel, the jump from its last sample to its first
// and the change of slope across the join are no bigger than the largest ones inside the loop
// (its 99.9th percentile).
bool joinsWithoutStep(const std::vector<int16_t>& samples, int32_t channels) {
  const size_t frames = samples.size() / channels;
  if (frames < 3) return false;
  for (int32_t c = 0; c < channels; ++c) {
    auto at = [&](size_t i) { return static_cast<int32_t>(samples[i * channels + c]); };
    // Every step of 16-bit samples is at most 65535, every bend at most twice that.
    std::vector<size_t> steps(65536, 0), bends(131071, 0);
    for (size_t i = 1; i + 1 < frames; ++i) {
      ++steps[static_cast<size_t>(std::abs(at(i) - at(i - 1)))];
      ++bends[static_cast<size_t>(std::abs(at(i + 1) - 2 * at(i) + at(i - 1)))];
    }
    const double step = std::abs(at(0) - at(frames - 1));
    const double bend = std::abs((at(1) - at(0)) - (at(frames - 1) - at(frames - 2)));
    if (step > percentile(steps, frames - 2, 0.999) + 1.0 ||
        bend > percentile(bends, frames - 2, 0.999) + 1.0)
      return false;
  }
  return true;
}

double rmsDb(const std::vector<int16_t>& samples) {
  double sum = 0.0;
  for (int16_t s : samples) sum += (s / 32768.0) * (s / 32768.0);
  return 10.0 * std::log10(sum / samples.size());
}

double peakDb(const std::vector<int16_t>& samples) {
  int32_t peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
  return 20.0 * std::log10(peak / 32768.0);
}

// The join check itself: a tone of whole cycles passes, the same tone cut mid-cycle fails.
TEST(AudioContent, JoinCheckTellsAStepFromASmoothJoin) {
  const auto tone = [](int32_t frames, double cycles) {
    std::vector<int16_t> s;
    for (int32_t i = 0; i < frames; ++i)
      s.push_back(static_cast<int16_t>(
          std::lround(8000.0 * std::sin(6.283185307179586 * cycles * i / frames))));
    return s;
  };
  EXPECT_TRUE(joinsWithoutStep(tone(4410, 20.0), 1));
  EXPECT_FALSE(joinsWithoutStep(tone(4410, 20.37), 1));
  EXPECT_FALSE(joinsWithoutStep(tone(4410, 20.5), 1));  // no jump, but the slope turns round
}

TEST(AudioContent, MusicLoopsHaveTheirLengthsLevelAndNoSeam) {
  std::vector<AudioRow> music, effects;
  audioTable(music, effects);
  std::vector<std::string> names;
  for (const AudioRow& row : music) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"MenuMusic", "MapMusic", "ComicsMusic", "MapAmbient",
                                             "GameMusicSetting1", "GameMusicSetting2",
                                             "GameMusicSetting3", "GameMusicSetting4"}));
  const std::string pack = readText(fs::path(YVO_ASSETS_DIR) / "sounds/SoundPack.xml");
  for (const AudioRow& row : music) {
    SCOPED_TRACE(row.name);
    EXPECT_GE(row.lengthMs, 60000);
    EXPECT_LE(row.lengthMs, 90000);
    Decoded d;
    ASSERT_TRUE(decode("sounds/" + row.name + ".ogg", d));
    EXPECT_EQ(d.formatCode, CSoundDecoder::kFormatStereo16);
    EXPECT_EQ(d.rate, 44100);
    const double frames = static_cast<double>(d.samples.size() / 2);
    const double expected = row.lengthMs * 0.001 * d.rate;
    EXPECT_NEAR(frames, expected, expected * 0.01);
    EXPECT_NEAR(rmsDb(d.samples), -20.0, 1.0);
    EXPECT_LT(peakDb(d.samples), 0.0);
    EXPECT_TRUE(joinsWithoutStep(d.samples, 2)) << "the loop steps at its seam";
    // Streamed and looping, as a tune is.
    const std::regex cue("<SoundCue Name=\"" + row.name + "\" GroupID=\"" +
                         std::to_string(row.group) +
                         "\" Vol=\"[0-9.]+\" Loop=\"true\" StreamingType=\"1\">\\s*<Sound "
                         "Filename=\"" +
                         row.name + ".ogg\"");
    EXPECT_TRUE(std::regex_search(pack, cue));
  }
}

// The cue's volume in the sound pack, 0 when the cue is not there.
double cueVolume(const std::string& pack, const std::string& name) {
  std::smatch found;
  const std::regex cue("<SoundCue Name=\"" + name + "\"[^>]* Vol=\"([0-9.]+)\"");
  return std::regex_search(pack, found, cue) ? std::stod(found[1]) : 0.0;
}

// Every level's music is heard about as loud as the menu's: its RMS in each speaker, at its
// cue's volume, within 6 dB of the menu's. A mono stream plays panned to the middle, 3 dB lower
// in each speaker.
TEST(AudioContent, EveryLevelsMusicIsAsLoudAsTheMenus) {
  const std::string pack = readText(fs::path(YVO_ASSETS_DIR) / "sounds/SoundPack.xml");
  auto heardDb = [&](const std::string& name) {
    Decoded d;
    EXPECT_TRUE(decode("sounds/" + name + ".ogg", d)) << name;
    const double volume = cueVolume(pack, name);
    EXPECT_GT(volume, 0.0) << name;
    if (d.samples.empty() || volume <= 0.0) return -200.0;
    return rmsDb(d.samples) + 20.0 * std::log10(volume) - (d.channels == 1 ? 3.01 : 0.0);
  };
  const double menu = heardDb("MenuMusic");
  for (const char* cue : content::kCueGameMusic) {
    const double level = heardDb(cue);
    EXPECT_NEAR(level, menu, 6.0) << "menu " << menu << " dB, " << cue << " " << level << " dB";
  }
}

// The level scene and the shop play "GameMusicSetting" and the level's setting: the setting of
// every level of both difficulties has that cue in the sound pack, a looping tune of the music
// group over a stereo stream.
TEST(AudioContent, EveryLevelsSettingFindsItsTune) {
  std::set<int32_t> settings;
  for (const char* file : {content::kLevelConfigsPath, content::kLevelConfigsEasyPath}) {
    const std::string levels = readText(fs::path(YVO_ASSETS_DIR) / file);
    const std::regex setting(R"re(<SettingIndex Value="(-?\d+)")re");
    for (auto it = std::sregex_iterator(levels.begin(), levels.end(), setting);
         it != std::sregex_iterator(); ++it)
      settings.insert(std::stoi((*it)[1]));
  }
  EXPECT_EQ(settings, (std::set<int32_t>{1, 2, 3, 4}));
  const std::string pack = readText(fs::path(YVO_ASSETS_DIR) / "sounds/SoundPack.xml");
  std::vector<std::string> played;
  for (int32_t setting : settings) {
    const std::string name = content::kCueGameMusicPrefix + std::to_string(setting);
    SCOPED_TRACE(name);
    std::smatch found;
    const std::regex cue("<SoundCue Name=\"" + name +
                         "\" GroupID=\"1\" Vol=\"[0-9.]+\" Loop=\"true\"[^>]*>\\s*<Sound "
                         "Filename=\"([^\"]+)\"");
    ASSERT_TRUE(std::regex_search(pack, found, cue));
    Decoded d;
    ASSERT_TRUE(decode("sounds/" + found[1].str(), d));
    EXPECT_EQ(d.formatCode, CSoundDecoder::kFormatStereo16);
    played.push_back(found[1]);
  }
  // A tune of its own for each setting, not one file under several names.
  std::sort(played.begin(), played.end());
  EXPECT_EQ(std::unique(played.begin(), played.end()), played.end());
}

TEST(AudioContent, EffectsAreMonoAtTheirLengthAndPeak) {
  std::vector<AudioRow> music, effects;
  audioTable(music, effects);
  ASSERT_GE(effects.size(), 13u);
  const std::string pack = readText(fs::path(YVO_ASSETS_DIR) / "sounds/SoundPack.xml");
  for (const AudioRow& row : effects) {
    SCOPED_TRACE(row.name);
    Decoded d;
    ASSERT_TRUE(decode("sounds/" + row.name + ".wav", d));
    EXPECT_EQ(d.formatCode, CSoundDecoder::kFormatMono16);
    EXPECT_EQ(d.rate, 22050);
    const double expected = row.lengthMs * 0.001 * d.rate;
    EXPECT_NEAR(static_cast<double>(d.samples.size()), expected, expected * 0.01);
    EXPECT_NEAR(peakDb(d.samples), -6.0, 0.5);
    if (row.loop) {
      EXPECT_TRUE(joinsWithoutStep(d.samples, 1)) << "the loop steps at its seam";
    }
    EXPECT_NE(pack.find("<SoundCue Name=\"" + row.name + "\" GroupID=\"" +
                        std::to_string(row.group) + "\""),
              std::string::npos);
  }
}

// Group 3 is paused whenever the map is not the top scene, so a cue of any other scene in it
// would fall silent after the first visit to the map.
TEST(AudioContent, OnlyTheMapsCuesAreInTheMapsGroup) {
  const std::string pack = readText(fs::path(YVO_ASSETS_DIR) / "sounds/SoundPack.xml");
  const std::regex cue(R"re(<SoundCue Name="(\w+)" GroupID="3")re");
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(pack.begin(), pack.end(), cue); it != std::sregex_iterator();
       ++it)
    names.push_back((*it)[1]);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"MapAmbient", "MapPlain", "MapSkuter"}));
}

int runAudioOnly(const fs::path& source, const fs::path& out, std::string& log) {
  const fs::path logPath = out.string() + ".log";
  const std::string command = "/usr/bin/python3 -B '" + (source / "build_assets.py").string() +
                              "' --only audio --out '" + out.string() + "' --work '" +
                              out.string() + "-work' > '" + logPath.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  log = readText(logPath);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> keptLoops(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The build's own audio run as a start: its stamp, the files it lists and the kept loop of each
// song of the table. Making every loop again from nothing is the build's work, and the Assets
// suite's whole build from a copy of the sources does it once more.
void startFromTheBuildsAudio(const fs::path& out, const std::vector<AudioRow>& music) {
  const fs::path work = out.string() + "-work";
  fs::create_directories(work / "audio-loops");
  const fs::path stamp = fs::path(YVO_ASSETS_WORK) / "audio.stamp";
  fs::copy_file(stamp, work / "audio.stamp");
  std::istringstream lines(readText(stamp));
  std::string line;
  std::getline(lines, line);  // the stamp's hash
  while (std::getline(lines, line)) {
    fs::create_directories((out / line).parent_path());
    fs::copy_file(fs::path(YVO_ASSETS_DIR) / line, out / line);
  }
  for (const auto& entry : fs::directory_iterator(fs::path(YVO_ASSETS_WORK) / "audio-loops")) {
    const std::string name = entry.path().filename();
    for (const AudioRow& row : music) {
      if (name.rfind(row.name + "-", 0) == 0)
        fs::copy_file(entry.path(), work / "audio-loops" / name);
    }
  }
}

// Editing one song makes only that loop again; the others come from the kept loops unchanged.
TEST(AudioContent, EditingOneSongRemakesOnlyItsLoop) {
  std::string pattern = (fs::temp_directory_path() / "yvo-audio-XXXXXX").string();
  const fs::path root = mkdtemp(&pattern[0]);
  const fs::path source = root / "src";
  fs::copy(YVO_ASSETS_SOURCE, source, fs::copy_options::recursive);
  std::vector<AudioRow> music, effects;
  audioTable(music, effects);
  startFromTheBuildsAudio(root / "a", music);
  std::string log;
  ASSERT_EQ(runAudioOnly(source, root / "a", log), 0) << log;
  // The sources are the build's: nothing is made again.
  EXPECT_TRUE(std::regex_search(log, std::regex("audio +up to date"))) << log;
  const auto before = keptLoops(root / "a-work/audio-loops");
  ASSERT_EQ(before.size(), music.size());
  const std::string map = readText(root / "a/sounds/MapMusic.ogg");

  std::ofstream(source / "tables/music.py", std::ios::app)
      << "\nMENU[\"tracks\"][\"lead\"] = dict(MENU[\"tracks\"][\"lead\"], volume=0.19)\n";
  ASSERT_EQ(runAudioOnly(source, root / "a", log), 0) << log;
  const auto after = keptLoops(root / "a-work/audio-loops");
  ASSERT_EQ(after.size(), music.size());
  std::vector<std::string> changed;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                      std::back_inserter(changed));
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].rfind("MenuMusic-", 0), 0u);
  EXPECT_EQ(readText(root / "a/sounds/MapMusic.ogg"), map);
  fs::remove_all(root);
}

}  // namespace
}  // namespace plimova
