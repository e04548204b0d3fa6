/*
 * Checks property values that hold loaded content (fonts, sounds and atlas textures) and obtain it
 * through a content manager acting as their context. Their text is a path: writing makes it
 * relative to the context's base path, and reading asks the manager to load it, keeping the result
 * only if it has the expected content type. Reference counts and the manager's recorded requests
 * show that every load reference is handed back. Atlas textures whose names end in a frame number
 * step through the frames in between when interpolated, loading each by name or taking it from
 * frames fetched earlier by prepareInterpolation.
 */
#include "engine/foundation/CPropertyDataResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/CPropertyTypeRegistry.h"
#include "tests/support/FakeContentManager.h"

namespace yvo {
namespace {

using testing::FakeContentManager;
using testing::FakeFont;
using testing::FakeSound;

class CPropertyDataResourceTest : public ::testing::Test {
 protected:
  // Each test gets a fresh manager, and the fixture gives up its reference in the destructor.
  CPropertyDataResourceTest() : manager_(new FakeContentManager()) {}
  ~CPropertyDataResourceTest() override { manager_->release(); }

  FakeContentManager* manager_;
};

TEST_F(CPropertyDataResourceTest, FontTextIsThePathRelativeToTheContextsBase) {
  // The manager keeps one reference to registered content. create takes its context from the
  // font's manager and adds the second reference.
  FakeFont* font = manager_->add<FakeFont>(u"data/fonts/Main.xml");
  auto value = CPropertyDataFont::create(font);
  EXPECT_EQ(value->getContext(), manager_);
  EXPECT_EQ(font->getRefCount(), 2);
  // The base path's directory is data/scenes, so data/fonts/Main.xml is written as
  // ../fonts/Main.xml. Narrow and wide text agree.
  manager_->basePath = u"data/scenes/Menu.zscn";
  EXPECT_TRUE(value->toWideString() == u"../fonts/Main.xml");
  EXPECT_EQ(value->toString(), "../fonts/Main.xml");

  // Without a context the path is written as stored.
  NodeCreationContext stored;
  // The creation context has no manager, so neither the font nor the value has a context.
  stored.init(nullptr, u"data/fonts/Other.xml");
  auto orphanFont = RefPointer<FakeFont>::adopt(new FakeFont(stored));
  auto withoutContext = CPropertyDataFont::create(orphanFont.get());
  EXPECT_EQ(withoutContext->getContext(), nullptr);
  EXPECT_TRUE(withoutContext->toWideString() == u"data/fonts/Other.xml");
  EXPECT_TRUE(CPropertyDataFont::create(nullptr)->toWideString().empty());
}

TEST_F(CPropertyDataResourceTest, FontReadingLoadsThroughTheContextOnly) {
  FakeFont* font = manager_->add<FakeFont>(u"fonts/Main.xml");
  CPropertyDataFont loose;
  // Without a context a path cannot be loaded: the value stays empty and the manager records no
  // request.
  loose.fromWideString(u"fonts/Main.xml");
  EXPECT_EQ(loose.getValue(), nullptr);
  EXPECT_TRUE(manager_->requests.empty());

  CPropertyDataFont value(manager_);
  // Loading asks for the font content type with the relative flag set. The reference returned by
  // load is released once the value holds its own.
  value.fromString("fonts/Main.xml");
  EXPECT_EQ(value.getValue(), font);
  // The load reference was given back: the manager's and the value's remain.
  EXPECT_EQ(font->getRefCount(), 2);
  ASSERT_EQ(manager_->requests.size(), 1u);
  EXPECT_EQ(manager_->requests[0].type, IFont::kContentType);
  EXPECT_TRUE(manager_->requests[0].relative);

  // An empty or unknown path clears the font and keeps the context.
  value.fromWideString(u"");
  EXPECT_EQ(value.getValue(), nullptr);
  EXPECT_EQ(value.getContext(), manager_);
  EXPECT_EQ(font->getRefCount(), 1);
  EXPECT_EQ(manager_->requests.back().path, "");
}

// Answers every load with the same sound, whatever type was asked for.
class SoundOnlyManager : public FakeContentManager {
 public:
  // Calls the base load so that the request is recorded, releases whatever that returned, then
  // hands out the sound with a fresh reference for any type or path.
  IContent* load(ContentTypeCode type, const WString& path, bool relative) override {
    if (IContent* own = FakeContentManager::load(type, path, relative)) own->release();
    sound->addRef();
    return sound;
  }
  // Registered while the manager is being built, so the manager holds the sound's first reference.
  FakeSound* sound = add<FakeSound>(u"sounds/a.ogg");
};

// Font and atlas texture values check the loaded content's type, refuse the sound and release the
// reference the load gave them. A count of 2 (manager and sound value) proves that the refusals
// leaked nothing.
TEST_F(CPropertyDataResourceTest, AResourceOfAnotherTypeIsNotTaken) {
  auto manager = RefPointer<SoundOnlyManager>::adopt(new SoundOnlyManager());
  CPropertyDataFont font(manager.get());
  font.fromWideString(u"fonts/Main.xml");
  EXPECT_EQ(font.getValue(), nullptr);
  CPropertyDataAtlasTexture texture(manager.get());
  texture.fromWideString(u"images/a.png");
  EXPECT_EQ(texture.getValue(), nullptr);
  CPropertyDataSound sound(manager.get());
  sound.fromWideString(u"sounds/a.ogg");
  EXPECT_EQ(sound.getValue(), manager->sound);
  // Only the manager and the sound value hold the sound: nothing leaked on the refusals.
  EXPECT_EQ(manager->sound->getRefCount(), 2);
}

TEST_F(CPropertyDataResourceTest, SoundReadsWritesAndSwitches) {
  FakeSound* click = manager_->add<FakeSound>(u"sounds/click.ogg");
  FakeSound* bell = manager_->add<FakeSound>(u"sounds/bell.ogg");
  auto value = RefPointer<CPropertyDataSound>::adopt(new CPropertyDataSound(manager_));
  // With an empty base path, the stored path is written back unchanged.
  value->fromWideString(u"sounds/click.ogg");
  EXPECT_EQ(value->getValue(), click);
  EXPECT_EQ(manager_->requests[0].type, ISoundSource::kContentType);
  EXPECT_EQ(value->toString(), "sounds/click.ogg");

  auto end = CPropertyDataSound::create(bell);
  auto out = CPropertyDataSound::create(click);
  // As with the bool, out takes the end value at t = 1 and the start value otherwise. The flag
  // reports a change, so 0.5 gives false (out already holds click) and a second call at 1.0 gives
  // false (out already holds bell).
  EXPECT_FALSE(value->interpolate(*end, *out, 0.5f));
  EXPECT_TRUE(value->interpolate(*end, *out, 1.0f));
  EXPECT_EQ(out->getValue(), bell);
  EXPECT_FALSE(value->interpolate(*end, *out, 1.0f));
  EXPECT_TRUE(out->equals(*end));
  EXPECT_FALSE(out->equals(*value));
}

TEST_F(CPropertyDataResourceTest, ClonesShareTheResourceAndFollowItsContext) {
  FakeFont* font = manager_->add<FakeFont>(u"fonts/Main.xml");
  // The clone shares the same font. The temporary value made by create is gone after this line,
  // leaving the manager's reference and the clone's.
  PropertyPointer copy = CPropertyDataFont::create(font)->clone();
  EXPECT_EQ(kind_cast<CPropertyDataFont>(copy.get())->getValue(), font);
  EXPECT_EQ(font->getRefCount(), 2);

  CPropertyTypeRegistry registry;
  // Values made empty by the registry with a context lose that context when cloned if they are
  // font or sound values, because their context follows the resource.
  PropertyPointer empty = registry.create(u"font", manager_);
  EXPECT_EQ(kind_cast<CPropertyDataFont>(empty->clone().get())->getContext(), nullptr);
  PropertyPointer emptySound = registry.create(u"sound", manager_);
  EXPECT_EQ(kind_cast<CPropertyDataSound>(emptySound->clone().get())->getContext(), nullptr);
  // An atlas value without a texture keeps its context.
  PropertyPointer emptyTexture = registry.create(u"atlasTexture", manager_);
  EXPECT_EQ(kind_cast<CPropertyDataAtlasTexture>(emptyTexture->clone().get())->getContext(),
            manager_);
}

TEST_F(CPropertyDataResourceTest, AnElementWithoutValue) {
  FakeFont* font = manager_->add<FakeFont>(u"fonts/Main.xml");
  CAtlasTexture* texture = manager_->add<CAtlasTexture>(u"images/a.png");
  // One reader on a Value-less element is shared by all three values. Font and sound treat the
  // element as an empty path, request it, and end up empty.
  CXmlStreamReader* reader = testing::readerOnFirstElement("<font Name=\"F\" />");
  CPropertyDataFont fontValue(manager_);
  fontValue.setValue(font);
  fontValue.readXml(*reader);
  // The font tried the empty path and ended without a font.
  EXPECT_EQ(fontValue.getValue(), nullptr);
  ASSERT_EQ(manager_->requests.size(), 1u);

  FakeSound* sound = manager_->add<FakeSound>(u"sounds/click.ogg");
  auto soundValue = CPropertyDataSound::create(sound);
  soundValue->readXml(*reader);
  EXPECT_EQ(soundValue->getValue(), nullptr);
  ASSERT_EQ(manager_->requests.size(), 2u);
  EXPECT_EQ(manager_->requests[1].type, ISoundSource::kContentType);
  EXPECT_EQ(manager_->requests[1].path, "");

  auto textureValue = CPropertyDataAtlasTexture::create(texture);
  textureValue->readXml(*reader);
  reader->release();
  // The atlas texture does not even try.
  EXPECT_EQ(textureValue->getValue(), texture);
  EXPECT_EQ(manager_->requests.size(), 2u);
}

// Frames prefix0001.suffix .. prefix0009.suffix.
class AtlasFramesTest : public CPropertyDataResourceTest {
 protected:
  // Registers frames 1 to 9 as zero-padded four-digit names. frames_[0] stays null.
  AtlasFramesTest() {
    for (int i = 1; i <= 9; ++i) {
      const std::string name = "prefix000" + std::to_string(i) + ".suffix";
      frames_[i] = manager_->add<CAtlasTexture>(WString(name.c_str()).c_str());
    }
  }

  RefPointer<CPropertyDataAtlasTexture> valueOfFrame(int i) {
    return CPropertyDataAtlasTexture::create(frames_[i]);
  }

  CAtlasTexture* frames_[10] = {};
};

TEST_F(AtlasFramesTest, SteppingShowsTheFrameInBetween) {
  auto start = valueOfFrame(3);
  auto end = valueOfFrame(7);
  // Start 3 and end 7 at 0.5 gives 3 + 4 * 0.5 = 5. The frame is loaded by an absolute name built
  // from the start's name with the new number. Repeating the call changes nothing and returns
  // false.
  auto out = valueOfFrame(3);
  EXPECT_TRUE(start->interpolate(*end, *out, 0.5f));
  EXPECT_EQ(out->getValue(), frames_[5]);
  EXPECT_EQ(manager_->requestedPaths(), std::vector<std::string>{"prefix0005.suffix"});
  EXPECT_FALSE(manager_->requests[0].relative);
  // The loaded frame holds the manager's reference and out's, no load reference.
  EXPECT_EQ(frames_[5]->getRefCount(), 2);
  EXPECT_FALSE(start->interpolate(*end, *out, 0.5f));

  // Backwards, the same middle frame.
  EXPECT_TRUE(end->interpolate(*start, *out, 0.25f));
  EXPECT_EQ(out->getValue(), frames_[6]);
  EXPECT_TRUE(end->interpolate(*start, *out, 0.5f));
  EXPECT_EQ(out->getValue(), frames_[5]);

  // From t = 1 on, the target itself, without a load.
  manager_->requests.clear();
  EXPECT_TRUE(start->interpolate(*end, *out, 1.0f));
  EXPECT_EQ(out->getValue(), frames_[7]);
  EXPECT_TRUE(start->interpolate(*end, *out, 0.0f));
  EXPECT_EQ(out->getValue(), frames_[3]);
  EXPECT_EQ(manager_->requestedPaths(), std::vector<std::string>{"prefix0003.suffix"});
}

TEST_F(AtlasFramesTest, PrefetchLoadsEveryFrameOnceAndSteppingUsesThem) {
  auto start = valueOfFrame(3);
  auto end = valueOfFrame(7);
  // Loads every frame from the start's number to the end's, inclusive and in order, and stores
  // them in start, so index 0 is frame 3 and index 2 is frame 5.
  start->prepareInterpolation(*end);
  EXPECT_EQ(manager_->requestedPaths(),
            (std::vector<std::string>{"prefix0003.suffix", "prefix0004.suffix", "prefix0005.suffix",
                                      "prefix0006.suffix", "prefix0007.suffix"}));
  ASSERT_EQ(start->getPrefetchedFrames().size(), 5u);
  EXPECT_EQ(start->getPrefetchedFrames()[2].get(), frames_[5]);

  manager_->requests.clear();
  auto out = valueOfFrame(3);
  // Every frame now comes from the stored list without any request. The last t gives 3 + 4 * 0.99
  // = 6.96, which truncates to frame 6.
  for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 0.99f}) start->interpolate(*end, *out, t);
  EXPECT_EQ(out->getValue(), frames_[6]);
  EXPECT_TRUE(manager_->requests.empty());

  // A clone shares the frames; preparing again replaces them.
  PropertyPointer copy = start->clone();
  // Frame 4 is held by the manager, start's list and the clone's shared list. Preparing towards
  // frame 1 builds the list 3, 2, 1 and drops start's old reference, which leaves 2.
  EXPECT_EQ(frames_[4]->getRefCount(), 3);
  start->prepareInterpolation(*valueOfFrame(1));
  EXPECT_EQ(start->getPrefetchedFrames().size(), 3u);
  EXPECT_EQ(start->getPrefetchedFrames()[2].get(), frames_[1]);
  EXPECT_EQ(frames_[4]->getRefCount(), 2);
}

TEST_F(AtlasFramesTest, FramesFetchedTheOtherWayAreNotShown) {
  auto start = valueOfFrame(5);
  // The stored list covers frames 5 to 9 going upward. It is used only for the frame numbers it
  // covers. Going towards 1 at 0.5 gives 5 - 4 * 0.5 = 3, and t = -0.5 towards 9 gives 5 + 4 *
  // -0.5 = 3, so frames below 5 are loaded by name.
  start->prepareInterpolation(*valueOfFrame(9));
  struct Case {
    int target;
    float t;
    int shown;
  };
  // Fetched 5..9; stepping towards 1, or back from 9's side, needs frames below 5.
  const Case cases[] = {
      {1, 0.5f, 3},
      {1, 0.25f, 4},
      {9, -0.5f, 3},
      {9, 0.5f, 7},
  };
  for (const Case& c : cases) {
    auto out = valueOfFrame(5);
    EXPECT_TRUE(start->interpolate(*valueOfFrame(c.target), *out, c.t)) << c.target << " " << c.t;
    EXPECT_EQ(out->getValue(), frames_[c.shown]) << c.target << " " << c.t;
  }
}

TEST_F(AtlasFramesTest, FramesFetchedForAnotherAnimationAreNotShown) {
  CAtlasTexture* run3 = manager_->add<CAtlasTexture>(u"run0003.suffix");
  CAtlasTexture* run5 = manager_->add<CAtlasTexture>(u"run0005.suffix");
  CAtlasTexture* run7 = manager_->add<CAtlasTexture>(u"run0007.suffix");
  CAtlasTexture* dot5 = manager_->add<CAtlasTexture>(u"prefix0005.other");
  auto start = valueOfFrame(3);
  start->prepareInterpolation(*valueOfFrame(7));
  ASSERT_EQ(start->getPrefetchedFrames()[2].get(), frames_[5]);

  // The start's texture was replaced after the frames were fetched.
  start->setValue(run3);
  auto out = CPropertyDataAtlasTexture::create(run3);
  EXPECT_TRUE(start->interpolate(*CPropertyDataAtlasTexture::create(run7), *out, 0.5f));
  EXPECT_EQ(out->getValue(), run5);

  CAtlasTexture* dot3 = manager_->add<CAtlasTexture>(u"prefix0003.other");
  start->setValue(dot3);
  EXPECT_TRUE(start->interpolate(*valueOfFrame(7), *out, 0.5f));
  EXPECT_EQ(out->getValue(), dot5);
}

TEST_F(AtlasFramesTest, MissingFramesAndUnnumberedNames) {
  CAtlasTexture* logo = manager_->add<CAtlasTexture>(u"logo.png");
  CAtlasTexture* far = manager_->add<CAtlasTexture>(u"prefix0012.suffix");
  auto start = valueOfFrame(9);
  auto end = CPropertyDataAtlasTexture::create(far);
  // Frames 9 to 12 give a list of 4 in which frames 10 and 11 are empty entries.
  start->prepareInterpolation(*end);
  // Frames 10 and 11 do not exist: their places stay empty.
  ASSERT_EQ(start->getPrefetchedFrames().size(), 4u);
  EXPECT_FALSE(start->getPrefetchedFrames()[1]);
  auto out = valueOfFrame(9);
  manager_->requests.clear();
  // 9 + 3 * 0.34 = 10.02 truncates to frame 10. Its empty entry leads to a load by name, which
  // fails, so out ends null.
  EXPECT_TRUE(start->interpolate(*end, *out, 0.34f));
  EXPECT_EQ(out->getValue(), nullptr);
  EXPECT_EQ(manager_->requestedPaths(), std::vector<std::string>{"prefix0010.suffix"});

  // A name without a frame number never steps and prefetches nothing.
  auto unnumbered = CPropertyDataAtlasTexture::create(logo);
  // A name with no trailing number fetches nothing, and stepping gives the start's texture for t
  // below 1. The result is true here because out changes from frame 9 to logo.
  unnumbered->prepareInterpolation(*end);
  EXPECT_TRUE(unnumbered->getPrefetchedFrames().empty());
  EXPECT_TRUE(unnumbered->interpolate(*end, *out, 0.5f));
  EXPECT_EQ(out->getValue(), logo);
}

TEST_F(AtlasFramesTest, HugeFrameRangesAreNotPrefetched) {
  CAtlasTexture* huge = manager_->add<CAtlasTexture>(u"prefix999999999.suffix");
  auto start = valueOfFrame(1);
  // Frames 1 to 999999999 form too large a range: nothing is stored and nothing is requested.
  start->prepareInterpolation(*CPropertyDataAtlasTexture::create(huge));
  EXPECT_TRUE(start->getPrefetchedFrames().empty());
  EXPECT_TRUE(manager_->requests.empty());
}

TEST_F(AtlasFramesTest, TextUsesTheTexturesOwnManager) {
  auto value =
      RefPointer<CPropertyDataAtlasTexture>::adopt(new CPropertyDataAtlasTexture(manager_));
  value->fromWideString(u"prefix0002.suffix");
  EXPECT_EQ(value->getValue(), frames_[2]);
  manager_->basePath = u"scenes/a.zscn";
  // The base directory is scenes, so the frame's path is written as ../prefix0002.suffix.
  EXPECT_EQ(value->toString(), "../prefix0002.suffix");
  // An unknown path clears the texture.
  value->fromWideString(u"nothing.png");
  EXPECT_EQ(value->getValue(), nullptr);
  EXPECT_TRUE(value->toString().empty());
  EXPECT_EQ(value->getContext(), manager_);
}

}  // namespace
}  // namespace yvo
