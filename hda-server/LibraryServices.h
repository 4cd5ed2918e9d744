#pragma once
// Small services every part of the library shares: client memory, texts
// between the host's UTF-8 and the clients' UTF-16, GUID and error texts.
#include <cstddef>
#include <string>
#include <string_view>

#include "com/TaskAllocator.h"
#include "com/Types.h"

namespace hda {

// A zero-filled block from the task allocator, null when none.
void* TaskAlloc(size_t size);
template <class T>
T* TaskAllocArray(size_t count) {
    if (count > SIZE_MAX / sizeof(T)) return nullptr;
    return static_cast<T*>(TaskAlloc(count * sizeof(T)));
}

// A client's copy of a host text, from the task allocator; null when none.
com::LPWSTR ToWideString(std::string_view text);
// A client's text for the host; a null text is empty.
std::string ToNarrowString(com::LPCWSTR text);

// "{00000abc-...}": lower case, every field zero-padded.
std::string FormatGuid(const com::GUID& guid);
// The library's own text of a code, else the COM layer's, else
// "<unknown error: 0x%08X %d>".
std::string FormatErrorString(com::HRESULT code);
// " IID_IClassFactory" and the like for the identifiers traces name;
// empty for others.
std::string DescribeInterfaceId(const com::IID& iid);

}  // namespace hda
