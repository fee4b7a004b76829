#pragma once

namespace vcl {

// The Qt platform, for QApplication's -platform argument, under which the fixed window's
// title bar carries no minimise or maximise box; nullptr leaves the choice to Qt.
const char* PlatformForTitleBar();

}  // namespace vcl
