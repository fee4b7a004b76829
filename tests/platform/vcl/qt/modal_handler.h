#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

// Waits, from inside whatever modal loop is running, for a modal widget that `matches`
// accepts and runs `action` on it once. While any handler lives, a modal that no living
// handler expects is rejected at once and fails the running test by name, also when it
// opens inside another handler's action: nothing can block the test.
class ModalHandler {
 public:
  using Match = std::function<bool(QWidget*)>;
  using Action = std::function<void(QWidget*)>;

  ModalHandler(Match matches, Action action)
      : matches_(std::move(matches)), action_(std::move(action)) {
    Living().push_back(this);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(10);
  }
  ~ModalHandler() { std::erase(Living(), this); }
  ModalHandler(const ModalHandler&) = delete;
  ModalHandler& operator=(const ModalHandler&) = delete;

  bool Done() const { return done_; }

 private:
  static std::vector<ModalHandler*>& Living() {
    static std::vector<ModalHandler*> living;
    return living;
  }
  // Modals whose action is running: they are expected while the action works on them.
  static std::vector<QWidget*>& InHand() {
    static std::vector<QWidget*> inHand;
    return inHand;
  }

  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || std::ranges::count(InHand(), modal) != 0)
      return;
    const auto expecting = std::ranges::find_if(
        Living(), [&](const ModalHandler* h) { return !h->done_ && h->matches_(modal); });
    if (expecting == Living().end()) {
      // One handler speaks for all, so that the box is failed once.
      if (Living().front() == this)
        RejectUnexpected(modal);
      return;
    }
    if (*expecting != this)
      return;
    done_ = true;
    InHand().push_back(modal);
    // Acted on from a timer of its own: Qt never fires a timer again while its own slot
    // runs, and the poll must go on to catch a box that opens during the action.
    QTimer::singleShot(0, &timer_, [this, raw = modal, modal = QPointer<QWidget>(modal)] {
      action_(modal);
      std::erase(InHand(), raw);
      if (modal && modal->isVisible()) {
        QTest::qFail(qPrintable("the action left " + Describe(modal) + " open"), __FILE__,
                     __LINE__);
        Close(modal);
      }
    });
  }

  static void RejectUnexpected(QWidget* modal) {
    const QString what = Describe(modal);
    Close(modal);
    QTest::qFail(qPrintable("unexpected modal " + what + ", closed"), __FILE__, __LINE__);
  }

  static QString Describe(QWidget* modal) {
    return QStringLiteral("%1 \"%2\"").arg(modal->metaObject()->className(), modal->windowTitle());
  }

  static void Close(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  }

  Match matches_;
  Action action_;
  QTimer timer_;
  bool done_ = false;
};

template <class T>
bool IsA(QWidget* widget) {
  return qobject_cast<T*>(widget) != nullptr;
}
