// The kit's callbacks: client writes into the write dispatch, reads, and
// item activations counted for the node threads.
#include <cstdlib>

#include "com/Bstr.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Teg.h"
#include "runtime/RuntimeContext.h"
#include "runtime/WriteDispatch.h"
#include "serving/da/OPCTHR.h"
#include "win/TextCodec.h"

namespace qrv::serving {

using namespace com;
using namespace lightopc;

namespace {

// The item of a pair: its CTag, or null for a pair the kit should not have
// sent (no identifier, a handle out of range).
CTag* ItemOf(TDAServerContext& context, const loTagPair& pair) {
    // A handle is the item's index plus one, as CreateDAItems passes it to the kit, so 0 stands
    // for no item and the subtraction below cannot wrap.
    if (pair.tpTi == 0 || pair.tpRt == 0) return nullptr;
    size_t index = pair.tpRt - 1;
    // CreatedItems grows as items are added and returns to 0 when the service is released. With
    // three created items the handles 1 to 3 give the indexes 0 to 2, and handle 4 gives null.
    if (int64_t(index) >= context.CreatedItems) return nullptr;
    return &context.Items[index];
}

// The tag is looked up by name on each call, so a null result has to be expected; both callers
// check for it.
TTeg* TagOf(TDAServerContext& context, const CTag& item) {
    return context.Core.Registries.FindTagByName(win::Utf16ToUtf8(item.ItemName));
}

// The item error of a refused write.
HRESULT ItemError(TWriteRefusal refusal) {
    switch (refusal) {
        case TWriteRefusal::None: return S_OK;
        case TWriteRefusal::Rights: return OPC_E_BADRIGHTS;
        case TWriteRefusal::Off: return E_FAIL;
        case TWriteRefusal::Range: return OPC_E_RANGE;
    }
    return E_FAIL;
}

// The write dispatch's kind and value of a client's VARIANT; false for a
// type it does not take.
bool WriteValueOf(const VARIANT& v, int& code, TDAWriteValue& value) {
    // The code tells the dispatch which member of the value is filled. Narrow integers widen to 32
    // bits: a VT_I1 of -5 becomes Signed with Int32 -5, and a VT_UI1 of 200 becomes Unsigned with
    // UInt32 200.
    switch (v.vt) {
        case VT_BOOL: code = DAWriteCode::Bool, value.Bool = v.boolVal != 0; return true;
        case VT_I1: code = DAWriteCode::Signed, value.Int32 = v.cVal; return true;
        case VT_UI1: code = DAWriteCode::Unsigned, value.UInt32 = v.bVal; return true;
        case VT_I2: code = DAWriteCode::Signed, value.Int32 = v.iVal; return true;
        case VT_UI2: code = DAWriteCode::Unsigned, value.UInt32 = v.uiVal; return true;
        case VT_I4: code = DAWriteCode::Signed, value.Int32 = v.lVal; return true;
        case VT_UI4: code = DAWriteCode::Unsigned, value.UInt32 = v.ulVal; return true;
        case VT_I8: code = DAWriteCode::Int64, value.Int64 = v.llVal; return true;
        case VT_UI8: code = DAWriteCode::UInt64, value.UInt64 = v.ullVal; return true;
        case VT_R4: code = DAWriteCode::Float, value.Float = v.fltVal; return true;
        case VT_R8: code = DAWriteCode::Double, value.Double = v.dblVal; return true;
        // A date travels in the same member as VT_R8; only the code tells the two apart.
        case VT_DATE: code = DAWriteCode::Date, value.Double = v.date; return true;
        case VT_BSTR:
            code = DAWriteCode::Text;
            // A null BSTR is a valid empty string, for which SysStringLen gives 0. The length
            // comes from the BSTR itself, so a zero character inside the text does not end it.
            value.Text = win::Utf16ToUtf8(std::u16string_view(v.bstrVal ? v.bstrVal : u"", SysStringLen(v.bstrVal)));
            return true;
        default: return false;
    }
}

// The item's row shows the written value at once.
void ShowWrittenValue(TDAServerContext& context, size_t index, const VARIANT& value) {
    // WriteTags calls this with WriteTagsLock held, so the order is WriteTagsLock first, then
    // ValueLock.
    win::CriticalSectionLock lock(context.ValueLock);
    loTagValue& row = context.Cache.Rows[index];
    // VariantCopy frees what the row held and duplicates a string, so the row owns its value apart
    // from the client's.
    VariantCopy(&row.tvValue, &value);
    row.tvTi = context.Cache.TagIds[index];
    row.tvErrorCode = S_OK;
    row.tvQuality = OPC_QUALITY_GOOD;
    row.tvTime = win::GetSystemTimeAsFileTime();
}

}  // namespace

// Each pair is judged on its own. The result turns 0 with the first accepted write, while one
// refusal is enough for S_FALSE in master: of three pairs with the second refused, two are
// written, errors[1] holds the reason and the call returns 0. Without a refusal master is left as
// it came.
int OPCTHR::WriteTags(TDAServerContext& context, const loCaller*, unsigned count, loTagPair* pairs,
                      VARIANT* values, HRESULT* errors, HRESULT* master) {
    win::CriticalSectionLock writeLock(context.Core.WriteTagsLock);
    int result = 1;
    bool anyRefused = false;
    for (unsigned k = 0; k < count; ++k) {
        CTag* item = ItemOf(context, pairs[k]);
        if (!item) continue;
        TTeg* tag = TagOf(context, *item);
        int code = 0;
        TDAWriteValue value;
        // The first step that fails sets the item error and the later ones are skipped, so the
        // dispatch sees only a known tag with a converted value.
        HRESULT error = tag ? S_OK : E_FAIL;
        if (error == S_OK && !WriteValueOf(values[k], code, value)) error = OPC_E_BADTYPE;
        if (error == S_OK) error = ItemError(SetWriteTagsFromDA(tag, code, value));
        if (error != S_OK) {
            errors[k] = error;
            anyRefused = true;
            continue;
        }
        ShowWrittenValue(context, pairs[k].tpRt - 1, values[k]);
        errors[k] = S_OK;
        result = 0;
    }
    if (anyRefused) *master = S_FALSE;
    return result;
}

int OnDAWriteTags(const loCaller* caller, unsigned count, loTagPair* pairs, VARIANT* values, HRESULT* errors,
                  HRESULT* master, LCID) {
    // CreateService binds the context to the service, which is how a callback without a user
    // pointer finds its server.
    TDAServerContext* context = ContextOfService(caller->ca_se);
    if (!context) return 1;
    // While the server is stopped or out of run mode the whole call is answered before any pair is
    // looked at.
    if (context->DAStoppedFlag || !context->Core.Shell.RunModeActive) {
        *master = S_FALSE;
        return 0;
    }
    if (!context->ThreadExists) return 1;
    // No exception may leave a function that the kit calls, so a failure such as a lack of memory
    // during text conversion becomes the result 1.
    try {
        return OPCTHR::WriteTags(*context, caller, count, pairs, values, errors, master);
    } catch (...) {
        *master = S_FALSE;
        return 1;
    }
}

// No argument is touched and every request gets 1; the rows reach the kit through loCacheUpdate
// instead.
int OnDAReadTags(const loCaller*, unsigned, loTagPair*, VARIANT*, WORD*, FILETIME*, HRESULT*, HRESULT*, LCID) {
    return 1;
}

// The sign of the count gives the direction: 3 activates three pairs, -3 deactivates three.
void OnDAActivateTags(const loCaller* caller, int count, loTagPair* pairs) {
    TDAServerContext* context = ContextOfService(caller->ca_se);
    if (!context || !context->ThreadExists) return;
    const bool activation = count > 0;
    const bool publish = context->Core.Settings.OPCDANotActiveTags;
    for (int k = 0; k < std::abs(count); ++k) {
        CTag* item = ItemOf(*context, pairs[k]);
        TTeg* tag = item ? TagOf(*context, *item) : nullptr;
        if (!tag || !tag->Node) continue;
        // The lock covers the node's list, the count and the publication together, so that the
        // steps from and to zero are published in the order in which they happen.
        std::lock_guard lock(context->ActivationMutex);
        if (activation) {
            // Only the step from zero publishes, before the tag joins its node. Activating two
            // items publishes once, at the first; deactivating them takes the count from 2 to 1 to
            // 0 and publishes at the last.
            if (publish && context->ActiveDAItemCount == 0) PublishDAActivationState(context->Distribution, 0);
            tag->Node->AddActiveTag(tag);
            ++context->ActiveDAItemCount;
        } else {
            tag->Node->RemoveActiveTag(tag);
            if (--context->ActiveDAItemCount == 0 && publish) PublishDAActivationState(context->Distribution, 4);
        }
    }
}

}  // namespace qrv::serving
