/*
 * Exercises the content manager, which loads content through per-type processors over a files
 * manager and caches it by type and resolved path. It hands cached objects out according to each
 * object's flags: shared objects come back themselves with another reference, prototypes come back
 * as fresh clones, and never-cached objects are read again each time. The fixture wires a fake
 * files manager, which counts opens and records writes, to fake processors that record the files
 * they read and the contexts they got. Further tests cover the packed-image fallback, base paths
 * for relative names, direct cache calls, removal, purging, clearing, saving, and device events
 * that reach the processors of types with cached content.
 */
#include "engine/device/content/CContentManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/device/core/CDeviceParameters.h"
#include "engine/foundation/String.h"
#include "engine/video/CNullDriver.h"
#include "tests/support/FakeContentProcessors.h"
#include "tests/support/FakeFilesManager.h"

namespace yvo {
namespace {

using testing::FakeContent;
using testing::FakeContentProcessor;
using testing::FakeFilesManager;
using testing::FakeProcessorsManager;

using ContentPtr = RefPointer<IContent>;

// Narrows a wide string through String so that paths from the manager can be compared with
// std::string literals.
std::string narrowed(const WString& text) {
  return String(text.c_str()).c_str();
}

// Builds the cache key the manager uses for a path, so tests can query findCached directly.
NodeCreationContext keyOf(CContentManager* manager, const char* path) {
  NodeCreationContext key;
  key.init(manager, WString(path));
  return key;
}

// Every processor in these tests makes FakeContent, which is what keeps this downcast valid.
FakeContent* fake(const ContentPtr& content) {
  return static_cast<FakeContent*>(content.get());
}

// Fake content texts are kept distinct across tests, such as "purge-unused", so a match cannot
// come from another test's objects.
bool wasDestroyed(const std::string& text) {
  const auto& destroyed = testing::destroyedFakeContent();
  return std::find(destroyed.begin(), destroyed.end(), text) != destroyed.end();
}

// A manager over memory files with one processor per content type: scene nodes are
// prototypes handed out as clones, atlas textures and images shared, particle collections
// never cached.
class ContentManagerTest : public ::testing::Test {
 protected:
  // Flag 0 makes scene nodes prototypes; the trailing 1 on the texture processor puts it in a
  // later visiting order than the others, which the device event test checks.
  ContentManagerTest() {
    files = RefPointer<FakeFilesManager>::adopt(new FakeFilesManager());
    processors = RefPointer<FakeProcessorsManager>::adopt(new FakeProcessorsManager());
    scenes = processors->add(new FakeContentProcessor(kContentTypeSceneNode, 0));
    atlas = processors->add(new FakeContentProcessor(kContentTypeAtlasTexture, IContent::kShared));
    images = processors->add(new FakeContentProcessor(kContentTypeImage, IContent::kShared));
    textures =
        processors->add(new FakeContentProcessor(kContentTypeImageTexture, IContent::kShared, 1));
    particles = processors->add(
        new FakeContentProcessor(kContentTypeParticleCollection, IContent::kNeverCached));
    // No video driver at first; the driver event test supplies one later.
    manager = RefPointer<CContentManager>::adopt(
        new CContentManager(nullptr, files.get(), processors.get()));
  }

  // The manager's result is adopted, so a caller reference count of 1 means the test's pointer is
  // the only holder outside the cache.
  ContentPtr load(ContentTypeCode type, const char* path, bool relative = true) {
    return ContentPtr::adopt(manager->load(type, WString(path), relative));
  }

  RefPointer<FakeFilesManager> files;
  RefPointer<FakeProcessorsManager> processors;
  FakeContentProcessor* scenes;
  FakeContentProcessor* atlas;
  FakeContentProcessor* images;
  FakeContentProcessor* textures;
  FakeContentProcessor* particles;
  RefPointer<CContentManager> manager;
};

TEST_F(ContentManagerTest, RepeatedLoadsAreHandedOutByContentFlags) {
  struct Case {
    ContentTypeCode type;
    const char* path;
    bool sameObject;     // the second load gives the first object again
    int32_t fileReads;   // how often the processor read the file
    int32_t callerRefs;  // references on the first object after both loads
    bool cached;
  };
  // Worked counts: a shared atlas ends with 3 references (cache, first, second); a scene clone
  // ends with 1, its caller's; particles are read twice and never cached.
  const Case cases[] = {
      {kContentTypeSceneNode, "flags/scene.txt", false, 1, 1, true},
      {kContentTypeAtlasTexture, "flags/atlas.txt", true, 1, 3, true},
      {kContentTypeParticleCollection, "flags/particles.txt", false, 2, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    files->put(c.path, "body");
    FakeContentProcessor* processor =
        static_cast<FakeContentProcessor*>(processors->getProcessor(c.type));
    // Reads are counted from here, as each processor keeps its list for the whole test.
    const size_t readsBefore = processor->loadedFiles.size();
    ContentPtr first = load(c.type, c.path);
    ContentPtr second = load(c.type, c.path);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first == second, c.sameObject);
    EXPECT_EQ(static_cast<int32_t>(processor->loadedFiles.size() - readsBefore), c.fileReads);
    EXPECT_EQ(first->getRefCount(), c.callerRefs);
    EXPECT_EQ(fake(first)->text, "body");
    IContent* cached = manager->findCached(c.type, keyOf(manager.get(), c.path));
    EXPECT_EQ(cached != nullptr, c.cached);
    if (c.type == kContentTypeSceneNode) {
      // Two clones of one prototype, which only the cache holds.
      ASSERT_NE(cached, nullptr);
      EXPECT_EQ(fake(first)->prototype, cached);
      EXPECT_EQ(fake(second)->prototype, cached);
      // A count of 1 while two clones are alive shows that the clones add no references to their
      // prototype.
      EXPECT_EQ(cached->getRefCount(), 1);
    }
  }
}

TEST_F(ContentManagerTest, WithCachingOffEveryLoadReadsTheFileAndGivesItsOwnObject) {
  // With caching off before anything is cached, each load opens the file and builds its own
  // object, even for the prototype type, which then has no prototype.
  manager->setCachingEnabled(false);
  EXPECT_FALSE(manager->isCachingEnabled());
  for (ContentTypeCode type : {kContentTypeSceneNode, kContentTypeAtlasTexture}) {
    files->put("off/a.txt", "a");
    // Opens are measured from here because the same path is reused for the second type.
    const int32_t opensBefore = files->openCount("off/a.txt");
    ContentPtr first = load(type, "off/a.txt");
    ContentPtr second = load(type, "off/a.txt");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_EQ(second->getRefCount(), 1);
    EXPECT_EQ(fake(first)->prototype, nullptr);
    EXPECT_EQ(files->openCount("off/a.txt") - opensBefore, 2);
    EXPECT_EQ(manager->findCached(type, keyOf(manager.get(), "off/a.txt")), nullptr);
  }
}

// Objects cached before caching is turned off are still served, without a new file read.
TEST_F(ContentManagerTest, CachingTurnedOffStillHandsOutWhatIsCachedWithReferencesOfItsOwn) {
  files->put("keep/shared.txt", "shared");
  files->put("keep/proto.txt", "proto");
  ContentPtr shared = load(kContentTypeAtlasTexture, "keep/shared.txt");
  load(kContentTypeSceneNode, "keep/proto.txt");
  manager->setCachingEnabled(false);

  // The cache's own reference is never handed out, so a caller's release leaves it valid.
  ContentPtr again = load(kContentTypeAtlasTexture, "keep/shared.txt");
  EXPECT_EQ(again, shared);
  // 3 counts the cache, shared and again.
  EXPECT_EQ(shared->getRefCount(), 3);
  again.reset();
  EXPECT_EQ(shared->getRefCount(), 2);

  // The prototype type still hands out a clone, and neither file is opened a second time.
  ContentPtr clone = load(kContentTypeSceneNode, "keep/proto.txt");
  IContent* prototype =
      manager->findCached(kContentTypeSceneNode, keyOf(manager.get(), "keep/proto.txt"));
  ASSERT_NE(prototype, nullptr);
  EXPECT_EQ(fake(clone)->prototype, prototype);
  EXPECT_EQ(prototype->getRefCount(), 1);
  EXPECT_EQ(files->openCount("keep/shared.txt"), 1);
  EXPECT_EQ(files->openCount("keep/proto.txt"), 1);
}

// Images, atlas textures and image textures missing under their name are looked for once more with
// zimg in place of the last extension, or with .zimg appended when the final path part has none.
TEST_F(ContentManagerTest, MissingImagesAreTriedAgainAsPackedImagesUnderTheNameAskedFor) {
  struct Case {
    ContentTypeCode type;
    const char* asked;
    const char* packed;
  };
  const Case cases[] = {
      {kContentTypeImage, "zimg/logo.png", "zimg/logo.zimg"},
      {kContentTypeAtlasTexture, "zimg/a.b.png", "zimg/a.b.zimg"},
      {kContentTypeImageTexture, "zimg/plain", "zimg/plain.zimg"},
      // A dot in a folder name is no extension.
      {kContentTypeImage, "zimg/v1.2/icon", "zimg/v1.2/icon.zimg"},
      {kContentTypeImage, "zimg\\v1.2\\icon", "zimg\\v1.2\\icon.zimg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    files->put(c.packed, "packed");
    auto* processor = static_cast<FakeContentProcessor*>(processors->getProcessor(c.type));
    ContentPtr content = load(c.type, c.asked);
    ASSERT_TRUE(content);
    // The asked name is opened once and fails, then the packed name is opened once.
    EXPECT_EQ(files->openCount(c.asked), 1);
    EXPECT_EQ(files->openCount(c.packed), 1);
    // The processor reads the packed file but the object is keyed by the name asked for.
    EXPECT_EQ(processor->loadedFiles.back(), c.packed);
    EXPECT_EQ(narrowed(processor->loadContexts.back().getPath()), c.asked);
    EXPECT_EQ(manager->findCached(c.type, keyOf(manager.get(), c.asked)), content.get());

    // Because the entry sits under the asked name, the second load hits the cache and opens
    // neither file again.
    ContentPtr again = load(c.type, c.asked);
    EXPECT_EQ(again, content);
    EXPECT_EQ(files->openCount(c.asked), 1);
    EXPECT_EQ(files->openCount(c.packed), 1);
  }
}

TEST_F(ContentManagerTest, FailuresGiveNull) {
  files->put("fail/scene.zimg", "not a scene");
  files->put("fail/unknown.txt", "no processor");
  files->put("fail/broken.txt", "fails");
  // The manager reports failures through its results only.
  ::testing::internal::CaptureStdout();

  // A scene that is missing is not tried as a packed image.
  EXPECT_FALSE(load(kContentTypeSceneNode, "fail/scene.png"));
  // Scene nodes get no packed fallback, so the zimg beside the asked name is never opened.
  EXPECT_EQ(files->openCount("fail/scene.zimg"), 0);
  // An image missing in both forms.
  EXPECT_FALSE(load(kContentTypeImage, "fail/none.png"));
  // An image gets one zimg attempt, which also finds nothing.
  EXPECT_EQ(files->openCount("fail/none.zimg"), 1);

  // An empty path and a type with no processor in the fixture both give null.
  EXPECT_FALSE(load(kContentTypeSceneNode, ""));
  EXPECT_FALSE(load(kContentTypeFont, "fail/unknown.txt"));

  // A processor failure gives null and leaves nothing cached under that path.
  images->failLoads = true;
  EXPECT_FALSE(load(kContentTypeImage, "fail/broken.txt"));
  EXPECT_EQ(manager->findCached(kContentTypeImage, keyOf(manager.get(), "fail/broken.txt")),
            nullptr);

  // Without services nothing loads, and nothing breaks.
  auto bare = RefPointer<CContentManager>::adopt(new CContentManager());
  EXPECT_EQ(bare->load(kContentTypeImage, WString(u"fail/broken.txt"), false), nullptr);
  EXPECT_FALSE(bare->save(kContentTypeImage, nullptr, WString(u"x"), nullptr));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// A pushed base path is a file path, and relative names resolve against its folder, here
// levels/one: ../two/b.png becomes levels/two/b.png, and a path inside that folder becomes
// relative again.
TEST_F(ContentManagerTest, RelativePathsResolveAgainstTheTopBasePath) {
  files->put("levels/one/a.txt", "in level");
  files->put("a.txt", "at root");
  manager->pushBasePath(WString(u"levels/one/Level.xml"));
  EXPECT_EQ(fake(load(kContentTypeSceneNode, "a.txt"))->text, "in level");
  EXPECT_EQ(fake(load(kContentTypeSceneNode, "a.txt", false))->text, "at root");
  EXPECT_EQ(narrowed(manager->resolvePath(WString(u"../two/b.png"))), "levels/two/b.png");
  EXPECT_EQ(narrowed(manager->makeRelativePath(WString(u"levels/one/img/c.png"))), "img/c.png");
  // The cache is keyed by the resolved path.
  ContentPtr shared = load(kContentTypeAtlasTexture, "a.txt");
  EXPECT_EQ(load(kContentTypeAtlasTexture, "levels/one/a.txt", false), shared);
  EXPECT_EQ(atlas->loadedFiles, std::vector<std::string>{"levels/one/a.txt"});

  // After the pop the root entry is on top, so a.txt resolves to the root file.
  manager->popBasePath();
  EXPECT_EQ(fake(load(kContentTypeSceneNode, "a.txt"))->text, "at root");
  // The first entry is never popped.
  manager->popBasePath();
  // With only the root entry, resolving and making relative leave paths as they are.
  EXPECT_EQ(manager->getBasePathCount(), 1u);
  EXPECT_EQ(narrowed(manager->resolvePath(WString(u"x/y.txt"))), "x/y.txt");
  EXPECT_EQ(narrowed(manager->makeRelativePath(WString(u"x/y.txt"))), "x/y.txt");
}

// Each load line in Main.txt names a path relative to Main.txt's own folder, nested/scenes, so
// ../Shared.txt reaches nested/Shared.txt; the base path count back at 1 shows the nested loads
// leave the stack as they found it.
TEST_F(ContentManagerTest, FilesNamingOtherFilesLoadThemRelativeToThemselves) {
  files->put("nested/scenes/Main.txt", "load parts/Button.txt\nload ../Shared.txt\n");
  files->put("nested/scenes/parts/Button.txt", "button");
  files->put("nested/Shared.txt", "shared");
  ContentPtr main = load(kContentTypeAtlasTexture, "nested/scenes/Main.txt");
  ASSERT_TRUE(main);
  ASSERT_EQ(fake(main)->nested.size(), 2u);
  ASSERT_TRUE(fake(main)->nested[0] && fake(main)->nested[1]);
  EXPECT_EQ(fake(fake(main)->nested[0])->text, "button");
  EXPECT_EQ(fake(fake(main)->nested[1])->text, "shared");
  EXPECT_EQ(manager->getBasePathCount(), 1u);
}

// loadFromFile takes its cache key from the file's name, and a file count of 1 shows the manager
// keeps no reference to the file.
TEST_F(ContentManagerTest, LoadFromFileKeysByTheFileNameAndLeavesTheFileToTheCaller) {
  files->put("open/img.png", "pixels");
  auto file = RefPointer<IReadableFile>::adopt(files->openReadFile(WString(u"open/img.png")));
  ContentPtr first = ContentPtr::adopt(manager->loadFromFile(kContentTypeImage, file.get()));
  ASSERT_TRUE(first);
  EXPECT_EQ(file->getRefCount(), 1);
  EXPECT_EQ(manager->findCached(kContentTypeImage, keyOf(manager.get(), "open/img.png")),
            first.get());

  // Another file of the same name, and a load by that path, are served from the cache.
  auto other = RefPointer<IReadableFile>::adopt(files->openReadFile(WString(u"open/img.png")));
  ContentPtr second = ContentPtr::adopt(manager->loadFromFile(kContentTypeImage, other.get()));
  EXPECT_EQ(second, first);
  EXPECT_EQ(load(kContentTypeImage, "open/img.png", false), first);
  // Three requests, but only one read by the image processor.
  EXPECT_EQ(images->loadedFiles.size(), 1u);

  // A null file gives null.
  EXPECT_EQ(manager->loadFromFile(kContentTypeImage, nullptr), nullptr);
}

// Direct cache calls refuse null objects, never-cached objects, keys already taken for the type,
// and anything at all once caching is off; a refused object gains no reference.
TEST_F(ContentManagerTest, CachingRefusesNullNeverCachedTakenKeysAndCachingOff) {
  NodeCreationContext key = keyOf(manager.get(), "add/first");
  auto make = [&](uint32_t flags, const char* text) {
    return RefPointer<FakeContent>::adopt(new FakeContent(kContentTypeFont, key, flags, text));
  };
  auto first = make(IContent::kShared, "first");
  auto taken = make(0, "taken");
  auto neverCached = make(IContent::kNeverCached, "never");

  EXPECT_FALSE(manager->addToCache(nullptr));
  EXPECT_FALSE(manager->addToCacheAs(key, nullptr));
  EXPECT_FALSE(manager->registerContent(neverCached.get()));
  EXPECT_TRUE(manager->registerContent(first.get()));
  // 2: the test's pointer and the cache's new reference.
  EXPECT_EQ(first->getRefCount(), 2);
  // The id is taken: the first entry stays, the newcomer gains no reference.
  EXPECT_FALSE(manager->addToCache(taken.get()));
  EXPECT_EQ(taken->getRefCount(), 1);
  EXPECT_EQ(manager->findCached(kContentTypeFont, key), first.get());
  // Stored under another key than its own; the same id under another type is free.
  NodeCreationContext other = keyOf(manager.get(), "add/other");
  // addCached stores taken under the other key whatever key it carries, and findCached under the
  // image type misses because the type is part of the key.
  EXPECT_TRUE(manager->addCached(other, taken.get()));
  EXPECT_EQ(manager->findCached(kContentTypeFont, other), taken.get());
  EXPECT_EQ(manager->findCached(kContentTypeImage, other), nullptr);

  // With caching off, even a shared object under a free key is refused and keeps its single
  // reference.
  manager->setCachingEnabled(false);
  auto late = make(IContent::kShared, "late");
  EXPECT_FALSE(manager->addCached(keyOf(manager.get(), "add/late"), late.get()));
  EXPECT_EQ(late->getRefCount(), 1);
}

// The font processor here makes objects typed as images. The font lookup finds nothing, so the
// file is read, and caching the result collides with the occupant under the image type.
TEST_F(ContentManagerTest, AnObjectTheCacheRefusesIsHandedOutAsLoaded) {
  // A processor whose object is keyed where something is cached already.
  FakeContentProcessor* fonts =
      processors->add(new FakeContentProcessor(kContentTypeFont, IContent::kShared));
  fonts->setMadeType(kContentTypeImage);
  NodeCreationContext key = keyOf(manager.get(), "refused/font.txt");
  auto occupant = RefPointer<FakeContent>::adopt(
      new FakeContent(kContentTypeImage, key, IContent::kShared, "occupant"));
  ASSERT_TRUE(manager->addToCacheAs(key, occupant.get()));
  files->put("refused/font.txt", "font");

  ContentPtr font = load(kContentTypeFont, "refused/font.txt");
  ASSERT_TRUE(font);
  EXPECT_NE(font.get(), static_cast<IContent*>(occupant.get()));
  EXPECT_EQ(fake(font)->text, "font");
  // Only the caller holds it, so giving it back destroys it.
  EXPECT_EQ(font->getRefCount(), 1);
  // The occupant keeps its entry.
  EXPECT_EQ(manager->findCached(kContentTypeImage, key), occupant.get());
}

// A prototype (flag 0) whose clone fails makes the load return null, while the prototype stays
// cached under its key.
TEST_F(ContentManagerTest, APrototypeThatCannotBeClonedGivesNullButStaysCached) {
  FakeContentProcessor* fonts = processors->add(new FakeContentProcessor(kContentTypeFont, 0));
  files->put("noclone/font.txt", "font");
  NodeCreationContext key = keyOf(manager.get(), "noclone/font.txt");
  auto file = RefPointer<IReadableFile>::adopt(files->openReadFile(WString(u"noclone/font.txt")));
  auto loaded = RefPointer<IContent>::adopt(fonts->load(manager.get(), file.get(), key));
  static_cast<FakeContent*>(loaded.get())->cloneable = false;
  ASSERT_TRUE(manager->addToCache(loaded.get()));
  EXPECT_FALSE(load(kContentTypeFont, "noclone/font.txt"));
  EXPECT_EQ(manager->findCached(kContentTypeFont, key), loaded.get());
}

// remove drops the entry under the object's own type and key and releases the cache's reference;
// null and objects that are not cached are ignored.
TEST_F(ContentManagerTest, RemoveDropsTheCachedEntryOfTheObjectsKey) {
  files->put("remove/a.txt", "remove-a");
  files->put("remove/b.txt", "remove-b");
  load(kContentTypeAtlasTexture, "remove/a.txt");
  ContentPtr held = load(kContentTypeAtlasTexture, "remove/b.txt");
  ContentPtr scene = load(kContentTypeSceneNode, "remove/a.txt");

  manager->remove(nullptr);
  // Only a scene is cached under that path: removing an atlas leaves it alone.
  manager->remove(held.get());
  // 1: only the test's pointer is left once the cache lets go.
  EXPECT_EQ(held->getRefCount(), 1);
  EXPECT_EQ(manager->findCached(kContentTypeAtlasTexture, keyOf(manager.get(), "remove/b.txt")),
            nullptr);
  manager->remove(held.get());
  EXPECT_EQ(held->getRefCount(), 1);

  // A clone carries its prototype's key, so it removes the prototype.
  manager->remove(scene.get());
  EXPECT_EQ(manager->findCached(kContentTypeSceneNode, keyOf(manager.get(), "remove/a.txt")),
            nullptr);
  // The atlas cached under the same path stays, since the type is part of the key.
  EXPECT_NE(manager->findCached(kContentTypeAtlasTexture, keyOf(manager.get(), "remove/a.txt")),
            nullptr);
  // With the prototype gone, the scene file is read a second time.
  load(kContentTypeSceneNode, "remove/a.txt");
  EXPECT_EQ(scenes->loadedFiles.size(), 2u);
}

// purgeUnused drops entries whose only reference is the cache's, destroying those objects; held
// ones keep both references.
TEST_F(ContentManagerTest, PurgeUnusedDropsWhatOnlyTheCacheHolds) {
  files->put("purge/held.txt", "purge-held");
  files->put("purge/unused.txt", "purge-unused");
  ContentPtr held = load(kContentTypeAtlasTexture, "purge/held.txt");
  load(kContentTypeAtlasTexture, "purge/unused.txt");
  manager->purgeUnused();
  EXPECT_EQ(manager->findCached(kContentTypeAtlasTexture, keyOf(manager.get(), "purge/held.txt")),
            held.get());
  EXPECT_EQ(held->getRefCount(), 2);
  EXPECT_TRUE(wasDestroyed("purge-unused"));
  load(kContentTypeAtlasTexture, "purge/unused.txt");
  // The purged path is read again on the next load; the held one is not.
  EXPECT_EQ(files->openCount("purge/unused.txt"), 2);
  EXPECT_EQ(files->openCount("purge/held.txt"), 1);
}

TEST_F(ContentManagerTest, PurgeUnusedCatchesFreedObjectsOnlyWhenTheyComeLaterInItsPass) {
  // The holder's path id is issued before its part's: the part comes later and goes too.
  files->put("chain1/Holder.txt", "load Part.txt\n");
  files->put("chain1/Part.txt", "chain1-part");
  load(kContentTypeAtlasTexture, "chain1/Holder.txt");
  manager->purgeUnused();
  EXPECT_EQ(manager->findCached(kContentTypeAtlasTexture, keyOf(manager.get(), "chain1/Part.txt")),
            nullptr);
  EXPECT_TRUE(wasDestroyed("chain1-part"));

  // Here the part was loaded first, so the pass has left it behind when its holder goes.
  files->put("chain2/Part.txt", "chain2-part");
  files->put("chain2/Holder.txt", "load Part.txt\n");
  load(kContentTypeAtlasTexture, "chain2/Part.txt");
  load(kContentTypeAtlasTexture, "chain2/Holder.txt");
  manager->purgeUnused();
  IContent* part =
      manager->findCached(kContentTypeAtlasTexture, keyOf(manager.get(), "chain2/Part.txt"));
  ASSERT_NE(part, nullptr);
  // A count of 1 means only the cache holds the part now, so it goes on the next purge.
  EXPECT_EQ(part->getRefCount(), 1);
  manager->purgeUnused();
  EXPECT_TRUE(wasDestroyed("chain2-part"));
}

// clear releases every cache reference: the held atlas falls to 1, and the scene prototype, held
// only by the cache, is destroyed.
TEST_F(ContentManagerTest, ClearAndDestructionReleaseEverything) {
  files->put("clear/a.txt", "clear-a");
  files->put("clear/b.txt", "clear-b");
  ContentPtr held = load(kContentTypeAtlasTexture, "clear/a.txt");
  load(kContentTypeSceneNode, "clear/b.txt");
  manager->clear();
  EXPECT_EQ(held->getRefCount(), 1);
  EXPECT_TRUE(wasDestroyed("clear-b"));
  EXPECT_EQ(manager->findCached(kContentTypeAtlasTexture, keyOf(manager.get(), "clear/a.txt")),
            nullptr);

  files->put("clear/c.txt", "clear-c");
  load(kContentTypeImage, "clear/c.txt");
  auto driver = RefPointer<CNullDriver>::adopt(new CNullDriver(CDeviceParameters(), nullptr));
  auto owned = RefPointer<CContentManager>::adopt(
      new CContentManager(driver.get(), files.get(), processors.get()));
  // The new manager took a reference to each service: 2 on the driver (the test and this manager),
  // and 3 on files and processors, which the fixture's manager also holds.
  EXPECT_EQ(driver->getRefCount(), 2);
  EXPECT_EQ(files->getRefCount(), 3);
  EXPECT_EQ(processors->getRefCount(), 3);
  manager.reset();
  owned.reset();
  // Destroying the managers releases their services and the cached image.
  EXPECT_TRUE(wasDestroyed("clear-c"));
  EXPECT_EQ(driver->getRefCount(), 1);
  EXPECT_EQ(files->getRefCount(), 1);
  EXPECT_EQ(processors->getRefCount(), 1);
}

// save creates the file through the files manager and has the type's processor write into it,
// passing the options pointer through unchanged.
TEST_F(ContentManagerTest, SaveWritesThroughTheTypesProcessorIntoANewFile) {
  auto content = RefPointer<FakeContent>::adopt(
      new FakeContent(kContentTypeImage, keyOf(manager.get(), "save/src"), 1, "image bytes"));
  const int quality = 90;
  EXPECT_TRUE(manager->save(kContentTypeImage, content.get(), WString(u"save/shot.jpg"), &quality));
  EXPECT_EQ(files->written("save/shot.jpg"), "image bytes");
  ASSERT_EQ(images->savedOptions.size(), 1u);
  EXPECT_EQ(images->savedOptions[0], &quality);

  // A processor failure makes save return false, though the file was already created.
  images->saveResult = false;
  EXPECT_FALSE(manager->save(kContentTypeImage, content.get(), WString(u"save/bad.jpg"), nullptr));

  // Refusals before any file is made: no processor, nothing to save.
  files->put("save/old.txt", "keep me");
  EXPECT_FALSE(manager->save(kContentTypeFont, content.get(), WString(u"save/old.txt"), nullptr));
  EXPECT_FALSE(manager->save(kContentTypeImage, nullptr, WString(u"save/old.txt"), nullptr));
  EXPECT_EQ(files->written("save/old.txt"), "keep me");
  // A file that cannot be created also gives false; created lists only the three paths that got
  // past the processor and object checks.
  files->unwritable.insert("save/locked.jpg");
  images->saveResult = true;
  EXPECT_FALSE(
      manager->save(kContentTypeImage, content.get(), WString(u"save/locked.jpg"), nullptr));
  EXPECT_EQ(files->created,
            (std::vector<std::string>{"save/shot.jpg", "save/bad.jpg", "save/locked.jpg"}));
}

// The manager listens only to device events. Handling never consumes them (it returns false), and
// it tracks the driver, taking a reference on creation and dropping it on release.
TEST_F(ContentManagerTest, VideoDriverEventsKeepTheHeldDriverCurrent) {
  EXPECT_EQ(manager->getCategoryMask(), static_cast<uint32_t>(kEventCategoryDevice));
  auto driver = RefPointer<CNullDriver>::adopt(new CNullDriver(CDeviceParameters(), nullptr));
  auto created = RefPointer<CEvent>::adopt(new CEventDeviceVideoDriverCreated(driver.get()));
  EXPECT_FALSE(manager->handle(kDispatchSelfThenChildren, created.get()));
  EXPECT_EQ(manager->getVideoDriver(), driver.get());
  EXPECT_EQ(driver->getRefCount(), 2);

  auto released = RefPointer<CEvent>::adopt(new CEventDeviceVideoDriverRelease());
  EXPECT_FALSE(manager->handle(kDispatchSelfThenChildren, released.get()));
  EXPECT_EQ(manager->getVideoDriver(), nullptr);
  EXPECT_EQ(driver->getRefCount(), 1);

  // A creation event with no driver leaves none held.
  auto none = RefPointer<CEvent>::adopt(new CEventDeviceVideoDriverCreated(nullptr));
  EXPECT_FALSE(manager->handle(kDispatchSelfThenChildren, none.get()));
  EXPECT_EQ(manager->getVideoDriver(), nullptr);
}

// A device event reaches the processor of each type that has cached content, in processor order;
// the sound processor, set to drop its cache on audio driver release, empties its type.
TEST_F(ContentManagerTest, DeviceEventsVisitTypesWithCachedContentByProcessorOrder) {
  std::vector<std::string> visits;
  for (auto& processor : processors->processors) processor->visits = &visits;
  FakeContentProcessor* sounds = processors->add(new FakeContentProcessor(kContentTypeSound, 0, 1));
  sounds->visits = &visits;
  sounds->dropOnEvent = CEventDeviceAudioDriverRelease::kTypeId;
  for (const char* path : {"events/a", "events/b", "events/c", "events/d", "events/e"}) {
    files->put(path, path);
  }
  ContentPtr texture = load(kContentTypeImageTexture, "events/a");
  ContentPtr sound = load(kContentTypeSound, "events/b");
  load(kContentTypeImage, "events/c");
  load(kContentTypeImage, "events/d");
  ContentPtr scene = load(kContentTypeSceneNode, "events/e");
  // An emptied type and a type without a processor are not visited.
  ContentPtr atlas = load(kContentTypeAtlasTexture, "events/a");
  // Removing the only atlas empties that type, and the font type has no processor, so neither is
  // visited.
  manager->remove(atlas.get());
  auto font = RefPointer<FakeContent>::adopt(
      new FakeContent(kContentTypeFont, keyOf(manager.get(), "events/f"), 1, "font"));
  manager->addToCache(font.get());

  auto event = RefPointer<CEvent>::adopt(new CEventDeviceAudioDriverRelease());
  EXPECT_FALSE(manager->handle(kDispatchSelfThenChildren, event.get()));
  // Order 0 (scene nodes, images) before order 1 (textures, sounds); ties in any order.
  ASSERT_EQ(visits.size(), 4u);
  std::vector<std::string> first(visits.begin(), visits.begin() + 2);
  std::vector<std::string> second(visits.begin() + 2, visits.end());
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  EXPECT_EQ(first, (std::vector<std::string>{"imag 12 2", "snod 12 1"}));
  EXPECT_EQ(second, (std::vector<std::string>{"isnd 12 1", "itex 12 1"}));

  // The sound type dropped its cache; the sound the caller holds lives on.
  EXPECT_EQ(manager->findCached(kContentTypeSound, keyOf(manager.get(), "events/b")), nullptr);
  EXPECT_EQ(sound->getRefCount(), 1);
  visits.clear();
  // A second event finds the sound type empty and visits only the other three types.
  EXPECT_FALSE(manager->handle(kDispatchSelfThenChildren, event.get()));
  EXPECT_EQ(visits.size(), 3u);
}

}  // namespace
}  // namespace yvo
