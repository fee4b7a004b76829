#include <QUrl>

#include "platform/vcl/application.h"
#include "platform/vcl/qt/qt_widgets.h"
#include "tests/platform/vcl/qt/drop_urls.h"
#include "tests/ui/window_test_kit.h"

void DropFiles(vcl::TForm& form, int x, int y, const std::vector<std::string>& names) {
  QList<QUrl> urls;
  for (const std::string& name : names)
    urls.push_back(QUrl::fromLocalFile(QString::fromUtf8(name)));
  QWindow* window = vcl::QtWidget(form)->windowHandle();
  ASSERT_NE(window, nullptr) << "the form is not shown";
  DropUrls(window, QPoint(x, y), urls);
  vcl::Application->ProcessMessages();
}
