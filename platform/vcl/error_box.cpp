#include "platform/vcl/error_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/vcl/form.h"
#include "platform/vcl/screen_centre.h"

namespace vcl {

void ShowErrorBox(TForm& owner, const std::string& title, const std::string& text) {
  // Qt's box wraps its text at half the screen's width (500 pixels at most) by itself.
  QMessageBox box(QMessageBox::Critical, QString::fromLocal8Bit(title),
                  QString::fromLocal8Bit(text), QMessageBox::NoButton, owner.Widget());
  box.setTextFormat(Qt::PlainText);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  CentreOnScreenWhenShown(&box);
  box.exec();
}

}  // namespace vcl
