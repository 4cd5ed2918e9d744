/*
 * Allocates, measures and frees length-prefixed UTF-16 texts on the malloc heap and counts the
 * live ones. The pointer handed out lies past the prefix, so SysStringLen and SysFreeString step
 * back from it. TaskAllocText uses the task allocator instead and is not counted.
 */
#include "com/Bstr.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "com/TaskAllocator.h"

namespace com {

namespace {
std::atomic<int64_t> liveCount{0};
constexpr size_t kPrefix = sizeof(uint32_t) * 2;  // keeps the text 8-byte aligned
}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, uint32_t length) {
    // Keeps the byte length and the whole block within 32 bits: the longest text accepted has
    // 2147483642 characters.
    if (length > (UINT32_MAX - kPrefix) / 2 - 1) return nullptr;
    auto* block = static_cast<char*>(std::malloc(kPrefix + (size_t(length) + 1) * 2));
    if (!block) return nullptr;
    uint32_t bytes = length * 2;
    // The length fills bytes 4 to 7 of the prefix, right before the text; "abc" stores 6, without
    // its terminator.
    std::memcpy(block + kPrefix - sizeof(uint32_t), &bytes, sizeof bytes);
    auto* result = reinterpret_cast<BSTR>(block + kPrefix);
    if (text)
        std::memcpy(result, text, bytes);
    else
        std::memset(result, 0, bytes);
    result[length] = 0;
    ++liveCount;
    return result;
}

BSTR SysAllocString(const OLECHAR* text) {
    if (!text) return nullptr;
    return SysAllocString(std::u16string_view(text));
}

BSTR SysAllocString(std::u16string_view text) {
    return SysAllocStringLen(text.data(), uint32_t(text.size()));
}

void SysFreeString(BSTR text) {
    if (!text) return;
    --liveCount;
    std::free(reinterpret_cast<char*>(text) - kPrefix);
}

uint32_t SysStringLen(BSTR text) {
    if (!text) return 0;
    uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<char*>(text) - sizeof(uint32_t), sizeof bytes);
    return bytes / 2;
}

int64_t BstrLiveCount() { return liveCount.load(); }

LPWSTR TaskAllocText(std::u16string_view text) {
    auto* copy = TaskAllocArray<char16_t>(text.size() + 1);
    if (!copy) return nullptr;
    std::memcpy(copy, text.data(), text.size() * 2);
    copy[text.size()] = 0;
    return copy;
}

}  // namespace com
