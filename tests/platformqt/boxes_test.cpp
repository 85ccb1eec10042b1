// Message boxes and MessageDlg as the user sees and answers them.
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "boxanswer.h"
#include "platform/dialogs.h"
#include "platform/qt/qtbackends.h"

namespace {

// These are the exact labels the buttons must carry; the "(&Y)"-style suffixes are Qt mnemonics,
// so Alt with that letter presses the button, and the ampersand stays part of the text compared in
// seen.buttons.
const QString kOk = "OK";
const QString kCancel = QString::fromUtf16(u"キャンセル");
const QString kYes = QString::fromUtf16(u"はい(&Y)");
const QString kNo = QString::fromUtf16(u"いいえ(&N)");
const QString kAbort = QString::fromUtf16(u"中止(&A)");

TEST(QtMessageBox, ShowsTheButtonsOfItsTypeAndAnswersWithTheirNumbers) {
  struct Case {
    UINT type;
    Act act;
    QString label;
    QStringList buttons;
    int answer;
  };
  // Click rows name the button to press in label, while Escape, Enter and Close rows leave it
  // empty. The answers fix each type's default and escape button: MB_OK gives IDOK on Escape, and
  // MB_YESNO, which has no Cancel, gives IDNO on Escape.
  const Case cases[] = {
      {MB_OK, Act::Click, kOk, {kOk}, IDOK},
      {MB_OK, Act::Escape, {}, {kOk}, IDOK},
      {MB_OKCANCEL | MB_ICONWARNING, Act::Click, kOk, {kOk, kCancel}, IDOK},
      {MB_OKCANCEL | MB_ICONWARNING, Act::Click, kCancel, {kOk, kCancel}, IDCANCEL},
      {MB_OKCANCEL, Act::Escape, {}, {kOk, kCancel}, IDCANCEL},
      {MB_OKCANCEL, Act::Enter, {}, {kOk, kCancel}, IDOK},
      {MB_YESNO, Act::Click, kYes, {kYes, kNo}, IDYES},
      {MB_YESNO, Act::Click, kNo, {kYes, kNo}, IDNO},
      {MB_YESNO, Act::Escape, {}, {kYes, kNo}, IDNO},
      {MB_YESNOCANCEL, Act::Click, kNo, {kYes, kNo, kCancel}, IDNO},
      {MB_YESNOCANCEL, Act::Close, {}, {kYes, kNo, kCancel}, IDCANCEL},
      {MB_YESNOCANCEL, Act::Enter, {}, {kYes, kNo, kCancel}, IDYES},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so each case starts from a default-constructed record instead of
    // the previous box's buttons.
    Seen seen;
    const int answer =
        Answered([&] { return MessageBoxA(0, "x", "WB", c.type); }, c.act, seen, c.label);
    // The type and label are streamed so that a failure names its row, since several rows share a
    // type.
    EXPECT_EQ(answer, c.answer) << c.type << " " << c.label.toStdString();
    EXPECT_EQ(seen.buttons, c.buttons) << c.type;
  }
}

TEST(QtMessageBox, ShowsTheCp932TextCaptionAndWarningIcon) {
  Seen seen;
  // "プログラムを終了しますか？ " in CP932.
  const char* text = "\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80\x82\xF0\x8F\x49\x97\xB9\x82\xB5"
                     "\x82\xDC\x82\xB7\x82\xA9\x81\x48 ";
  // Escape only closes the box here; the checks are on what was shown, not on the answer.
  Answered([&] { return MessageBoxA(0, text, "WB", MB_ICONWARNING | MB_OKCANCEL); }, Act::Escape,
           seen);
  EXPECT_EQ(seen.text, QString::fromUtf16(u"プログラムを終了しますか？ "));
  EXPECT_EQ(seen.title, "WB");
  EXPECT_EQ(seen.icon, QMessageBox::Warning);

  // seen is reused. An empty caption and a type without an icon flag must give NoIcon, and tagged
  // text must come back exactly as passed.
  Answered([&] { return MessageBoxA(0, "<b>a</b>", "", MB_OK); }, Act::Escape, seen);
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.text, "<b>a</b>");
}

// Two different kanji in the box's font come out as two different pictures:
// a missing glyph would draw the same empty box for both.
TEST(QtMessageBox, JapaneseTextHasGlyphs) {
  QMessageBox box;
  box.setText(QString::fromUtf16(u"終了"));
  // The label is found by Qt's own object name for the message text, so the glyphs are drawn in
  // the font the box really uses.
  const QFont font = box.findChild<QLabel*>("qt_msgbox_label")->font();
  auto draw = [&](const QString& s) {
    // Every image shares the same size and format, so QImage equality compares pixels only.
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, s);
    return image;
  };
  const QImage end = draw(QString::fromUtf16(u"終"));
  const QImage finish = draw(QString::fromUtf16(u"了"));
  // This is what the canvas looks like with nothing drawn; end differing from it shows the font
  // painted something.
  QImage blank(40, 40, QImage::Format_RGB32);
  blank.fill(Qt::white);
  EXPECT_NE(end, blank);
  EXPECT_NE(end, finish);
}

TEST(QtMessageDlg, YesNoAbortAnswerWithTheirModalResults) {
  struct Case {
    Act act;
    QString label;
    Qt::Key key;
    int answer;
  };
  // AltKey rows send Alt with the key, reaching the &A and &N mnemonics. Enter gives mrYes, the
  // first button, while Escape and the close box both give mrCancel although no Cancel button is
  // shown.
  const Case cases[] = {
      {Act::Click, kYes, Qt::Key_unknown, mrYes},
      {Act::Click, kNo, Qt::Key_unknown, mrNo},
      {Act::Click, kAbort, Qt::Key_unknown, mrAbort},
      {Act::AltKey, {}, Qt::Key_A, mrAbort},
      {Act::AltKey, {}, Qt::Key_N, mrNo},
      {Act::Enter, {}, Qt::Key_unknown, mrYes},
      {Act::Escape, {}, Qt::Key_unknown, mrCancel},
      {Act::Close, {}, Qt::Key_unknown, mrCancel},
  };
  for (const Case& c : cases) {
    Seen seen;
    const int answer = Answered(
        [] { return MessageDlg(u"続けますか\n2 行目", mtCustom, mbYes | mbNo | mbAbort, 0); },
        c.act, seen, c.label, c.key);
    EXPECT_EQ(answer, c.answer) << c.label.toStdString() << " " << static_cast<int>(c.act);
    EXPECT_EQ(seen.buttons, (QStringList{kYes, kNo, kAbort}));
    // mtCustom takes this fixed caption and no icon, unlike the kinds tested below.
    EXPECT_EQ(seen.title, "Zimro");
    // The newline in the message survives into the shown text.
    EXPECT_EQ(seen.text, QString::fromUtf16(u"続けますか\n2 行目"));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  }
}

TEST(QtMessageDlg, KindsGiveTheirCaptionAndIcon) {
  struct Case {
    TMsgDlgType type;
    QString title;
    QMessageBox::Icon icon;
  };
  // Each kind maps to its own Japanese caption and Qt icon. The buttons stay OK and Cancel in
  // every row, and clicking OK always gives mrOk, so only the title and icon vary.
  const Case cases[] = {
      {mtWarning, QString::fromUtf16(u"警告"), QMessageBox::Warning},
      {mtError, QString::fromUtf16(u"エラー"), QMessageBox::Critical},
      {mtInformation, QString::fromUtf16(u"情報"), QMessageBox::Information},
      {mtConfirmation, QString::fromUtf16(u"確認"), QMessageBox::Question},
  };
  for (const Case& c : cases) {
    Seen seen;
    const int answer =
        Answered([&] { return MessageDlg(u"x", c.type, mbOK | mbCancel, 0); }, Act::Click, seen,
                 kOk);
    EXPECT_EQ(answer, mrOk);
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.buttons, (QStringList{kOk, kCancel}));
  }
}

// The buttons carry the captions given; the default one has the keyboard,
// and Escape and the close box answer it too.
TEST(QtChoiceDlg, ShowsItsCaptionsAndAnswersWithTheirIndex) {
  // Kept as a value because the same text is both a clicked label and the first expected button.
  const QString end = QString::fromUtf16(u"保存しないで終了(&E)");
  struct Case {
    Act act;
    QString label;
    Qt::Key key;
    int answer;
  };
  // With 1 as ChoiceDlg's last argument, Enter, Escape and Close all expect index 1. Only a click
  // or Alt+E, through the (&E) mnemonic, reaches index 0.
  const Case cases[] = {
      {Act::Click, end, Qt::Key_unknown, 0},
      {Act::Click, kCancel, Qt::Key_unknown, 1},
      {Act::AltKey, {}, Qt::Key_E, 0},
      {Act::Enter, {}, Qt::Key_unknown, 1},
      {Act::Escape, {}, Qt::Key_unknown, 1},
      {Act::Close, {}, Qt::Key_unknown, 1},
  };
  for (const Case& c : cases) {
    Seen seen;
    const int answer = Answered(
        [] {
          return ChoiceDlg(u"保存できません。\n終了しますか？", mtWarning,
                           {u"保存しないで終了(&E)", u"キャンセル"}, 1);
        },
        c.act, seen, c.label, c.key);
    EXPECT_EQ(answer, c.answer) << c.label.toStdString() << " " << static_cast<int>(c.act);
    EXPECT_EQ(seen.buttons, (QStringList{end, kCancel}));
    // mtWarning gives the same caption and icon here as it does in MessageDlg.
    EXPECT_EQ(seen.title, QString::fromUtf16(u"警告"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.text, QString::fromUtf16(u"保存できません。\n終了しますか？"));
  }
}

}  // namespace
