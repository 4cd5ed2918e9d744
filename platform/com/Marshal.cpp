/*
 * Turns the arguments of a described method call into bytes and back, for both ends of a call. The
 * calling side writes its arguments with EncodeRequest and fills the caller's out slots with
 * DecodeAnswer. The serving side uses TServedCall: Decode rebuilds an argument vector, the method
 * runs on it, EncodeAnswer writes the out values, and the destructor frees what remains. Both ends
 * walk the parameters in description order and the bytes do not name them, so each encoding branch
 * must match its decoding branch exactly.
 */
#include "com/Marshal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string_view>

#include "com/Bstr.h"
#include "com/TaskAllocator.h"
#include "com/Variant.h"

namespace com::transport {

namespace {

// Written in place of a length to tell a null text from an empty one, whose length is 0.
constexpr uint32_t kNullText = 0xFFFFFFFFu;
// Elements an out array in the caller's memory may have.
constexpr uint32_t kMaxCallerArray = 1u << 20;

// The zero fill matters to the decoders: they leave a pointer alone when nothing was sent for it,
// and freeing a half-decoded block relies on the remaining elements being null or VT_EMPTY. The
// division tests for overflow before count * size is computed.
void* TaskZeroed(size_t count, size_t size) {
    if (size && count > SIZE_MAX / size) throw std::bad_alloc();
    void* block = CoTaskMemAlloc(count * size);
    if (!block) throw std::bad_alloc();
    std::memset(block, 0, count * size);
    return block;
}

// ---- VARIANT ---------------------------------------------------------

bool IsEightByteVariant(VARTYPE vt) {
    // These types keep their value inside the VARIANT's union, so copying its eight bytes through
    // ullVal carries any of them. A type with VT_ARRAY or VT_BYREF added equals no case and falls
    // to the default, which keeps raw pointers off the wire.
    switch (vt) {
        case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_ERROR:
        case VT_BOOL: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8:
        case VT_INT: case VT_UINT:
            return true;
        default:
            return false;
    }
}

// Writes the type and then a payload that depends on it: nothing, eight bytes, or a counted text.
// A BSTR goes by its stored length, so zeros inside it survive; a null BSTR is written as length
// 0.
void EncodeVariant(TWriter& w, const VARIANT& v) {
    w.U16(v.vt);
    if (v.vt == VT_EMPTY || v.vt == VT_NULL) return;
    if (IsEightByteVariant(v.vt)) {
        w.U64(v.ullVal);
        return;
    }
    if (v.vt == VT_BSTR) {
        const uint32_t n = SysStringLen(v.bstrVal);
        w.U32(n);
        w.Raw(v.bstrVal ? v.bstrVal : u"", size_t(n) * 2);
        return;
    }
    throw TNotCarried("VARIANT type " + std::to_string(v.vt));
}

// Expects a zeroed VARIANT. The type is stored only after the payload has been read, so if a read
// throws, the VARIANT is still VT_EMPTY and VariantClear will not treat a stray value as a
// pointer.
void DecodeVariant(TReader& r, VARIANT& v) {
    const VARTYPE vt = r.U16();
    if (vt == VT_EMPTY || vt == VT_NULL) {
        v.vt = vt;
        return;
    }
    if (IsEightByteVariant(vt)) {
        v.ullVal = r.U64();
        v.vt = vt;
        return;
    }
    if (vt != VT_BSTR) throw TMalformedFrame("VARIANT type");
    // Count(2) checks that the frame still holds two bytes per character before a buffer of that
    // length is allocated.
    const uint32_t n = r.Count(2);
    std::u16string text(n, u'\0');
    r.Raw(text.data(), size_t(n) * 2);
    v.bstrVal = SysAllocStringLen(text.data(), n);
    if (!v.bstrVal && n) throw std::bad_alloc();
    v.vt = VT_BSTR;
}

// ---- arrays and blobs inside structures --------------------------------

void EncodeBlob(TWriter& w, DWORD size, const BYTE* blob) {
    // A null blob is sent as size 0 whatever the size field says, because the decoder reads as
    // many bytes as the size announces.
    if (!blob) size = 0;
    w.U32(size);
    if (size) w.Raw(blob, size);
}

void DecodeBlob(TReader& r, DWORD& size, BYTE*& blob) {
    size = r.Count(1);
    // The pointer is not touched for an empty blob, so it stays null only because the surrounding
    // structure was zeroed beforehand.
    if (size == 0) return;
    blob = static_cast<BYTE*>(TaskZeroed(size, 1));
    r.Raw(blob, size);
}

// Writes a presence byte and the items but not their count. The codec using it must write the
// count field earlier, since DecodeRawArray needs it as an argument. The items are copied as plain
// memory, so T must hold no pointers.
template <class T>
void EncodeRawArray(TWriter& w, const T* items, DWORD count) {
    w.U8(items != nullptr);
    if (items) w.Raw(items, size_t(count) * sizeof(T));
}

template <class T>
void DecodeRawArray(TReader& r, T*& items, DWORD count) {
    if (!r.U8()) return;
    // Compares the needed bytes with what is left before allocating, so a false count cannot cause
    // a large allocation.
    if (size_t(count) * sizeof(T) > r.Left()) throw TMalformedFrame("array");
    items = static_cast<T*>(TaskZeroed(count, sizeof(T)));
    r.Raw(items, size_t(count) * sizeof(T));
}

void EncodeVariants(TWriter& w, const VARIANT* items, DWORD count) {
    w.U8(items != nullptr);
    if (items)
        for (DWORD i = 0; i < count; ++i) EncodeVariant(w, items[i]);
}

void DecodeVariants(TReader& r, VARIANT*& items, DWORD count) {
    if (!r.U8()) return;
    // An encoded VARIANT takes at least the two bytes of its type, so 10 remaining bytes can hold
    // at most 5 of them.
    if (count > r.Left() / 2) throw TMalformedFrame("values");
    // The block is stored in the structure before its elements are decoded. If one of them throws,
    // FreeVariants can still reach the block and clear all count elements, the undecoded ones
    // being VT_EMPTY.
    items = static_cast<VARIANT*>(TaskZeroed(count, sizeof(VARIANT)));
    for (DWORD i = 0; i < count; ++i) DecodeVariant(r, items[i]);
}

// Clears the elements first, as they may own BSTRs, then frees the array. The pointer is set to
// null so that a second call does nothing.
void FreeVariants(VARIANT*& items, DWORD count) {
    if (!items) return;
    for (DWORD i = 0; i < count; ++i) VariantClear(&items[i]);
    CoTaskMemFree(items);
    items = nullptr;
}

void FreeText(LPWSTR& text) {
    CoTaskMemFree(text);
    text = nullptr;
}

template <class T>
void FreeBlock(T*& block) {
    CoTaskMemFree(block);
    block = nullptr;
}

// ---- structures ---------------------------------------------------------

struct TStructCodec {
    // Compared with TParam::Type to pick the codec, so it must be spelled exactly as in the
    // interface descriptions.
    const char* Name;
    size_t Size;
    std::function<void(TWriter&, const void*)> Encode;
    std::function<void(TReader&, void*)> Decode;
    // Releases what the structure's fields own, not the structure itself, which may lie inside an
    // array or a local variable.
    std::function<void(void*)> Free;
};

// Wraps three typed functions into one untyped codec entry. T fixes both the recorded size and the
// casts, so callers must pass a pointer to a real T.
template <class T>
TStructCodec Codec(const char* name, void (*encode)(TWriter&, const T&), void (*decode)(TReader&, T&),
                   void (*free)(T&)) {
    return {name, sizeof(T), [encode](TWriter& w, const void* p) { encode(w, *static_cast<const T*>(p)); },
            [decode](TReader& r, void* p) { decode(r, *static_cast<T*>(p)); },
            [free](void* p) { free(*static_cast<T*>(p)); }};
}

void EncFileTime(TWriter& w, const FILETIME& t) { w.Raw(&t, sizeof t); }
void DecFileTime(TReader& r, FILETIME& t) { r.Raw(&t, sizeof t); }

// The codecs by structure name. In each, decode must read the fields in the order and width that
// encode wrote them, and free must cover each pointer or VARIANT that decode can fill. A field
// added to one of the three functions usually needs a change in the others.
const TStructCodec kCodecs[] = {
    Codec<OPCSERVERSTATUS>(
        "OPCSERVERSTATUS",
        [](TWriter& w, const OPCSERVERSTATUS& s) {
            EncFileTime(w, s.ftStartTime);
            EncFileTime(w, s.ftCurrentTime);
            EncFileTime(w, s.ftLastUpdateTime);
            w.U32(s.dwServerState);
            w.U32(s.dwGroupCount);
            w.U32(s.dwBandWidth);
            w.U16(s.wMajorVersion);
            w.U16(s.wMinorVersion);
            w.U16(s.wBuildNumber);
            w.U16(s.wReserved);
            w.Text(s.szVendorInfo);
        },
        [](TReader& r, OPCSERVERSTATUS& s) {
            DecFileTime(r, s.ftStartTime);
            DecFileTime(r, s.ftCurrentTime);
            DecFileTime(r, s.ftLastUpdateTime);
            s.dwServerState = OPCSERVERSTATE(r.U32());
            s.dwGroupCount = r.U32();
            s.dwBandWidth = r.U32();
            s.wMajorVersion = r.U16();
            s.wMinorVersion = r.U16();
            s.wBuildNumber = r.U16();
            s.wReserved = r.U16();
            s.szVendorInfo = r.Text();
        },
        [](OPCSERVERSTATUS& s) { FreeText(s.szVendorInfo); }),
    Codec<OPCITEMDEF>(
        "OPCITEMDEF",
        [](TWriter& w, const OPCITEMDEF& d) {
            w.Text(d.szAccessPath);
            w.Text(d.szItemID);
            w.U32(uint32_t(d.bActive));
            w.U32(d.hClient);
            // The size and the bytes travel together here, so unlike the arrays in OPCHDA_ITEM
            // this needs no count written beforehand.
            EncodeBlob(w, d.dwBlobSize, d.pBlob);
            w.U16(d.vtRequestedDataType);
            w.U16(d.wReserved);
        },
        [](TReader& r, OPCITEMDEF& d) {
            d.szAccessPath = r.Text();
            d.szItemID = r.Text();
            d.bActive = BOOL(r.U32());
            d.hClient = r.U32();
            DecodeBlob(r, d.dwBlobSize, d.pBlob);
            d.vtRequestedDataType = r.U16();
            d.wReserved = r.U16();
        },
        [](OPCITEMDEF& d) {
            FreeText(d.szAccessPath);
            FreeText(d.szItemID);
            FreeBlock(d.pBlob);
        }),
    Codec<OPCITEMRESULT>(
        "OPCITEMRESULT",
        [](TWriter& w, const OPCITEMRESULT& d) {
            w.U32(d.hServer);
            w.U16(d.vtCanonicalDataType);
            w.U16(d.wReserved);
            w.U32(d.dwAccessRights);
            EncodeBlob(w, d.dwBlobSize, d.pBlob);
        },
        [](TReader& r, OPCITEMRESULT& d) {
            d.hServer = r.U32();
            d.vtCanonicalDataType = r.U16();
            d.wReserved = r.U16();
            d.dwAccessRights = r.U32();
            DecodeBlob(r, d.dwBlobSize, d.pBlob);
        },
        [](OPCITEMRESULT& d) { FreeBlock(d.pBlob); }),
    Codec<OPCITEMSTATE>(
        "OPCITEMSTATE",
        [](TWriter& w, const OPCITEMSTATE& s) {
            w.U32(s.hClient);
            EncFileTime(w, s.ftTimeStamp);
            w.U16(s.wQuality);
            w.U16(s.wReserved);
            EncodeVariant(w, s.vDataValue);
        },
        [](TReader& r, OPCITEMSTATE& s) {
            s.hClient = r.U32();
            DecFileTime(r, s.ftTimeStamp);
            s.wQuality = r.U16();
            s.wReserved = r.U16();
            DecodeVariant(r, s.vDataValue);
        },
        [](OPCITEMSTATE& s) { VariantClear(&s.vDataValue); }),
    Codec<OPCITEMATTRIBUTES>(
        "OPCITEMATTRIBUTES",
        [](TWriter& w, const OPCITEMATTRIBUTES& a) {
            w.Text(a.szAccessPath);
            w.Text(a.szItemID);
            w.U32(uint32_t(a.bActive));
            w.U32(a.hClient);
            w.U32(a.hServer);
            w.U32(a.dwAccessRights);
            EncodeBlob(w, a.dwBlobSize, a.pBlob);
            w.U16(a.vtRequestedDataType);
            w.U16(a.vtCanonicalDataType);
            w.U32(a.dwEUType);
            EncodeVariant(w, a.vEUInfo);
        },
        [](TReader& r, OPCITEMATTRIBUTES& a) {
            a.szAccessPath = r.Text();
            a.szItemID = r.Text();
            a.bActive = BOOL(r.U32());
            a.hClient = r.U32();
            a.hServer = r.U32();
            a.dwAccessRights = r.U32();
            DecodeBlob(r, a.dwBlobSize, a.pBlob);
            a.vtRequestedDataType = r.U16();
            a.vtCanonicalDataType = r.U16();
            a.dwEUType = OPCEUTYPE(r.U32());
            DecodeVariant(r, a.vEUInfo);
        },
        [](OPCITEMATTRIBUTES& a) {
            // Texts, blob and VARIANT are separate allocations made by decode, or by the method
            // that filled the structure, so each is released on its own.
            FreeText(a.szAccessPath);
            FreeText(a.szItemID);
            FreeBlock(a.pBlob);
            VariantClear(&a.vEUInfo);
        }),
    Codec<OPCHDA_TIME>(
        "OPCHDA_TIME",
        [](TWriter& w, const OPCHDA_TIME& t) {
            w.U32(uint32_t(t.bString));
            w.Text(t.szTime);
            EncFileTime(w, t.ftTime);
        },
        [](TReader& r, OPCHDA_TIME& t) {
            t.bString = BOOL(r.U32());
            t.szTime = r.Text();
            DecFileTime(r, t.ftTime);
        },
        [](OPCHDA_TIME& t) { FreeText(t.szTime); }),
    Codec<OPCHDA_ITEM>(
        "OPCHDA_ITEM",
        [](TWriter& w, const OPCHDA_ITEM& item) {
            w.U32(item.hClient);
            w.U32(item.haAggregate);
            // The count has to precede the three arrays, because the decoder sizes all of them
            // from it. Each array has its own presence byte and may be null independently of the
            // others.
            w.U32(item.dwCount);
            EncodeRawArray(w, item.pftTimeStamps, item.dwCount);
            EncodeRawArray(w, item.pdwQualities, item.dwCount);
            EncodeVariants(w, item.pvDataValues, item.dwCount);
        },
        [](TReader& r, OPCHDA_ITEM& item) {
            item.hClient = r.U32();
            item.haAggregate = r.U32();
            item.dwCount = r.U32();
            DecodeRawArray(r, item.pftTimeStamps, item.dwCount);
            DecodeRawArray(r, item.pdwQualities, item.dwCount);
            DecodeVariants(r, item.pvDataValues, item.dwCount);
        },
        [](OPCHDA_ITEM& item) {
            FreeBlock(item.pftTimeStamps);
            FreeBlock(item.pdwQualities);
            // Uses dwCount to know how many VARIANTs to clear, so the count must still match the
            // allocated array when this runs.
            FreeVariants(item.pvDataValues, item.dwCount);
        }),
    Codec<OPCHDA_ATTRIBUTE>(
        "OPCHDA_ATTRIBUTE",
        [](TWriter& w, const OPCHDA_ATTRIBUTE& a) {
            w.U32(a.hClient);
            w.U32(a.dwNumValues);
            w.U32(a.dwAttributeID);
            EncodeRawArray(w, a.ftTimeStamps, a.dwNumValues);
            EncodeVariants(w, a.vAttributeValues, a.dwNumValues);
        },
        [](TReader& r, OPCHDA_ATTRIBUTE& a) {
            a.hClient = r.U32();
            a.dwNumValues = r.U32();
            a.dwAttributeID = r.U32();
            DecodeRawArray(r, a.ftTimeStamps, a.dwNumValues);
            DecodeVariants(r, a.vAttributeValues, a.dwNumValues);
        },
        [](OPCHDA_ATTRIBUTE& a) {
            FreeBlock(a.ftTimeStamps);
            FreeVariants(a.vAttributeValues, a.dwNumValues);
        }),
};

// Finds the codec by name and insists that its size equals the element size of the argument, since
// encode and decode would otherwise work on memory of another layout. An unknown structure is
// refused rather than copied as raw bytes.
const TStructCodec& CodecOf(const TParam& p, uint32_t elemSize) {
    for (const auto& c : kCodecs)
        if (std::strcmp(c.Name, p.Type) == 0) {
            if (c.Size != elemSize) throw TNotCarried(std::string("size of ") + p.Type);
            return c;
        }
    throw TNotCarried(std::string("structure ") + p.Type);
}

// Widens without sign extension: a 16-bit -1 comes back as 65535. Sizes other than 1, 2, 4 and 8
// yield 0.
uint64_t ReadScalar(const void* at, uint32_t size) {
    switch (size) {
        case 1: return *static_cast<const uint8_t*>(at);
        case 2: return *static_cast<const uint16_t*>(at);
        case 4: return *static_cast<const uint32_t*>(at);
        case 8: return *static_cast<const uint64_t*>(at);
        default: return 0;
    }
}

// The value of a count parameter of the caller's arguments.
uint64_t ArgScalar(const TMethodDescription& m, const TArgShape* shapes, void** argv, int index) {
    // argv[index] is the address of the argument. At depth 0 the number is stored right there;
    // otherwise the argument is a pointer to it, and a null pointer counts as 0. A DWORD* count
    // therefore gives its new value once DecodeAnswer has filled it in.
    if (index < 0 || size_t(index) >= m.Params.size()) return 0;
    const TArgShape& s = shapes[index];
    if (s.Depth == 0) return ReadScalar(argv[index], s.ElemSize);
    const void* p = *static_cast<void* const*>(argv[index]);
    return p ? ReadScalar(p, s.ElemSize) : 0;
}

bool IsOut(const TParam& p) { return p.Direction != TDirection::In; }

unsigned char* At(void* base, size_t index, uint32_t size) {
    return static_cast<unsigned char*>(base) + index * size;
}

}  // namespace

// ---- wire primitives ----------------------------------------------------

void TWriter::Text(const char16_t* text) {
    if (!text) {
        U32(kNullText);
        return;
    }
    // The length is in UTF-16 units without the terminator: "ab" is written as 2 followed by four
    // bytes.
    const size_t n = std::char_traits<char16_t>::length(text);
    U32(uint32_t(n));
    Raw(text, n * 2);
}

void TReader::Raw(void* out, size_t size) {
    // The check comes before the copy and the move, so a failed read leaves the position
    // unchanged.
    if (size > Left()) throw TMalformedFrame("frame too short");
    if (size) std::memcpy(out, p_, size);
    p_ += size;
}

// Reads a count and refuses it if that many items of at least minBytes each cannot fit in the rest
// of the frame. Dividing Left() avoids the overflow that multiplying n could cause. A minBytes of
// 0 turns the check off.
uint32_t TReader::Count(size_t minBytes) {
    const uint32_t n = U32();
    if (minBytes && n > Left() / minBytes) throw TMalformedFrame("count beyond the frame");
    return n;
}

char16_t* TReader::Text() {
    const uint32_t n = U32();
    // Must come before the length check, which would reject the null marker as an oversized text.
    if (n == kNullText) return nullptr;
    if (n > Left() / 2) throw TMalformedFrame("text beyond the frame");
    std::u16string text(n, u'\0');
    Raw(text.data(), size_t(n) * 2);
    // Receivers get a zero-terminated pointer without a length, so a zero inside the text would
    // silently cut it short.
    if (text.find(u'\0') != std::u16string::npos) throw TMalformedFrame("text with a zero");
    // The copy comes from the task allocator and belongs to the receiver, to be released with
    // CoTaskMemFree as FreeText and FreeElement do.
    char16_t* copy = TaskAllocText(text);
    if (!copy) throw std::bad_alloc();
    return copy;
}

// ---- elements -------------------------------------------------------------

void EncodeElement(TWriter& w, const TParam& p, const void* elem, uint32_t elemSize, const IID* iid,
                   TInterfaceMapper* mapper) {
    // elem is the address of the element itself, so for a text or an interface it points at the
    // pointer. Requests pass null for iid and mapper, which limits interfaces in a request to null
    // ones.
    switch (p.Kind) {
        case TParamKind::Scalar:
        case TParamKind::Guid:
            w.Raw(elem, elemSize);
            return;
        case TParamKind::Text:
            w.Text(*static_cast<char16_t* const*>(elem));
            return;
        case TParamKind::Variant:
            EncodeVariant(w, *static_cast<const VARIANT*>(elem));
            return;
        case TParamKind::Struct:
            CodecOf(p, elemSize).Encode(w, elem);
            return;
        case TParamKind::Interface: {
            void* itf = *static_cast<void* const*>(elem);
            if (!itf) {
                // Id 0 stands for a null interface; DecodeElement returns on it without consulting
                // the mapper.
                w.U32(0);
                return;
            }
            // Objects of the caller (sinks) do not cross.
            if (p.Direction == TDirection::In || !mapper || !iid) throw TNotCarried("an interface of the caller");
            w.U32(mapper->Export(itf, *iid));
            return;
        }
    }
}

void DecodeElement(TReader& r, const TParam& p, void* elem, uint32_t elemSize, const IID* iid,
                   TInterfaceMapper* mapper) {
    // elem should be zeroed beforehand: an object id of 0 writes nothing, an empty VARIANT sets
    // only its type, and empty blobs or absent arrays in a structure leave their pointers as they
    // were.
    switch (p.Kind) {
        case TParamKind::Scalar:
        case TParamKind::Guid:
            r.Raw(elem, elemSize);
            return;
        case TParamKind::Text:
            *static_cast<char16_t**>(elem) = r.Text();
            return;
        case TParamKind::Variant:
            DecodeVariant(r, *static_cast<VARIANT*>(elem));
            return;
        case TParamKind::Struct:
            CodecOf(p, elemSize).Decode(r, elem);
            return;
        case TParamKind::Interface: {
            const uint32_t id = r.U32();
            if (id == 0) return;
            if (p.Direction == TDirection::In || !mapper || !iid) throw TMalformedFrame("an object id");
            *static_cast<void**>(elem) = mapper->Import(id, *iid);
            return;
        }
    }
}

void FreeElement(const TParam& p, void* elem, uint32_t elemSize) {
    switch (p.Kind) {
        case TParamKind::Scalar:
        case TParamKind::Guid:
            return;
        case TParamKind::Text:
            CoTaskMemFree(*static_cast<char16_t**>(elem));
            // Text and interface elements are themselves pointers, so they break out of the switch
            // to be set to null below. The other kinds return, because writing a pointer over them
            // would damage their contents.
            break;
        case TParamKind::Variant:
            VariantClear(static_cast<VARIANT*>(elem));
            return;
        case TParamKind::Struct:
            // Searches the table directly rather than through CodecOf, which throws on a mismatch.
            // This function runs in the TServedCall destructor, where an exception would end the
            // process.
            for (const auto& c : kCodecs)
                if (std::strcmp(c.Name, p.Type) == 0 && c.Size == elemSize) c.Free(elem);
            return;
        case TParamKind::Interface:
            if (auto* itf = *static_cast<IUnknown**>(elem)) itf->Release();
            break;
    }
    *static_cast<void**>(elem) = nullptr;
}

IID OutInterfaceId(const TMethodDescription& m, size_t index, void** argv, const TArgShape* shapes) {
    const TParam& p = m.Params[index];
    // An IID argument of the call takes precedence; without one, the interface named in the
    // description supplies its own. Both sides work it out from their own arguments, so no IID is
    // added to the answer.
    if (p.IidParam >= 0 && size_t(p.IidParam) < m.Params.size()) {
        const int at = p.IidParam;
        // At depth 0 the entry in argv points straight at the GUID; otherwise it points at a
        // pointer to it, which may be null.
        if (shapes[at].Depth == 0) return *static_cast<const GUID*>(argv[at]);
        const auto* g = *static_cast<const GUID* const*>(argv[at]);
        if (!g) throw TNotCarried("no IID");
        return *g;
    }
    const TInterfaceDescription* d = FindInterfaceDescriptionByName(p.Type);
    if (!d) throw TNotCarried(std::string("interface ") + p.Type);
    return d->Iid;
}

// ---- the calling side ---------------------------------------------------

void EncodeRequest(TWriter& w, const TMethodDescription& m, const TArgShape* shapes, void** argv) {
    // A by-value count of 3 with an in array goes out as the value 3, then for the array a
    // presence byte of 1, the count 3 again and three elements. TServedCall::Decode compares the
    // two counts.
    for (size_t i = 0; i < m.Params.size(); ++i) {
        const TParam& p = m.Params[i];
        const TArgShape& s = shapes[i];
        void* a = argv[i];
        if (p.Direction == TDirection::In && !p.IsArray && s.Depth == 0) {
            EncodeElement(w, p, a, s.ElemSize, nullptr, nullptr);
            continue;
        }
        void* ptr = *static_cast<void**>(a);
        // Arguments not taken by the branch above are pointers and start with a presence byte. A
        // null one ends there, and the server hands the method a null as well.
        w.U8(ptr != nullptr);
        if (!ptr) continue;
        if (p.Direction == TDirection::Out) {
            // No contents are sent for an out parameter. For an array in the caller's memory the
            // server needs the number of elements there is room for, so that it can allocate a
            // buffer of that size.
            if (p.IsArray && s.Depth == 1) w.U32(uint32_t(ArgScalar(m, shapes, argv, p.SizeParam)));
            continue;
        }
        if (p.IsArray) {
            const uint64_t n = ArgScalar(m, shapes, argv, p.SizeParam);
            if (n > UINT32_MAX) throw TNotCarried("array too long");
            w.U32(uint32_t(n));
            for (uint64_t k = 0; k < n; ++k) EncodeElement(w, p, At(ptr, k, s.ElemSize), s.ElemSize, nullptr, nullptr);
        } else {
            EncodeElement(w, p, ptr, s.ElemSize, nullptr, nullptr);
        }
    }
}

void DecodeAnswer(TReader& r, HRESULT hr, const TMethodDescription& m, const TArgShape* shapes, void** argv,
                  TInterfaceMapper& mapper) {
    // EncodeAnswer writes nothing for a failed call, so the reader is not used. Out texts,
    // interfaces and depth-two pointers become null, so the caller does not take leftover values
    // for memory to free; numbers and caller arrays stay as they were.
    if (FAILED(hr)) {
        for (size_t i = 0; i < m.Params.size(); ++i) {
            const TParam& p = m.Params[i];
            const TArgShape& s = shapes[i];
            if (p.Direction != TDirection::Out) continue;
            void* ptr = *static_cast<void**>(argv[i]);
            if (!ptr) continue;
            if (s.Depth == 2 || (!p.IsArray && (p.Kind == TParamKind::Text || p.Kind == TParamKind::Interface)))
                *static_cast<void**>(ptr) = nullptr;
        }
        return;
    }
    struct TCheck {
        size_t Index;
        uint32_t Count;
    };
    // The count of a returned array may be a later out parameter not yet decoded, so the
    // comparisons are collected and made after the loop.
    std::vector<TCheck> checks;
    for (size_t i = 0; i < m.Params.size(); ++i) {
        const TParam& p = m.Params[i];
        const TArgShape& s = shapes[i];
        if (!IsOut(p)) continue;
        void* ptr = *static_cast<void**>(argv[i]);
        if (!ptr) continue;
        IID iid{};
        if (p.Kind == TParamKind::Interface) iid = OutInterfaceId(m, i, argv, shapes);
        if (s.Depth == 1 && !p.IsArray) {
            if (p.Direction == TDirection::InOut && p.Kind == TParamKind::Struct) {
                // The caller keeps its own texts; only the resolved time comes back.
                if (std::strcmp(p.Type, "OPCHDA_TIME") != 0) throw TNotCarried("an in/out structure");
                // Decoded into a local because overwriting the caller's structure would lose its
                // szTime pointer. After the time is copied, the text that came with the answer is
                // freed.
                OPCHDA_TIME answer;
                DecodeElement(r, p, &answer, s.ElemSize, nullptr, nullptr);
                static_cast<OPCHDA_TIME*>(ptr)->ftTime = answer.ftTime;
                FreeElement(p, &answer, s.ElemSize);
                continue;
            }
            std::memset(ptr, 0, s.ElemSize);
            DecodeElement(r, p, ptr, s.ElemSize, &iid, &mapper);
        } else if (s.Depth == 1) {
            const uint32_t n = r.U32();
            // The array is the caller's own memory, so the number sent is checked against its size
            // parameter before anything is written. Elements past n keep their old contents.
            if (n > ArgScalar(m, shapes, argv, p.SizeParam)) throw TMalformedFrame("more elements than room");
            for (uint32_t k = 0; k < n; ++k) {
                std::memset(At(ptr, k, s.ElemSize), 0, s.ElemSize);
                DecodeElement(r, p, At(ptr, k, s.ElemSize), s.ElemSize, &iid, &mapper);
            }
        } else {
            *static_cast<void**>(ptr) = nullptr;
            // A presence byte of 0 means the method returned no block, and the caller's pointer
            // stays null.
            if (!r.U8()) continue;
            const uint32_t n = p.IsArray ? r.Count(1) : 1;
            // An empty array still gets a block of one zeroed element, so the caller can tell it
            // from a missing one and frees it in the usual way.
            void* block = TaskZeroed(std::max<uint32_t>(n, 1), s.ElemSize);
            *static_cast<void**>(ptr) = block;
            for (uint32_t k = 0; k < n; ++k) DecodeElement(r, p, At(block, k, s.ElemSize), s.ElemSize, &iid, &mapper);
            if (p.IsArray) checks.push_back({i, n});
        }
    }
    for (const auto& c : checks)
        if (c.Count != ArgScalar(m, shapes, argv, m.Params[c.Index].SizeParam))
            throw TMalformedFrame("an array other than its count");
    // Leftover bytes mean that the two ends disagree about the layout, so the values already read
    // cannot be relied on either.
    if (r.Left()) throw TMalformedFrame("bytes after the answer");
}

// ---- the serving side -----------------------------------------------------

TServedCall::TServedCall(const TMethodDescription& m, const TArgShape* shapes)
    : m_(m), shapes_(shapes), args_(m.Params.size()), argv_(m.Params.size() + 1, nullptr) {
    // The entries point into the elements of args_, so args_ must not be resized from here on. The
    // extra entry in argv_ keeps it non-empty for a method without parameters.
    for (size_t i = 0; i < args_.size(); ++i) argv_[i] = args_[i].Slot;
}

// The serving side's counterpart of ArgScalar. It reads the buffer the method was given, so after
// the call it returns the out counts the method wrote. An absent argument reads as 0.
uint64_t TServedCall::ScalarValue(size_t index) const {
    const TArgShape& s = shapes_[index];
    if (s.Depth == 0) return ReadScalar(args_[index].Slot, s.ElemSize);
    return args_[index].Buffer ? ReadScalar(args_[index].Buffer, s.ElemSize) : 0;
}

void TServedCall::Decode(TReader& r) {
    for (size_t i = 0; i < m_.Params.size(); ++i) {
        const TParam& p = m_.Params[i];
        const TArgShape& s = shapes_[i];
        TArg& a = args_[i];
        if (p.Direction == TDirection::In && !p.IsArray && s.Depth == 0) {
            if (s.ElemSize > sizeof a.Slot) throw TNotCarried("a large value");
            // Set before decoding, so the destructor also releases a by-value argument.
            a.Present = true;
            DecodeElement(r, p, a.Slot, s.ElemSize, nullptr, nullptr);
            continue;
        }
        a.Present = r.U8() != 0;
        if (!a.Present) continue;
        // The method receives the address of Inner and stores its allocated block there. Nothing
        // else was sent for such a parameter.
        if (s.Depth == 2) {
            if (p.Direction != TDirection::Out) throw TMalformedFrame("an in value of two levels");
            *reinterpret_cast<void**>(a.Slot) = &a.Inner;
            continue;
        }
        size_t count = 1;
        if (p.IsArray) {
            // For an in array the remaining bytes limit the count. The room of an out array has no
            // bytes behind it to check against, so kMaxCallerArray, 1,048,576 elements, bounds the
            // allocation instead.
            count = p.Direction == TDirection::Out ? r.U32() : r.Count(1);
            if (p.Direction == TDirection::Out && count > kMaxCallerArray) throw TMalformedFrame("too many elements");
        }
        // At least one element is allocated, so an empty but present array reaches the method as a
        // non-null pointer. The zero fill lets the destructor pass over elements that were not
        // filled.
        a.Buffer = std::calloc(std::max<size_t>(count, 1), s.ElemSize);
        if (!a.Buffer) throw std::bad_alloc();
        a.Count = count;
        *reinterpret_cast<void**>(a.Slot) = a.Buffer;
        if (p.Direction == TDirection::Out) continue;
        for (size_t k = 0; k < count; ++k) DecodeElement(r, p, At(a.Buffer, k, s.ElemSize), s.ElemSize, nullptr, nullptr);
    }
    if (r.Left()) throw TMalformedFrame("bytes after the call");
    // Runs as a second pass because a count parameter may follow its array. SizeParam is used as
    // an index unchecked here, so the description must satisfy DescriptionProblems.
    for (size_t i = 0; i < m_.Params.size(); ++i) {
        const TParam& p = m_.Params[i];
        if (!p.IsArray || !args_[i].Buffer) continue;
        // An out count has no value until the method has run, so there is nothing to compare yet.
        if (m_.Params[p.SizeParam].Direction == TDirection::Out) continue;
        if (args_[i].Count != ScalarValue(size_t(p.SizeParam))) throw TMalformedFrame("an array other than its count");
    }
}

void TServedCall::EncodeAnswer(TWriter& w, HRESULT hr, TInterfaceMapper& mapper) {
    answered_ = true;
    succeeded_ = SUCCEEDED(hr);
    // The answer to a failed call has no bytes, matching the early return in DecodeAnswer.
    // Whatever the method left behind is still freed by the destructor.
    if (!succeeded_) return;
    for (size_t i = 0; i < m_.Params.size(); ++i) {
        const TParam& p = m_.Params[i];
        const TArgShape& s = shapes_[i];
        TArg& a = args_[i];
        // Writes nothing for an absent argument; the caller skips it too, since its own pointer is
        // null.
        if (!IsOut(p) || !a.Present) continue;
        IID iid{};
        if (p.Kind == TParamKind::Interface) iid = OutInterfaceId(m_, i, argv_.data(), shapes_);
        // Clearing the slot also keeps the destructor's FreeElement from releasing an interface
        // the export now holds.
        auto encode = [&](void* elem) {
            EncodeElement(w, p, elem, s.ElemSize, &iid, &mapper);
            // An exported interface's reference now belongs to the export.
            if (p.Kind == TParamKind::Interface) *static_cast<void**>(elem) = nullptr;
        };
        if (s.Depth == 1 && !p.IsArray) {
            encode(a.Buffer);
        } else if (s.Depth == 1) {
            size_t n = a.Count;
            // With room for 100 elements and a filled count of 3, three are sent. A filled count
            // of 200 is cut to 100, the size of the buffer.
            if (p.FilledParam >= 0) n = std::min<uint64_t>(n, ScalarValue(size_t(p.FilledParam)));
            w.U32(uint32_t(n));
            for (size_t k = 0; k < n; ++k) encode(At(a.Buffer, k, s.ElemSize));
        } else {
            w.U8(a.Inner != nullptr);
            if (!a.Inner) continue;
            // Read after the method has run, so a count it returned through another out parameter
            // is already known.
            const uint64_t n = p.IsArray ? ScalarValue(size_t(p.SizeParam)) : 1;
            if (p.IsArray) w.U32(uint32_t(n));
            for (uint64_t k = 0; k < n; ++k) encode(At(a.Inner, k, s.ElemSize));
        }
    }
}

void TServedCall::FreeInner(size_t i) {
    const TParam& p = m_.Params[i];
    TArg& a = args_[i];
    if (!a.Inner) return;
    // Takes the count from another argument's slot or buffer, so this must run while those buffers
    // still exist.
    const uint64_t n = p.IsArray ? ScalarValue(size_t(p.SizeParam)) : 1;
    for (uint64_t k = 0; k < n; ++k) FreeElement(p, At(a.Inner, k, shapes_[i].ElemSize), shapes_[i].ElemSize);
    CoTaskMemFree(a.Inner);
    a.Inner = nullptr;
}

// Three kinds of memory end here: Inner blocks from the task allocator, by-value arguments held in
// their slots, and buffers from calloc. The elements are freed before the memory that contains
// them.
TServedCall::~TServedCall() {
    // Depth-two blocks first: their counts may be in other parameters.
    for (size_t i = 0; i < args_.size(); ++i) FreeInner(i);
    for (size_t i = 0; i < args_.size(); ++i) {
        const TParam& p = m_.Params[i];
        const TArgShape& s = shapes_[i];
        TArg& a = args_[i];
        if (p.Direction == TDirection::In && !p.IsArray && s.Depth == 0) {
            if (a.Present) FreeElement(p, a.Slot, s.ElemSize);
            continue;
        }
        // Absent and depth-two arguments have no buffer; the latter were handled by FreeInner.
        if (!a.Buffer) continue;
        // Covers in values that were decoded as well as out values the method wrote into the
        // buffer, including those of a call that failed.
        for (size_t k = 0; k < a.Count; ++k) FreeElement(p, At(a.Buffer, k, s.ElemSize), s.ElemSize);
        std::free(a.Buffer);
    }
}

}  // namespace com::transport
