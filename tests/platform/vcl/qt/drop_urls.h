#pragma once

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QList>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

// Drags `urls` onto `window` at `at` and releases them there, as a platform's drag brings
// them: to the native window, which finds the widget that takes drops under the point; the
// drop only where the move was accepted, else the drag leaves. Returns whether it was
// dropped. What the window does with the drop may still be queued.
inline bool DropUrls(QWindow* window, QPoint at, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QGuiApplication::sendEvent(window, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QGuiApplication::sendEvent(window, &move);
  if (!move.isAccepted()) {
    QDragLeaveEvent leave;
    QGuiApplication::sendEvent(window, &leave);
    return false;
  }
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QGuiApplication::sendEvent(window, &drop);
  return drop.isAccepted();
}
