/*
 * Tests the crash dump handler, first through its pure helpers and then through real crashes in
 * child processes. The helpers split the program path, build the dump file name from a folder, a
 * file and a 32-bit seconds count, and format the question and failure texts into fixed buffers.
 * Each child redirects standard error to a file, points its program path into a temporary folder,
 * may install a hook that records and answers the question, then installs two handlers and
 * crashes. The parent checks the exit code, the report files beside the program and the captured
 * text.
 */
#include "engine/device/core/CCrashDumpHandler.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CrashReport.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/ChildProcess.h"

namespace yvo {
namespace {

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lists a folder's entry names without "." and ".."; a folder that cannot be opened gives an empty
// list.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  return names;
}

TEST(CCrashDumpHandlerNames, TheDumpFileSitsBesideTheProgramWithTheTime) {
  const struct {
    const char* folder;
    const char* file;
    int32_t seconds;
    const char* name;
  } cases[] = {
      {"C:\\Games\\Play\\", "game.exe", 1000, "C:\\Games\\Play\\game.exe.1000.dmp"},
      {"/opt/plimova/", "plimova", 1000, "/opt/plimova/plimova.1000.dmp"},
      {"", "plimova", 0, "plimova.0.dmp"},
      // Past 2038 the low 32 bits read as a negative number.
      {"/g/", "p", INT32_MIN, "/g/p.-2147483648.dmp"},
      {"/g/", "p", -1, "/g/p.-1.dmp"},
  };
  // The name is the folder, the file, a dot, the signed seconds and ".dmp", for example
  // "/opt/plimova/" + "plimova" + ".1000.dmp".
  for (const auto& c : cases) {
    char name[CCrashDumpHandler::kMaxPathLength];
    CCrashDumpHandler::formatDumpFileName(c.folder, c.file, c.seconds, name, sizeof name);
    EXPECT_STREQ(name, c.name);
  }
  // A name that does not fit is cut, never overrun.
  char tiny[8];
  // The "#" fill shows the cut name is still terminated: 8 bytes hold the 7 characters of
  // "/games/" plus the terminator.
  std::memset(tiny, '#', sizeof tiny);
  CCrashDumpHandler::formatDumpFileName("/games/", "game", 1000, tiny, sizeof tiny);
  EXPECT_STREQ(tiny, "/games/");
}

TEST(CCrashDumpHandlerNames, TheProgramPathSplitsAfterTheLastSeparator) {
  const struct {
    const char* path;
    const char* folder;
    const char* file;
  } cases[] = {
      {"C:\\Games\\Play\\game.exe", "C:\\Games\\Play\\", "game.exe"},
      {"/usr/games/plimova", "/usr/games/", "plimova"},
      {"/plimova", "/", "plimova"},
      {"plimova", "", "plimova"},
      {"/games/", "/games/", ""},
  };
  // The folder keeps its trailing separator, and both separator styles split; a path ending in a
  // separator leaves an empty file name.
  for (const auto& c : cases) {
    char folder[CCrashDumpHandler::kMaxPathLength];
    char file[CCrashDumpHandler::kMaxPathLength];
    CCrashDumpHandler::splitProgramPath(c.path, folder, file, sizeof folder);
    EXPECT_STREQ(folder, c.folder) << c.path;
    EXPECT_STREQ(file, c.file) << c.path;
  }
}

TEST(CCrashDumpHandlerNames, BuildingTheNameUsesTheRunningProgramAndTheClock) {
  char program[4096];
  ASSERT_TRUE(platform::getProgramPath(program, sizeof program));
  CCrashDumpHandler handler;
  // The clock the name is made from: time() reads a coarser copy that can lag behind a second's
  // turn.
  const int64_t before = platform::currentTimeSeconds32();
  const std::string name = handler.buildDumpFileName();
  const int64_t after = platform::currentTimeSeconds32();
  const std::string prefix = std::string(program) + ".";
  ASSERT_EQ(name.compare(0, prefix.size(), prefix), 0) << name;
  ASSERT_GT(name.size(), prefix.size() + 4);
  ASSERT_EQ(name.substr(name.size() - 4), ".dmp");
  // Takes the digits between the program path's dot and ".dmp"; they must lie between the two
  // clock readings taken around the call.
  const int64_t seconds = std::stoll(name.substr(prefix.size(), name.size() - 4 - prefix.size()));
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
}

TEST(CCrashDumpHandlerNames, QuestionAndFailureTexts) {
  char text[512];
  CCrashDumpHandler::formatQuestion("/g/p.5.dmp", text, sizeof text);
  // The question ends with the file name followed by a single space.
  EXPECT_STREQ(text,
               "There was an unexpected error:\n\nWould you like to create a mini-dump file?\n\n"
               "/g/p.5.dmp ");
  CCrashDumpHandler::formatCreateFailure("/g/p.5.dmp", 13, text, sizeof text);
  EXPECT_STREQ(text, "Failed to create the mini-dump file '/g/p.5.dmp' (error 13)");
  CCrashDumpHandler::formatSaveFailure("/g/p.5.dmp", 28, text, sizeof text);
  EXPECT_STREQ(text, "Failed to save the mini-dump file to '/g/p.5.dmp' (error 28)");
}

// Each crash runs in a child whose program path points into a temporary folder, so reports
// land there; the child's standard error goes to a file there too.
class CrashInChild : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_folder.valid()); }

  // One child run: the program path the child pretends to have, whether the handler asks the user,
  // the memory flag given to install, the hook's answer and the crash to cause, which by default
  // raises SIGSEGV.
  struct Setup {
    std::string programPath;
    bool askUser = false;
    int32_t fullMemory = 0;
    int answer = -1;  // -1: no question hook; 0 no; 1 yes
    void (*crash)() = [] { ::raise(SIGSEGV); };
  };

  // The lambda is the child's body. _exit(1) marks a wrong installed handler and _exit(2) a crash
  // that returned, so either shows up as a code other than the signal's.
  testing::ChildEnd crash(const Setup& setup) {
    const std::string errors = m_folder.path() + "/stderr.txt";
    const std::string questions = m_folder.path() + "/question.txt";
    return testing::runInChild([&] {
      // Standard error goes to a file so that the parent can read what the handler printed.
      const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(err, STDERR_FILENO);
      platform::setProgramPathOverride(setup.programPath.c_str());
      // These are static because the hook is a captureless lambda, which can only reach static
      // state.
      static int s_questionFd = -1;
      static bool s_answer = false;
      if (setup.answer >= 0) {
        s_questionFd = ::open(questions.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        s_answer = setup.answer == 1;
        platform::setCrashQuestionHook([](const char* text) {
          (void)!::write(s_questionFd, text, std::strlen(text));
          return s_answer;
        });
      }
      static CCrashDumpHandler handler;
      handler.install(setup.askUser, setup.fullMemory);
      // Only the first install counts.
      static CCrashDumpHandler later;
      // The second install passes the opposite settings, so the report's form shows whether it
      // took effect.
      later.install(!setup.askUser, setup.fullMemory == 1 ? 0 : 1);
      if (CCrashDumpHandler::getInstalled() != &handler) ::_exit(1);
      setup.crash();
      ::_exit(2);
    });
  }

  std::string program() const { return m_folder.path() + "/plimova"; }
  // Collects the "plimova.*.dmp" report files from the temporary folder.
  std::vector<std::string> reports() const {
    std::vector<std::string> found;
    for (const std::string& name : filesIn(m_folder.path()))
      if (name.rfind("plimova.", 0) == 0 && name.size() > 4 &&
          name.substr(name.size() - 4) == ".dmp")
        found.push_back(name);
    return found;
  }
  std::string stderrText() const { return readText(m_folder.path() + "/stderr.txt"); }

  platform::TempFolder m_folder;
};

// The default setup raises SIGSEGV with fullMemory 0, so the report must lack the memory map that
// the later install's fullMemory 1 would have added.
TEST_F(CrashInChild, ACrashWritesTheReportBesideTheProgramAndExitsNonZero) {
  Setup setup;
  setup.programPath = program();
  const testing::ChildEnd end = crash(setup);
  ASSERT_TRUE(end.exited);
  // The child ends with 128 plus the signal number.
  EXPECT_EQ(end.code, 128 + SIGSEGV);
  const std::vector<std::string> found = reports();
  ASSERT_EQ(found.size(), 1u);
  const std::string report = readText(m_folder.path() + "/" + found[0]);
  EXPECT_NE(report.find("Signal: 11 (SIGSEGV)"), std::string::npos) << report;
  EXPECT_NE(report.find("Backtrace:"), std::string::npos);
  EXPECT_EQ(report.find("Memory map:"), std::string::npos) << "a later install changed the form";
  EXPECT_EQ(stderrText(), "");
}

// An uncaught exception shows up as SIGABRT in the report, and fullMemory 1 adds the memory map.
TEST_F(CrashInChild, AnUncaughtExceptionIsReportedAsAnAbortWithTheFullForm) {
  Setup setup;
  setup.programPath = program();
  setup.fullMemory = 1;
  setup.crash = [] { yvo::testing::throwUncaught(); };
  const testing::ChildEnd end = crash(setup);
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 128 + SIGABRT);
  const std::vector<std::string> found = reports();
  ASSERT_EQ(found.size(), 1u);
  const std::string report = readText(m_folder.path() + "/" + found[0]);
  EXPECT_NE(report.find("Signal: 6 (SIGABRT)"), std::string::npos) << report;
  EXPECT_NE(report.find("Memory map:"), std::string::npos);
}

// Answer 0 writes no report and answer 1 writes exactly one, whose name appears in the question.
// Each found report is deleted so that the next round counts afresh.
TEST_F(CrashInChild, TheQuestionNamesTheFileAndNoWritesNothing) {
  for (int answer : {0, 1}) {
    Setup setup;
    setup.programPath = program();
    setup.askUser = true;
    setup.answer = answer;
    const testing::ChildEnd end = crash(setup);
    ASSERT_TRUE(end.exited) << answer;
    EXPECT_NE(end.code, 0) << answer;
    const std::string question = readText(m_folder.path() + "/question.txt");
    const std::string start =
        "There was an unexpected error:\n\nWould you like to create a mini-dump file?\n\n" +
        program() + ".";
    EXPECT_EQ(question.compare(0, start.size(), start), 0) << question;
    EXPECT_EQ(question.substr(question.size() - 5), ".dmp ") << question;
    const std::vector<std::string> found = reports();
    EXPECT_EQ(found.size(), answer == 1 ? 1u : 0u) << answer;
    if (answer == 1 && found.size() == 1) {
      EXPECT_NE(question.find(found[0]), std::string::npos) << question;
    }
    for (const std::string& name : found) ::unlink((m_folder.path() + "/" + name).c_str());
  }
}

// The program path points into a folder that does not exist, so creating the report fails. The
// failure text reaches standard error only when the user is asked, and the exit code is still the
// signal's.
TEST_F(CrashInChild, AFileThatCannotBeCreatedIsShownOnlyWhenAskingTheUser) {
  for (bool askUser : {true, false}) {
    Setup setup;
    setup.programPath = m_folder.path() + "/missing/plimova";
    setup.askUser = askUser;
    setup.answer = askUser ? 1 : -1;
    const testing::ChildEnd end = crash(setup);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.code, 128 + SIGSEGV);
    const std::string errors = stderrText();
    if (askUser) {
      const std::string start =
          "Failed to create the mini-dump file '" + m_folder.path() + "/missing/plimova.";
      EXPECT_EQ(errors.compare(0, start.size(), start), 0) << errors;
      EXPECT_NE(errors.find(".dmp' (error 2)\n"), std::string::npos) << errors;
    } else {
      EXPECT_EQ(errors, "");
    }
  }
}

// With askUser set but no hook, the question goes to standard error and the report is written as
// if the answer were yes.
TEST_F(CrashInChild, WithoutAQuestionHookTheQuestionIsPrintedAndTheReportWritten) {
  Setup setup;
  setup.programPath = program();
  setup.askUser = true;
  const testing::ChildEnd end = crash(setup);
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 128 + SIGSEGV);
  EXPECT_EQ(reports().size(), 1u);
  EXPECT_EQ(stderrText().rfind("There was an unexpected error:", 0), 0u) << stderrText();
}

}  // namespace
}  // namespace yvo
