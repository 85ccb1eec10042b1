// The help window of the real zimro, started from the template beside it,
// at scale 1, 1.5 and 2 on a screen of 1280 by 1024, with and without a
// window manager: the calculator and the help it opens with F1 lie wholly on
// the screen (the help's frame too), the help beside the calculator where
// there is room; Esc closes the help and the calculator has the keyboard
// again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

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

  TempDir dir_;
};

TEST_P(HelpWindow, OpensOnTheScreenBesideTheCalculatorAndEscapeClosesIt) {
  SessionOptions session;
  session.windowManager = WindowManager();
  XSession x(session);
  ProgramOptions options;
  options.workingDirectory = dir_.Path();
  options.output = dir_ / "out.txt";
  options.env = {"QT_SCALE_FACTOR=" + Scale()};
  const pid_t zimro = x.Start(dir_ / "zimro", options);
  const std::string calc = x.WaitForWindow(zimro);
  ASSERT_FALSE(calc.empty()) << Output();
  const Geometry calcFrame = FrameOf(x, calc);
  EXPECT_TRUE(OnTheScreen(calcFrame)) << Text(calcFrame);

  // The first activation runs the automatic program, which empties the
  // display: F1 once the display keeps what is typed.
  ASSERT_TRUE(WaitUntil(
      [&] {
        x.Focus(calc);
        x.Type("0");
        x.Key("ctrl+a ctrl+c");
        const std::string shown = x.Clipboard();
        return !shown.empty() && shown.find_first_not_of('0') == std::string::npos;
      },
      20s));
  x.Key("Insert F1");
  const std::string help = x.WaitForWindow(zimro, 30s, "ヘルプ");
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
  const std::filesystem::path build = std::filesystem::path(ZIMRO_PATH).parent_path().parent_path();
  x.Screenshot(build / ("help-window-" + Scale() + (WindowManager() ? "-openbox" : "") + ".png"));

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

INSTANTIATE_TEST_SUITE_P(
    Sessions, HelpWindow,
    ::testing::Combine(::testing::Bool(), ::testing::Values("1", "1.5", "2")),
    [](const ::testing::TestParamInfo<HelpCase>& c) {
      std::string scale = std::get<1>(c.param);
      for (char& ch : scale)
        if (ch == '.') ch = '_';
      return std::string(std::get<0>(c.param) ? "Openbox" : "Bare") + "AtScale" + scale;
    });

}  // namespace
