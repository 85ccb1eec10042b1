/*
 * Tests the message box and dialog functions on both of their paths. With no backend installed,
 * each call writes its text to stderr (MessageBoxA puts the caption first) and returns a fixed
 * answer. With a backend set through platform::SetMessageBoxBackend, the call goes to that
 * backend's Show, Dialog or Choice, returns what it returns, and writes nothing. The backend is a
 * global setting, so each test that installs one sets it back to nullptr before its local backend
 * object is destroyed.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MessageBox, HeadlessWritesCaptionAndTextAndAnswersTheFirstButton) {
  struct Case {
    UINT type;
    int answer;
  };
  // The headless answer is the first button of the set, so MB_YESNOCANCEL gives IDYES; icon flags
  // such as MB_ICONWARNING leave the answer as it is.
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_ICONWARNING, IDOK},
      {MB_OKCANCEL | MB_ICONWARNING, IDOK},
      {MB_YESNO, IDYES},
      {MB_YESNOCANCEL, IDYES},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    // "プログラム" in CP932.
    const int answer = MessageBoxA(0, "\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80 ", "WB", c.type);
    // The stderr line is "caption: text", with the text converted from CP932 to UTF-8 and its
    // trailing space kept.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "WB: プログラム \n") << c.type;
    EXPECT_EQ(answer, c.answer) << c.type;
  }
}

TEST(MessageBox, InstalledBackEndReceivesConvertedTextsUntilReset) {
  struct Backend : platform::MessageBoxBackend {
    int Show(HWND hwnd, const std::u16string& text, const std::u16string& caption,
             UINT boxType) override {
      seen = caption + u"|" + text;
      owner = hwnd;
      type = boxType;
      return IDCANCEL;
    }
    std::u16string seen;
    HWND owner = 0;
    UINT type = 0;
  } backend;
  platform::SetMessageBoxBackend(&backend);
  testing::internal::CaptureStderr();
  // The owner handle 5 reaches the backend unchanged, and the null caption arrives as an empty
  // string, so seen starts with "|" and holds the converted text.
  EXPECT_EQ(MessageBoxA(5, "\x92\x86\x8E\x7E", nullptr, MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(backend.seen, u"|中止");
  EXPECT_EQ(backend.owner, 5u);
  EXPECT_EQ(backend.type, MB_OKCANCEL);

  // Once the backend is reset, calls take the headless path again and write "c: x" to stderr.
  platform::SetMessageBoxBackend(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(0, "x", "c", MB_OK), IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "c: x\n");
}

TEST(MessageDlg, HeadlessWritesTheTextAndAnswersTheFirstButtonInDialogOrder) {
  struct Case {
    TMsgDlgButtons buttons;
    int answer;
  };
  // The answer follows the dialog's button order, not the bit order: with Abort and No, No wins,
  // and with Cancel and OK, OK wins. An empty set answers mrCancel.
  const Case cases[] = {
      {mbYes | mbNo | mbAbort, mrYes},
      {mbAbort | mbNo, mrNo},
      {mbCancel | mbOK, mrOk},
      {mbAbort, mrAbort},
      {mbIgnore | mbRetry, mrRetry},
      {0, mrCancel},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageDlg(u"続けますか", mtCustom, c.buttons, 0), c.answer) << c.buttons;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "続けますか\n");
  }
}

TEST(MessageDlg, InstalledBackEndDecides) {
  struct Backend : platform::MessageBoxBackend {
    int Dialog(const std::u16string& text, TMsgDlgType dlgType, TMsgDlgButtons dlgButtons) override {
      seen = text;
      type = dlgType;
      buttons = dlgButtons;
      return mrAbort;
    }
    std::u16string seen;
    TMsgDlgType type = mtWarning;
    TMsgDlgButtons buttons = 0;
  } backend;
  platform::SetMessageBoxBackend(&backend);
  const int answer = MessageDlg(u"x = 1", mtCustom, mbYes | mbNo | mbAbort, 0);
  platform::SetMessageBoxBackend(nullptr);
  EXPECT_EQ(answer, mrAbort);
  EXPECT_EQ(backend.seen, u"x = 1");
  EXPECT_EQ(backend.type, mtCustom);
  EXPECT_EQ(backend.buttons, mbYes | mbNo | mbAbort);
}

// Without a window system nobody can answer: the dialog takes the answer
// that loses nothing.
TEST(ChoiceDlg, HeadlessWritesTheTextAndAnswersTheDefault) {
  // A headless ChoiceDlg returns the default index it was given, whether that is 0 or 1.
  for (int byDefault : {0, 1}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(ChoiceDlg(u"終了しますか", mtWarning, {u"終了", u"キャンセル"}, byDefault), byDefault);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "終了しますか\n");
  }
}

TEST(ChoiceDlg, InstalledBackEndDecides) {
  struct Backend : platform::MessageBoxBackend {
    int Choice(const std::u16string& text, TMsgDlgType dlgType,
               const std::vector<std::u16string>& dlgCaptions, int dlgDefault) override {
      seen = text;
      type = dlgType;
      captions = dlgCaptions;
      byDefault = dlgDefault;
      return 0;
    }
    std::u16string seen;
    TMsgDlgType type = mtCustom;
    std::vector<std::u16string> captions;
    int byDefault = -1;
  } backend;
  platform::SetMessageBoxBackend(&backend);
  testing::internal::CaptureStderr();
  const int answer = ChoiceDlg(u"x", mtWarning, {u"a", u"b"}, 1);
  // The default of 1 still reaches the backend, but the backend's answer of 0 is what the call
  // returns.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  platform::SetMessageBoxBackend(nullptr);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(backend.seen, u"x");
  EXPECT_EQ(backend.type, mtWarning);
  EXPECT_EQ(backend.captions, (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_EQ(backend.byDefault, 1);
}

}  // namespace
