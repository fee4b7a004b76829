/*
 * Pins down the conversions between the program's own types and Qt's: alignment, colours, keys,
 * message box icons, file name filters and file dialog options. No window is shown; each test
 * calls a mapping function and compares what it returns. The keys, filters and dialog options are
 * table tests, where a TEST_P body checks one row and the INSTANTIATE list below it supplies the
 * rows, so a new case needs just another row.
 */
#include "platform/vcl/qt/qt_mapping.h"

#include <gtest/gtest.h>

namespace vcl {
namespace {

TEST(QtMapping, AlignmentKeepsTextAtTheTop) {
  EXPECT_EQ(QtAlignment(TAlignment::taLeftJustify), Qt::AlignLeft | Qt::AlignTop);
  EXPECT_EQ(QtAlignment(TAlignment::taRightJustify), Qt::AlignRight | Qt::AlignTop);
  EXPECT_EQ(QtAlignment(TAlignment::taCenter), Qt::AlignHCenter | Qt::AlignTop);
}

TEST(QtMapping, SystemColoursComeFromThePalette) {
  // The palette starts out red so that a mapping which reads a wrong role does not return the
  // expected colours by chance. Black and white are expected unchanged whatever the palette holds.
  QPalette palette(Qt::red);
  palette.setColor(QPalette::Button, QColor(1, 2, 3));
  palette.setColor(QPalette::WindowText, QColor(4, 5, 6));
  EXPECT_EQ(QtColor(TColor::clBtnFace, palette), QColor(1, 2, 3));
  EXPECT_EQ(QtColor(TColor::clWindowText, palette), QColor(4, 5, 6));
  EXPECT_EQ(QtColor(TColor::clBlack, palette), QColor(Qt::black));
  EXPECT_EQ(QtColor(TColor::clWhite, palette), QColor(Qt::white));
}

struct KeyCase {
  TKey key;
  TShiftState shift;
  Qt::Key qtKey;
  Qt::KeyboardModifiers modifiers;
};

class QtKeyTest : public testing::TestWithParam<KeyCase> {};

// The two directions are not exact mirrors. Shift+Tab goes out as Key_Backtab and comes back as
// plain vkTab, with the shift carried by the modifiers alone. The keypad modifier is added on the
// way back to show that it leaves the shift state as it was.
TEST_P(QtKeyTest, MapsBothWays) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(QtKey(c.key, c.shift), c.qtKey);
  EXPECT_EQ(QtModifiers(c.shift), c.modifiers);
  EXPECT_EQ(KeyFromQt(c.qtKey), c.key);
  EXPECT_EQ(ShiftFromQt(c.modifiers | Qt::KeypadModifier), c.shift);
}

INSTANTIATE_TEST_SUITE_P(QtMapping, QtKeyTest,
                         testing::Values(KeyCase{vkReturn, ssNone, Qt::Key_Return, Qt::NoModifier},
                                         KeyCase{vkEscape, ssAlt, Qt::Key_Escape, Qt::AltModifier},
                                         KeyCase{vkTab, ssNone, Qt::Key_Tab, Qt::NoModifier},
                                         KeyCase{vkTab, ssShift, Qt::Key_Backtab,
                                                 Qt::ShiftModifier},
                                         KeyCase{'1', ssCtrl, Qt::Key_1, Qt::ControlModifier},
                                         KeyCase{'6', ssCtrl | ssShift, Qt::Key_6,
                                                 Qt::ControlModifier | Qt::ShiftModifier},
                                         KeyCase{'S', ssCtrl | ssAlt, Qt::Key_S,
                                                 Qt::ControlModifier | Qt::AltModifier}));

TEST(QtMapping, KeysWithoutACodeMapToNone) {
  EXPECT_EQ(KeyFromQt(Qt::Key_Enter), vkReturn);  // the keypad's Enter is Enter
  // 0 is the answer for a key that has no code here, so no real key may use that value.
  EXPECT_EQ(KeyFromQt(Qt::Key_F1), 0);
  EXPECT_EQ(KeyFromQt(Qt::Key_Space), 0);
}

TEST(QtMapping, MessageBoxIcons) {
  EXPECT_EQ(QtMessageIcon(TMsgDlgType::mtError), QMessageBox::Critical);
  EXPECT_EQ(QtMessageIcon(TMsgDlgType::mtWarning), QMessageBox::Warning);
  EXPECT_EQ(QtMessageIcon(TMsgDlgType::mtInformation), QMessageBox::Information);
}

struct FilterCase {
  const char* filter;
  QStringList expected;
};

class QtNameFiltersTest : public testing::TestWithParam<FilterCase> {};

// A filter is a list of description and pattern pairs split by '|', with ';' between patterns:
// "Text|*.txt;*.log|All|*" becomes "Text (*.txt *.log)" and "All (*)".
TEST_P(QtNameFiltersTest, ShowsTheDescriptionAndListsThePatterns) {
  EXPECT_EQ(QtNameFilters(GetParam().filter), GetParam().expected);
}

// The first row ends up with its pattern twice on purpose: the dialog runs with
// HideNameFilterDetails, which drops the last bracket and leaves the description as written. A
// description without a pattern yields no filter at all.
INSTANTIATE_TEST_SUITE_P(QtMapping, QtNameFiltersTest,
                         testing::Values(FilterCase{"Microsoft PCM Wave file (*.wav)|*.wav",
                                                    {"Microsoft PCM Wave file (*.wav) (*.wav)"}},
                                         FilterCase{"Text|*.txt;*.log|All|*",
                                                    {"Text (*.txt *.log)", "All (*)"}},
                                         FilterCase{"", {}}, FilterCase{"Only a description", {}}));

struct OptionsCase {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  TFileDialogKind kind;
  TOpenOptions options;
  QFileDialog::AcceptMode acceptMode;
  QFileDialog::FileMode fileMode;
  bool confirmOverwrite;
  bool sizeGrip;
  bool pathMustExist;
};

class QtFileDialogSettingsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(QtFileDialogSettingsTest, MapsEveryOption) {
  const OptionsCase& c = GetParam();
  const TQtFileDialogSettings s = QtFileDialogSettings(c.kind, c.options);
  EXPECT_EQ(s.acceptMode, c.acceptMode);
  EXPECT_EQ(s.fileMode, c.fileMode);
  EXPECT_TRUE(s.options.testFlag(QFileDialog::DontUseNativeDialog));
  EXPECT_TRUE(s.options.testFlag(QFileDialog::HideNameFilterDetails));
  // Qt's flag has the opposite sense, so it must be set whenever no overwrite question is wanted,
  // which includes the row that opens a file.
  EXPECT_EQ(!s.options.testFlag(QFileDialog::DontConfirmOverwrite), c.confirmOverwrite);
  EXPECT_EQ(s.sizeGripEnabled, c.sizeGrip);
  EXPECT_EQ(s.pathMustExist, c.pathMustExist);
}

using enum TOpenOption;
// The first two rows differ in kind and in ofFileMustExist, and with them the file mode goes from
// ExistingFile to AnyFile. The last row shows that ofNoChangeDir alters none of the checked
// settings, while ofOverwritePrompt turns the question on.
INSTANTIATE_TEST_SUITE_P(
    QtMapping, QtFileDialogSettingsTest,
    testing::Values(OptionsCase{"WavChooser",
                                TFileDialogKind::Open,
                                {ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing},
                                QFileDialog::AcceptOpen,
                                QFileDialog::ExistingFile,
                                false,
                                true,
                                true},
                    OptionsCase{"ListChooser",
                                TFileDialogKind::Save,
                                {ofHideReadOnly, ofPathMustExist, ofEnableSizing},
                                QFileDialog::AcceptSave,
                                QFileDialog::AnyFile,
                                false,
                                true,
                                true},
                    OptionsCase{"NoOptions",
                                TFileDialogKind::Save,
                                {},
                                QFileDialog::AcceptSave,
                                QFileDialog::AnyFile,
                                false,
                                false,
                                false},
                    OptionsCase{"PromptAndKeepFolder",
                                TFileDialogKind::Save,
                                {ofOverwritePrompt, ofNoChangeDir},
                                QFileDialog::AcceptSave,
                                QFileDialog::AnyFile,
                                true,
                                false,
                                false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vcl
