#pragma once
// What the generated proxies and stubs are made of: the C++ types of a
// method's parameters, the shape of each (how many pointers lead to its
// elements, their size), the check that a description fits its C++ type,
// and the proxy base that sends calls through a connection.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>

#include "com/InterfaceDescription.h"
#include "com/ClassObjects.h"
#include "com/OpcHda.h"
#include "com/StdInterfaces.h"

namespace com::transport {

template <auto M>
struct TMethodTraits;
template <class C, class R, class... A, R (C::*M)(A...)>
struct TMethodTraits<M> {
    using Args = std::tuple<A...>;
    static constexpr size_t Arity = sizeof...(A);
};

// The type of parameter I of method M.
template <auto M, size_t I>
using ArgT = std::tuple_element_t<I, typename TMethodTraits<M>::Args>;
template <auto M>
inline constexpr size_t ArityOf = TMethodTraits<M>::Arity;

template <class T>
struct TStrip {
    using Base = std::remove_cv_t<T>;
    static constexpr int Pointers = 0;
};
template <class T>
struct TStrip<T*> {
    using Base = typename TStrip<std::remove_cv_t<T>>::Base;
    static constexpr int Pointers = TStrip<std::remove_cv_t<T>>::Pointers + 1;
};
template <class T>
using BaseOf = typename TStrip<std::remove_cv_t<std::remove_reference_t<T>>>::Base;

// Texts and interfaces are pointers themselves: their element is the
// pointer, so their depth is one less than the pointer count.
template <class B>
inline constexpr bool IsPointerElement =
    std::is_same_v<B, char16_t> || std::is_void_v<B> || std::is_base_of_v<IUnknown, B>;

struct TArgShape {
    uint8_t Depth;      // pointers from the argument to its elements
    uint32_t ElemSize;  // bytes of one element
};

template <class T>
constexpr TArgShape ShapeOf() {
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    using B = BaseOf<T>;
    constexpr int pointers = TStrip<U>::Pointers;
    if constexpr (IsPointerElement<B>)
        return TArgShape{uint8_t(pointers - 1), uint32_t(sizeof(void*))};
    else
        return TArgShape{uint8_t(pointers), uint32_t(sizeof(B))};
}

constexpr bool EndsWithStar(const char* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n > 0 && text[n - 1] == '*';
}

// Whether a parameter of C++ type T can carry what the description says.
template <class T>
constexpr bool Fits(TParamKind kind, TDirection direction, TOutMemory memory, bool isArray, const char* type) {
    using B = BaseOf<T>;
    constexpr TArgShape shape = ShapeOf<T>();
    const int depth = shape.Depth - ((kind == TParamKind::Struct && EndsWithStar(type)) ? 1 : 0);
    switch (kind) {
        case TParamKind::Scalar:
            if (!(std::is_arithmetic_v<B> || std::is_enum_v<B> || std::is_same_v<B, FILETIME>)) return false;
            if (std::is_same_v<B, char16_t>) return false;
            break;
        case TParamKind::Guid:
            if (!std::is_same_v<B, GUID>) return false;
            break;
        case TParamKind::Text:
            if (!std::is_same_v<B, char16_t>) return false;
            break;
        case TParamKind::Variant:
            if (!std::is_same_v<B, VARIANT>) return false;
            break;
        case TParamKind::Struct:
            if (!std::is_class_v<B> || std::is_same_v<B, GUID> || std::is_same_v<B, VARIANT>) return false;
            break;
        case TParamKind::Interface:
            if (!(std::is_void_v<B> || std::is_base_of_v<IUnknown, B>)) return false;
            break;
    }
    if (direction == TDirection::In) {
        if (isArray) return depth == 1;
        if (kind == TParamKind::Text || kind == TParamKind::Interface || kind == TParamKind::Guid) return depth == 0;
        return depth == (EndsWithStar(type) ? 1 : 0);
    }
    if (memory == TOutMemory::TaskAllocator && kind != TParamKind::Text) return depth == 2;
    if (memory == TOutMemory::TaskAllocator && isArray) return depth == 1 || depth == 2;
    return depth == 1;
}

class TClientConnection;
struct TProxyClass;

// The half of every proxy that is not generated: its connection, the
// object id on the other side, a count of the references held here, and
// the call through the wire. The last Release tells the other side.
class TProxyBase {
public:
    TProxyBase(std::shared_ptr<TClientConnection> connection, uint32_t objectId, const TProxyClass& cls);
    virtual ~TProxyBase();

protected:
    HRESULT ProxyQueryInterface(REFIID riid, void** object);
    ULONG ProxyAddRef();
    ULONG ProxyRelease();
    // Sends the call of the method at `slot` with its arguments (pointers
    // to each), waits for the answer and fills the out parameters.
    HRESULT Invoke(size_t slot, void** argv);
    virtual void* Self() = 0;

private:
    std::shared_ptr<TClientConnection> connection_;
    uint32_t objectId_;
    const TProxyClass& class_;
    std::atomic<ULONG> count_{1};
};

// One described interface: its proxy maker and its stub, and the shapes
// of the parameters of each slot.
struct TProxyClass {
    const TInterfaceDescription* Description;
    // A new proxy holding one reference; the interface pointer.
    void* (*MakeProxy)(std::shared_ptr<TClientConnection> connection, uint32_t objectId);
    // Calls method `slot` of the interface pointer with the arguments.
    HRESULT (*CallStub)(void* object, size_t slot, void** argv);
    const TArgShape* const* Shapes;  // per slot
    size_t SlotCount;
};

// The generated table of every described interface.
const TProxyClass* FindProxyClass(REFIID iid);

// The method description of a slot (walking the bases); null past the end.
const TMethodDescription* MethodAtSlot(const TInterfaceDescription& description, size_t slot);

}  // namespace com::transport
