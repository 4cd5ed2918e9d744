#pragma once
// The texts and pictures the OPC DA browsers give a tag: the type name of
// its canonical VARTYPE, the access text of its rights and its image.
#include <string>

#include "com/Types.h"

namespace qrv::opcclient {

// "int16", "int32", "float", "double", "datetime", "string", "bool",
// "sbyte", "byte", "uint16", "uint32", "int64", "uint64"; "float" for any
// other type.
std::string TypeNameOfVarType(com::VARTYPE type);
// "ReadWrite", "ReadOnly", "WriteOnly"; no right at all reads "ReadOnly".
std::string AccessText(com::DWORD rights);
// 4 for numbers, 5 for VT_BOOL, 6 for the rest.
int TagImageIndex(com::VARTYPE type);
// Item IDs longer than this are dropped by the browsers (with a log line).
constexpr size_t kMaxItemIdLength = 499;

}  // namespace qrv::opcclient
