#include "UaImages.h"

#include <QApplication>
#include <QStyle>

namespace qrv::opcuaimport {

QIcon UaImageIcon(int imageIndex) {
    QStyle* style = QApplication::style();
    switch (imageIndex) {
        case 18: return style->standardIcon(QStyle::SP_FileDialogContentsView);
        case 20: return style->standardIcon(QStyle::SP_FileIcon);
        case 21: return style->standardIcon(QStyle::SP_MediaPlay);
        case 22:
        case 23:
        case 24:
        case 25: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
        case 26: return style->standardIcon(QStyle::SP_DirOpenIcon);
        case 27: return style->standardIcon(QStyle::SP_MessageBoxWarning);
        case 28: return style->standardIcon(QStyle::SP_DirClosedIcon);
        case 29: return style->standardIcon(QStyle::SP_FileLinkIcon);
        case 3: return style->standardIcon(QStyle::SP_DirIcon);
        default: return {};
    }
}

}  // namespace qrv::opcuaimport
