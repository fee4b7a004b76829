#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

#include "platform/vcl/application.h"
#include "platform/vcl/qt/qt_widgets.h"
#include "tests/ui/window_test_kit.h"

// As a platform's drag brings it: to the form's native window, which finds the widget that
// takes drops under the point, and the drop only where the move was accepted.
void DropFiles(vcl::TForm& form, int x, int y, const std::vector<std::string>& names) {
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& name : names)
    urls.push_back(QUrl::fromLocalFile(QString::fromUtf8(name)));
  data.setUrls(urls);
  QWindow* window = vcl::QtWidget(form)->windowHandle();
  ASSERT_NE(window, nullptr) << "the form is not shown";

  const QPoint at(x, y);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QGuiApplication::sendEvent(window, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QGuiApplication::sendEvent(window, &move);
  if (move.isAccepted()) {
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &drop);
  } else {
    QDragLeaveEvent leave;
    QGuiApplication::sendEvent(window, &leave);
  }
  vcl::Application->ProcessMessages();
}
