// Files dropped on a bare form as the system delivers them: a drop handle posted as
// WM_DROPFILES to the window under the point or its nearest ancestor that accepts files.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/application.h"
#include "platform/vcl/form.h"
#include "platform/vcl/speed_button.h"
#include "platform/vcl/static_text.h"
#include "platform/vcl/win32/native.h"
#include "tests/ui/drop_files_win32.h"
#include "tests/ui/window_test_kit.h"

namespace {

using namespace vcl;

// A shown form of 300 x 200 client pixels with a path field at (100, 50) and a speaker
// button at (20, 100), each 40 pixels high, keeping every drop passed to it.
class FileDrop : public testing::Test {
 protected:
  void SetUp() override {
    form_.SetClientSize(300, 200);
    form_.InsertComponent(std::make_unique<TStaticText>(form_))->SetBounds(100, 50, 150, 40);
    form_.InsertComponent(std::make_unique<TSpeedButton>(form_))->SetBounds(20, 100, 40, 40);
    form_.OnDropFiles = [this](const TFileDrop& drop) { drops_.push_back(drop); };
    form_.Show();
    Application->ProcessMessages();
  }

  HWND FormHandle() const { return form_.Native().Handle(); }

  TForm form_;
  std::vector<TFileDrop> drops_;
};

TEST_F(FileDrop, ArrivesAtItsPointInTheFormsClientPixelsAlsoOverAChildControl) {
  struct Row {
    const char* where;
    int x, y;
  };
  const Row kRows[] = {{"the form itself", 10, 20},
                       {"the path field", 160, 58},
                       {"the speaker button", 30, 125},
                       {"the bottom right corner", 299, 199}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.where);
    drops_.clear();
    DropFiles(form_, row.x, row.y, {"C:\\x\\Mix.L.wav"});
    EXPECT_EQ(drops_.size(), 1u);
    if (drops_.size() != 1u)
      continue;
    EXPECT_EQ(drops_[0].X, row.x);
    EXPECT_EQ(drops_[0].Y, row.y);
    EXPECT_EQ(drops_[0].Files.size(), 1u);
    EXPECT_EQ(drops_[0].Files.at(0).Name, "C:\\x\\Mix.L.wav");
    EXPECT_EQ(drops_[0].Files.at(0).Path, "C:\\x\\Mix.L.wav");
    EXPECT_TRUE(drops_[0].Files.at(0).Local);
  }
}

TEST_F(FileDrop, OnlyTheFormAcceptsFiles) {
  EXPECT_NE(GetWindowLongW(FormHandle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
  for (HWND child = GetWindow(FormHandle(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT))
    EXPECT_EQ(GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

TEST_F(FileDrop, IsNotPassedOnWhileAChooserOrBoxIsOpen) {
  {
    const TForm::TModalScope modal(form_);
    DropFiles(form_, 10, 20, {"C:\\x\\Mix.L.wav"});
  }
  EXPECT_TRUE(drops_.empty());
  DropFiles(form_, 10, 20, {"C:\\x\\Mix.C.wav"});
  ASSERT_EQ(drops_.size(), 1u);
  EXPECT_EQ(drops_[0].Files.at(0).Name, "C:\\x\\Mix.C.wav");
}

TEST_F(FileDrop, ReleasesTheDropHandleWhetherPassedOnOrNot) {
  for (bool modalOpen : {false, true}) {
    SCOPED_TRACE(modalOpen ? "while a box is open" : "passed on");
    std::optional<TForm::TModalScope> modal;
    if (modalOpen)
      modal.emplace(form_);
    HGLOBAL drop = PostFileDrop(FormHandle(), {10, 20}, {L"C:\\x\\Mix.L.wav"});
    ASSERT_NE(drop, nullptr);
    ASSERT_NE(GlobalSize(drop), 0u);
    Application->ProcessMessages();
    EXPECT_EQ(GlobalSize(drop), 0u) << "the drop handle was not released";
  }
}

// Each name as the user knows it, in UTF-8, and as the list file would hold it in the code
// page that the check runs in (1252, and 1251 for Cyrillic letters), or nothing where one
// of its letters has no byte there.
class DroppedNames : public FileDrop {};

TEST_F(DroppedNames, ArriveAsUtf8TextAndAsTheCodePagesBytes) {
  struct Row {
    UINT codePage;
    const char* encoding;
    std::optional<std::string> accented;
    std::optional<std::string> cyrillic;
  };
  const Row kRows[] = {
      {1252, "code page 1252", "C:\\x\\Caf\xe9.C.wav", std::nullopt},
      {1251, "code page 1251", std::nullopt, "C:\\x\\\xc7\xe2\xf3\xea.R.wav"},
  };
  const Row* row = nullptr;
  for (const Row& candidate : kRows)
    row = candidate.codePage == GetACP() ? &candidate : row;
  if (row == nullptr)
    GTEST_SKIP() << "no names written out for code page " << GetACP();

  ASSERT_NE(PostFileDrop(FormHandle(), {40, 30},
                         {L"C:\\x\\Mix.L.wav", L"C:\\x\\Caf\u00e9.C.wav",
                          L"C:\\x\\\u0417\u0432\u0443\u043a.R.wav"}),
            nullptr);
  Application->ProcessMessages();

  ASSERT_EQ(drops_.size(), 1u);
  const TFileDrop& drop = drops_[0];
  EXPECT_EQ(drop.Encoding, row->encoding);
  ASSERT_EQ(drop.Files.size(), 3u);
  EXPECT_EQ(drop.Files[0].Name, "C:\\x\\Mix.L.wav");
  EXPECT_EQ(drop.Files[0].Path, "C:\\x\\Mix.L.wav");
  EXPECT_EQ(drop.Files[1].Name, "C:\\x\\Caf\xc3\xa9.C.wav");
  EXPECT_EQ(drop.Files[1].Path, row->accented);
  EXPECT_EQ(drop.Files[2].Name, "C:\\x\\\xd0\x97\xd0\xb2\xd1\x83\xd0\xba.R.wav");
  EXPECT_EQ(drop.Files[2].Path, row->cyrillic);
}

}  // namespace
