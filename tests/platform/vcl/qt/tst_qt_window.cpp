/*
 * Drives the real main form as a user would, with keys, mouse and drops, and checks labels,
 * pixels, message boxes and the accessibility tree. Around each test, init builds a new form in a
 * temporary folder that is also the current folder, and cleanup undoes both. Choosers and message
 * boxes block the call that opens them, so a ModalHandler must exist before the click; it acts
 * from a timer inside the modal loop, and its results are read once the click returns. Choose
 * wraps this for one chooser, and ChooseAll fills the whole form.
 */
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include "platform/vcl/qt/qt_widgets.h"
#include "tests/platform/vcl/qt/drop_urls.h"
#include "tests/platform/vcl/qt/modal_handler.h"
#include "ui/MainForm.h"

namespace {

// True once the condition holds, waiting up to Qt's five seconds as QTRY_VERIFY does.
// Qt 6.8's QTRY_ macros narrow a std::chrono count to int inside their own expansion,
// which this build's -Wconversion rejects.
template <typename Condition>
bool Eventually(Condition condition) {
  // Events are processed while it waits, so queued work and the handlers' timers go on running. A
  // timeout gives false, and it is the caller who turns that into a failure.
  return QTest::qWaitFor(condition);
}

// Filled while the chooser is open, because its widgets cannot be relied on afterwards. If no
// chooser opens, the defaults remain.
struct ChooserRun {
  bool opened = false;
  bool accepted = false;  // the dialog closed itself on Enter
  QString title;
  QString nameBox;
  QString folder;
  QString fileTypes;
};

QLineEdit* NameBox(QFileDialog* dialog) {
  // This is the object name that Qt gives the line edit inside its own dialog; a native dialog
  // would have no such child and the result would be null.
  return dialog->findChild<QLineEdit*>("fileNameEdit");
}

// What a message box showed.
struct BoxSeen {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Closes the next message box with Enter, noting what it showed in `seen`.
std::unique_ptr<ModalHandler> CloseNextBox(BoxSeen& seen) {
  // The handler keeps a reference to `seen`, which must therefore outlive it. It comes back in a
  // unique_ptr because a ModalHandler registers its own address and can be neither copied nor
  // moved.
  return std::make_unique<ModalHandler>(IsA<QMessageBox>, [&seen](QWidget* modal) {
    auto* messageBox = static_cast<QMessageBox*>(modal);
    seen = {messageBox->windowTitle(), messageBox->text(), messageBox->icon()};
    QTest::keyClick(messageBox, Qt::Key_Return);
  });
}

// What a screen reader reads with the window when it comes back to it: the window's text
// that labels nothing and is not drawn on the screen.
QString WindowDescription(QWidget* window) {
  QAccessibleInterface* form = QAccessible::queryAccessibleInterface(window);
  const QRect screens = window->screen()->virtualGeometry();
  for (int i = 0; i < form->childCount(); ++i) {
    QAccessibleInterface* child = form->child(i);
    // All three conditions are needed: the captions are static text too but label a field, and the
    // list file's field labels nothing either but lies on the screen.
    if (child->role() == QAccessible::StaticText &&
        child->relations(QAccessible::Label).isEmpty() && !child->rect().intersects(screens))
      return child->text(QAccessible::Name);
  }
  return "<no text of the window off the screen>";
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  // The marker keeps a file that cannot be opened apart from one that is empty.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration, with init and cleanup around
// each run. A slot ending in _data is not a test: it fills the table for the slot of the same
// name, which then runs once per row.
class TestQtWindow : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void windowIsAFixedCentredDialog();
  void channelChoiceShowsPathAndFillsSquare_data();
  void channelChoiceShowsPathAndFillsSquare();
  void keysFromTheKeyboard_data();
  void keysFromTheKeyboard();
  void tabAndBacktabFromTheKeyboard();
  void labelsDrawTheirTextAsAligned();
  void squareShowsThroughItsButtonWhenHoveredAndPressed();
  void bevelIsARaisedRuleAlongItsTop();
  void wavChooserDrivesQtsDialog();
  void listChooserDrivesQtsDialog();
  void refusedNameIsExplainedInsideTheChooser_data();
  void refusedNameIsExplainedInsideTheChooser();
  void choosersKeepNoStateBetweenRuns();
  void okFailureShowsTheErrorBoxAndKeepsEverything();
  void fileDroppedOnASpeakerBlackensItsSquare();
  void stemsDroppedAreToldAllAtOnce();
  void remoteAddressIsRefusedWithItsReason();
  void accessibilityTreeNamesEveryControl();
  void diagramKeepsItsContrastUnderADarkPalette();

 private:
  QDialog* Window() const { return vcl::QtWidget(*form_); }
  template <class T = QWidget>
  T* Find(const QString& name) const {
    // Searches the window's direct children alone, so that widgets inside a chooser, which is a
    // descendant of the window as well, cannot match. An unknown name gives null.
    return Window()->findChild<T*>(name, Qt::FindDirectChildrenOnly);
  }
  QString Path(const QString& relative) const { return dir_->filePath(relative); }
  QString MakeFile(const QString& relative, const QByteArray& content = "RIFF") const;
  QColor PixelAtCentreOf(const QString& name) const;

  ChooserRun Choose(const QString& trigger, const QString& typed);
  void ChooseAll();

  // The form must go before its folder does; cleanup resets them in that order.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TfmMain> form_;
  std::filesystem::path startDir_;
};

void TestQtWindow::init() {
  // Saved before the current folder moves, since cleanup returns to it.
  startDir_ = std::filesystem::current_path();
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  // The chooser starts in the current folder and moves it: each test gets its own.
  std::filesystem::current_path(QFile::encodeName(dir_->path()).toStdString());
  form_ = std::make_unique<TfmMain>();
  form_->Show();
  // Keys reach a focused widget only in an active window, so no test may start before this.
  QVERIFY(QTest::qWaitForWindowActive(Window()));
}

void TestQtWindow::cleanup() {
  // The order matters: first the form, then out of the temporary folder, and only then is the
  // folder deleted, so that the process never stands in a folder that is gone.
  form_.reset();
  std::filesystem::current_path(startDir_);
  dir_.reset();
  // A window left behind by one test would otherwise disturb the next one's focus and modal
  // handling.
  QVERIFY(Eventually([&] { return QApplication::topLevelWidgets().isEmpty(); }));
}

QString TestQtWindow::MakeFile(const QString& relative, const QByteArray& content) const {
  const QString path = Path(relative);
  // Creates the parent folders too, so "sub/take.wav" works in an empty folder.
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write(content);
  // The path is returned even if the file could not be written; such a failure shows up later,
  // when the chooser refuses the name.
  return path;
}

QColor TestQtWindow::PixelAtCentreOf(const QString& name) const {
  // The grab paints the window with all its children, so the pixel is what lies on top at that
  // point. The named widget is a direct child, so its geometry is already in window coordinates.
  const QImage image = Window()->grab().toImage();
  return image.pixelColor(Find(name)->geometry().center());
}

// Clicks `trigger` and, in the chooser that opens, types `typed` into the name box and
// presses Enter; a null `typed` cancels instead.
ChooserRun TestQtWindow::Choose(const QString& trigger, const QString& typed) {
  ChooserRun run;
  // The lambda writes to `run` by reference. This works because the chooser runs its modal loop
  // inside the click below, so the lambda has finished before `run` is returned.
  ModalHandler handler(IsA<QFileDialog>, [&](QWidget* modal) {
    auto* dialog = static_cast<QFileDialog*>(modal);
    run.title = dialog->windowTitle();
    run.nameBox = NameBox(dialog)->text();
    run.folder = dialog->directory().absolutePath();
    run.fileTypes = dialog->findChild<QComboBox*>("fileTypeCombo")->currentText();
    // Null and empty differ here: QString() cancels, while an empty but non-null text would be
    // typed and confirmed.
    if (typed.isNull()) {
      QTest::keyClick(dialog, Qt::Key_Escape);
      return;
    }
    // As a user would: the name box has the focus when its text changes, which makes the
    // dialog drop the file that it had selected.
    NameBox(dialog)->setFocus();
    // A failing QVERIFY leaves just this lambda. The dialog is then still open, and the handler
    // reports and closes it.
    QVERIFY(Eventually([&] { return NameBox(dialog)->hasFocus(); }));
    NameBox(dialog)->setText(typed);
    QTest::keyClick(NameBox(dialog), Qt::Key_Return);
    // Read before the dialog is rejected below, so that closing a leftover dialog does not count
    // as acceptance.
    run.accepted = !dialog->isVisible();
    if (dialog->isVisible())
      dialog->reject();
  });
  QTest::mouseClick(Find(trigger), Qt::LeftButton);
  run.opened = handler.Done();
  return run;
}

void TestQtWindow::ChooseAll() {
  for (const char* code : {"LF", "CF", "RF", "LS", "RS", "LFE"}) {
    // The files are named after their channels, LF.wav to LFE.wav, and later tests rely on those
    // names. QVERIFY returns from this helper alone, so the calling test carries on after a
    // failure.
    QVERIFY(Choose(QStringLiteral("sbt") + code, MakeFile(QStringLiteral("%1.wav").arg(code)))
                .accepted);
  }
  QVERIFY(Choose("btnSaveAs", Path("out.mux")).accepted);
}

void TestQtWindow::windowIsAFixedCentredDialog() {
  QCOMPARE(Window()->objectName(), QStringLiteral("fmMain"));
  QCOMPARE(Window()->windowTitle(), QStringLiteral("Vessiro MUX Wizard"));
  const int textHeight = QFontMetrics(Window()->font()).height();
  // The design is 593 by 233 for a text height of 13 and grows with the font: at a height of 16
  // the window is 730 by 287. Equal minimum and maximum sizes are what make it fixed.
  const QSize client(qRound(593 * textHeight / 13.0), qRound(233 * textHeight / 13.0));
  QCOMPARE(Window()->size(), client);
  QCOMPARE(Window()->minimumSize(), client);
  QCOMPARE(Window()->maximumSize(), client);
  // The unscaled size is certain only for this font at this resolution, so the check is skipped
  // elsewhere.
  if (QFontInfo(Window()->font()).family() == "DejaVu Sans" &&
      Window()->screen()->logicalDotsPerInchY() == 96) {
    QCOMPARE(client, QSize(593, 233));  // the designed size, unscaled
  }

  const Qt::WindowFlags flags = Window()->windowFlags();
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
  QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  QVERIFY(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));  // Wayland draws no maximise
  QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
  QVERIFY(Window()->windowIcon().isNull());
  // The choosers are made when first run, not at start-up.
  QVERIFY(Window()->findChildren<QFileDialog*>().isEmpty());

  // The design's font where one of that name is installed (tst_qt_window_design_font
  // installs one), else DejaVu Sans.
  const QFontInfo font(Window()->font());
  QCOMPARE(font.family(), qEnvironmentVariable("MUX_TEST_FONT_FAMILY", "DejaVu Sans"));
  const double dpi = Window()->screen()->logicalDotsPerInchY();
  // 11 pixels at 96 dpi; at 120 dpi, 13.75 rounds to 14.
  QCOMPARE(font.pixelSize(), qRound(11 * dpi / 96));

  QVERIFY(Window()->autoFillBackground());
  // The window is painted in the button face colour, which the pixel checks in other tests take as
  // the background.
  QCOMPARE(Window()->palette().color(QPalette::Window),
           Window()->palette().color(QPalette::Button));

  const QPoint screenCentre = Window()->screen()->geometry().center();
  // Halving an odd size loses half a pixel, hence the tolerance of one.
  QVERIFY(qAbs(Window()->frameGeometry().center().x() - screenCentre.x()) <= 1);
  QVERIFY(qAbs(Window()->frameGeometry().center().y() - screenCentre.y()) <= 1);
}

void TestQtWindow::channelChoiceShowsPathAndFillsSquare_data() {
  // The code is also the ending of the widget names: "LF" stands for the button sbtLF, the label
  // stLF and the square shLF.
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("title");
  QTest::newRow("LF") << "LF"
                      << "Select WAV file for Left Front channel";
  QTest::newRow("CF") << "CF"
                      << "Select WAV file for Center Front channel";
  QTest::newRow("RF") << "RF"
                      << "Select WAV file for Right Front channel";
  QTest::newRow("LS") << "LS"
                      << "Select WAV file for Left Surround channel";
  QTest::newRow("RS") << "RS"
                      << "Select WAV file for Right Surround channel";
  QTest::newRow("LFE") << "LFE"
                       << "Select WAV file for Low Frequency Effects channel";
}

void TestQtWindow::channelChoiceShowsPathAndFillsSquare() {
  QFETCH(QString, code);
  QFETCH(QString, title);
  const QString wav = MakeFile("take.wav");
  // Every other square stays in button-face colour; LF's neighbour CF serves as witness.
  const QString other = code == "CF" ? "shLF" : "shCF";

  // No folder "sub" exists. The typed path must still be accepted and come back absolute, with
  // "sub/.." folded away.
  const ChooserRun run = Choose("sbt" + code, "./sub/../take.wav");
  QVERIFY(run.opened && run.accepted);
  QCOMPARE(run.title, title);
  QCOMPARE(run.nameBox, QStringLiteral("*.wav"));
  QCOMPARE(run.fileTypes, QStringLiteral("Microsoft PCM Wave file (*.wav)"));
  QCOMPARE(Find<QLabel>("st" + code)->text(), wav);
  // The designed black: the default palette's window text.
  QCOMPARE(PixelAtCentreOf("sh" + code), QColor(Qt::black));
  // The witness must have its black outline but no fill, so its corner and its centre are both
  // checked.
  QCOMPARE(Window()->grab().toImage().pixelColor(Find(other)->geometry().topLeft()),
           QColor(Qt::black));
  QCOMPARE(PixelAtCentreOf(other), Window()->palette().color(QPalette::Button));
  // One file is not enough to enable OK.
  QVERIFY(!Find("btnOK")->isEnabled());
}

// Keys as Qt's keyboard delivers them, keypad and modifiers included, to the focused Cancel.
void TestQtWindow::keysFromTheKeyboard_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<bool>("closes");
  QTest::addColumn<QString>("chooser");  // the title of the chooser it opens, if any
  using M = Qt::KeyboardModifiers;
  const QString none;
  // Several keys come twice, once in a form that acts and once with a modifier that must stop it:
  // Return closes the window through the focused Cancel, Shift+Return does nothing. The keypad
  // modifier must make no difference.
  QTest::newRow("Return") << int(Qt::Key_Return) << M() << true << none;
  QTest::newRow("KeypadEnter") << int(Qt::Key_Enter) << M(Qt::KeypadModifier) << true << none;
  QTest::newRow("ShiftReturn") << int(Qt::Key_Return) << M(Qt::ShiftModifier) << false << none;
  QTest::newRow("CtrlKeypadEnter")
      << int(Qt::Key_Enter) << (Qt::ControlModifier | Qt::KeypadModifier) << false << none;
  QTest::newRow("Escape") << int(Qt::Key_Escape) << M() << true << none;
  QTest::newRow("AltEscape") << int(Qt::Key_Escape) << M(Qt::AltModifier) << false << none;
  QTest::newRow("Ctrl1") << int(Qt::Key_1) << M(Qt::ControlModifier) << false
                         << "Select WAV file for Left Front channel";
  QTest::newRow("CtrlKeypad6") << int(Qt::Key_6) << (Qt::ControlModifier | Qt::KeypadModifier)
                               << false << "Select WAV file for Low Frequency Effects channel";
  QTest::newRow("CtrlS") << int(Qt::Key_S) << M(Qt::ControlModifier) << false
                         << "Vessiro MUX list file";
  QTest::newRow("CtrlShiftS") << int(Qt::Key_S) << (Qt::ControlModifier | Qt::ShiftModifier)
                              << false << none;
  QTest::newRow("CtrlF1") << int(Qt::Key_F1) << M(Qt::ControlModifier) << false << none;
}

void TestQtWindow::keysFromTheKeyboard() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(bool, closes);
  QFETCH(QString, chooser);
  QString opened;
  // Present in every row, so that a chooser which opens by mistake is closed and noted instead of
  // blocking the test.
  ModalHandler canceller(IsA<QFileDialog>, [&](QWidget* modal) {
    opened = modal->windowTitle();
    static_cast<QDialog*>(modal)->reject();
  });
  QCOMPARE(QApplication::focusWidget(), Find("btnCancel"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
  QCOMPARE(Window()->isVisible(), !closes);
  if (chooser.isEmpty()) {
    // The handler polls every 10 ms, so 50 ms gives it several chances to see a chooser.
    QTest::qWait(50);  // a chooser that should not open would be open by now
    QVERIFY(!canceller.Done());
  } else {
    // The chooser may open after keyClick has returned, so this waits instead of testing at once.
    QVERIFY(Eventually([&] { return canceller.Done(); }));
    QCOMPARE(opened, chooser);
  }
}

void TestQtWindow::tabAndBacktabFromTheKeyboard() {
  ChooseAll();  // its last click, on "Save as:", leaves the focus there
  // The focus widget is null while no window of the program is active, which can be the case just
  // after a chooser has closed.
  Window()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(Window()));
  QCOMPARE(QApplication::focusWidget(), Find("btnSaveAs"));
  // OK is a stop in the tab order only because ChooseAll has enabled it; Tab passes over disabled
  // buttons.
  for (const char* next : {"btnCancel", "btnOK"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Find(next));
  }
  for (const char* previous : {"btnCancel", "btnSaveAs"}) {
    // Shift+Tab reaches a Qt widget as Key_Backtab with the shift modifier still set, so both are
    // sent.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Find(previous));
  }
}

namespace {

// The leftmost and rightmost columns in which a label draws its text.
std::pair<int, int> InkColumns(QWidget* label) {
  const QImage image = label->grab().toImage();
  const QColor background = label->palette().color(QPalette::Button);
  // Start values that the first drawn pixel replaces. For a label without any ink they are
  // returned as they are, with the first column beyond the last.
  int first = image.width(), last = -1;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      // Anything that is not exactly the background counts as ink, including the pale edge pixels
      // of smoothed text.
      if (image.pixelColor(x, y) != background) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  return {first, last};
}

}  // namespace

void TestQtWindow::labelsDrawTheirTextAsAligned() {
  const auto [leftFirst, leftLast] = InkColumns(Find("Label6"));  // "LF", left-aligned
  QVERIFY2(leftFirst <= 1, qPrintable(QString::number(leftFirst)));
  QVERIFY(leftLast < Find("Label6")->width() / 2);
  const auto [rightFirst, rightLast] = InkColumns(Find("Label8"));  // "RF", right-aligned
  QVERIFY2(rightLast >= Find("Label8")->width() - 2, qPrintable(QString::number(rightLast)));
  QVERIFY(rightFirst > Find("Label8")->width() / 2);
  const auto [centreFirst, centreLast] = InkColumns(Find("Label7"));  // "CF", centred
  const int leftMargin = centreFirst;
  // Both margins count empty columns: in a label 20 wide with ink from column 6 to 13, the left
  // margin is 6 and the right one is 20 - 1 - 13 = 6.
  const int rightMargin = Find("Label7")->width() - 1 - centreLast;
  // Uneven space around the letters can shift the ink a little, so two pixels of difference are
  // allowed.
  QVERIFY2(qAbs(leftMargin - rightMargin) <= 2,
           qPrintable(QStringLiteral("%1 %2").arg(leftMargin).arg(rightMargin)));
}

void TestQtWindow::squareShowsThroughItsButtonWhenHoveredAndPressed() {
  QVERIFY(Choose("sbtLF", MakeFile("a.wav")).accepted);
  QWidget* button = Find("sbtLF");
  const QPoint centre = button->rect().center();
  // The grab is of the whole window, so points on the button are translated into window
  // coordinates first.
  const QPoint inWindowCentre = button->mapTo(Window(), centre);
  const QPoint inWindowCorner = button->mapTo(Window(), QPoint(0, 0));

  QTest::mouseMove(button, centre);
  // The hover look appears only once Qt has registered the mouse over the button, so the picture
  // must not be taken earlier.
  QVERIFY(Eventually([&] { return button->underMouse(); }));
  QImage image = Window()->grab().toImage();
  QCOMPARE(image.pixelColor(inWindowCentre), QColor(Qt::black));
  // A light corner means a raised edge, and the dark one after the press a sunken edge. The
  // comparison uses rgb() because derived palette colours can hold finer components than the eight
  // bits of a pixel, which QColor's own comparison would count as a difference.
  QCOMPARE(image.pixelColor(inWindowCorner).rgb(),
           Window()->palette().color(QPalette::Light).rgb());

  QTest::mousePress(button, Qt::LeftButton, {}, centre);
  image = Window()->grab().toImage();
  QCOMPARE(image.pixelColor(inWindowCentre), QColor(Qt::black));
  QCOMPARE(image.pixelColor(inWindowCorner).rgb(), Window()->palette().color(QPalette::Dark).rgb());
  // Released outside the button, so no chooser opens.
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-5, -5));
}

void TestQtWindow::bevelIsARaisedRuleAlongItsTop() {
  const QRect bevel = Find("Bevel1")->geometry();
  const QImage image = Window()->grab().toImage();
  const QPalette& palette = Window()->palette();
  // Both ends and the middle are sampled, so a rule that stops short is noticed. From the top down
  // it is one light line, one dark line, then the plain face colour.
  for (int x : {bevel.left(), bevel.center().x(), bevel.right()}) {
    QCOMPARE(image.pixelColor(x, bevel.top()).rgb(), palette.color(QPalette::Light).rgb());
    QCOMPARE(image.pixelColor(x, bevel.top() + 1).rgb(), palette.color(QPalette::Dark).rgb());
    QCOMPARE(image.pixelColor(x, bevel.top() + 2).rgb(), palette.color(QPalette::Button).rgb());
  }
}

void TestQtWindow::wavChooserDrivesQtsDialog() {
  const QString take = MakeFile("sub/take.wav");
  MakeFile("sub/notes.txt");
  bool refusedMissing = false;
  bool checkedListing = false;
  // Closes the box that reports the missing file. That box opens while the chooser's action below
  // is still running, so its handler has to exist beforehand.
  ModalHandler missingBox(IsA<QMessageBox>,
                          [](QWidget* box) { static_cast<QDialog*>(box)->reject(); });
  ModalHandler chooser(IsA<QFileDialog>, [&](QWidget* modal) {
    auto* dialog = static_cast<QFileDialog*>(modal);
    QLineEdit* nameBox = NameBox(dialog);
    QCOMPARE(dialog->directory().absolutePath(), dir_->path());
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    // Set only after the checks above. A failing check leaves just this lambda, and the flag then
    // tells the test outside that they were not all passed.
    checkedListing = true;

    // Clears the box first because it starts out holding a pattern or the previous name, then
    // types key by key and confirms with Enter.
    auto type = [&](const char* text) {
      nameBox->clear();
      QTest::keyClicks(nameBox, text);
      QTest::keyClick(nameBox, Qt::Key_Return);
    };
    type("sub");  // a folder's name opens it
    QCOMPARE(dialog->directory().absolutePath(), Path("sub"));
    type("missing");
    // By now the message box has come and gone; the chooser must have stayed open behind it.
    refusedMissing = dialog->isVisible();
    nameBox->clear();
    QTest::keyClicks(nameBox, "take");  // ".wav" comes from the default extension
    QTest::keyClick(nameBox, Qt::Key_Return);

    if (dialog->isVisible())
      dialog->reject();
  });
  QTest::mouseClick(Find("sbtLF"), Qt::LeftButton);
  QVERIFY(chooser.Done() && checkedListing);
  QVERIFY(refusedMissing);
  // The label shows the full path with the extension, although only "take" was typed.
  QCOMPARE(Find<QLabel>("stLF")->text(), take);
  // The current folder is left at the chosen file's folder; the next run starts there.
  QCOMPARE(QDir::currentPath(), Path("sub"));
  // A null name cancels at once, so this run just reads the state in which the chooser opens.
  const ChooserRun next = Choose("sbtCF", QString());
  QCOMPARE(next.folder, Path("sub"));
  QCOMPARE(next.nameBox, QStringLiteral("*.wav"));
  QCOMPARE(next.title, QStringLiteral("Select WAV file for Center Front channel"));
}

void TestQtWindow::listChooserDrivesQtsDialog() {
  QDir().mkpath(Path("out"));
  const QString existing = MakeFile("out/old.mux", "keep");
  bool refusedPattern = false;
  ModalHandler chooser(IsA<QFileDialog>, [&](QWidget* modal) {
    auto* dialog = static_cast<QFileDialog*>(modal);
    QLineEdit* nameBox = NameBox(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Vessiro MUX list file"));
    QCOMPARE(nameBox->text(), QStringLiteral("*.mux"));
    QCOMPARE(dialog->directory().absolutePath(), dir_->path());
    QCOMPARE(dialog->findChild<QComboBox*>("fileTypeCombo")->currentText(),
             QStringLiteral("Vessiro MUX list file (*.mux)"));
    QTest::keyClick(nameBox, Qt::Key_Return);  // a pattern is no name
    // Enter on the untouched "*.mux" must leave the chooser open.
    refusedPattern = dialog->isVisible();
    for (const char* typed : {"out", "list"}) {  // into the folder, then the name
      nameBox->clear();
      QTest::keyClicks(nameBox, typed);
      QTest::keyClick(nameBox, Qt::Key_Return);
    }
    if (dialog->isVisible())
      dialog->reject();
  });
  QTest::mouseClick(Find("btnSaveAs"), Qt::LeftButton);
  QVERIFY(chooser.Done());
  QVERIFY(refusedPattern);
  // "list" was typed inside the folder "out", so both the folder and the default extension have
  // been added.
  QCOMPARE(Find<QLabel>("stMux")->text(), Path("out/list.mux"));
  QCOMPARE(QDir::currentPath(), Path("out"));
  QVERIFY(!QFile::exists(Path("out/list.mux")));

  // It reopens with the path it returned; an existing file is taken without a question.
  {
    // Expects a box that must not come: if the chooser did ask about overwriting, this would
    // dismiss the question and Done would reveal it. The block ends its life before pathNotFound
    // is made, since the older of two matching handlers takes the box.
    ModalHandler noQuestion(IsA<QMessageBox>,
                            [](QWidget* box) { static_cast<QDialog*>(box)->reject(); });
    const ChooserRun again = Choose("btnSaveAs", existing);
    QCOMPARE(again.nameBox, QStringLiteral("list.mux"));
    QCOMPARE(again.folder, Path("out"));
    QVERIFY(again.accepted);
    QVERIFY(!noQuestion.Done());
    QCOMPARE(Find<QLabel>("stMux")->text(), existing);
    // Choosing a file must not touch its content; writing is left to OK.
    QCOMPARE(ReadAll(existing), QByteArray("keep"));
  }
  // A typed folder must exist.
  ModalHandler pathNotFound(IsA<QMessageBox>,
                            [](QWidget* box) { static_cast<QDialog*>(box)->reject(); });
  // "nowhere" does not exist, so a box appears, the chooser stays open and Choose cancels it. The
  // label must keep the earlier choice.
  const ChooserRun missingFolder = Choose("btnSaveAs", "nowhere/list");
  QVERIFY(!missingFolder.accepted);
  QVERIFY(pathNotFound.Done());
  QCOMPARE(Find<QLabel>("stMux")->text(), existing);
}

void TestQtWindow::refusedNameIsExplainedInsideTheChooser_data() {
  QTest::addColumn<QString>("trigger");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QByteArray>("extension");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("reason");
  struct Chooser {
    const char* name;
    const char* trigger;
    const char* field;
    const char* title;
    const char* extension;
  };
  // Two choosers with three reasons each make six rows, named like "Wav/TooLong".
  for (const Chooser& c :
       {Chooser{"Wav", "sbtLF", "stLF", "Select WAV file for Left Front channel", ".wav"},
        Chooser{"List", "btnSaveAs", "stMux", "Vessiro MUX list file", ".mux"}}) {
    auto row = [&](const char* name, const char* reason) {
      QTest::addRow("%s/%s", c.name, name)
          << c.trigger << c.field << c.title << QByteArray(c.extension) << name << reason;
    };
    row("TooLong", "The path is longer than 259 characters.");
    row("NotHoldable", "The name has characters that the list file cannot hold.");
    row("LineBreak", "The name contains a line break.");
  }
}

void TestQtWindow::refusedNameIsExplainedInsideTheChooser() {
  QFETCH(QString, trigger);
  QFETCH(QString, field);
  QFETCH(QString, title);
  QFETCH(QByteArray, extension);
  QFETCH(QString, name);
  QFETCH(QString, reason);
  // The file on disk, its name as bytes, and the name as the user sees and picks it.
  QByteArray onDisk;
  QString typed;
  if (name == "TooLong") {
    // With the folder's path: 260 bytes, one more than a line of the list file holds.
    const int room = 260 - int(QFile::encodeName(dir_->path() + "/").size());
    // If the folder's path with its slash has 20 bytes, room is 240, and 236 letters with a
    // four-byte extension fill it to 260 in all.
    onDisk = QByteArray(room - int(extension.size()), 'x') + extension;
    typed = QString::fromLatin1(onDisk);
  } else if (name == "NotHoldable") {
    // 0xFF is never valid UTF-8: Qt shows a replacement character, which names another file.
    onDisk = "\xff" + extension;
    // The replacement character is typed because it is all that Qt can show of such a name.
    typed = QChar(QChar::ReplacementCharacter) + QString::fromLatin1(extension);
  } else {
    onDisk = "a\nb" + extension;
    typed = QString::fromLatin1(onDisk);
  }
  const std::string file =
      QFile::encodeName(dir_->path()).toStdString() + "/" + onDisk.toStdString();
  // The file is made through the standard library from raw bytes, since a QString could not carry
  // the name with the 0xFF byte.
  std::ofstream(file) << "RIFF";
  // With the file really there, a refusal cannot come from its being missing.
  QVERIFY(std::filesystem::exists(file));

  // Declared before its closer, which holds a reference to it.
  BoxSeen box;
  const std::unique_ptr<ModalHandler> boxCloser = CloseNextBox(box);
  bool stillOpen = false;
  QString folderAfter;
  ModalHandler chooser(IsA<QFileDialog>, [&](QWidget* modal) {
    auto* dialog = static_cast<QFileDialog*>(modal);
    NameBox(dialog)->setFocus();
    QVERIFY(Eventually([&] { return NameBox(dialog)->hasFocus(); }));
    NameBox(dialog)->setText(typed);
    // Enter brings up the message box, and keyClick returns only after the other handler has
    // closed it. What follows therefore sees the chooser as it is after the refusal.
    QTest::keyClick(NameBox(dialog), Qt::Key_Return);
    stillOpen = dialog->isVisible();
    folderAfter = dialog->directory().absolutePath();
    QTest::keyClick(dialog, Qt::Key_Escape);  // the user gives up
  });
  QTest::mouseClick(Find(trigger), Qt::LeftButton);
  QVERIFY(chooser.Done());
  QVERIFY(boxCloser->Done());
  QCOMPARE(box.title, title);
  QCOMPARE(box.text, reason);
  QCOMPARE(box.icon, QMessageBox::Warning);
  QVERIFY(stillOpen);
  QCOMPARE(folderAfter, dir_->path());

  // QTemporaryDir cannot remove a name that is not valid UTF-8.
  std::filesystem::remove(file);

  // Cancelled afterwards: the window is as it was.
  QCOMPARE(Find<QLabel>(field)->text(), QString());
  QCOMPARE(PixelAtCentreOf("shLF"), Window()->palette().color(QPalette::Button));
  QVERIFY(!Find("btnOK")->isEnabled());
  QCOMPARE(QDir::currentPath(), dir_->path());
}

void TestQtWindow::okFailureShowsTheErrorBoxAndKeepsEverything() {
  ChooseAll();
  QDir().mkpath(Path("gone"));
  QVERIFY(Choose("btnSaveAs", Path("gone/list.mux")).accepted);
  // Choosing moved the current folder into "gone", so the process steps out before deleting it.
  std::filesystem::current_path(QFile::encodeName(dir_->path()).toStdString());
  // The accepted path now points into a missing folder, which is what makes the write behind OK
  // fail.
  QVERIFY(QDir(Path("gone")).removeRecursively());

  struct {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool okIsDefaultAndEscape = false;
    int width = 0;
    QPoint centre;
  } box;
  ModalHandler closer(IsA<QMessageBox>, [&](QWidget* modal) {
    auto* messageBox = static_cast<QMessageBox*>(modal);
    box.title = messageBox->windowTitle();
    box.text = messageBox->text();
    box.icon = messageBox->icon();
    for (QAbstractButton* button : messageBox->buttons())
      box.buttons << button->text();
    // value(0) gives null for a box without buttons, where an index access would be out of range.
    box.okIsDefaultAndEscape = messageBox->defaultButton() == messageBox->buttons().value(0) &&
                               messageBox->escapeButton() == messageBox->buttons().value(0);
    box.width = messageBox->frameGeometry().width();
    box.centre = messageBox->frameGeometry().center();
    QTest::keyClick(messageBox, Qt::Key_Return);
  });
  // Counts how often the dialog ends: still zero after the failed write, one after the write that
  // succeeds.
  QSignalSpy finished(Window(), &QDialog::finished);
  QTest::mouseClick(Find("btnOK"), Qt::LeftButton);
  QVERIFY(closer.Done());
  QCOMPARE(box.title, QStringLiteral("Fehler"));
  QCOMPARE(box.text, QStringLiteral("Error writing mux file: Ungültiger Dateiname"));
  QCOMPARE(box.icon, QMessageBox::Critical);
  QCOMPARE(box.buttons, QStringList({"OK"}));
  QVERIFY(box.okIsDefaultAndEscape);
  const QRect screen = Window()->screen()->geometry();
  QVERIFY(box.width <= screen.width() / 2);
  // The Manhattan length adds both directions, so this allows about one pixel of rounding in each.
  QVERIFY((box.centre - screen.center()).manhattanLength() <= 2);

  // Back as before: the window, every path, every square and OK.
  QVERIFY(Window()->isVisible());
  QCOMPARE(finished.count(), 0);
  QCOMPARE(Find<QLabel>("stMux")->text(), Path("gone/list.mux"));
  QCOMPARE(Find<QLabel>("stLFE")->text(), Path("LFE.wav"));
  QCOMPARE(PixelAtCentreOf("shLS"), QColor(Qt::black));
  // OK must still be usable, because the second click below tries again with the same choices.
  QVERIFY(Find("btnOK")->isEnabled());

  // With the folder restored the same click succeeds and closes the window. The list then starts
  // with the left front file, its line ended by a carriage return and a line feed.
  QVERIFY(QDir().mkpath(Path("gone")));
  QTest::mouseClick(Find("btnOK"), Qt::LeftButton);
  QCOMPARE(finished.count(), 1);
  QVERIFY(ReadAll(Path("gone/list.mux")).startsWith(QFile::encodeName(Path("LF.wav")) + "\r\n"));
}

void TestQtWindow::fileDroppedOnASpeakerBlackensItsSquare() {
  const QString take = MakeFile("take.wav");
  // "take.wav" names no channel, so the place of the drop alone decides which speaker gets the
  // file.
  const QPoint onSquare = Find("sbtRS")->geometry().center();
  QVERIFY(DropUrls(Window()->windowHandle(), onSquare, {QUrl::fromLocalFile(take)}));
  Eventually([&] { return Find<QLabel>("stRS")->text() == take; });  // then compared, to show both
  QCOMPARE(Find<QLabel>("stRS")->text(), take);
  QCOMPARE(WindowDescription(Window()), "Right surround file: " + take);
  QCOMPARE(PixelAtCentreOf("shRS"), QColor(Qt::black));
  QCOMPARE(PixelAtCentreOf("shLS"), Window()->palette().color(QPalette::Button));
}

void TestQtWindow::remoteAddressIsRefusedWithItsReason() {
  const QUrl remote("https://media.example.org/stems/Mix.R.wav");
  // Nothing local: refused while dragging, so no box.
  QVERIFY(!DropUrls(Window()->windowHandle(), QPoint(100, 215), {remote}));

  BoxSeen box;
  const std::unique_ptr<ModalHandler> closer = CloseNextBox(box);
  // One local file is enough for the drag to be accepted, so the remote one is refused only after
  // the drop, in a box. The drop is handled later from the event queue, hence the wait.
  QVERIFY(DropUrls(Window()->windowHandle(), QPoint(100, 215),
                   {QUrl::fromLocalFile(MakeFile("Mix.L.wav")), remote}));
  QVERIFY(Eventually([&] { return closer->Done(); }));
  QCOMPARE(box.title, QStringLiteral("Vessiro MUX Wizard"));
  QCOMPARE(box.text, QStringLiteral("This file could not be placed, so nothing was changed:\n\n"
                                    "Mix.R.wav: It is not a file on this computer."));
  QCOMPARE(box.icon, QMessageBox::Warning);
  // The local file is not placed either: a drop is taken as a whole or not at all.
  QCOMPARE(Find<QLabel>("stLF")->text(), QString());
  QCOMPARE(Find<QLabel>("stRF")->text(), QString());
}

namespace {

// One node of the accessibility tree as plain values, so that whole trees can be compared as
// lists. The defaulted comparison covers a newly added field by itself; the debug output below has
// to be extended by hand.
struct AccessibleRow {
  QString object;
  QAccessible::Role role;
  QString name;
  QString description;
  QString value;
  bool disabled;
  QString text;        // what the text interface reads, for those that have one
  QString labelledBy;  // the object whose text labels it
  QString keyBinding;  // of its first action, as AT-SPI serves it: "<mnemonic>;<path>;<key>"
  bool defaultButton = false;
  bool operator==(const AccessibleRow&) const = default;
};

QDebug operator<<(QDebug debug, const AccessibleRow& row) {
  return debug << row.object << row.role << row.name << row.description << row.value << row.disabled
               << row.text << row.labelledBy << row.keyBinding << row.defaultButton;
}

QList<AccessibleRow> AccessibleTree(QWidget* window) {
  QList<AccessibleRow> rows;
  QAccessibleInterface* form = QAccessible::queryAccessibleInterface(window);
  auto rowOf = [](QAccessibleInterface* node) {
    // The text and action interfaces are optional and null for nodes that lack them, and a node
    // may have no label. Each of these cases becomes an empty string.
    QAccessibleTextInterface* text = node->textInterface();
    const auto labels = node->relations(QAccessible::Label);
    QAccessibleActionInterface* actions = node->actionInterface();
    const QStringList actionNames = actions != nullptr ? actions->actionNames() : QStringList();
    return AccessibleRow{
        node->object()->objectName(),
        node->role(),
        node->text(QAccessible::Name),
        node->text(QAccessible::Description),
        node->text(QAccessible::Value),
        bool(node->state().disabled),
        text != nullptr ? text->text(0, text->characterCount()) : QString(),
        labels.isEmpty() ? QString() : labels.first().first->object()->objectName(),
        actionNames.isEmpty() ? QString()
                              : actions->keyBindingsForAction(actionNames.first()).join(u';'),
        bool(node->state().defaultButton)};
  };
  // The window comes first and its direct children follow in their accessible order, so a position
  // in the expected list is fixed. Deeper levels are not visited.
  rows << rowOf(form);
  for (int i = 0; i < form->childCount(); ++i)
    rows << rowOf(form->child(i));
  return rows;
}

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double Luminance(const QColor& colour) {
  // Undoes the gamma curve of a colour component between 0 and 1, with a straight line near black,
  // because the weights below apply to linear light.
  auto channel = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The lighter colour goes on top, so the order of the arguments does not matter. Black against
  // white gives 1.05 / 0.05 = 21, and equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

void TestQtWindow::accessibilityTreeNamesEveryControl() {
  using R = QAccessible::Role;
  const QString none;
  // A row: its caption labels its field, which reads "no file chosen" while it is empty and
  // says which speaker and key choose it.
  auto caption = [&](const char* object, const char* text) {
    // A caption carries nothing but its text; the link between the two is checked from the field's
    // side, as its labelledBy.
    return AccessibleRow{object, R::StaticText, text, none, none, false, none, none, none, false};
  };
  // The value stays empty while "no file chosen" is served as text only, so a reader can tell the
  // hint from a real path. The list file's field passes an empty label because no caption belongs
  // to it.
  auto field = [&](const char* code, const char* name, const char* chooser, const char* label) {
    return AccessibleRow{QStringLiteral("st") + code,
                         R::StaticText,
                         name,
                         chooser,
                         none,
                         false,
                         "no file chosen",
                         label,
                         none,
                         false};
  };
  // The drawings (the room, the squares, the speakers' buttons over them, their letters)
  // and the rule are left out.
  QList<AccessibleRow> expected = {
      {"fmMain", R::Dialog, "Vessiro MUX Wizard", none, none, false, none, none, none, false},
      caption("lblLF", "Left front:"),
      caption("Label1", "Center front:"),
      caption("Label2", "Right front:"),
      caption("Label3", "Left surround:"),
      caption("Label4", "Right surround:"),
      caption("Label5", "LFE:"),
      field("LF", "Left front file", "Left front speaker, Ctrl+1", "lblLF"),
      field("CF", "Center front file", "Center front speaker, Ctrl+2", "Label1"),
      field("RF", "Right front file", "Right front speaker, Ctrl+3", "Label2"),
      field("LS", "Left surround file", "Left surround speaker, Ctrl+4", "Label3"),
      field("RS", "Right surround file", "Right surround speaker, Ctrl+5", "Label4"),
      field("LFE", "Low frequency effects file", "Low frequency effects speaker, Ctrl+6", "Label5"),
      field("Mux", "List file", "Save as, Ctrl+S", ""),
      {"btnSaveAs", R::Button, "Save as:", "Ctrl+S: choose where the list file is saved", none,
       false, none, none, ";;<Control>s", false},
      {"btnCancel", R::Button, "Cancel", none, none, false, none, none, none, false},
      // The window's default button, also while another button has the focus (Cancel, at
      // start), which Enter presses instead.
      {"btnOK", R::Button, "OK", none, none, true, none, none, none, true},
      // The window's own text, read with it, as a label that labels nothing (not drawn).
      {"", R::StaticText,
       "Ctrl+1 to Ctrl+6 choose the files of the six speakers, Ctrl+S the list file; Tab moves "
       "between Save as, Cancel and OK, Enter presses the focused button, Esc cancels.",
       none, none, false, none, none, none, false},
  };
  // Compares number, order and content of the nodes, so a drawing that becomes visible to screen
  // readers fails here too.
  QCOMPARE(AccessibleTree(Window()), expected);
  QCOMPARE(WindowDescription(Window()), expected.last().name);
  QVERIFY(Find("btnCancel")->hasFocus());

  // After a choice the field holds the path as its value and text, and the window tells
  // what was chosen, which a screen reader reads when the window comes back.
  const QString wav = MakeFile("take.wav");
  QVERIFY(Choose("sbtLF", wav).accepted);
  expected.last().name = "Left front file: " + wav;
  // Row 7 is the left front field: the window is row 0 and the six captions are rows 1 to 6. The
  // last row is the window's own text. Everything else must be unchanged by the choice.
  expected[7].value = wav;
  expected[7].text = wav;
  QCOMPARE(AccessibleTree(Window()), expected);

  // OK keeps the default button's look when enabled and another button has the focus.
  ChooseAll();
  QVERIFY(Choose("btnSaveAs", Path("list.mux")).accepted);
  // Focus can be checked only in an active window, and the chooser that just closed may have taken
  // that away.
  Window()->activateWindow();  // the last click, on "Save as:", left the focus there
  QVERIFY(QTest::qWaitForWindowActive(Window()));
  QCOMPARE(QApplication::focusWidget(), Find("btnSaveAs"));
  QVERIFY(Find<QPushButton>("btnOK")->isEnabled());
  QVERIFY(Find<QPushButton>("btnOK")->isDefault());
  QVERIFY(!Find<QPushButton>("btnSaveAs")->isDefault());
  QVERIFY(QAccessible::queryAccessibleInterface(Find("btnOK"))->state().defaultButton);

  // Review asks where each character stands: the path's first one at the field's left.
  QAccessibleTextInterface* text =
      QAccessible::queryAccessibleInterface(Find("stLF"))->textInterface();
  const QRect first = text->characterRect(0);
  const QRect inside = Find("stLF")->contentsRect();
  // Accessible rectangles are in screen coordinates, so the field's corner is mapped to the screen
  // before comparing.
  QCOMPARE(first.topLeft(), Find("stLF")->mapToGlobal(inside.topLeft()));
  QCOMPARE(first.height(), inside.height());
  QVERIFY(first.width() > 0);
  // The way back: the middle of the first character must lead to offset 0 again.
  QCOMPARE(text->offsetAtPoint(first.center()), 0);
}

void TestQtWindow::stemsDroppedAreToldAllAtOnce() {
  QList<QUrl> urls;
  QStringList stems;
  for (const char* name :
       {"Mix.L.wav", "Mix.C.wav", "Mix.R.wav", "Mix.Ls.wav", "Mix.Rs.wav", "Mix.LFE.wav"})
    stems << MakeFile(name);
  // The files are dropped out of order, the LFE one first, so a result that merely followed the
  // order of the drop would be wrong.
  for (const int i : {5, 2, 0, 4, 1, 3})
    urls << QUrl::fromLocalFile(stems[i]);
  QVERIFY(DropUrls(Window()->windowHandle(), QPoint(100, 215), urls));
  Eventually(
      [&] { return Find<QLabel>("stLFE")->text() == stems[5]; });  // then compared, to show both
  QCOMPARE(Find<QLabel>("stLFE")->text(), stems[5]);
  // One text names all six files in the speakers' order, not in that of the drop. Separate
  // messages, each replacing the one before, would leave only the last.
  QCOMPARE(WindowDescription(Window()),
           "Left front file: " + stems[0] + ". Center front file: " + stems[1] +
               ". Right front file: " + stems[2] + ". Left surround file: " + stems[3] +
               ". Right surround file: " + stems[4] + ". Low frequency effects file: " + stems[5]);
}

void TestQtWindow::diagramKeepsItsContrastUnderADarkPalette() {
  // The palette belongs to the whole application, so the old one is kept and put back before the
  // checks on the picture.
  const QPalette original = QApplication::palette();
  QPalette dark(QColor(53, 53, 53));  // a dark button face; Qt derives the other roles
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  // The form made by init was built under the normal palette, so it is replaced by one created
  // after the change.
  form_.reset();
  QApplication::setPalette(dark);
  form_ = std::make_unique<TfmMain>();
  form_->Show();
  QVERIFY(QTest::qWaitForWindowActive(Window()));
  // Kept and checked only once the palette is back, because a failing QVERIFY returns at once and
  // would leave the dark palette to later tests.
  const bool chosen = Choose("sbtLF", MakeFile("a.wav")).accepted;
  const QImage image = Window()->grab().toImage();
  QApplication::setPalette(original);
  QVERIFY(chosen);

  // A point just inside the corner, where only the window's own background is drawn.
  const QColor background = image.pixelColor(1, 1);
  QCOMPARE(background, dark.color(QPalette::Button));
  const QRect room = Find("shBox")->geometry();
  // One pixel in from the room's left edge at half height, where its outline runs.
  const QColor roomLine = image.pixelColor(room.left() + 1, room.center().y());
  const QColor chosenFill = image.pixelColor(Find("shLF")->geometry().center());
  const QColor outline = image.pixelColor(Find("shCF")->geometry().topLeft());
  // A ratio of 3 is the least allowed for each drawn part. The chosen text colour, 230 in each
  // component, against a face of 53 comes to about 9.8.
  for (const QColor& drawn : {roomLine, chosenFill, outline})
    QVERIFY2(Contrast(drawn, background) >= 3.0, qPrintable(drawn.name()));
  QCOMPARE(chosenFill, dark.color(QPalette::WindowText));
}

// The user's settings folder of this test run, where Qt would keep a file dialog's history.
QTemporaryDir* userConfig = nullptr;

void TestQtWindow::choosersKeepNoStateBetweenRuns() {
  QVERIFY(Choose("sbtLF", MakeFile("a.wav")).accepted);
  // Both kinds of chooser are run and accepted, since that is when a dialog would have something
  // to remember.
  QVERIFY(Choose("btnSaveAs", Path("list.mux")).accepted);
  // Each run's dialog goes once it has closed, and takes nothing with it to disk.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(Window()->findChildren<QFileDialog*>().isEmpty());
  // Hidden entries are listed as well, so a settings file starting with a dot would be found. The
  // folder was empty when main created it, so anything in it was written by this run.
  QCOMPARE(
      QDir(userConfig->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
      QStringList());
}

// The settings folder is redirected and native dialogs are switched off before the application
// object exists, so that both hold from its start. Without Qt's own dialogs the tests could not
// find the widgets inside a chooser. The temporary folder is declared first and so outlives the
// application and the tests that read it through userConfig.
int main(int argc, char** argv) {
  QTemporaryDir config;
  userConfig = &config;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QApplication app(argc, argv);
  TestQtWindow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_qt_window.moc"
