#pragma once
// The node pictures of the IEC 61850 tree: 0 the root, 2 a group, 4 a
// number, 5 a boolean, 6 a text or time.
#include <QIcon>

namespace qrv::iecimport {

QIcon IecImageIcon(int imageIndex);

}  // namespace qrv::iecimport
