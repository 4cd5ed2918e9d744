/*
 * Puts the C calls of the OPC HDA library behind C++ types, turning strings, 64-bit times and the
 * library's own lists into its arguments and back. The class keeps no state of its own, so the
 * handles stay with the caller.
 */
#include "HdaLibrary.h"

#include "HistLink.h"
#include "TPStringList.h"

namespace qrv::hdaimport {

void THistLink::Initialize() { HdaInitialize(); }

int THistLink::Connect(const std::string& host, const std::string& progId) {
    return HdaConnect(host.c_str(), progId.c_str());
}

int THistLink::AttributeCount(int handle) { return HdaGetAttributeCount(handle); }

int THistLink::ItemCount(int handle) { return HdaGetItemCount(handle); }

std::optional<std::string> THistLink::ItemId(int handle, int index) {
    std::string buffer(2048, '\0');
    // A negative result is taken as the size the ID needs: -3000 leads to a 3000-byte buffer and a
    // second call.
    int result = HdaGetItemId(handle, index, buffer.data(), int(buffer.size()));
    // An ID longer than the buffer is fetched again whole.
    if (result < 0) {
        buffer.assign(size_t(-result), '\0');
        result = HdaGetItemId(handle, index, buffer.data(), int(buffer.size()));
    }
    // Zero, or a second failure, counts as no item.
    if (result <= 0) return std::nullopt;
    buffer.resize(buffer.find('\0'));
    return buffer;
}

int THistLink::ItemHandle(int handle, const std::string& itemId, int index) {
    return HdaGetItemHandle(handle, itemId.c_str(), index);
}

uint32_t THistLink::AttributeId(int handle, int index) {
    uint32_t id = 0;
    uint16_t type = 0;
    char name[100], description[100];
    HdaGetAttributeInfo(handle, index, &id, &type, name, sizeof name, description, sizeof description);
    return id;
}

bool THistLink::ReadAttribute(int handle, int itemHandle, uint32_t attributeId, uint64_t start, uint64_t end,
                              com::VARIANT& value) {
    uint32_t count = 0;
    // Each time goes over as two 32-bit halves, low half first: 0x0000000500000007 is passed as 7,
    // then 5.
    return HdaReadAttribute(handle, itemHandle, attributeId, uint32_t(start), uint32_t(start >> 32), uint32_t(end),
                            uint32_t(end >> 32), 1, &count, &value) != 0;
}

void THistLink::Disconnect(int handle) { HdaDisconnect(handle); }

std::optional<std::vector<std::string>> THistLink::ListServers(const std::string& computer) {
    TPStringList* list = HdaListServers(computer.c_str());
    if (!list) return std::nullopt;
    std::vector<std::string> servers;
    for (int32_t i = 0; i < list->count; ++i) servers.emplace_back(list->Text(i));
    // The texts are copied before the library's list is freed; an empty list gives an empty
    // vector, not nullopt.
    HdaFreeServerList(list);
    return servers;
}

}  // namespace qrv::hdaimport
