#include "platform/vcl/qt/screen_centre.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace vcl {

namespace {

class ScreenCentrer : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Show arrives before the window is mapped, so the move lands before the first paint;
    // a box that sizes itself while being shown is placed again after that resize.
    const bool placeNow = event->type() == QEvent::Show ||
                          (event->type() == QEvent::Resize && watched->isWidgetType() &&
                           static_cast<QWidget*>(watched)->isVisible());
    if (placeNow && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (QScreen* screen = widget->screen()) {
        QRect frame = widget->frameGeometry();
        frame.moveCenter(screen->geometry().center());
        widget->move(frame.topLeft());
      }
    }
    return false;
  }
};

}  // namespace

void CentreOnScreenWhenShown(QWidget* widget) {
  widget->installEventFilter(new ScreenCentrer(widget));
}

}  // namespace vcl
