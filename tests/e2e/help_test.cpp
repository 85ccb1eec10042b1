// The help window of the real zimro, started from the template beside it,
// at scale 1, 1.5 and 2 on a screen of 1280 by 1024, with and without a
// window manager: the calculator and the help it opens with F1 lie wholly on
// the screen (the help's frame too), the help beside the calculator where
// there is room; Esc closes the help and the calculator has the keyboard
// again. Opened from a calculator that stays on top, the help shows above
// it, also when the calculator is clicked or made topmost again; a second
// F1 leaves the help where the user put it.
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>

#include "zimrofolder.h"

namespace {

using namespace e2e;

// Whether a window manager runs, and QT_SCALE_FACTOR.
using HelpCase = std::tuple<bool, std::string>;

class HelpWindow : public ::testing::TestWithParam<HelpCase> {
 protected:
  bool WindowManager() const { return std::get<0>(GetParam()); }
  const std::string& Scale() const { return std::get<1>(GetParam()); }

  // The program, its libraries, the template and the help; no zimro.ini.
  void SetUp() override {
    const std::filesystem::path bin = std::filesystem::path(ZIMRO_PATH).parent_path();
    for (const char* f : {"zimro", "libvek.so", "libplatform.so", "zimro.si"})
      std::filesystem::copy_file(bin / f, dir_ / f);
    std::filesystem::copy(bin / "help", dir_ / "help", std::filesystem::copy_options::recursive);
  }

  static bool OnTheScreen(const Geometry& g) { return WhollyOn(g, 1280, 1024); }
  static bool Overlap(const Geometry& a, const Geometry& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  }

  std::string Output() { return ReadFile(dir_ / "out.txt"); }

  // The template as the calculator file, staying on top, its face magenta
  // (a colour the help never shows).
  void StartTopmost() {
    std::string file = ReadFile(dir_ / "zimro.si");
    for (const auto& [from, to] : {std::pair{"StayOnTop=0", "StayOnTop=1"},
                                   std::pair{"FormColor=4600876", "FormColor=16711935"}}) {
      const std::string wide = Utf16File(from).substr(2);
      const size_t at = file.find(wide);
      ASSERT_NE(at, std::string::npos) << from;
      file.replace(at, wide.size(), Utf16File(to).substr(2));
    }
    WriteFile(dir_ / "zimro.ini", file);
  }

  // Starts zimro at the scale; the calculator's window ("" when none came).
  pid_t StartZimro(XSession& x, std::string& calc) {
    ProgramOptions options;
    options.workingDirectory = dir_.Path();
    options.output = dir_ / "out.txt";
    options.env = {"QT_SCALE_FACTOR=" + Scale()};
    const pid_t zimro = x.Start(dir_ / "zimro", options);
    calc = x.WaitForWindow(zimro);
    return zimro;
  }

  // F1 in the calculator once its display keeps what is typed; the help's
  // window ("" when none came).
  std::string OpenHelp(XSession& x, pid_t zimro, const std::string& calc) {
    if (!ReadyToType(x, calc)) return "";
    x.Key("F1");
    return x.WaitForWindow(zimro, 30s, "ヘルプ");
  }

  SessionOptions Session() const {
    SessionOptions session;
    session.windowManager = WindowManager();
    return session;
  }

  // Starts zimro at the scale and opens its help.
  void StartWithHelp(XSession& x, pid_t& zimro, std::string& calc, std::string& help) {
    zimro = StartZimro(x, calc);
    ASSERT_FALSE(calc.empty()) << Output();
    help = OpenHelp(x, zimro, calc);
    ASSERT_FALSE(help.empty()) << Output();
  }

  // The window that has the keyboard, as an X window id in decimal.
  std::string Focused(XSession& x) {
    const ToolResult r = x.Run({"xdotool", "getwindowfocus"});
    return r.out.substr(0, r.out.find('\n'));
  }

  std::filesystem::path Shot(const std::string& name) {
    const std::filesystem::path build =
        std::filesystem::path(ZIMRO_PATH).parent_path().parent_path();
    return build / (name + "-" + Scale() + (WindowManager() ? "-openbox" : "") + ".png");
  }

  TempDir dir_;
};

// What the screen shows within a frame: pixels of the calculator's magenta
// face, and dark ones (text).
struct Seen {
  int face = 0;
  int dark = 0;
};

Seen Look(XSession& x, const std::filesystem::path& png, const Geometry& g) {
  Seen seen;
  if (!x.Screenshot(png)) return Seen{-1, 0};
  const QImage shot(QString::fromStdString(png.string()));
  for (int py = std::max(0, g.y); py < std::min(shot.height(), g.y + g.height); ++py) {
    for (int px = std::max(0, g.x); px < std::min(shot.width(), g.x + g.width); ++px) {
      const QRgb c = shot.pixel(px, py);
      if (qRed(c) == 255 && qGreen(c) == 0 && qBlue(c) == 255) ++seen.face;
      if (qGray(c) < 96) ++seen.dark;
    }
  }
  return seen;
}

// The help is shown whole: none of the calculator over it, and its text
// drawn.
::testing::AssertionResult ShownWhole(XSession& x, const std::filesystem::path& png,
                                      const std::string& help) {
  Seen seen;
  Geometry frame;
  if (WaitUntil([&] {
        frame = FrameOf(x, help);
        seen = Look(x, png, frame);
        return seen.face == 0 && seen.dark > 500;
      }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << seen.face << " pixels of the calculator and " << seen.dark
                                       << " dark ones on the help at " << Text(frame);
}

TEST_P(HelpWindow, OpensOnTheScreenBesideTheCalculatorAndEscapeClosesIt) {
  XSession x(Session());
  std::string calc;
  const pid_t zimro = StartZimro(x, calc);
  ASSERT_FALSE(calc.empty()) << Output();
  const Geometry calcFrame = FrameOf(x, calc);
  EXPECT_TRUE(OnTheScreen(calcFrame)) << Text(calcFrame);

  const std::string help = OpenHelp(x, zimro, calc);
  ASSERT_FALSE(help.empty()) << Output();
  // Wholly on the screen once the window manager has framed it.
  Geometry helpFrame;
  EXPECT_TRUE(WaitUntil([&] {
    helpFrame = FrameOf(x, help);
    return OnTheScreen(helpFrame);
  })) << Text(helpFrame);
  // Beside the calculator where the screen has room for it.
  if (calcFrame.x + calcFrame.width + helpFrame.width <= 1280 ||
      calcFrame.x - helpFrame.width >= 0) {
    EXPECT_FALSE(Overlap(helpFrame, calcFrame)) << Text(helpFrame) << " over " << Text(calcFrame);
  }
  x.Screenshot(Shot("help-window"));

  // Esc closes it; what is typed then goes to the calculator. A window just
  // mapped may not hold the keyboard yet on a busy machine.
  x.Focus(help);
  x.Key("Escape");
  EXPECT_TRUE(WaitUntil([&] {
    for (const std::string& id : WindowsOf(x, zimro))
      if (id == help) return false;
    return true;
  })) << Output();
  EXPECT_TRUE(WaitUntil(
      [&] {
        x.Key("Insert");
        x.Type("1+2");
        x.Key("Return ctrl+a ctrl+c");
        return x.Clipboard() == "1+2\n3";
      }))
      << x.Clipboard();
  x.Kill(zimro);
}

// F1 with the help open shows its contents page again and brings it to the
// front, where the user moved it.
TEST_P(HelpWindow, ASecondF1LeavesTheHelpWhereTheUserPutIt) {
  StartTopmost();
  XSession x(Session());
  pid_t zimro = 0;
  std::string calc, help;
  ASSERT_NO_FATAL_FAILURE(StartWithHelp(x, zimro, calc, help));
  Geometry placed;
  ASSERT_TRUE(WaitUntil([&] {
    placed = FrameOf(x, help);
    return OnTheScreen(placed);
  })) << Text(placed);

  // Moved by the user, off the screen's edge too where it is as large as
  // the screen.
  Geometry moved;
  ASSERT_TRUE(WaitUntil([&] {
    x.Run({"xdotool", "windowmove", help, std::to_string(placed.x + 40),
           std::to_string(placed.y + 30)});
    moved = FrameOf(x, help);
    return moved.x != placed.x || moved.y != placed.y;
  })) << Text(moved);
  ASSERT_TRUE(WaitUntil([&] {
    x.Focus(calc);
    return Focused(x) == calc;
  }));
  x.Key("F1");
  EXPECT_TRUE(WaitUntil([&] { return Focused(x) == help; })) << Focused(x);
  const Geometry after = FrameOf(x, help);
  EXPECT_EQ(Text(after), Text(moved));
  EXPECT_TRUE(ShownWhole(x, Shot("help-second-f1"), help));
  x.Kill(zimro);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, HelpWindow,
    ::testing::Combine(::testing::Bool(), ::testing::Values("1", "1.5", "2")),
    [](const ::testing::TestParamInfo<HelpCase>& c) {
      std::string scale = std::get<1>(c.param);
      for (char& ch : scale)
        if (ch == '.') ch = '_';
      return std::string(std::get<0>(c.param) ? "Openbox" : "Bare") + "AtScale" + scale;
    });

// Where the screen has no room beside the calculator (scale 1.5 and 2).
class HelpOverTopmost : public HelpWindow {};

// Opened from a calculator that stays on top, the help shows above it: its
// text and its buttons are not covered. A click on the calculator, or a
// script that turns staying on top off and on again, does not put the
// calculator over the help.
TEST_P(HelpOverTopmost, TheHelpShowsAboveTheCalculatorAndStaysAbove) {
  StartTopmost();
  XSession x(Session());
  pid_t zimro = 0;
  std::string calc, help;
  ASSERT_NO_FATAL_FAILURE(StartWithHelp(x, zimro, calc, help));
  EXPECT_TRUE(ShownWhole(x, Shot("help-over-topmost"), help));

  // A click on the left edge of the calculator's display, which the help
  // leaves free at 1.5; at 2 the help covers the whole screen and takes
  // the click.
  x.Click(calc, 10, 60);
  x.Focus(calc);
  EXPECT_TRUE(ShownWhole(x, Shot("help-over-topmost-clicked"), help));

  const Geometry before = FrameOf(x, help);
  x.Type("IF 1 { SetOption(2, 0) SetOption(2, 1) DIM r = WRITEB(\"top.txt\", \"1\") }");
  x.Key("Return");
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(dir_ / "top.txt") == "1"; })) << Output();
  if (WindowManager()) {
    EXPECT_TRUE(WaitUntil([&] {
      return x.Run({"xprop", "-id", calc, "_NET_WM_STATE"}).out.find("_NET_WM_STATE_ABOVE") !=
             std::string::npos;
    }));
  }
  EXPECT_TRUE(ShownWhole(x, Shot("help-over-topmost-again"), help));
  EXPECT_EQ(Text(FrameOf(x, help)), Text(before));
  x.Kill(zimro);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, HelpOverTopmost,
    ::testing::Combine(::testing::Bool(), ::testing::Values("1.5", "2")),
    [](const ::testing::TestParamInfo<HelpCase>& c) {
      std::string scale = std::get<1>(c.param);
      for (char& ch : scale)
        if (ch == '.') ch = '_';
      return std::string(std::get<0>(c.param) ? "Openbox" : "Bare") + "AtScale" + scale;
    });

}  // namespace
