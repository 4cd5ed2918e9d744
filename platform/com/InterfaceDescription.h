#pragma once
// Machine-readable descriptions of the interfaces this layer declares:
// IID, methods in vtable order and, per parameter, its direction, kind,
// the parameter that sizes it and who allocates out memory. A transport
// to other processes marshals calls from these; a test checks each one
// against the vtable of its C++ declaration.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "com/Types.h"

namespace com {

enum class TDirection { In, Out, InOut };
// Scalar: a number or handle by value or through a pointer; Text: a
// zero-terminated UTF-16 text; Struct: a fixed-layout structure, named in
// TParam::Type, whose texts and VARIANTs are copied with it.
enum class TParamKind { Scalar, Guid, Text, Variant, Struct, Interface };
// Who allocates what an out parameter returns: the caller (a slot the
// caller passes), the task allocator, or an AddRef'd interface.
enum class TOutMemory { Caller, TaskAllocator, Interface };

struct TParam {
    const char* Name;
    TDirection Direction;
    TParamKind Kind;
    const char* Type = "";
    bool IsArray = false;
    int SizeParam = -1;  // index of the parameter holding the element count
    int IidParam = -1;   // index of the REFIID naming an out interface
    TOutMemory Memory = TOutMemory::Caller;
    // For an out array in the caller's memory: the out count of the
    // elements actually filled (the rest are not returned).
    int FilledParam = -1;
};

struct TMethodDescription {
    const char* Name;
    size_t Slot;   // vtable slot of the C++ declaration
    size_t Arity;  // parameter count of the C++ declaration
    std::vector<TParam> Params;
};

struct TInterfaceDescription {
    const char* Name;
    IID Iid;
    const TInterfaceDescription* Base;  // null for IUnknown
    std::vector<TMethodDescription> Methods;

    // Slots taken by the bases.
    size_t FirstSlot() const;
};

// Parameter builders.
TParam In(const char* name, TParamKind kind, const char* type = "");
TParam InArray(const char* name, TParamKind kind, int sizeParam, const char* type = "");
// An out value in a slot the caller passes (a count, a handle, a BOOL).
TParam Out(const char* name, TParamKind kind, const char* type = "");
TParam InOut(const char* name, TParamKind kind, const char* type = "");
// Out memory from the task allocator: one element, or an array sized by
// another parameter.
TParam OutTask(const char* name, TParamKind kind, const char* type = "");
TParam OutTaskArray(const char* name, TParamKind kind, int sizeParam, const char* type = "");
// An out interface, of the IID in parameter `iidParam` or of `type`.
TParam OutInterface(const char* name, int iidParam, const char* type = "IUnknown");

// Slot of a virtual member function (Itanium C++ ABI: the pointer holds
// one plus the byte offset in the vtable).
template <class C, class R, class... A>
size_t VtableSlot(R (C::*method)(A...)) {
    struct TRepresentation {
        ptrdiff_t Pointer;
        ptrdiff_t Adjust;
    } representation;
    static_assert(sizeof method == sizeof representation);
    std::memcpy(&representation, &method, sizeof representation);
    return size_t(representation.Pointer - 1) / sizeof(void*);
}

template <auto M, class C, class R, class... A>
TMethodDescription MethodOf(R (C::*)(A...), const char* name, std::vector<TParam> params) {
    return TMethodDescription{name, VtableSlot(M), sizeof...(A), std::move(params)};
}

template <auto M>
TMethodDescription Method(const char* name, std::vector<TParam> params) {
    return MethodOf<M>(M, name, std::move(params));
}

// Every described interface, and the one of an IID (null when none).
const std::vector<const TInterfaceDescription*>& AllInterfaceDescriptions();
const TInterfaceDescription* FindInterfaceDescription(REFIID iid);
const TInterfaceDescription* FindInterfaceDescriptionByName(const char* name);

// What does not hold in a description: a method count per slot, a slot
// out of order, an arity other than the parameter count, a size or IID
// parameter that is missing or of the wrong kind. Empty when it holds.
std::vector<std::string> DescriptionProblems(const TInterfaceDescription& description);

}  // namespace com
