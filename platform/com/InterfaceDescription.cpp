#include "com/InterfaceDescription.h"

namespace com {

size_t TInterfaceDescription::FirstSlot() const {
    return Base ? Base->FirstSlot() + Base->Methods.size() : 0;
}

TParam In(const char* name, TParamKind kind, const char* type) {
    return TParam{name, TDirection::In, kind, type};
}

TParam InArray(const char* name, TParamKind kind, int sizeParam, const char* type) {
    TParam p{name, TDirection::In, kind, type};
    p.IsArray = true;
    p.SizeParam = sizeParam;
    return p;
}

TParam Out(const char* name, TParamKind kind, const char* type) {
    return TParam{name, TDirection::Out, kind, type};
}

TParam InOut(const char* name, TParamKind kind, const char* type) {
    return TParam{name, TDirection::InOut, kind, type};
}

TParam OutTask(const char* name, TParamKind kind, const char* type) {
    TParam p{name, TDirection::Out, kind, type};
    p.Memory = TOutMemory::TaskAllocator;
    return p;
}

TParam OutTaskArray(const char* name, TParamKind kind, int sizeParam, const char* type) {
    TParam p = OutTask(name, kind, type);
    p.IsArray = true;
    p.SizeParam = sizeParam;
    return p;
}

TParam OutInterface(const char* name, int iidParam, const char* type) {
    TParam p{name, TDirection::Out, TParamKind::Interface, type};
    p.IidParam = iidParam;
    p.Memory = TOutMemory::Interface;
    return p;
}

}  // namespace com
