#pragma once
// QApplication sets the C library's locale from the user's environment; the
// numbers the utilities read and write (command files, result files, the
// servers' values) are the C locale's, with a decimal point, so every
// utility sets it back at once, as the server does.
#include <clocale>

namespace qrv::util {

inline void UseTheCLocale() { std::setlocale(LC_ALL, "C"); }

}  // namespace qrv::util
