// Fuzz target: answer masks and answer bytes both come from outside (the
// script and the field device). The input is a mask text, a zero byte, then
// the answer; the mask is cut into items at ";".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "drivers/MyMBBuf.h"
#include "scripting/MaskCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string mask = input.substr(0, split);
    std::vector<uint8_t> answer;
    if (split != std::string::npos) answer.assign(data + split + 1, data + size);
    std::vector<std::string> items;
    for (size_t start = 0; start <= mask.size();) {
        const size_t end = std::min(mask.find(';', start), mask.size());
        items.push_back(mask.substr(start, end - start));
        start = end + 1;
    }
    size_t consumed = 0;
    for (const qrv::TMaskValue& value : qrv::DecodeByMask(answer.data(), int(answer.size()), items))
        consumed += value.IsText ? value.Text.size() : 0;
    if (consumed > answer.size()) __builtin_trap();
    qrv::MyMBBuf request(8);
    for (const std::string& item : items) {
        const qrv::TRequestItem parsed = qrv::ParseRequestItem(item);
        qrv::EncodeMaskValue(parsed.Type, double(answer.size()) - 3.5, request, parsed.Order);
    }
    if (request.length > int(items.size()) * 8) __builtin_trap();
    return 0;
}
