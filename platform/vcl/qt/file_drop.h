#pragma once

#include <QMimeData>
#include <QPoint>

#include "platform/vcl/file_drop.h"

namespace vcl {

// Whether dragged data names at least one file of this machine: only then does a form
// take the drop.
bool HasLocalFile(const QMimeData& data);

// The files that `data` names, dropped at `at` in the form's client pixels: a local file
// by the bytes that name it on disk, another machine's by its address, never taken.
TFileDrop FileDropOf(const QMimeData& data, QPoint at);

}  // namespace vcl
