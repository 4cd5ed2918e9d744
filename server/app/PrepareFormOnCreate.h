#pragma once
// The hook that every dialog's creation and the main window's first steps
// call with their form. It does nothing.
class QWidget;

namespace qrv::app {

inline void PrepareFormOnCreate(QWidget*) {}

}  // namespace qrv::app
