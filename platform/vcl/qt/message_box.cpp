#include "platform/vcl/message_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/vcl/qt/qt_mapping.h"
#include "platform/vcl/qt/qt_widgets.h"
#include "platform/vcl/qt/screen_centre.h"

namespace vcl {

namespace {

class QtMessageBoxRunner : public TMessageBoxRunner {
 public:
  TMsgDlgBtn Run(TForm& owner, const TMessageBoxRequest& request) override {
    // Qt's box wraps its text at half the screen's width (500 pixels at most) by itself.
    QMessageBox box(QtMessageIcon(request.Type), QString::fromLocal8Bit(request.Title),
                    QString::fromLocal8Bit(request.Text), QMessageBox::NoButton, QtWidget(owner));
    box.setTextFormat(Qt::PlainText);
    for (TMsgDlgBtn button : request.Buttons) {
      switch (button) {
        case TMsgDlgBtn::mbOK:
          box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
          break;
      }
    }
    if (!box.buttons().isEmpty()) {
      auto* first = qobject_cast<QPushButton*>(box.buttons().first());
      box.setDefaultButton(first);
      box.setEscapeButton(first);
    }
    CentreOnScreenWhenShown(&box);
    box.exec();
    return TMsgDlgBtn::mbOK;
  }
};

}  // namespace

TMessageBoxRunner& NativeMessageBoxRunner() {
  static QtMessageBoxRunner runner;
  return runner;
}

}  // namespace vcl
