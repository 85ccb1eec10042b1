// The Insert keys on the display: the window empties the display first and
// the key then goes on to it, so Shift+Insert leaves the clipboard's text in
// the emptied display, as Ctrl+V would paste it, and Ctrl+Insert copies
// from the emptied display, which leaves the clipboard alone.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <vector>

#include "support.h"

namespace {

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

// What Shift+Insert leaves in a display that held two lines, the caret on
// the second.
struct PasteCase {
  const char* name;
  QString clipboard;
  std::string shown;  // the display's text, its lines ending in CR LF
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class ShiftInsertTest : public CalcWindowTest, public testing::WithParamInterface<PasteCase> {};

TEST_P(ShiftInsertTest, PastesIntoTheEmptiedDisplayAsCtrlVDoes) {
  const PasteCase& c = GetParam();
  QGuiApplication::clipboard()->setText(c.clipboard);
  SetDisplay("12\r\n34", 5);
  QTest::keyClick(form_->MemoOut, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(Display(), c.shown);
  EXPECT_EQ(form_->MemoOut->SelStart(), static_cast<int>(U16(c.shown).size()))
      << "the caret stands behind the pasted text";
  EXPECT_EQ(Clipboard(), c.clipboard);

  // Ctrl+V into the display emptied with Insert pastes the same.
  SetDisplay("12\r\n34", 5);
  QTest::keyClick(form_->MemoOut, Qt::Key_Insert);
  QTest::keyClick(form_->MemoOut, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Display(), c.shown) << "pasted with Ctrl+V";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShiftInsertTest,
    testing::Values(PasteCase{"Formula", QStringLiteral("sin(30)*2"), "sin(30)*2"},
                    // Every line end the clipboard may hold counts as CR LF.
                    PasteCase{"LineEnds", QStringLiteral("1+2\n3*4\r\n5\r6"),
                              "1+2\r\n3*4\r\n5\r\n6"},
                    PasteCase{"EndsWithALineEnd", QStringLiteral("7\r\n"), "7\r\n"},
                    PasteCase{"Japanese", QStringLiteral("電卓\t①"), "電卓\t①"}),
    [](const testing::TestParamInfo<PasteCase>& c) { return std::string(c.param.name); });

// Keys pressed in turn on a display that held two lines, its second line
// selected, with "5*6" on the clipboard.
struct Stroke {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct KeysCase {
  const char* name;
  std::vector<Stroke> keys;
  std::string shown;
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class InsertKeysTest : public CalcWindowTest, public testing::WithParamInterface<KeysCase> {};

TEST_P(InsertKeysTest, LeaveTheDisplayAndTheClipboard) {
  const KeysCase& c = GetParam();
  QGuiApplication::clipboard()->setText(QStringLiteral("5*6"));
  SetDisplay("12\r\n34", 0);
  form_->MemoOut->SetSel(4, 2);
  for (const Stroke& s : c.keys) QTest::keyClick(form_->MemoOut, s.key, s.modifiers);
  EXPECT_EQ(Display(), c.shown);
  EXPECT_EQ(Clipboard().toStdString(), "5*6");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertKeysTest,
    testing::Values(
        // The selection is gone before the copy: nothing is copied.
        KeysCase{"CtrlInsertThenShiftInsert",
                 {{Qt::Key_Insert, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier}},
                 "5*6"},
        // Insert leaves the display inserting what is typed, not writing over.
        KeysCase{"InsertShiftInsertThenTyping",
                 {{Qt::Key_Insert}, {Qt::Key_Insert, Qt::ShiftModifier}, {Qt::Key_Left}, {Qt::Key_X}},
                 "5*x6"},
        KeysCase{"ShiftInsertTwice",
                 {{Qt::Key_Insert, Qt::ShiftModifier}, {Qt::Key_Insert, Qt::ShiftModifier}},
                 "5*6"}),
    [](const testing::TestParamInfo<KeysCase>& c) { return std::string(c.param.name); });

}  // namespace
