#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

// Waits, from inside whatever modal loop is running, for a modal widget that `matches`
// accepts and runs `action` on it once. A modal that nobody handles is rejected after a
// while, so that a test fails instead of hanging.
class ModalHandler {
 public:
  using Match = std::function<bool(QWidget*)>;
  using Action = std::function<void(QWidget*)>;

  ModalHandler(Match matches, Action action)
      : matches_(std::move(matches)), action_(std::move(action)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(10);
    clock_.start();
  }

  bool Done() const { return done_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible() && matches_(modal)) {
      timer_.stop();
      done_ = true;
      action_(modal);
      return;
    }
    if (clock_.hasExpired(kGiveUpMs)) {
      timer_.stop();
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    }
  }

  static constexpr qint64 kGiveUpMs = 15000;
  Match matches_;
  Action action_;
  QTimer timer_;
  QElapsedTimer clock_;
  bool done_ = false;
};

template <class T>
bool IsA(QWidget* widget) {
  return qobject_cast<T*>(widget) != nullptr;
}
