/*
 * Maps a node's image index to a standard icon of the application's current style, so the
 * QApplication must exist first. An index without a case gives an empty icon.
 */
#include "IecImages.h"

#include <QApplication>
#include <QStyle>

namespace qrv::iecimport {

QIcon IecImageIcon(int imageIndex) {
    QStyle* style = QApplication::style();
    switch (imageIndex) {
        case 0: return style->standardIcon(QStyle::SP_ComputerIcon);
        case 2: return style->standardIcon(QStyle::SP_DirIcon);
        case 4: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
        case 5: return style->standardIcon(QStyle::SP_DialogApplyButton);
        case 6: return style->standardIcon(QStyle::SP_FileIcon);
        default: return {};
    }
}

}  // namespace qrv::iecimport
