#include "platform/vcl/qt/file_drop.h"

#include <QUrl>
#include <algorithm>

#include "platform/vcl/qt/chosen_path.h"

namespace vcl {

bool HasLocalFile(const QMimeData& data) {
  const QList<QUrl> urls = data.urls();
  return std::ranges::any_of(urls, &QUrl::isLocalFile);
}

TFileDrop FileDropOf(const QMimeData& data, QPoint at) {
  TFileDrop drop;
  drop.X = at.x();
  drop.Y = at.y();
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) {
      const QString path = url.toLocalFile();
      drop.Files.push_back({path.toUtf8().toStdString(), PickedPathBytes(path), true});
    } else {
      drop.Files.push_back({url.toDisplayString().toUtf8().toStdString(), std::nullopt, false});
    }
  }
  return drop;
}

}  // namespace vcl
