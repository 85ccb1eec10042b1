// The calculator started from the template, and its help, on the screen the
// tests run on: both wholly on it, the main window's font made smaller
// where its buttons would make it taller than the screen, and the file
// keeping the sizes it had; and the window laid out again larger near the
// screen's corner, wholly on it after. CTest runs these on a screen of 1280
// by 1024 at scale 1, 1.5 and 2 (ScreenFit.AtScale...).
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <functional>

#include "button/wbutton.h"
#include "calculator/forms/formoption.h"
#include "calculator/forms/helpwindow.h"
#include "calculator/forms/wbtn.h"
#include "calcwindow.h"
#include "dialogsupport.h"
#include "support.h"
#include "wbexecalc.h"

namespace {

class ScreenFit : public CalcWindowTest {
 protected:
  void SetUp() override {
    // Only the template beside the program, and the help.
    QFile in(QCoreApplication::applicationDirPath() + "/zimro.si");
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    WriteFile("zimro.si", in.readAll().toStdString());
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationDirPath() + "/help",
                            dir_.filePath("help")));
    CalcWindowTest::SetUp();
    QCoreApplication::processEvents();
  }
  QRect Screen() const { return form_->screen()->availableGeometry(); }
};

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

// A line of a calculator file as UTF-16LE, between its line ends.
std::string Line(const std::string& ascii) { return Utf16File("\r\n" + ascii + "\r\n").substr(2); }

}  // namespace

TEST_F(ScreenFit, TheWindowAndAllItsButtonsAreOnTheScreenAndTheFileKeepsItsSizes) {
  EXPECT_TRUE(Screen().contains(form_->frameGeometry()))
      << Text(form_->frameGeometry()) << " on " << Text(Screen());
  int shown = 0;
  for (int n = 1; n <= 70; ++n) {
    TWButton* b = ButtonSet->buttons[n - 1];
    if (!b->isVisibleTo(form_)) continue;
    ++shown;
    EXPECT_TRUE(form_->rect().contains(b->geometry())) << "button " << n;
  }
  EXPECT_EQ(shown, 60);  // the template's ten long buttons and 10 rows of five
  // At the font the file asks, or smaller where that does not fit.
  const int font = form_->MemoOut->font().pixelSize();
  EXPECT_LE(font, PointsToPixels(11));
  EXPECT_GE(font, PointsToPixels(8));
  CloseWindow();
  const std::string saved = ReadFile("zimro.ini");
  for (const char* line : {"DispFontSize=11", "DispWidth=230", "DispHeight=60"})
    EXPECT_NE(saved.find(Line(line)), std::string::npos) << line;
}

TEST_F(ScreenFit, TheHelpOpensWhollyOnTheScreenOfTheCalculator) {
  ShowHelpContents();
  ASSERT_NE(HelpWindow, nullptr);
  QCoreApplication::processEvents();
  const QRect help = HelpWindow->frameGeometry();
  EXPECT_TRUE(Screen().contains(help)) << Text(help) << " on " << Text(Screen());
  // Beside the calculator when the screen has room for it there.
  const QRect calc = form_->frameGeometry();
  if (calc.right() + help.width() <= Screen().right() ||
      calc.left() - help.width() >= Screen().left()) {
    EXPECT_FALSE(help.intersects(calc)) << Text(help) << " over " << Text(calc);
  }
  // As large as it was made, 640 by 600 and its frame, where the screen
  // allows.
  const int sides = help.width() - HelpWindow->width();
  const int ends = help.height() - HelpWindow->height();
  EXPECT_EQ(help.width(), std::min(640 + sides, Screen().width()));
  EXPECT_EQ(help.height(), std::min(600 + ends, Screen().height()));
}

namespace {

// A rectangle in the screen's device pixels, as the window system rounds a
// logical position and size.
QRect DevicePixels(const QRect& r, qreal ratio) {
  auto device = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
  return QRect(device(r.x()), device(r.y()), device(r.width()), device(r.height()));
}

// The screen's available area in device pixels: the logical size times the
// ratio, rounded down (1024 device pixels are 683 logical ones at 1.5).
QRect DeviceScreen(const QScreen* s) {
  const QRect a = s->availableGeometry();
  const qreal r = s->devicePixelRatio();
  auto device = [r](int v) { return static_cast<int>(std::floor(v * r)); };
  return QRect(device(a.x()), device(a.y()), device(a.width()), device(a.height()));
}

// Lays the window out again larger: a display of 900 by 700, or font 36.
struct GrowCase {
  const char* name;
  std::function<void(TFormCalc*)> grow;
};

void PressOptionOk(std::function<void()> inside) {
  WhenShown([inside = std::move(inside)] {
    inside();
    FormOption->Button1->click();
  });
}

void LargeDisplay() {
  FormOption->EditDispWidth->setText("900");
  FormOption->EditDispHeight->setText("700");
}

const GrowCase kGrowCases[] = {
    {"OptionOk",
     [](TFormCalc* form) {
       PressOptionOk(LargeDisplay);
       form->MenuOptionClick();
     }},
    {"SetOptionThenDispOption",
     [](TFormCalc*) {
       PressOptionOk([] {});
       Block->subName = u"";
       Block->Sub(u"SetOption(7, 900)\nSetOption(8, 700)\nDispOption()");
     }},
    {"LargerFont",
     [](TFormCalc* form) {
       PressOptionOk([] { QTest::keyClick(FormOption->ComboBoxDispSize, Qt::Key_End); });
       form->MenuOptionClick();
     }},
};

void PrintTo(const GrowCase& c, std::ostream* os) { *os << c.name; }

class ScreenFitLayout : public testing::TestWithParam<GrowCase> {};

}  // namespace

// The default window (174 by 240 or so) near the screen's bottom-right
// corner, then laid out larger: moved as far as it must to lie wholly on
// the screen's pixels, and the file saves where it then stands.
TEST_P(ScreenFitLayout, NearTheCornerTheWindowGrownStaysWhollyOnTheScreen) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->availableGeometry();
  const int left = area.x() + area.width() - 260;
  const int top = area.y() + area.height() - 320;
  CalcWindow w({u"Left=" + platform::FromUtf8(std::to_string(left)),
                u"Top=" + platform::FromUtf8(std::to_string(top))});
  w.form->show();
  QCoreApplication::processEvents();
  ASSERT_EQ(w.form->pos(), QPoint(left, top));
  const QSize before = w.form->size();

  GetParam().grow(w.form);
  QCoreApplication::processEvents();
  const QRect frame = w.form->frameGeometry();
  EXPECT_GT(frame.width(), before.width());
  const QRect device = DevicePixels(frame, screen->devicePixelRatio());
  EXPECT_TRUE(DeviceScreen(screen).contains(device))
      << Text(device) << " on " << Text(DeviceScreen(screen));
  const QPoint at = w.form->pos();
  w.Close();
  EXPECT_EQ(w.Saved(u"Left"), platform::FromUtf8(std::to_string(at.x())));
  EXPECT_EQ(w.Saved(u"Top"), platform::FromUtf8(std::to_string(at.y())));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScreenFitLayout, testing::ValuesIn(kGrowCases),
                         [](const testing::TestParamInfo<GrowCase>& c) {
                           return std::string(c.param.name);
                         });

// A window that still fits where it stands is not moved by a layout.
TEST(ScreenFitLayoutStays, AWindowThatFitsWhereItIsStaysThere) {
  CalcWindow w({u"Left=10", u"Top=10"});
  w.form->show();
  QCoreApplication::processEvents();
  PressOptionOk([] {
    FormOption->EditDispWidth->setText("300");
    FormOption->EditDispHeight->setText("200");
  });
  w.form->MenuOptionClick();
  EXPECT_EQ(w.form->MemoOut->width(), 300);
  EXPECT_EQ(w.form->pos(), QPoint(10, 10));
}
