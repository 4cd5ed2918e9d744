/*
 * Checks how a text written to a record becomes a typed value, and how the former value, text,
 * quality and time move to the Prev fields. The tests go from one type through conversion limits
 * and a table of types to the reset of whole binding lists. Records are plain locals, and the
 * lists only point to them.
 */
#include "runtime/DATagValues.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/ZaprosFT.h"
#include "runtime/TagTypes.h"

namespace qrv {
namespace {

TEST(DATagValuesTest, TextBecomesTheValueOfTheVariantType) {
    _ZaprosFT r;
    r.ValueText = "old";
    r.Quality = 192;
    SetDATagValue(r, VarType::I4, "-17", 0);
    EXPECT_EQ(r.ValueInt32, -17);
    EXPECT_EQ(r.PrevValueText, "old");
    EXPECT_EQ(r.PrevQuality, 192);
    EXPECT_EQ(r.Quality, 0);
    EXPECT_EQ(r.ValueText, "-17");
    EXPECT_NE(r.TimeStamp.dwHighDateTime, 0u);
    // Text that is no number leaves ValueInt32 at -17, yet ValueText still takes "abc" and the
    // previous value is still moved, so PrevInt32 becomes -17 too.
    SetDATagValue(r, VarType::I4, "abc", 0);
    EXPECT_EQ(r.ValueInt32, -17);
    EXPECT_EQ(r.PrevInt32, -17);
    EXPECT_EQ(r.ValueText, "abc");
}

TEST(DATagValuesTest, Types) {
    _ZaprosFT r;
    SetDATagValue(r, VarType::Bool, "true", 0);
    EXPECT_EQ(r.ValueBool, 1);
    SetDATagValue(r, VarType::Bool, "0", 0);
    EXPECT_EQ(r.ValueBool, 0);
    // Any non-zero number counts as true and is stored as 1, not as 5.
    SetDATagValue(r, VarType::Bool, "5", 0);
    EXPECT_EQ(r.ValueBool, 1);
    SetDATagValue(r, VarType::R8, "2.5", 0);
    EXPECT_DOUBLE_EQ(r.ValueDouble, 2.5);
    SetDATagValue(r, VarType::R4, "1.25", 0);
    EXPECT_FLOAT_EQ(r.ValueFloat, 1.25f);
    SetDATagValue(r, VarType::BStr, "текст", 0);
    EXPECT_EQ(r.ValueString, u"текст");
    // The largest unsigned and the smallest signed 64-bit values would be lost if the conversion
    // went through a double or the wrong signedness.
    SetDATagValue(r, VarType::UI8, "18446744073709551615", 0);
    EXPECT_EQ(r.ValueUInt64, UINT64_MAX);
    SetDATagValue(r, VarType::I8, "-9223372036854775808", 0);
    EXPECT_EQ(r.ValueInt64, INT64_MIN);
    // I2 is not converted: ValueInt16 keeps the 3 put there by hand.
    r.ValueInt16 = 3;
    SetDATagValue(r, VarType::I2, "9", 0);
    EXPECT_EQ(r.ValueInt16, 3);
}

TEST(DATagValuesTest, EveryVariantTypeKeepsItsPreviousValue) {
    struct Case {
        uint16_t varType;
        // Brings each type's Prev field to a double so that one comparison serves all; the string
        // case gives 1.0 only for the text "1".
        std::function<double(const _ZaprosFT&)> previous;
    };
    const Case cases[] = {
        {VarType::Bool, [](const _ZaprosFT& r) { return double(r.PrevBool); }},
        {VarType::I4, [](const _ZaprosFT& r) { return double(r.PrevInt32); }},
        {VarType::UI4, [](const _ZaprosFT& r) { return double(r.PrevUInt32); }},
        {VarType::I1, [](const _ZaprosFT& r) { return double(r.PrevSByte); }},
        {VarType::UI1, [](const _ZaprosFT& r) { return double(r.PrevByte); }},
        {VarType::R4, [](const _ZaprosFT& r) { return double(r.PrevFloat); }},
        {VarType::R8, [](const _ZaprosFT& r) { return r.PrevDouble; }},
        {VarType::Date, [](const _ZaprosFT& r) { return r.PrevDate; }},
        {VarType::BStr, [](const _ZaprosFT& r) { return r.PrevString == u"1" ? 1.0 : 0.0; }},
        {VarType::I8, [](const _ZaprosFT& r) { return double(r.PrevInt64); }},
        {VarType::UI8, [](const _ZaprosFT& r) { return double(r.PrevUInt64); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.varType);
        _ZaprosFT r;
        // Writing 1 and then 0 tells the previous field from the current one: it must read 1 after
        // the second write. The record is new for each type, so nothing carries over from the case
        // before.
        SetDATagValue(r, c.varType, "1", 192);
        const win::FILETIME first = r.TimeStamp;
        SetDATagValue(r, c.varType, "0", 192);
        EXPECT_EQ(c.previous(r), 1.0);
        EXPECT_EQ(win::FileTimeToUInt64(r.PrevTimeStamp), win::FileTimeToUInt64(first));
    }
}

TEST(DATagValuesTest, ResetSetsEveryListedRecord) {
    _ZaprosFT a, b;
    a.ValueInt32 = 5;
    b.ValueDouble = 4;
    TRunTimeLists lists;
    for (auto [record, type] : {std::pair{&a, VarType::I4}, std::pair{&b, VarType::R8}}) {
        TTagBinding binding;
        // The binding holds a bare pointer, so the records must outlive the lists.
        binding.Record = record;
        binding.VarType = type;
        lists.Bindings.push_back(binding);
    }
    // Both resets go through the bindings and differ in quality: this one leaves
    // kQualityNeverRead, the other 0. The values are zeroed by the type named in the binding.
    ResetDATagValuesUnset(lists);
    EXPECT_EQ(a.ValueInt32, 0);
    EXPECT_EQ(a.Quality, kQualityNeverRead);
    EXPECT_DOUBLE_EQ(b.ValueDouble, 0);
    ResetDATagValues(lists);
    EXPECT_EQ(b.Quality, 0);
}

}  // namespace
}  // namespace qrv
