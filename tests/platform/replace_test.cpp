// Giving a file new contents: what stays on disk when the write fails, when
// the process is killed during it, when the folder takes no new names, and
// which temporary files a clean-up may remove.
#include "platform/replace.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "interpose.h"
#include "tests/asnobody.h"
#include "tests/killedwrite.h"
#include "tests/syscallfilter.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class ReplaceTest : public testing::Test {
protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "zimro-replace-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// What a child process reports through a pipe.
struct ChildReport {
  bool exited = false;
  std::string text;
};

ChildReport InChild(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::string text;
    try {
      text = body();
    } catch (const std::exception& e) {
      text = e.what();
    }
    (void)!write(fds[1], text.data(), text.size());
    _exit(0);
  }
  close(fds[1]);
  ChildReport report;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.text.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  report.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!report.exited) report.text += " (the child ended with status " + std::to_string(status) + ")";
  return report;
}

bool BecomeNobody() {
  return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
                            setresuid(kNobody, kNobody, kNobody) == 0);
}

std::string Errno(int error) { return std::strerror(error); }

struct InPlaceCase {
  const char* name;
  size_t oldSize;
  size_t newSize;
  enum { kFits, kSizeLimit, kDiskFull } kind;
};

class InPlaceTest : public ReplaceTest, public testing::WithParamInterface<InPlaceCase> {};

// A file the user owns in a folder that takes no new names (root's) can
// only be written in place. When the whole new contents cannot be written
// (a file-size limit, a full disk) the old bytes stay as they were, byte
// for byte; what can be written is written whole.
TEST_P(InPlaceTest, TheOldBytesStayUnlessTheNewOnesAreAllWritten) {
  const InPlaceCase& c = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a folder the user cannot write";
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  std::string old(c.oldSize, 'o');
  for (size_t i = 0; i < old.size(); i += 97) old[i] = '\n';
  const std::string fresh(c.newSize, 'n');
  const std::string disk = Path("disk");
  const ChildReport report = InChild([&]() -> std::string {
    if (c.kind == InPlaceCase::kDiskFull) {
      // A small disk of its own, seen by this process alone.
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return "skip: no mount namespace: " + Errno(errno);
      mkdir(disk.c_str(), 0755);
      if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
        return "skip: no tmpfs: " + Errno(errno);
    } else {
      mkdir(disk.c_str(), 0755);
    }
    const std::string file = disk + "/calc.ini";
    WriteBytes(file, old);
    if (chown(file.c_str(), kNobody, kNobody) != 0) return "chown: " + Errno(errno);
    if (c.kind == InPlaceCase::kDiskFull) {
      // Everything else of the disk taken.
      const int filler = open((disk + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
      const std::string block(4096, 'f');
      while (write(filler, block.data(), block.size()) > 0) {
      }
      while (write(filler, block.data(), 1) > 0) {
      }
      close(filler);
    }
    if (!BecomeNobody()) return "skip: cannot become nobody";
    if (c.kind == InPlaceCase::kSizeLimit) {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = (c.oldSize + c.newSize) / 2;
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    errno = 0;
    const bool replaced = platform::ReplaceFileContents(file, {fresh});
    const int error = errno;
    const std::string now = ReadBytes(file);
    std::string names;
    for (const std::string& n : Names(disk)) names += n + " ";
    if (c.kind == InPlaceCase::kFits) {
      if (!replaced) return "not replaced: " + Errno(error);
      if (now != fresh) return "the new contents are not whole: " + std::to_string(now.size());
    } else {
      if (replaced) return "reported as written";
      if (now != old) return "the old contents changed: " + std::to_string(now.size()) + " bytes";
      const int expected = c.kind == InPlaceCase::kSizeLimit ? EFBIG : ENOSPC;
      if (error != expected) return "errno " + Errno(error);
    }
    const std::string left = c.kind == InPlaceCase::kDiskFull ? "calc.ini filler " : "calc.ini ";
    if (names != left) return "left in the folder: " + names;
    return "";
  });
  ASSERT_TRUE(report.exited) << report.text;
  if (report.text.rfind("skip: ", 0) == 0) GTEST_SKIP() << report.text.substr(6);
  EXPECT_EQ(report.text, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InPlaceTest,
    testing::Values(InPlaceCase{"Longer", 20000, 30000, InPlaceCase::kFits},
                    InPlaceCase{"Shorter", 30000, 100, InPlaceCase::kFits},
                    InPlaceCase{"PastTheSizeLimit", 10000, 40000, InPlaceCase::kSizeLimit},
                    InPlaceCase{"OnAFullDisk", 5000, 9000, InPlaceCase::kDiskFull},
                    // Within the pages the old file holds, a full disk takes it.
                    InPlaceCase{"OnAFullDiskWithinItsSpace", 5000, 6000, InPlaceCase::kFits}),
    [](const testing::TestParamInfo<InPlaceCase>& param) { return std::string(param.param.name); });

// A write killed half-way (past a file-size limit, as by kill -9) leaves
// the old file whole and nothing beside it.
TEST_F(ReplaceTest, AWriteKilledHalfWayLeavesTheOldFileAndNothingElse) {
  WriteBytes(Path("calc.ini"), "old contents");
  ASSERT_TRUE(KilledDuringTheWrite(
      [&] { platform::ReplaceFileContents(Path("calc.ini"), {std::string(5000, 'n')}); }));
  EXPECT_EQ(ReadBytes(Path("calc.ini")), "old contents");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"calc.ini"});
}

// A temporary file made for `target` and left as a killed process leaves
// it: unlocked, with contents.
std::string LeaveTemp(const std::string& target) {
  const ChildReport report = InChild([&]() -> std::string {
    std::string made;
    const int fd = platform::CreateTempBeside(target, made);
    if (fd < 0) return "";
    (void)!write(fd, "half", 4);
    return made;  // the descriptor and its lock go with the process
  });
  return report.text;
}

// Only what a save of this program left behind is removed: a file named
// like a temporary of ours but of another inode (a copy, a user's file),
// one of another file, one of another user, and one still being written
// stay.
TEST_F(ReplaceTest, TheCleanUpRemovesOnlyTheTemporaryFilesKilledSavesLeft) {
  WriteBytes(Path("calc.ini"), "the file");
  const std::string left = LeaveTemp(Path("calc.ini"));
  ASSERT_FALSE(left.empty());
  const std::string leftName = fs::path(left).filename();
  ASSERT_EQ(leftName.rfind("calc.ini.tmp-", 0), 0u) << leftName;
  EXPECT_EQ(ReadBytes(left), "half");

  const std::vector<std::string> users = {
      "calc.ini.tmp-backup", "calc.ini.tmp-201412", "calc.ini.tmp-1-abcdef",
      "calc.ini.tmp-new-abcdef", "calc.ini.tmp-000000-backup",
      "calc.ini.tmp-" + leftName.substr(13, leftName.size() - 20) + "-Copy01"};
  for (const std::string& name : users) WriteBytes(Path(name), "the user's " + name);
  const std::string other = LeaveTemp(Path("other.ini"));
  ASSERT_FALSE(other.empty());
  std::string going;
  const int goingFd = platform::CreateTempBeside(Path("calc.ini"), going);
  ASSERT_GE(goingFd, 0);
  std::string foreign;
  if (geteuid() == 0) {
    foreign = LeaveTemp(Path("calc.ini"));
    ASSERT_EQ(chown(foreign.c_str(), kNobody, kNobody), 0);
  }

  platform::RemoveLeftTempsBeside(Path("calc.ini"));
  EXPECT_FALSE(fs::exists(left));
  for (const std::string& name : users) EXPECT_EQ(ReadBytes(Path(name)), "the user's " + name);
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(going));
  if (!foreign.empty()) {
    EXPECT_TRUE(fs::exists(foreign));
  }
  close(goingFd);
  EXPECT_EQ(ReadBytes(Path("calc.ini")), "the file");
}

enum class KillPoint { kAtItsLock, kBeforeItsFirstByte, kHalfWay, kBeforeTheRename };

struct KilledCase {
  const char* name;
  KillPoint point;
  bool noRenameNoReplace = false;  // the file system has no rename that refuses to replace
  size_t nameLength = 0;           // of the file's name; 0: calc.ini
};

void PrintTo(const KilledCase& c, std::ostream* os) { *os << c.name; }

class KilledSaveTest : public ReplaceTest, public testing::WithParamInterface<KilledCase> {
protected:
  // Exit status of a child that gives `path` the bytes on this file system
  // and runs the clean-up beside it, killed at the case's point when asked;
  // 2 when no filter could be had.
  int Save(const std::string& path, const std::string& bytes, bool killed) {
    const KillPoint point = GetParam().point;
    const long killAt = !killed                                     ? kNoKill
                        : point == KillPoint::kAtItsLock            ? SYS_flock
                        : point == KillPoint::kBeforeItsFirstByte   ? SYS_fchown
                        : point == KillPoint::kBeforeTheRename      ? kKillAtRename
                                                                    : kNoKill;
    const pid_t child = fork();
    if (child == 0) {
      if (killed && point == KillPoint::kHalfWay) KillAtAWritePast100Bytes();
      if (!InstallSyscallFilter({true, GetParam().noRenameNoReplace, killAt})) _exit(2);
      const bool saved = platform::ReplaceFileContents(path, {bytes});
      platform::RemoveLeftTempsBeside(path);
      _exit(saved ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }
};

// On a file system that makes no file without a name (NFS, some FUSE file
// systems), with or without a rename that refuses to replace, a save killed
// (kill -9) at any point leaves the old file whole, and the next save
// leaves beside it only the user's files, whatever their names. Also for a
// name near the 255-byte limit.
TEST_P(KilledSaveTest, TheNextSaveLeavesOnlyTheFileAndTheUsersFiles) {
  const KilledCase& c = GetParam();
  const std::string name = c.nameLength == 0 ? "calc.ini" : std::string(c.nameLength, 'n');
  const std::string path = Path(name);
  WriteBytes(path, "old contents");
  std::vector<std::string> expected = {name};
  for (const char* user : {".tmp-new-abcdef", ".tmp-1-abcdef", ".tmp-backup"}) {
    if (c.nameLength != 0) break;
    expected.push_back(name + user);
    WriteBytes(Path(name + user), "the user's");
  }
  std::sort(expected.begin(), expected.end());
  const int killed = Save(path, std::string(1000, 'n'), true);
  if (killed == 2) GTEST_SKIP() << "no system call filter here";
  EXPECT_EQ(killed, 128 + SIGKILL);
  EXPECT_TRUE(ReadBytes(path) == "old contents") << ReadBytes(path).size() << " bytes";
  EXPECT_EQ(Names(dir_).size(), expected.size() + 1) << "nothing was left to remove";

  EXPECT_EQ(Save(path, "new contents", false), 0);
  EXPECT_EQ(ReadBytes(path), "new contents");
  EXPECT_EQ(Names(dir_), expected);
  for (size_t i = 1; i < expected.size(); ++i) EXPECT_EQ(ReadBytes(Path(expected[i])), "the user's");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KilledSaveTest,
    testing::Values(KilledCase{"AtItsLock", KillPoint::kAtItsLock},
                    KilledCase{"BeforeItsFirstByte", KillPoint::kBeforeItsFirstByte},
                    KilledCase{"HalfWay", KillPoint::kHalfWay},
                    KilledCase{"BeforeTheRename", KillPoint::kBeforeTheRename},
                    KilledCase{"AtItsLock_NoRenameNoReplace", KillPoint::kAtItsLock, true},
                    KilledCase{"BeforeItsFirstByte_NoRenameNoReplace", KillPoint::kBeforeItsFirstByte, true},
                    KilledCase{"HalfWay_NoRenameNoReplace", KillPoint::kHalfWay, true},
                    KilledCase{"BeforeTheRename_NoRenameNoReplace", KillPoint::kBeforeTheRename, true},
                    KilledCase{"LongName_HalfWay", KillPoint::kHalfWay, false, 250},
                    KilledCase{"LongName_BeforeTheRename_NoRenameNoReplace",
                               KillPoint::kBeforeTheRename, true, 250}),
    [](const testing::TestParamInfo<KilledCase>& param) { return std::string(param.param.name); });

// A folder moved (renamed) while the save writes: the new file takes the
// old one's place in the folder that was looked at, wherever it is now.
TEST_F(ReplaceTest, AFolderMovedDuringTheSaveGetsTheSave) {
  ASSERT_EQ(mkdir(Path("a").c_str(), 0755), 0);
  WriteBytes(Path("a/calc.ini"), "old");
  interpose::Hooks hooks;
  bool moved = false;
  interpose::OnFsync() = [&](int) {
    if (!moved) moved = rename(Path("a").c_str(), Path("b").c_str()) == 0;
    return 0;
  };
  errno = 0;
  EXPECT_TRUE(platform::ReplaceFileContents(Path("a/calc.ini"), {"new"})) << Errno(errno);
  ASSERT_TRUE(moved);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"b"});
  EXPECT_EQ(Names(dir_ / "b"), std::vector<std::string>{"calc.ini"});
  EXPECT_EQ(ReadBytes(dir_ / "b" / "calc.ini"), "new");
}

struct FailingCase {
  const char* name;
  size_t oldSize, newSize;
  size_t writeFailsAfter;  // bytes written before a write fails (EIO); 0: none does
  int fsyncFails;          // the flush that fails (EIO), counting from 1; 0: none
};

void PrintTo(const FailingCase& c, std::ostream* os) { *os << c.name; }

class InPlaceFailureTest : public ReplaceTest, public testing::WithParamInterface<FailingCase> {};

// The user's file in a folder that takes no new names is rewritten in
// place. When a write fails part-way (an I/O error) or a flush reports
// the failure only at its end (a network file system, a full copy-on-write
// disk), the failure is reported and the file holds its old bytes.
TEST_P(InPlaceFailureTest, TheOldBytesArePutBack) {
  const FailingCase& c = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a folder the user cannot write";
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  std::string old(c.oldSize, 'o');
  for (size_t i = 0; i < old.size(); i += 97) old[i] = '\n';
  const std::string file = Path("calc.ini");
  WriteBytes(file, old);
  ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
  const ChildReport report = InChild([&]() -> std::string {
    if (!BecomeNobody()) return "skip: cannot become nobody";
    interpose::Hooks hooks;
    size_t written = 0;
    bool failed = false;
    interpose::OnWrite() = [&](int, size_t& count) {
      if (c.writeFailsAfter == 0 || failed) return 0;
      if (written >= c.writeFailsAfter) {
        failed = true;
        return EIO;
      }
      count = std::min(count, c.writeFailsAfter - written);
      written += count;
      return 0;
    };
    int flushes = 0;
    interpose::OnFsync() = [&](int) { return ++flushes == c.fsyncFails ? EIO : 0; };
    errno = 0;
    const bool replaced = platform::ReplaceFileContents(file, {std::string(c.newSize, 'n')});
    const int error = errno;
    interpose::OnWrite() = nullptr;
    interpose::OnFsync() = nullptr;
    if (replaced) return "reported as written";
    if (error != EIO) return "errno " + Errno(error);
    if (c.writeFailsAfter != 0 && !failed) return "no write failed";
    if (c.fsyncFails > flushes) return "only " + std::to_string(flushes) + " flushes";
    return "";
  });
  ASSERT_TRUE(report.exited) << report.text;
  if (report.text.rfind("skip: ", 0) == 0) GTEST_SKIP() << report.text.substr(6);
  EXPECT_EQ(report.text, "");
  const std::string now = ReadBytes(file);
  EXPECT_TRUE(now == old) << "the file changed: " << now.size() << " bytes, "
                          << std::count(now.begin(), now.end(), 'n') << " of them new";
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"calc.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InPlaceFailureTest,
    testing::Values(FailingCase{"AWriteFailsInAShorterFile", 30000, 20000, 8000, 0},
                    // The part past the old end is written first, then the rest.
                    FailingCase{"AWriteFailsInALongerFile", 20000, 30000, 14000, 0},
                    FailingCase{"TheFlushOfAShorterFileFails", 30000, 20000, 0, 1},
                    FailingCase{"TheFirstFlushOfALongerFileFails", 20000, 30000, 0, 1},
                    FailingCase{"TheLastFlushOfALongerFileFails", 20000, 30000, 0, 2}),
    [](const testing::TestParamInfo<FailingCase>& param) { return std::string(param.param.name); });

// Two saves of one file end at the same moment (two windows at the
// desktop's logout): while the first writes its named temporary file,
// the second runs the clean-up, in a process of its own. The first save's
// file is in use, so it stays, and the save succeeds. On file systems
// without unnamed files, with and without a rename that refuses to replace.
TEST_F(ReplaceTest, TheCleanUpOfAnotherSaveLeavesATemporaryFileInUse) {
  const std::string file = Path("calc.ini");
  for (const bool noRenameNoReplace : {false, true}) {
    SCOPED_TRACE(noRenameNoReplace ? "no rename that refuses to replace" : "");
    WriteBytes(file, "old");
    const ChildReport report = InChild([&]() -> std::string {
      if (!InstallSyscallFilter({true, noRenameNoReplace, kNoKill})) return "skip: no system call filter";
      interpose::Hooks hooks;
      std::string seen;
      interpose::OnFsync() = [&](int) {
        if (!seen.empty()) return 0;  // the folder's flush after the rename
        for (const std::string& name : Names(dir_)) seen += name + " ";
        const pid_t other = fork();
        if (other == 0) {
          platform::RemoveLeftTempsBeside(file);
          _exit(0);
        }
        waitpid(other, nullptr, 0);
        return 0;
      };
      errno = 0;
      if (!platform::ReplaceFileContents(file, {"new"})) return "not saved: " + Errno(errno);
      if (std::count(seen.begin(), seen.end(), ' ') != 2) return "no temporary file while writing: " + seen;
      return "";
    });
    ASSERT_TRUE(report.exited) << report.text;
    if (report.text.rfind("skip: ", 0) == 0) GTEST_SKIP() << report.text.substr(6);
    EXPECT_EQ(report.text, "");
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"calc.ini"});
  }
}

// The file is deleted and made again at the path while the save writes,
// and the new one has the old one's inode number, as file systems soon
// give a freed number again (reported so here, as that cannot be had on
// demand). Its change time tells it from the file that was looked at: it
// is left alone and the save fails.
TEST_F(ReplaceTest, AFileMadeAgainWithTheOldInodeNumberIsLeftAlone) {
  const std::string file = Path("calc.ini");
  WriteBytes(file, "old");
  struct stat old;
  ASSERT_EQ(stat(file.c_str(), &old), 0);
  interpose::Hooks hooks;
  bool madeAgain = false;
  interpose::OnFsync() = [&](int) {
    if (madeAgain) return 0;
    unlink(file.c_str());
    // A change time the old file cannot have: the clock has moved on.
    const std::string probe = Path("probe");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (struct stat st{}; std::chrono::steady_clock::now() < deadline;) {
      WriteBytes(probe, "p");
      if (stat(probe.c_str(), &st) == 0 && (st.st_ctim.tv_sec != old.st_ctim.tv_sec ||
                                            st.st_ctim.tv_nsec != old.st_ctim.tv_nsec)) {
        break;
      }
    }
    unlink(probe.c_str());
    WriteBytes(file, "made again");
    madeAgain = true;
    interpose::AfterFstatat() = [&](int, const char* name, struct stat* st) {
      if (std::string(name) == "calc.ini") st->st_ino = old.st_ino;
    };
    return 0;
  };
  errno = 0;
  EXPECT_FALSE(platform::ReplaceFileContents(file, {"new"}));
  EXPECT_EQ(errno, EAGAIN) << Errno(errno);
  ASSERT_TRUE(madeAgain);
  EXPECT_EQ(ReadBytes(file), "made again");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"calc.ini"});
}

// Names near the 255-byte limit are saved beside their temporary file, and
// what a killed save left beside them is removed by the next save.
TEST_F(ReplaceTest, ANameNearTheLimitIsSavedAndItsLeftoversRemoved) {
  for (const size_t length : {250u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'n');
    WriteBytes(Path(name), "old");
    const std::string left = LeaveTemp(Path(name));
    ASSERT_FALSE(left.empty());
    EXPECT_LE(fs::path(left).filename().string().size(), 255u);
    EXPECT_EQ(Names(dir_).size(), 2u);
    errno = 0;
    EXPECT_TRUE(platform::ReplaceFileContents(Path(name), {"new"})) << Errno(errno);
    platform::RemoveLeftTempsBeside(Path(name));
    EXPECT_EQ(ReadBytes(Path(name)), "new");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{name});
    fs::remove(Path(name));
  }
}

// What the check allows is replaced; what it refuses, or what is put at the
// path after it looked, is left alone.
TEST_F(ReplaceTest, OnlyWhatTheCheckSawIsReplaced) {
  WriteBytes(Path("calc.ini"), "old");
  WriteBytes(Path("other"), "another file");
  fs::create_symlink("other", Path("link"));

  std::string seen;
  EXPECT_TRUE(platform::ReplaceFileContents(
      Path("link"), {"new"},
      [&](const std::string& target, int, const std::string& name, const struct stat* st) {
        seen = target + " " + name + (st != nullptr ? " exists" : " missing");
        return true;
      }));
  EXPECT_EQ(seen, Path("other") + " other exists");
  EXPECT_EQ(ReadBytes(Path("other")), "new");
  EXPECT_TRUE(fs::is_symlink(Path("link")));

  EXPECT_FALSE(platform::ReplaceFileContents(
      Path("calc.ini"), {"refused"},
      [](const std::string&, int, const std::string&, const struct stat*) {
        errno = EEXIST;
        return false;
      }));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ReadBytes(Path("calc.ini")), "old");

  // Swapped for a link to another file while the new contents are written.
  EXPECT_FALSE(platform::ReplaceFileContents(
      Path("calc.ini"), {"swapped"},
      [&](const std::string&, int, const std::string&, const struct stat*) {
        fs::remove(Path("calc.ini"));
        fs::create_symlink("other", Path("calc.ini"));
        return true;
      }));
  EXPECT_EQ(ReadBytes(Path("other")), "new");
  EXPECT_TRUE(fs::is_symlink(Path("calc.ini")));
  // A file made at a missing path meanwhile.
  EXPECT_FALSE(platform::ReplaceFileContents(
      Path("new.ini"), {"mine"},
      [&](const std::string&, int, const std::string&, const struct stat*) {
        WriteBytes(Path("new.ini"), "made meanwhile");
        return true;
      }));
  EXPECT_EQ(ReadBytes(Path("new.ini")), "made meanwhile");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"calc.ini", "link", "new.ini", "other"}));
}

// Names and bytes of a folder's entries; a link's text in place of bytes.
std::vector<std::pair<std::string, std::string>> Contents(const fs::path& dir) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const std::string& name : Names(dir)) {
    const fs::path p = dir / name;
    entries.emplace_back(name, fs::is_symlink(p) ? "-> " + fs::read_symlink(p).string() : ReadBytes(p));
  }
  return entries;
}

struct LinkCase {
  const char* name;
  // Links in the shared folder, name and text ("@" stands for root's own
  // folder): planted by nobody, and made by root.
  std::vector<std::pair<const char*, const char*>> nobodys, roots;
  const char* path;     // written, in the shared folder
  const char* refused;  // the link named in the refusal, "" when the write goes through
  const char* written;  // the file in root's folder it then reaches
  mode_t sharedMode = 01777;
  uid_t sharedOwner = 0;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkTest : public ReplaceTest, public testing::WithParamInterface<LinkCase> {};

// Root writes to a path in a folder that all may write, as /tmp, where
// another user (nobody) may have put links leading into a folder of
// root's alone. Such a link, anywhere on the way and however many follow
// it, is refused before anything is written, and it is named; root's own
// links there, the folder owner's, and links in folders that are not both
// sticky and writable by all lead on as before. The clean-up beside the
// file takes the same way.
TEST_P(LinkTest, AnotherUsersLinkInASharedFolderIsNotFollowed) {
  const LinkCase& c = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "needs root to be the user another user plants links for";
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  const fs::path shared = dir_ / "shared", own = dir_ / "rootonly";
  ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
  ASSERT_EQ(chown(shared.c_str(), c.sharedOwner, c.sharedOwner), 0);
  ASSERT_EQ(chmod(shared.c_str(), c.sharedMode), 0);
  ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
  WriteBytes(own / "victim.ini", "root's file");
  ASSERT_EQ(chmod((own / "victim.ini").c_str(), 0600), 0);
  // What killed saves of both files left beside them.
  const std::string leftVictim = LeaveTemp((own / "victim.ini").string());
  const std::string leftMissing = LeaveTemp((own / "missing.ini").string());
  ASSERT_FALSE(leftVictim.empty() || leftMissing.empty());
  auto text = [&](std::string t) { return t[0] == '@' ? own.string() + t.substr(1) : t; };
  for (const auto& [name, to] : c.nobodys) {
    const AsNobodyResult planted = PlantLinkAsNobody(text(to), (shared / name).string());
    if (planted.skipped) GTEST_SKIP() << planted.failure;
    ASSERT_EQ(planted.failure, "");
  }
  for (const auto& [name, to] : c.roots) fs::create_symlink(text(to), shared / name);
  const auto sharedBefore = Contents(shared), ownBefore = Contents(own);

  const std::string path = (shared / c.path).string();
  std::string refused;
  errno = 0;
  const bool written = platform::ReplaceFileContents(path, {"new"}, {}, &refused);
  const int error = errno;
  platform::RemoveLeftTempsBeside(path);

  EXPECT_EQ(Contents(shared), sharedBefore);
  if (*c.refused != '\0') {
    EXPECT_FALSE(written);
    EXPECT_EQ(error, EACCES) << Errno(error);
    EXPECT_EQ(refused, (shared / c.refused).string());
    EXPECT_EQ(Contents(own), ownBefore);
  } else {
    EXPECT_TRUE(written) << Errno(error);
    EXPECT_EQ(refused, "");
    EXPECT_EQ(ReadBytes(own / c.written), "new");
    // Only what was left beside the file written is gone.
    const bool victim = std::string(c.written) == "victim.ini";
    std::vector<std::string> expected = {"victim.ini",
                                         fs::path(victim ? leftMissing : leftVictim).filename()};
    if (!victim) expected.push_back("missing.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(own), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkTest,
    testing::Values(
        LinkCase{"OneLinkToAMissingFile", {{"c.ini", "@/missing.ini"}}, {}, "c.ini", "c.ini", ""},
        LinkCase{"OneLinkToRootsFile", {{"c.ini", "@/victim.ini"}}, {}, "c.ini", "c.ini", ""},
        LinkCase{"TwoLinks", {{"c.ini", "d.ini"}, {"d.ini", "@/victim.ini"}}, {}, "c.ini", "c.ini", ""},
        LinkCase{"RootsLinkToAnotherUsersLink", {{"d.ini", "../rootonly/victim.ini"}},
                 {{"mine.ini", "d.ini"}}, "mine.ini", "d.ini", ""},
        LinkCase{"ALinkedFolder", {{"sub", "@"}}, {}, "sub/victim.ini", "sub", ""},
        LinkCase{"RootsOwnLink", {}, {{"mine.ini", "@/victim.ini"}}, "mine.ini", "", "victim.ini"},
        LinkCase{"RootsOwnLinkToAMissingFile", {}, {{"mine.ini", "@/missing.ini"}}, "mine.ini", "",
                 "missing.ini"},
        LinkCase{"ALinkOfTheFoldersOwner", {{"c.ini", "@/victim.ini"}}, {}, "c.ini", "",
                 "victim.ini", 01777, kNobody},
        LinkCase{"ALinkInAFolderThatIsNotSticky", {{"c.ini", "@/missing.ini"}}, {}, "c.ini", "",
                 "missing.ini", 0777}),
    [](const testing::TestParamInfo<LinkCase>& param) { return std::string(param.param.name); });

}  // namespace
