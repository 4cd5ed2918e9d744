#include "core/ObjectPathText.h"

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/Teg.h"
#include "win/TextCodec.h"

namespace qrv {

std::string MakeObjectPathText(const TCommNode* node, const TBaseDevice* device,
                               const TBaseDevice* subdevice, const TTeg* tag,
                               std::string_view step) {
    std::string text;
    if (node) text += "(node)" + node->NameInTree + ":";
    if (device) text += "(device)" + win::Utf16ToUtf8(device->Name) + ":";
    if (subdevice) text += "(subdevice)" + win::Utf16ToUtf8(subdevice->Name) + ":";
    if (tag) text += "(teg)" + win::Utf16ToUtf8(tag->Name) + ":";
    text += "(";
    text += step;
    text += ")";
    return text;
}

}  // namespace qrv
