#pragma once
// The lists a build fills besides the model: one line per tag for the
// run-time view, the historized served tags for OPC HDA, and what each
// tag's record is bound to on the serving side. Emptied and refilled by
// every build; read by the other threads only while no build runs.
#include <cstdint>
#include <string>
#include <vector>

namespace qrv {

struct _ZaprosFT;

// Rows of the OPC DA value cache: served tags past it have no DA row.
inline constexpr int kDACacheRows = 90000;

// One line of RunTimeTagList: "full name=value,quality,time" and its
// record.
struct TRunTimeTagLine {
    std::string Text;
    _ZaprosFT* Record = nullptr;
};

// The serving side of one tag's record.
struct TTagBinding {
    _ZaprosFT* Record = nullptr;
    uint16_t VarType = 0;
    int32_t AccessRights = 3;
    int ViewRow = -1;
    // Visible tags are served by every interface; by OPC DA only when they
    // have a row of its cache.
    bool Served = false;
    int DARow = -1;  // -1: no OPC DA row
    std::string NodeIdText;
    int IECPoint = -1;
    bool IECCause = false;
    bool IECWrite = false;
};

struct THDATagLine {
    std::string FullName;
    _ZaprosFT* Record = nullptr;
};

struct TRunTimeLists {
    std::vector<TRunTimeTagLine> RunTimeTagList;
    std::vector<THDATagLine> HDATagList;
    // By ViewRow.
    std::vector<TTagBinding> Bindings;

    void Clear() {
        RunTimeTagList.clear();
        HDATagList.clear();
        Bindings.clear();
    }
};

}  // namespace qrv
