#pragma once
// The OPC DA value cache: one row per served tag, exchanged with the kit,
// and the kit's tag identifier of each row. Guarded by the distribution's
// ValueLock.
#include <vector>

#include "lightopc/LightOpc.h"
#include "runtime/RunTimeLists.h"

namespace qrv::serving {

struct TDAValueCache {
    TDAValueCache() : TagIds(kDACacheRows), Rows(kDACacheRows) {}
    ~TDAValueCache() { ClearAll(); }
    TDAValueCache(const TDAValueCache&) = delete;
    TDAValueCache& operator=(const TDAValueCache&) = delete;

    // Every row released and zero.
    void ClearAll() {
        for (auto& row : Rows) ClearRow(row);
    }
    static void ClearRow(lightopc::loTagValue& row) {
        com::VariantClear(&row.tvValue);
        row = lightopc::loTagValue();
    }

    std::vector<lightopc::loTagId> TagIds;
    std::vector<lightopc::loTagValue> Rows;
};

}  // namespace qrv::serving
