#pragma once
// The pictures of the browse tree by image index.
#include <QIcon>

namespace qrv::opcuaimport {

QIcon UaImageIcon(int imageIndex);

}  // namespace qrv::opcuaimport
