// Closing the window: refused while a run is active, then done by the run's
// starter; quitting without saving; the session manager's save.
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "button/wbutton.h"
#include "calculator/forms/application.h"
#include "calculator/forms/wbtn.h"
#include "calculator/wini.h"
#include "calculator/wsetting.h"
#include "support.h"
#include "tests/testscope.h"

namespace {

class ClosingTest : public CalcWindowTest {
 protected:
  // Presses button 11 with the given program; `during` runs while the
  // program's message dialog is up.
  void PressWhileAsking(const std::u16string& program, std::function<void()> during) {
    ButtonTable->SetField(11, 5, wvar(program.c_str()));
    boxes_.onDialog = std::move(during);
    QTest::mouseClick(ButtonSet->buttons[10], Qt::LeftButton);
  }
};

TEST_F(ClosingTest, CloseDuringARunEndsTheRunAndThenTheWindow) {
  bool refused = false;
  PressWhileAsking(u"DIM r = MSG(\"q\")\r\nPRINT \"not reached\"", [&] {
    form_->close();
    refused = form_->isVisible();
  });
  EXPECT_TRUE(refused);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(Display(), "");
  EXPECT_NE(ReadFile("zimro.ini"), "<missing>");
}

TEST_F(ClosingTest, QuitWithoutSavingDuringARunSavesNothing) {
  PressWhileAsking(u"DIM r = MSG(\"q\")", [&] { form_->MenuAbort->trigger(); });
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(ReadFile("zimro.ini"), "<missing>");
}

TEST_F(ClosingTest, QuitWithoutSaving) {
  form_->MenuAbort->trigger();
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(ReadFile("zimro.ini"), "<missing>");
}

TEST_F(ClosingTest, TheCloseButtonSaves) {
  QTest::mouseClick(form_->WSysButton3, Qt::LeftButton);
  EXPECT_FALSE(form_->isVisible());
  const std::string saved = ReadFile("zimro.ini");
  EXPECT_EQ(saved.substr(0, 12), std::string("\xFF\xFEZ\0i\0m\0r\0o\0", 12));
}

TEST_F(ClosingTest, TheSessionManagersRequestSavesEvenAfterQuitWithoutSaving) {
  Setting->abortNoSave = 1;
  form_->WMEndSession();
  EXPECT_NE(ReadFile("zimro.ini"), "<missing>");
}

TEST_F(ClosingTest, TheStopButtonResumesAStopPause) {
  ButtonTable->SetField(11, 5, wvar(u"STOP\r\nPRINT \"resumed\""));
  std::string titleDuringPause;
  bool stopShown = false;
  WhenReady([&] { return form_->windowTitle().endsWith(" - STOP"); }, [&] {
    titleDuringPause = form_->windowTitle().toStdString();
    stopShown = form_->WSysButton1->isVisible();
    QTest::mouseClick(form_->WSysButton1, Qt::LeftButton);
  });
  QTest::mouseClick(ButtonSet->buttons[10], Qt::LeftButton);
  EXPECT_EQ(titleDuringPause, "Zimro - STOP");
  EXPECT_TRUE(stopShown);
  EXPECT_EQ(Display(), "resumed");
  EXPECT_EQ(form_->windowTitle().toStdString(), "Zimro");
}

TEST_F(ClosingTest, TheStopButtonStopsARunningProgram) {
  ButtonTable->SetField(11, 5, wvar(u"WHILE 1 { }\r\nPRINT \"not reached\""));
  QTimer::singleShot(200, TestScope(), [&] { QTest::mouseClick(form_->WSysButton1, Qt::LeftButton); });
  QTest::mouseClick(ButtonSet->buttons[10], Qt::LeftButton);
  EXPECT_EQ(Display(), "");
  EXPECT_EQ(Block->errorCode, erStop);
  EXPECT_FALSE(form_->WSysButton1->isVisible());
}

TEST_F(ClosingTest, PauseStopsARunningProgram) {
  SetDisplay("WHILE 1 { }", 0);
  QTimer::singleShot(200, TestScope(), [&] { QTest::keyClick(form_->MemoOut, Qt::Key_Pause); });
  QTest::keyClick(form_->MemoOut, Qt::Key_Return);
  EXPECT_EQ(Block->errorCode, erStop);
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(ClosingTest, CloseDuringAStopPauseEndsThePausedRunThenTheWindow) {
  ButtonTable->SetField(11, 5, wvar(u"STOP\r\nPRINT \"resumed\""));
  bool refused = false;
  WhenReady([&] { return form_->windowTitle().endsWith(" - STOP"); }, [&] {
    form_->close();
    refused = form_->isVisible();
  });
  // Only a fault would leave the pause to this.
  QTimer::singleShot(5000, form_, [] {
    if (Block != nullptr) Block->state = rsRunning;
  });
  QTest::mouseClick(ButtonSet->buttons[10], Qt::LeftButton);
  EXPECT_TRUE(refused);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(Display(), "");
  EXPECT_EQ(form_->windowTitle().toStdString(), "Zimro");
  EXPECT_NE(ReadFile("zimro.ini"), "<missing>");
}

// A stop or a close request that comes during a dialog holds for the
// nested run that the same statement starts next (CALC's run clears the
// code, as every run does when it starts); and a stop that follows a close
// request does not outrank it: the window still closes, saving.
struct HeldStopCase {
  const char* name;
  std::function<void(TFormCalc*)> during;
  bool closes;
};

class HeldStopTest : public ClosingTest, public testing::WithParamInterface<HeldStopCase> {};

TEST_P(HeldStopTest, EndsTheRunAcrossANestedRun) {
  const HeldStopCase& c = GetParam();
  PressWhileAsking(u"DIM r = MSG(\"q\") + CALC(\"1\")\r\nPRINT \"went on\"",
                   [&] { c.during(form_); });
  EXPECT_EQ(Display(), "");
  EXPECT_EQ(form_->isVisible(), !c.closes);
  EXPECT_EQ(ReadFile("zimro.ini") != "<missing>", c.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HeldStopTest,
    testing::Values(HeldStopCase{"Pause",
                                 [](TFormCalc* f) { QTest::keyClick(f->MemoOut, Qt::Key_Pause); },
                                 false},
                    HeldStopCase{"CloseRequestThenPause",
                                 [](TFormCalc* f) {
                                   f->close();
                                   QTest::keyClick(f->MemoOut, Qt::Key_Pause);
                                 },
                                 true}),
    [](const testing::TestParamInfo<HeldStopCase>& c) { return std::string(c.param.name); });

// The ways to stop a run from the window, and whether each closes it too.
struct StopWay {
  const char* name;
  std::function<void(TFormCalc*)> stop;
  bool closes;
};

std::vector<StopWay> StopWays() {
  return {
      {"Pause", [](TFormCalc* f) { QTest::keyClick(f->MemoOut, Qt::Key_Pause); }, false},
      {"StopButton", [](TFormCalc* f) { QTest::mouseClick(f->WSysButton1, Qt::LeftButton); },
       false},
      {"CloseButton", [](TFormCalc* f) { QTest::mouseClick(f->WSysButton3, Qt::LeftButton); },
       true},
      {"CloseRequest", [](TFormCalc* f) { f->close(); }, true},
  };
}

std::string StopWayName(const testing::TestParamInfo<StopWay>& c) { return c.param.name; }

// A stop that comes while a statement runs long (WAIT answers no window
// event) ends the run before its next statement, however fast the
// statements before it ran.
class LongStatementStopTest : public ClosingTest, public testing::WithParamInterface<StopWay> {};

TEST_P(LongStatementStopTest, EndsTheRunBeforeItsNextStatement) {
  const StopWay& c = GetParam();
  ButtonTable->SetField(11, 5,
                        wvar(u"DIM i = 0\r\nWHILE i < 5000 { i = i + 1 }\r\n"
                             u"PRINT \"w\"\r\nDIM w = WAIT(2000)\r\nPRINT \"ran on\""));
  // The stop arrives as a window event while WAIT blocks the window: sent
  // a little after the statement before it has printed.
  std::atomic<bool> waiting{false};
  QObject::connect(form_->MemoOut, &QPlainTextEdit::textChanged, TestScope(),
                   [&] { waiting = true; });
  std::thread stopper([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!waiting && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QMetaObject::invokeMethod(form_, [&] { c.stop(form_); }, Qt::QueuedConnection);
  });
  QTest::mouseClick(ButtonSet->buttons[10], Qt::LeftButton);
  stopper.join();
  EXPECT_EQ(Display(), "w");
  EXPECT_EQ(form_->isVisible(), !c.closes);
}

INSTANTIATE_TEST_SUITE_P(Ways, LongStatementStopTest, testing::ValuesIn(StopWays()), StopWayName);

// Closing during InputButton's wait. The menu's exit, quitting without
// saving and the window manager's close leave the wait to a button press or
// Pause; the run then ends before its next statement and the window closes
// after it. The title strip's close button ends the wait at once.
struct WaitCloseCase {
  const char* name;
  std::function<void(TFormCalc*)> close;
  // What ends the wait after the close, when it goes on.
  std::function<void(TFormCalc*)> end;
  bool saves;
};

class WaitCloseTest : public ClosingTest, public testing::WithParamInterface<WaitCloseCase> {};

TEST_P(WaitCloseTest, ClosesAfterTheRun) {
  const WaitCloseCase& c = GetParam();
  ButtonTable->SetField(11, 5, wvar(u"DIM b = InputButton()\r\nPRINT \"went on\""));
  ButtonTable->SetField(12, 5, wvar(u"PRINT \"pressed\""));
  bool waitedOn = false;
  // Once the wait is on, the close; some passes of the wait later, whether
  // it still waits.
  WhenReady([] { return Setting != nullptr && Setting->inputWait == 1; }, [&] {
    c.close(form_);
    QTimer::singleShot(500, TestScope(), [&] {
      waitedOn = Setting != nullptr && Setting->inputWait == 1 && form_->isVisible();
      if (waitedOn && c.end) c.end(form_);
    });
  });
  // Only a fault would leave the wait to this.
  bool neverEnded = false;
  QTimer::singleShot(5000, TestScope(), [&] {
    neverEnded = Setting != nullptr && Setting->inputWait == 1;
    if (neverEnded) Setting->inputWait = 0;
  });
  QTest::mouseClick(ButtonSet->buttons[10], Qt::LeftButton);
  EXPECT_EQ(waitedOn, c.end != nullptr);
  EXPECT_FALSE(neverEnded);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(Display(), "");  // neither the next statement nor the pressed button ran
  EXPECT_EQ(ReadFile("zimro.ini") != "<missing>", c.saves);
}

void PressButton12(TFormCalc*) { QTest::mouseClick(ButtonSet->buttons[11], Qt::LeftButton); }
void PressPause(TFormCalc* f) { QTest::keyClick(f->MemoOut, Qt::Key_Pause); }

INSTANTIATE_TEST_SUITE_P(
    Ways, WaitCloseTest,
    testing::Values(
        WaitCloseCase{"ExitMenuThenAPress", [](TFormCalc* f) { f->MenuExit->trigger(); },
                      PressButton12, true},
        WaitCloseCase{"ExitMenuThenPause", [](TFormCalc* f) { f->MenuExit->trigger(); },
                      PressPause, true},
        WaitCloseCase{"QuitWithoutSavingThenAPress", [](TFormCalc* f) { f->MenuAbort->trigger(); },
                      PressButton12, false},
        WaitCloseCase{"WindowManagersCloseThenAPress", [](TFormCalc* f) { f->close(); },
                      PressButton12, true},
        WaitCloseCase{"CloseButton",
                      [](TFormCalc* f) { QTest::mouseClick(f->WSysButton3, Qt::LeftButton); },
                      nullptr, true}),
    [](const testing::TestParamInfo<WaitCloseCase>& c) { return std::string(c.param.name); });

// Acts when the stop button has been shown `count` times. ExecLine shows it
// for a statement line and then serves the window before the line's own run
// starts, which clears the error code.
class OnShow : public QObject {
 public:
  OnShow(QWidget* watched, int count, std::function<void()> act)
      : count_(count), act_(std::move(act)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show && --count_ == 0) act_();
    return false;
  }

 private:
  int count_;
  std::function<void()> act_;
};

// A stop that arrives between two nested runs still ends them all.
class NestedStopTest : public ClosingTest, public testing::WithParamInterface<StopWay> {};

TEST_P(NestedStopTest, EndsEveryRun) {
  const StopWay& c = GetParam();
  ButtonTable->SetField(
      11, 5,
      wvar(u"DIM y = 0\r\nDIM i = 0\r\n"
           u"WHILE i < 2000 { i = i + 1\r\nPRINT CHR(27) + \"*y = i\"\r\nExecLine() }\r\n"
           u"PRINT CHR(27) + \"*ran to the end\""));
  ButtonTable->SetField(12, 5, wvar(u"PRINT CHR(27) + \"*\", y"));
  OnShow stopper(form_->WSysButton1, 20, [&] { c.stop(form_); });
  QTest::mouseClick(ButtonSet->buttons[10], Qt::LeftButton);
  EXPECT_EQ(Display().find("ran to the end"), std::string::npos) << Display();
  EXPECT_EQ(form_->isVisible(), !c.closes);
  if (c.closes) return;
  // The window answers and a button runs again. The stop came at the 20th
  // line, which did not run, nor did any after it.
  QTest::mouseClick(ButtonSet->buttons[11], Qt::LeftButton);
  EXPECT_EQ(Display(), "19");
}

INSTANTIATE_TEST_SUITE_P(Ways, NestedStopTest, testing::ValuesIn(StopWays()), StopWayName);

// A close that cannot save the session: there is no file it may save to
// (the zimro.ini beside the program is no calculator file, so the template
// is shown and nothing is current), or the save fails (the current file's
// folder has gone). The box names the file and why; its default keeps the
// calculator open with nothing written, and 保存しないで終了 ends it with
// nothing written either.
enum class Unsavable { kNoFile, kSaveFails };
void PrintTo(Unsavable kind, std::ostream* os) {
  *os << (kind == Unsavable::kNoFile ? "no file" : "the save fails");
}

class UnsavableTest : public ClosingTest {
 protected:
  bool StartAtOnce() const override { return false; }
  // Only the close's own box speaks of the save.
  void SetUp() override {
    ClosingTest::SetUp();
    SetExceptionBoxHook([this](const QString& text) { exceptions_.push_back(text.toStdString()); });
  }
  void TearDown() override {
    ClosingTest::TearDown();
    SetExceptionBoxHook(nullptr);
    EXPECT_EQ(exceptions_, std::vector<std::string>{});
  }

  // In an emptied folder, so that a test may start several windows.
  void StartUnsavable(Unsavable kind) {
    ASSERT_TRUE(QDir(dir_.path()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(dir_.path()));
    LinkLibrary();
    WriteFile("zimro.si", Utf16File("Zimro=1.30\r\nB3=\\1template\r\n"));
    if (kind == Unsavable::kNoFile) {
      WriteFile("zimro.ini", "shopping\nmilk=2\n");
      StartWindow();
      ASSERT_EQ(boxes_.dialogs.size(), 1u);  // the refusal at start-up
    } else {
      ASSERT_TRUE(QDir().mkdir(QString::fromStdString(Path("gone"))));
      WriteFile("gone/calc.ini", Utf16File("Zimro=1.30\r\nB3=\\1mine\r\n"));
      StartWindow({QString::fromStdString(Path("gone/calc.ini"))});
      ASSERT_TRUE(QDir(QString::fromStdString(Path("gone"))).removeRecursively());
    }
    ASSERT_FALSE(form_->Terminated());
    boxes_.dialogs.clear();
  }

  std::string BoxText(Unsavable kind) {
    const std::string why =
        kind == Unsavable::kNoFile
            ? "Cannot create file \"" + Path("zimro.ini") + "\". 電卓ファイルではないため置き換えません。"
            : "Cannot create file \"" + Path("gone/calc.ini") + "\". No such file or directory";
    return "電卓の内容を保存できません。\n" + why +
           "\n\n「名前を付けて保存」で別のファイルに保存できます。\n保存しないで終了しますか？";
  }

  // Every file in the folder, with its bytes.
  std::vector<std::pair<std::string, std::string>> Folder() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot)) {
      files.emplace_back(name.toStdString(), ReadFile(name.toStdString()));
    }
    return files;
  }

  void ChangeAButton() { Run("SetButton(4)\nSetButtonLabel(\"work\")"); }

  std::vector<std::string> exceptions_;  // what the exception box showed

  // Frees a closed window, so that the next one can start.
  void FreeWindow() {
    delete FormInput;
    FormInput = nullptr;
    delete form_;
    form_ = nullptr;
  }
};

// The ways to close the window that save.
struct CloseWay {
  const char* name;
  std::function<void(TFormCalc*, ScriptedBoxes&)> close;
};

const CloseWay kCloseWays[] = {
    {"CloseButton",
     [](TFormCalc* f, ScriptedBoxes&) { QTest::mouseClick(f->WSysButton3, Qt::LeftButton); }},
    {"ExitMenu", [](TFormCalc* f, ScriptedBoxes&) { f->MenuExit->trigger(); }},
    {"WindowManagersClose", [](TFormCalc* f, ScriptedBoxes&) { f->close(); }},
    {"ScriptsExit",
     [](TFormCalc*, ScriptedBoxes&) {
       ButtonTable->SetField(11, 5, wvar(u"Ans = 1\r\nEXIT"));
       QTest::mouseClick(ButtonSet->buttons[10], Qt::LeftButton);
     }},
    // The run ends on the close, and its starter then closes the window.
    {"CloseDuringARun",
     [](TFormCalc* f, ScriptedBoxes& boxes) {
       ButtonTable->SetField(11, 5, wvar(u"DIM r = MSG(\"q\")\r\nPRINT \"not reached\""));
       boxes.onDialog = [f] { f->close(); };
       QTest::mouseClick(ButtonSet->buttons[10], Qt::LeftButton);
       boxes.onDialog = nullptr;
     }},
};

void PrintTo(const CloseWay& way, std::ostream* os) { *os << way.name; }

class UnsavableCloseTest
    : public UnsavableTest,
      public testing::WithParamInterface<std::tuple<Unsavable, CloseWay>> {};

TEST_P(UnsavableCloseTest, AsksAndKeepsTheCalculatorOpenUnlessToldToEndWithoutSaving) {
  const auto& [kind, way] = GetParam();
  StartUnsavable(kind);
  ChangeAButton();
  const auto before = Folder();
  // First the default answer, as Escape or closing the box gives it.
  way.close(form_, boxes_);
  ASSERT_EQ(boxes_.choices.size(), 1u);
  EXPECT_EQ(boxes_.choices[0].text, BoxText(kind));
  EXPECT_EQ(boxes_.choices[0].captions,
            (std::vector<std::string>{"保存しないで終了(&E)", "キャンセル"}));
  EXPECT_EQ(boxes_.choices[0].byDefault, 1);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(ButtonSet->buttons[3]->Caption().toStdString(), "work");
  EXPECT_EQ(Folder(), before);
  // The calculator still answers.
  Run("PRINT 6*7");
  EXPECT_EQ(Display(), "42");
  // Then 保存しないで終了.
  boxes_.choiceAnswers = {0};
  way.close(form_, boxes_);
  EXPECT_EQ(boxes_.choices.size(), 2u);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(Folder(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnsavableCloseTest,
    testing::Combine(testing::Values(Unsavable::kNoFile, Unsavable::kSaveFails),
                     testing::ValuesIn(kCloseWays)),
    [](const testing::TestParamInfo<std::tuple<Unsavable, CloseWay>>& c) {
      return std::string(std::get<0>(c.param) == Unsavable::kNoFile ? "NoFile_" : "SaveFails_") +
             std::get<1>(c.param).name;
    });

// Once the calculator was kept open, 保存しないで終了 ends it at once,
// asking nothing and writing nothing.
TEST_F(UnsavableTest, QuitWithoutSavingAfterwardsEndsWithoutAsking) {
  for (Unsavable kind : {Unsavable::kNoFile, Unsavable::kSaveFails}) {
    SCOPED_TRACE(kind == Unsavable::kNoFile ? "no file" : "the save fails");
    StartUnsavable(kind);
    ChangeAButton();
    const auto before = Folder();
    QTest::mouseClick(form_->WSysButton3, Qt::LeftButton);
    EXPECT_EQ(boxes_.choices.size(), 1u);
    EXPECT_TRUE(form_->isVisible());
    form_->MenuAbort->trigger();
    EXPECT_EQ(boxes_.choices.size(), 1u);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(Folder(), before);
    boxes_.choices.clear();
    FreeWindow();
  }
}

// With no file to save to, only a session that differs from the file it
// loaded has work to lose: the window's place is none.
TEST_F(UnsavableTest, WithNoFileOnlyAChangedSessionAsks) {
  struct Case {
    const char* what;
    std::function<void(TFormCalc*)> change;
    bool asks;
  };
  const Case cases[] = {
      {"nothing", [](TFormCalc*) {}, false},
      {"the window's place", [](TFormCalc* f) { f->move(f->x() + 40, f->y() + 30); }, false},
      {"a run that changes nothing", [this](TFormCalc*) { Run("PRINT GetOption(9)"); }, false},
      {"a button", [this](TFormCalc*) { ChangeAButton(); }, true},
      {"a setting", [this](TFormCalc*) { Run("SetOption(9, 14)"); }, true},
      {"a button back as it was", [this](TFormCalc*) {
         Run("SetButton(3)\nSetButtonLabel(\"other\")\nSetButtonLabel(\"template\")"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartUnsavable(Unsavable::kNoFile);
    c.change(form_);
    const auto before = Folder();
    boxes_.choiceAnswers = {0};
    form_->close();
    EXPECT_EQ(boxes_.choices.size(), c.asks ? 1u : 0u);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(Folder(), before);
    boxes_.choices.clear();
    FreeWindow();
  }
}

// A load of no file (Load("")) leaves no file current; a change made then
// is saved nowhere either.
TEST_F(UnsavableTest, AfterALoadOfNoFileAChangedSessionAsks) {
  LinkLibrary();
  StartWindow();
  Run("Load(\"\")");
  ChangeAButton();
  const auto before = Folder();
  form_->close();
  ASSERT_EQ(boxes_.choices.size(), 1u);
  EXPECT_EQ(boxes_.choices[0].text,
            "電卓の内容を保存できません。\n保存先の電卓ファイルがありません。"
            "\n\n「名前を付けて保存」で別のファイルに保存できます。\n保存しないで終了しますか？");
  EXPECT_TRUE(form_->isVisible());
  boxes_.choiceAnswers = {0};
  form_->close();
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(Folder(), before);
}

// The session manager's save cannot be made either: it raises, naming why,
// for the exception box.
TEST_F(UnsavableTest, TheSessionManagersRequestNamesWhyItCannotSave) {
  StartUnsavable(Unsavable::kNoFile);
  ChangeAButton();
  const auto before = Folder();
  try {
    form_->WMEndSession();
    ADD_FAILURE() << "nothing said";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + Path("zimro.ini") +
                                         "\". 電卓ファイルではないため置き換えません。");
  }
  EXPECT_EQ(Folder(), before);
  boxes_.choiceAnswers = {0};
}

}  // namespace
