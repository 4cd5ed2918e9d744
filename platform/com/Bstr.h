#pragma once
// BSTR: a UTF-16 text with its byte length stored in the four bytes before
// it and a terminating zero; null is the empty text.
#include <string>
#include <string_view>

#include "com/Types.h"

namespace com {

BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, uint32_t length);
BSTR SysAllocString(std::u16string_view text);
void SysFreeString(BSTR text);
uint32_t SysStringLen(BSTR text);

// BSTRs allocated and not yet freed.
int64_t BstrLiveCount();

// A copy of a zero-terminated text from the task allocator; null on
// failure. Freed with CoTaskMemFree.
LPWSTR TaskAllocText(std::u16string_view text);

}  // namespace com
