// What stays on disk when the real zimro saves and ends, on its own X server
// with and without a window manager: a signal while the button editor holds
// an edit saves the session and ends; a signal during a box at start-up
// ends with every file as it was; a save that a file-size limit cuts short
// leaves the old file byte for byte, as does a WRITE; a link of the user's
// put in place of the current file leads the save only onto a calculator
// file, and one that another user planted in a shared folder leads neither
// the save nor a WRITE anywhere; and the user's files beside the calculator
// file survive every save, whatever their names.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/asnobody.h"
#include "zimrofolder.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

// Three long buttons below a display 100 pixels high (font size 11).
const char* const kLayout =
    "Top=40\r\nLeft=60\r\n"
    "ButtonDispLine1=3\r\nButtonDispLine2=0\r\nButtonDispLine3=0\r\nButtonDispLine4=0\r\n"
    "DispHeight=100\r\nStayOnTop=0\r\n";

int ButtonY(int n) { return 126 + 12 + 25 * (n - 1); }

// The automatic program changes button 1, so that only a save keeps it.
const char* const kSession =
    "B0=\\4SetButton(1)\\y\\nSetButtonLabel(\"changed\")\\y\\nDIM r = WRITEB(\"auto.txt\", \"ran\")\r\n"
    "B1=\\1first\\4DIM r = 0\r\n"
    "B2=\\1edit\\4DIM r = 0\\y\\nEditButton()\r\n";

class Saving : public ZimroFolder {
 protected:
  std::string Saved() { return AsciiOf(ReadFile(dir / "zimro.ini")); }
};

struct EditorCase {
  const char* how;
  int signal;
};

// However the editor was opened, a signal drops the edit it holds (as its
// Cancel would, once asked), saves the session as the close does, and ends
// the program; no box waits for an answer.
TEST_P(Saving, ASignalWhileTheButtonEditorHoldsAnEditSavesTheSessionAndEnds) {
  Prepare(std::string(kSession) + kLayout);
  XSession x(Options());
  const EditorCase cases[] = {{"button menu", SIGTERM},
                              {"window menu", SIGHUP},
                              {"script", SIGINT},
                              {"script", SIGTERM}};
  for (const EditorCase& c : cases) {
    SCOPED_TRACE(std::string(c.how) + ", signal " + std::to_string(c.signal));
    WriteFile(dir / "zimro.ini", Utf16File(std::string(kSession) + kLayout));
    fs::remove(dir / "auto.txt");
    std::string window;
    const pid_t zimro = Start(x, window);
    ASSERT_FALSE(window.empty()) << Output();
    ASSERT_TRUE(Written("auto.txt", "ran"));
    std::string editor;
    if (std::string(c.how) == "button menu") {
      x.Click(window, 20, ButtonY(1), 3);
      x.Key("Down Return");
      editor = WindowTitled(x, zimro, "ボタンデータの編集");
    } else if (std::string(c.how) == "window menu") {
      // Open, save as, (separator), options, the automatic program.
      x.Click(window, 100, 12, 3);
      x.Key("Down Down Down Down Return");
      editor = WindowTitled(x, zimro, "自動プログラムの編集");
    } else {
      // The automatic program may still be ending: the press is repeated.
      editor = PressForWindow(x, zimro, window, 20, ButtonY(2), "ボタンデータの編集");
    }
    ASSERT_FALSE(editor.empty()) << Output();
    // An edit of the program that is not applied.
    x.Focus(editor);
    x.Type("PRINT 99");
    ASSERT_EQ(kill(zimro, c.signal), 0);
    ASSERT_EQ(x.WaitForExit(zimro, 30s), std::optional<int>(0)) << Output();
    const std::string saved = Saved();
    EXPECT_EQ(saved.substr(0, 12), "Zimro=1.30\r\n") << saved;
    EXPECT_NE(saved.find("\r\nB1=\\1changed\\5"), std::string::npos) << saved;
    // Lines are saved as they stand: the edited ones are unchanged.
    EXPECT_NE(saved.find("\r\nB0=\\4SetButton(1)"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\nB2=\\1edit\\4DIM r = 0\\y\\nEditButton()\r\n"), std::string::npos)
        << saved;
  }
}

// A signal while start-up shows a box (a file on the command line that is
// no calculator file) ends the program with status 0, and nothing is
// written: the session has done nothing yet.
TEST_P(Saving, ASignalDuringABoxAtStartUpEndsWithEveryFileAsItWas) {
  const std::string calcFile = std::string("B1=\\1one\r\n") + kLayout;
  XSession x(Options());
  for (const char* beside : {"zimro.ini", "zimro.si"}) {
    SCOPED_TRACE(beside);
    TempDir folder;
    const fs::path bin = fs::path(ZIMRO_PATH).parent_path();
    for (const char* f : {"zimro", "libvek.so", "libplatform.so"}) fs::copy_file(bin / f, folder / f);
    WriteFile(folder / beside, Utf16File(calcFile));
    WriteFile(folder / "notes.txt", "milk=2\neggs=6\n");
    const auto before = Contents(folder.Path());
    ProgramOptions options;
    options.workingDirectory = folder.Path();
    options.args = {(folder / "notes.txt").string()};
    options.output = dir / "out.txt";
    const pid_t zimro = x.Start(folder / "zimro", options);
    ASSERT_FALSE(WindowTitled(x, zimro, "警告").empty()) << Output();
    ASSERT_EQ(kill(zimro, SIGTERM), 0);
    ASSERT_EQ(x.WaitForExit(zimro, 30s), std::optional<int>(0)) << Output();
    EXPECT_EQ(Contents(folder.Path()), before);
  }
}

// The current file is the user's, in a folder of root's that takes no new
// names: it can only be written in place. When a file-size limit keeps the
// new contents from being written whole, the save fails, is reported, and
// the old file stays byte for byte; a WRITE there returns 0 and leaves its
// file likewise.
TEST_P(Saving, ASaveThatCannotBeMadeWholeLeavesTheOldFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the folder to root and run as nobody";
  using fs::perms;
  const fs::path calc = dir / "calc";
  const fs::path home = dir / "home";
  fs::permissions(dir.Path(), perms::owner_all | perms::group_read | perms::group_exec |
                                  perms::others_read | perms::others_exec);
  fs::create_directory(calc);
  fs::create_directory(home);
  fs::permissions(home, perms::all);
  const fs::path bin = fs::path(ZIMRO_PATH).parent_path();
  for (const char* f : {"zimro", "libvek.so", "libplatform.so"}) fs::copy_file(bin / f, calc / f);
  // About 8 MB now, in a program no button shows; the session makes it 16 MB
  // larger, past the limit of 12, and writes 16 MB over data.txt.
  const std::string session =
      "B0=\\4DIM s = \"x\"\\y\\nDIM i = 0\\y\\nFOR i = 1 TO 23 { s = s + s }\\y\\n"
      "DIM w = WRITE(\"" + (calc / "data.txt").string() + "\", s)\\y\\n"
      "DIM r = WRITEB(\"written.txt\", w)\\y\\n"
      "DIM p = \"y\"\\y\\nFOR i = 1 TO 21 { p = p + p }\\y\\n"
      "SetButton(1)\\y\\nSetButtonData(p)\\y\\nr = WRITEB(\"auto.txt\", \"ran\")\r\n"
      "B60=\\4" + std::string(4 << 20, 'o') + "\r\n" + kLayout;
  WriteFile(calc / "zimro.ini", Utf16File(session));
  WriteFile(calc / "data.txt", "the user's data\n");
  for (const char* f : {"zimro.ini", "data.txt"}) {
    ASSERT_EQ(chown((calc / f).c_str(), 65534, 65534), 0);
  }
  const auto before = Contents(calc);

  XSession x(Options());
  ProgramOptions options;
  options.workingDirectory = home;
  options.output = dir / "out.txt";
  options.asNobody = true;
  rlimit unlimited{};
  getrlimit(RLIMIT_FSIZE, &unlimited);
  rlimit limit = unlimited;
  limit.rlim_cur = 12 << 20;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const pid_t zimro = x.Start(calc / "zimro", options);
  setrlimit(RLIMIT_FSIZE, &unlimited);
  ASSERT_FALSE(x.WaitForWindow(zimro).empty()) << Output();
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(home / "auto.txt") == "ran"; }, 20s))
      << Output();
  EXPECT_EQ(ReadFile(home / "written.txt"), "0");
  ASSERT_EQ(kill(zimro, SIGTERM), 0);
  EXPECT_EQ(x.WaitForExit(zimro, 30s), std::optional<int>(1)) << Output();
  EXPECT_NE(Output().find("zimro: Cannot create file \"" + (calc / "zimro.ini").string() +
                          "\". File too large"),
            std::string::npos)
      << Output();
  EXPECT_TRUE(Contents(calc) == before) << "the folder changed";
}

// The current file, in a folder that others may write, was replaced by a
// link of the user's own since it was loaded. The save follows it onto a
// calculator file of the user's; onto anything else it does not: that file
// is named and left as it was, and the program says the session was not
// saved.
TEST_P(Saving, ALinkPutInPlaceOfTheCurrentFileLeadsTheSaveOnlyOntoACalculatorFile) {
  XSession x(Options());
  Prepare(kLayout);
  const fs::path shared = dir / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const std::string settings = "[main]\nlevel=3\n";
  WriteFile(dir / "settings.conf", settings);
  struct Case {
    const char* target;
    bool saved;
  };
  for (const Case& c : {Case{"settings.conf", false}, Case{"mine.ini", true}}) {
    SCOPED_TRACE(c.target);
    WriteFile(dir / "mine.ini", Utf16File("Zimro=1.30\r\nB2=\\1mine\r\n"));
    fs::remove(shared / "calc.ini");
    WriteFile(shared / "calc.ini", Utf16File(std::string(kSession) + kLayout));
    fs::remove(dir / "auto.txt");
    ProgramOptions options;
    options.workingDirectory = dir.Path();
    options.output = dir / "out.txt";
    options.args = {(shared / "calc.ini").string()};
    const pid_t zimro = x.Start(dir / "zimro", options);
    ASSERT_FALSE(x.WaitForWindow(zimro).empty()) << Output();
    ASSERT_TRUE(Written("auto.txt", "ran"));
    fs::remove(shared / "calc.ini");
    fs::create_symlink(dir / c.target, shared / "calc.ini");
    ASSERT_EQ(kill(zimro, SIGTERM), 0);
    ASSERT_EQ(x.WaitForExit(zimro, 30s), std::optional<int>(c.saved ? 0 : 1)) << Output();
    EXPECT_TRUE(fs::is_symlink(shared / "calc.ini"));
    if (c.saved) {
      EXPECT_NE(AsciiOf(ReadFile(dir / "mine.ini")).find("\r\nB1=\\1changed\\5"), std::string::npos);
    } else {
      EXPECT_EQ(ReadFile(dir / "settings.conf"), settings);
      EXPECT_NE(Output().find("zimro: Cannot create file \"" + (shared / "calc.ini").string() +
                              "\". 「" + (dir / "settings.conf").string() +
                              "」は電卓ファイルではないため置き換えません。"),
                std::string::npos)
          << Output();
    }
  }
}

// Root's current file lies in a folder that all may write (1777), as /tmp,
// and is nobody's. While root's session runs, nobody swaps it for a link,
// or two in a row, into a folder of root's alone (0700): to a missing file
// or to root's own calculator file there. The session's end refuses to
// follow it, by the close button (a box names the link) and by SIGTERM (the
// link is named on standard error, status 1), and nothing in root's folder
// appears or changes. The automatic program's WRITE and WRITEB through
// links nobody planted there give 0 and change nothing either.
TEST_P(Saving, ALinkAnotherUserPutInASharedFolderLeadsNoSaveAndNoWriteOutOfIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to be the user another user plants links for";
  namespace fs = std::filesystem;
  Prepare(kLayout);
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const fs::path shared = dir / "shared", own = dir / "rootonly";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  fs::create_directory(own);
  fs::permissions(own, fs::perms::owner_all);
  const std::string rootsFile = Utf16File("Zimro=1.30\r\nB1=\\1root's\r\n");
  WriteFile(own / "victim.ini", rootsFile);
  WriteFile(own / "config", "root's config");
  for (const auto& [link, file] : {std::pair{"out.txt", "config"}, std::pair{"new.txt", "made.txt"}}) {
    const AsNobodyResult planted = PlantLinkAsNobody((own / file).string(), (shared / link).string());
    if (planted.skipped) GTEST_SKIP() << planted.failure;
    ASSERT_EQ(planted.failure, "");
  }
  const std::string session =
      "B0=\\4SetButton(1)\\y\\nSetButtonLabel(\"changed\")\\y\\n"
      "DIM a = WRITE(\"" + (shared / "out.txt").string() + "\", \"owned\")\\y\\n"
      "DIM b = WRITEB(\"" + (shared / "new.txt").string() + "\", \"owned\")\\y\\n"
      "DIM r = WRITEB(\"write.txt\", a)\\y\\nr = WRITEB(\"auto.txt\", b)\r\n" +
      kLayout;
  struct Case {
    bool signal;  // SIGTERM, else the close button
    const char* target;
    bool twoLinks;
  };
  XSession x(Options());
  int shot = 0;
  for (const Case& c : {Case{true, "missing.ini", false}, Case{true, "victim.ini", true},
                        Case{false, "victim.ini", false}, Case{false, "missing.ini", true}}) {
    SCOPED_TRACE(std::string(c.signal ? "SIGTERM, " : "close, ") + c.target +
                 (c.twoLinks ? ", two links" : ""));
    for (const char* name : {"c.ini", "d.ini"}) fs::remove(shared / name);
    fs::remove(dir / "auto.txt");
    WriteFile(shared / "c.ini", Utf16File(session));
    ASSERT_EQ(chown((shared / "c.ini").c_str(), kNobody, kNobody), 0);
    ProgramOptions options;
    options.workingDirectory = dir.Path();
    options.output = dir / "out.txt";
    options.args = {(shared / "c.ini").string()};
    const pid_t zimro = x.Start(dir / "zimro", options);
    const std::string window = x.WaitForWindow(zimro);
    ASSERT_FALSE(window.empty()) << Output();
    ASSERT_TRUE(Written("auto.txt", "0"));
    EXPECT_EQ(ReadFile(dir / "write.txt"), "0");

    const AsNobodyResult swapped = RunAsNobody([&]() -> std::string {
      const fs::path first = c.twoLinks ? shared / "d.ini" : own / c.target;
      if (unlink((shared / "c.ini").c_str()) != 0) return "unlink: " + std::string(strerror(errno));
      if (c.twoLinks && symlink((own / c.target).c_str(), (shared / "d.ini").c_str()) != 0) return "d.ini";
      return symlink(first.c_str(), (shared / "c.ini").c_str()) == 0 ? "" : "c.ini";
    });
    ASSERT_EQ(swapped.failure, "");
    const auto sharedBefore = Contents(shared), ownBefore = Contents(own);
    const std::string named = "「" + (shared / "c.ini").string() +
                              "」は共有フォルダにある他のユーザーのリンクのため、たどりません。";
    if (c.signal) {
      ASSERT_EQ(kill(zimro, SIGTERM), 0);
      EXPECT_EQ(x.WaitForExit(zimro, 30s), std::optional<int>(1)) << Output();
      EXPECT_NE(Output().find("zimro: Cannot create file \"" + (shared / "c.ini").string() + "\". " +
                              named),
                std::string::npos)
          << Output();
    } else {
      // The close's box names the link; ending without saving writes nothing.
      ClickCloseButton(x, window);
      const std::string box = WindowTitled(x, zimro, "警告");
      ASSERT_FALSE(box.empty()) << Output();
      ASSERT_TRUE(x.Screenshot(dir / ("link-box-" + std::to_string(++shot) + ".png"), box));
      x.Focus(box);
      x.Key("alt+e");
      EXPECT_EQ(x.WaitForExit(zimro, 30s), std::optional<int>(0)) << Output();
    }
    EXPECT_TRUE(Contents(own) == ownBefore) << "root's folder changed";
    EXPECT_EQ(ReadFile(own / "victim.ini"), rootsFile);
    EXPECT_EQ(ReadFile(own / "config"), "root's config");
    EXPECT_FALSE(fs::exists(own / "missing.ini"));
    EXPECT_FALSE(fs::exists(own / "made.txt"));
    EXPECT_TRUE(Contents(shared) == sharedBefore) << "the shared folder changed";
    EXPECT_TRUE(fs::is_symlink(shared / "c.ini"));
  }
}

// Files of the user's beside the calculator file, named like what a killed
// save would leave and older than the program, survive the save at close.
TEST_P(Saving, TheUsersFilesBesideTheCalculatorFileSurviveTheSave) {
  Prepare(std::string("B1=\\1one\r\n") + kLayout);
  const std::vector<std::string> users = {"zimro.ini.tmp-backup", "zimro.ini.tmp-201412"};
  for (const std::string& name : users) {
    WriteFile(dir / name, Utf16File("Zimro=1.30\r\nB1=\\1kept\r\n"));
    const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / name).c_str(), hourAgo, 0), 0);
  }
  XSession x(Options());
  std::string window;
  const pid_t zimro = Start(x, window);
  ASSERT_FALSE(window.empty()) << Output();
  ClickCloseButton(x, window);
  ASSERT_EQ(x.WaitForExit(zimro, 30s), std::optional<int>(0)) << Output();
  EXPECT_EQ(Saved().substr(0, 12), "Zimro=1.30\r\n");
  for (const std::string& name : users) {
    EXPECT_EQ(ReadFile(dir / name), Utf16File("Zimro=1.30\r\nB1=\\1kept\r\n")) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, Saving, ::testing::Values(false, true), SessionName);

// The close that cannot save the session. Its box is the only window
// titled 警告 once start-up's own box has gone.
class CannotSave : public Saving {
 protected:
  // The program and its libraries in the folder prog, with a template whose
  // second button changes the first and then writes home/changed.txt; home
  // is a folder everybody may write. With `refusedDefault`, a zimro.ini
  // beside the program that is no calculator file.
  fs::path PrepareFolder(bool refusedDefault) {
    const fs::path folder = dir / "prog";
    fs::create_directory(folder);
    if (refusedDefault) WriteFile(folder / "zimro.ini", "shopping\nmilk=2\n");
    fs::create_directory(dir / "home");
    fs::permissions(dir / "home", fs::perms::all);
    const fs::path bin = fs::path(ZIMRO_PATH).parent_path();
    for (const char* f : {"zimro", "libvek.so", "libplatform.so"}) fs::copy_file(bin / f, folder / f);
    WriteFile(folder / "zimro.si",
              Utf16File(std::string("Zimro=1.30\r\nB1=\\1first\r\n"
                                    "B2=\\1change\\4SetButton(1)\\y\\nSetButtonLabel(\"changed\")"
                                    "\\y\\nDIM r = WRITEB(\"") +
                        (dir / "home" / "changed.txt").string() + "\", \"yes\")\r\n" + kLayout));
    return folder;
  }

  pid_t StartIn(XSession& x, const fs::path& folder, bool asNobody) {
    ProgramOptions options;
    options.workingDirectory = asNobody ? dir / "home" : folder;
    options.output = dir / "out.txt";
    options.asNobody = asNobody;
    return x.Start(folder / "zimro", options);
  }

  // The one box titled 警告, "" when none came.
  std::string Warning(XSession& x, pid_t zimro) { return WindowTitled(x, zimro, "警告"); }

  ::testing::AssertionResult WarningGone(XSession& x, pid_t zimro) {
    if (WaitUntil([&] { return WindowTitled(x, zimro, "警告", 1s).empty(); })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the box stayed; output: " << Output();
  }

  // Answers start-up's box about the refused zimro.ini.
  void AnswerRefusal(XSession& x, pid_t zimro) {
    const std::string box = Warning(x, zimro);
    ASSERT_FALSE(box.empty()) << Output();
    x.Focus(box);
    x.Key("Return");
    ASSERT_TRUE(WarningGone(x, zimro));
  }

  // Presses the button that changes the first one, once the window runs.
  void ChangeAButton(XSession& x, const std::string& window) {
    fs::remove(dir / "home" / "changed.txt");
    ASSERT_TRUE(WaitUntil(
        [&] {
          x.Click(window, 20, ButtonY(2));
          return WaitUntil([&] { return fs::exists(dir / "home" / "changed.txt"); }, 500ms);
        },
        30s))
        << Output();
  }

  // Closes with the close button; the box that says why it cannot save
  // appears, and a picture of the screen is kept beside the build.
  std::string CloseToTheBox(XSession& x, pid_t zimro, const std::string& window,
                            const std::string& shot) {
    ClickCloseButton(x, window);
    const std::string box = Warning(x, zimro);
    if (box.empty()) return box;
    const fs::path build = fs::path(ZIMRO_PATH).parent_path().parent_path();
    x.Screenshot(build / ("close-box-" + shot + (GetParam() ? "-openbox" : "") + ".png"));
    return box;
  }

  // 名前を付けて保存 from the window's menu, typing the path into its dialog.
  void SaveAs(XSession& x, pid_t zimro, const std::string& window, const fs::path& path) {
    ChooseInFileDialog(x, zimro, window, "Down Down Return", path.string());
  }

  // Keeps the calculator open at the box (Escape), saves the work elsewhere
  // with 名前を付けて保存, and closes again: this time it saves and ends.
  void KeepOpenAndSaveElsewhere(XSession& x, pid_t zimro, const std::string& window,
                                const std::string& box, const fs::path& elsewhere) {
    x.Focus(box);
    x.Key("Escape");
    ASSERT_TRUE(WarningGone(x, zimro));
    EXPECT_TRUE(x.IsRunning(zimro));
    SaveAs(x, zimro, window, elsewhere);
    ASSERT_TRUE(WaitUntil([&] {
      return AsciiOf(ReadFile(elsewhere)).find("\r\nB1=\\1changed\r\n") != std::string::npos;
    })) << Output();
    ClickCloseButton(x, window);
    EXPECT_EQ(x.WaitForExit(zimro, 30s), std::optional<int>(0)) << Output();
    EXPECT_NE(AsciiOf(ReadFile(elsewhere)).find("\r\nB1=\\1changed\r\n"), std::string::npos);
  }
};

// The zimro.ini beside the program is no calculator file: the template is
// shown and never saved over it. A change is not lost without a word: the
// close asks, 保存しないで終了 ends writing nothing, and a calculator kept
// open saves its work under another name.
TEST_P(CannotSave, WithTheDefaultFileRefusedTheCloseAsks) {
  const fs::path folder = PrepareFolder(true);
  const auto before = Contents(folder);
  XSession x(Options());
  for (const bool keepOpen : {false, true}) {
    SCOPED_TRACE(keepOpen ? "kept open" : "ended without saving");
    const pid_t zimro = StartIn(x, folder, false);
    AnswerRefusal(x, zimro);
    const std::string window = WindowTitled(x, zimro, "Zimro");
    ASSERT_FALSE(window.empty()) << Output();
    ChangeAButton(x, window);
    const std::string box = CloseToTheBox(x, zimro, window, "no-file");
    ASSERT_FALSE(box.empty()) << Output();
    EXPECT_TRUE(x.IsRunning(zimro));
    EXPECT_EQ(Contents(folder), before);
    if (keepOpen) {
      KeepOpenAndSaveElsewhere(x, zimro, window, box, dir / "mine.ini");
    } else {
      x.Focus(box);
      x.Key("alt+e");
      EXPECT_EQ(x.WaitForExit(zimro, 30s), std::optional<int>(0)) << Output();
    }
    EXPECT_EQ(Contents(folder), before);
  }
}

// Run by a user who may not write the program's folder, from the template:
// the close's save fails, and the box lets the work go elsewhere.
TEST_P(CannotSave, WhenTheSaveFailsTheCloseAsks) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the folder to root and run as nobody";
  using fs::perms;
  fs::permissions(dir.Path(), perms::owner_all | perms::group_read | perms::group_exec |
                                  perms::others_read | perms::others_exec);
  const fs::path folder = PrepareFolder(false);
  const auto before = Contents(folder);
  XSession x(Options());
  const pid_t zimro = StartIn(x, folder, true);
  const std::string window = x.WaitForWindow(zimro);
  ASSERT_FALSE(window.empty()) << Output();
  ChangeAButton(x, window);
  const std::string box = CloseToTheBox(x, zimro, window, "save-fails");
  ASSERT_FALSE(box.empty()) << Output();
  EXPECT_EQ(Contents(folder), before);
  KeepOpenAndSaveElsewhere(x, zimro, window, box, dir / "home" / "mine.ini");
  EXPECT_EQ(Contents(folder), before);
}

// The end by signal cannot ask: with the default file refused, a session
// that changed a button names why it was not saved and ends with status 1,
// also when the close's box was up; one that changed nothing has nothing to
// lose and ends with status 0.
TEST_P(CannotSave, ASignalWithTheDefaultFileRefusedSaysWhetherWorkWasLost) {
  const fs::path folder = PrepareFolder(true);
  const auto before = Contents(folder);
  XSession x(Options());
  struct Case {
    const char* what;
    bool changed;
    bool atTheBox;
  };
  for (const Case& c : {Case{"changed", true, false}, Case{"at the close's box", true, true},
                        Case{"unchanged", false, false}}) {
    SCOPED_TRACE(c.what);
    const bool changed = c.changed;
    fs::remove(dir / "out.txt");
    const pid_t zimro = StartIn(x, folder, false);
    AnswerRefusal(x, zimro);
    const std::string window = WindowTitled(x, zimro, "Zimro");
    ASSERT_FALSE(window.empty()) << Output();
    if (changed) ChangeAButton(x, window);
    if (c.atTheBox) {
      ClickCloseButton(x, window);
      ASSERT_FALSE(Warning(x, zimro).empty()) << Output();
    }
    ASSERT_EQ(kill(zimro, SIGTERM), 0);
    EXPECT_EQ(x.WaitForExit(zimro, 30s), std::optional<int>(changed ? 1 : 0)) << Output();
    const std::string said = "zimro: Cannot create file \"" + (folder / "zimro.ini").string() +
                             "\". 電卓ファイルではないため置き換えません。\n";
    EXPECT_EQ(Output().find(said) != std::string::npos, changed) << Output();
    EXPECT_EQ(Contents(folder), before);
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, CannotSave, ::testing::Values(false, true), SessionName);


}  // namespace
