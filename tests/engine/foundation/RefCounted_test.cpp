/*
 * Tests the intrusive count of RefCounted and the ownership rules of RefPointer. Tracked appends
 * its name to a caller-owned log when destroyed, so each test shows exactly when, and in which
 * order, objects die. Its public next pointer lets one object own another, which is how the chain
 * and self-owned-assignment cases are built. Every test declares its log before any object, so the
 * log outlives the destructors that write to it.
 */
#include "engine/foundation/RefCounted.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace yvo {
namespace {

// Records its destruction in a shared log; may own another object.
class Tracked : public RefCounted {
 public:
  // The log is only borrowed; the vector must outlive the object, because the destructor writes to
  // it.
  Tracked(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  ~Tracked() override { log_->push_back(name_); }

  // An owning link: releasing a Tracked releases whatever it points to, which is what lets one
  // object keep another alive.
  RefPointer<Tracked> next;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// A new object holds one reference for its creator; release returns true only on the call that
// destroyed it.
TEST(RefCountedTest, CountStartsAtOneAndLastReleaseDestroys) {
  std::vector<std::string> log;
  Tracked* object = new Tracked("a", &log);
  EXPECT_EQ(object->getRefCount(), 1);
  object->addRef();
  EXPECT_EQ(object->getRefCount(), 2);
  EXPECT_FALSE(object->release());
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(object->release());
  EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST(RefCountedTest, CopyIsANewObjectWithItsOwnCount) {
  std::vector<std::string> log;
  Tracked* object = new Tracked("a", &log);
  object->addRef();
  // Copying the object gives a fresh count of one instead of the source's two, and copy assignment
  // leaves the target's count alone.
  Tracked copy(*object);
  EXPECT_EQ(copy.getRefCount(), 1);
  copy = *object;
  EXPECT_EQ(copy.getRefCount(), 1);
  // These two releases match the creator's reference and the addRef above, so the heap object is
  // destroyed here; the stack copy dies at scope end.
  object->release();
  object->release();
}

// Four threads each run 10000 addRef/release pairs. Because the creator's reference is never
// released during the loop, the count stays at one or more and ends at exactly one.
TEST(RefCountedTest, CountIsSafeAcrossThreads) {
  std::vector<std::string> log;
  Tracked* object = new Tracked("a", &log);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([object] {
      for (int i = 0; i < 10000; ++i) {
        object->addRef();
        object->release();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(object->getRefCount(), 1);
  EXPECT_TRUE(object->release());
}

TEST(RefPointerTest, AdoptTakesOverTheCreatorsReference) {
  std::vector<std::string> log;
  {
    // adopt takes over the reference new created without adding one, so the count stays at one and
    // leaving the scope destroys the object.
    RefPointer<Tracked> p = RefPointer<Tracked>::adopt(new Tracked("a", &log));
    EXPECT_EQ(p->getRefCount(), 1);
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST(RefPointerTest, RetainAddsAReferenceOfItsOwn) {
  std::vector<std::string> log;
  Tracked* object = new Tracked("a", &log);
  {
    // retain adds a reference, giving 2, and the copy gives 3; both pointers dying returns it to
    // the creator's single reference.
    RefPointer<Tracked> p = RefPointer<Tracked>::retain(object);
    EXPECT_EQ(object->getRefCount(), 2);
    RefPointer<Tracked> copy(p);
    EXPECT_EQ(object->getRefCount(), 3);
  }
  EXPECT_EQ(object->getRefCount(), 1);
  EXPECT_TRUE(log.empty());
  object->release();
  EXPECT_EQ(log.size(), 1u);
}

TEST(RefPointerTest, AssigningTheSameObjectKeepsTheCount) {
  std::vector<std::string> log;
  RefPointer<Tracked> p = RefPointer<Tracked>::adopt(new Tracked("a", &log));
  RefPointer<Tracked> q(p);
  RefPointer<Tracked>& alias = p;
  // Self-assignment through an alias must not release the only reference it is about to keep.
  p = alias;
  EXPECT_EQ(p->getRefCount(), 2);
  p = q;
  EXPECT_EQ(p->getRefCount(), 2);
  // p and q hold the same object with count 2; the move gives p q's reference and releases p's
  // own, leaving 1.
  p = std::move(q);
  EXPECT_EQ(p->getRefCount(), 1);
  EXPECT_TRUE(log.empty());
}

TEST(RefPointerTest, AssignmentReleasesTheOldAndRetainsTheNew) {
  std::vector<std::string> log;
  RefPointer<Tracked> a = RefPointer<Tracked>::adopt(new Tracked("a", &log));
  RefPointer<Tracked> p = RefPointer<Tracked>::adopt(new Tracked("b", &log));
  // b's only reference goes away, so it is destroyed; a is now held twice.
  p = a;
  EXPECT_EQ(log, std::vector<std::string>{"b"});
  EXPECT_EQ(a->getRefCount(), 2);
  EXPECT_EQ(p.get(), a.get());
}

// The old target owns the new one: taking the new reference first keeps it alive.
TEST(RefPointerTest, AssignmentFromAnObjectTheOldTargetOwnedSurvives) {
  std::vector<std::string> log;
  RefPointer<Tracked> p = RefPointer<Tracked>::adopt(new Tracked("parent", &log));
  p->next = RefPointer<Tracked>::adopt(new Tracked("child", &log));
  // The child is owned by the parent's member; assignment must retain the child before releasing
  // the parent, whose destruction releases that member.
  p = p->next;
  EXPECT_EQ(log, std::vector<std::string>{"parent"});
  EXPECT_EQ(p->getRefCount(), 1);

  // The same through a move from the member of the old target.
  p->next = RefPointer<Tracked>::adopt(new Tracked("grandchild", &log));
  // The member is emptied by the move before the old target dies, so the grandchild keeps a single
  // reference, held by p.
  p = std::move(p->next);
  EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));
  EXPECT_EQ(p->getRefCount(), 1);
  p.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"parent", "child", "grandchild"}));
}

TEST(RefPointerTest, ReleasingTheHeadReleasesAnOwnedChain) {
  std::vector<std::string> log;
  RefPointer<Tracked> head = RefPointer<Tracked>::adopt(new Tracked("a", &log));
  head->next = RefPointer<Tracked>::adopt(new Tracked("b", &log));
  head->next->next = RefPointer<Tracked>::adopt(new Tracked("c", &log));
  RefPointer<Tracked> keep = head->next->next;
  // Releasing a destroys it, whose next releases b, whose next drops its share of c; keep still
  // holds c.
  head = nullptr;
  EXPECT_FALSE(head);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(keep->getRefCount(), 1);
  keep.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(RefPointerTest, DetachHandsTheReferenceToTheCaller) {
  std::vector<std::string> log;
  RefPointer<Tracked> p = RefPointer<Tracked>::adopt(new Tracked("a", &log));
  // detach empties p without releasing, so the caller now owns the reference and must release it.
  Tracked* raw = p.detach();
  EXPECT_FALSE(p);
  EXPECT_EQ(raw->getRefCount(), 1);
  EXPECT_TRUE(raw->release());
  EXPECT_EQ(log.size(), 1u);
}

TEST(RefPointerTest, ConvertsToAPointerToABase) {
  std::vector<std::string> log;
  RefPointer<Tracked> p = RefPointer<Tracked>::adopt(new Tracked("a", &log));
  // The converting constructor retains through the base, and comparison with a raw base pointer
  // finds the same object.
  RefPointer<RefCounted> base(p);
  EXPECT_EQ(p->getRefCount(), 2);
  EXPECT_TRUE(base == static_cast<RefCounted*>(p.get()));
  p.reset();
  EXPECT_TRUE(log.empty());
  base.reset();
  EXPECT_EQ(log.size(), 1u);
}

// An object reached through two interfaces has one count, so it dies exactly once.
class Speaker : public virtual RefCounted {};
class Listener : public virtual RefCounted {};
// Speaker and Listener derive virtually from RefCounted, so Both contains one shared count.
class Both : public Speaker, public Listener {
 public:
  explicit Both(std::vector<std::string>* log) : log_(log) {}
  ~Both() override { log_->push_back("both"); }

 private:
  std::vector<std::string>* log_;
};

TEST(RefPointerTest, SharedBaseGivesOneCountForEveryInterface) {
  std::vector<std::string> log;
  RefPointer<Both> object = RefPointer<Both>::adopt(new Both(&log));
  RefPointer<Speaker> speaker(object);
  RefPointer<Listener> listener(object);
  // All three pointers see the same count of 3; the destructor runs only on the last reset,
  // whichever interface it comes through.
  EXPECT_EQ(object->getRefCount(), 3);
  EXPECT_EQ(listener->getRefCount(), 3);
  object.reset();
  speaker.reset();
  EXPECT_TRUE(log.empty());
  listener.reset();
  EXPECT_EQ(log, std::vector<std::string>{"both"});
}

}  // namespace
}  // namespace yvo
