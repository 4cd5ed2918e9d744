/*
 * Checks the value types of the COM layer: GUID text, HRESULT names, the task allocator, BSTR
 * strings and VARIANT copies and conversions. The allocator and BSTR tests work on counters that
 * outlive a single test, so the live counts are compared with a baseline taken at the start and
 * not with zero. A test that left a block or string behind would still pass its value checks, and
 * the closing count comparison is what shows the leak.
 */
#include <gtest/gtest.h>

#include "com/Bstr.h"
#include "com/Guid.h"
#include "com/HResult.h"
#include "com/TaskAllocator.h"
#include "com/Variant.h"

using namespace com;

namespace {
// Data1 and Data2 begin with zero digits, so a formatter that drops padding gives a shorter text.
constexpr GUID kSample{0x0A1B2C3D, 0x00E5, 0xF607, {0x18, 0x29, 0x3A, 0x4B, 0x5C, 0x6D, 0x7E, 0x8F}};
}

TEST(Guid, BothTextFormsPadWithZeros) {
    EXPECT_EQ(GuidToLowerText(kSample), "{0a1b2c3d-00e5-f607-1829-3a4b5c6d7e8f}");
    EXPECT_EQ(GuidToRegistryText(kSample), "{0A1B2C3D-00E5-F607-1829-3A4B5C6D7E8F}");
}

TEST(Guid, ParsesEitherCaseAndRefusesOtherShapes) {
    EXPECT_EQ(GuidFromText("{0a1b2c3d-00e5-f607-1829-3a4b5c6d7e8f}"), kSample);
    EXPECT_EQ(GuidFromText(u"{0A1B2C3D-00E5-F607-1829-3A4B5C6D7E8F}"), kSample);
    // In order: empty, no braces, one digit short, a digit outside hex, and a missing dash. The
    // last has an extra digit at the end that keeps the length at 38, so a length check alone
    // would let it through.
    for (const char* bad : {"", "0A1B2C3D-00E5-F607-1829-3A4B5C6D7E8F", "{0A1B2C3D-00E5-F607-1829-3A4B5C6D7E8}",
                            "{0A1B2C3D-00E5-F607-1829-3A4B5C6D7E8G}", "{0A1B2C3D00E5-F607-1829-3A4B5C6D7E8F0}"})
        EXPECT_FALSE(GuidFromText(bad)) << bad;
}

TEST(Guid, NewGuidsDifferAndCarryVersionFour) {
    GUID a = CoCreateGuid(), b = CoCreateGuid();
    EXPECT_FALSE(a == b);
    // The top four bits of Data3 hold the version, and the top two bits of Data4[0] must be binary
    // 10, the variant.
    EXPECT_EQ(a.Data3 >> 12, 4);
    EXPECT_EQ(a.Data4[0] & 0xC0, 0x80);
}

TEST(HResult, NamesAndTexts) {
    EXPECT_EQ(HResultName(E_FAIL), "E_FAIL");
    EXPECT_EQ(HResultName(OPC_E_BADRIGHTS), "OPC_E_BADRIGHTS");
    // A code without a known name falls back to its hex digits, while its text stays empty.
    EXPECT_EQ(HResultName(MakeHResult(0x80001234)), "0x80001234");
    EXPECT_FALSE(HResultText(OPC_E_UNKNOWNITEMID).empty());
    EXPECT_TRUE(HResultText(MakeHResult(0x80001234)).empty());
}

TEST(TaskAllocator, InjectedFailuresAndLiveCount) {
    int64_t before = TaskAllocLiveBlocks();
    // One allocation succeeds, the next two fail, then allocation works again. TaskAllocText uses
    // up the second failure, so it draws on the same count as CoTaskMemAlloc.
    InjectTaskAllocFailures(1, 2);
    void* first = CoTaskMemAlloc(8);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(CoTaskMemAlloc(8), nullptr);
    EXPECT_EQ(TaskAllocText(u"x"), nullptr);
    void* after = CoTaskMemAlloc(8);
    EXPECT_NE(after, nullptr);
    EXPECT_EQ(TaskAllocLiveBlocks(), before + 2);
    CoTaskMemFree(first);
    CoTaskMemFree(after);
    EXPECT_EQ(TaskAllocLiveBlocks(), before);
    // SIZE_MAX / 4 elements of 8 bytes need about twice SIZE_MAX bytes, so the product does not
    // fit size_t and the result must be null.
    EXPECT_EQ(TaskAllocArray<uint64_t>(SIZE_MAX / 4), nullptr);
}

TEST(Bstr, LengthPrefixAndNull) {
    // SysAllocString stops at the first zero and gives length 2; SysAllocStringLen takes the count
    // and keeps the inner zero.
    BSTR text = SysAllocString(u"ab\0c");
    EXPECT_EQ(SysStringLen(text), 2u);
    BSTR withZero = SysAllocStringLen(u"ab\0c", 4);
    EXPECT_EQ(SysStringLen(withZero), 4u);
    // Index 4 is the terminator behind the four counted characters.
    EXPECT_EQ(withZero[4], 0);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysAllocString(static_cast<const OLECHAR*>(nullptr)), nullptr);
    SysFreeString(text);
    SysFreeString(withZero);
    SysFreeString(nullptr);
}

TEST(Variant, CopyAndClearOwnTheirText) {
    int64_t before = BstrLiveCount();
    VARIANT a, b;
    a.vt = VT_BSTR;
    a.bstrVal = SysAllocString(u"text");
    ASSERT_EQ(VariantCopy(&b, &a), S_OK);
    // Different pointers mean b has its own text, so clearing a leaves b usable.
    EXPECT_NE(a.bstrVal, b.bstrVal);
    EXPECT_EQ(std::u16string(b.bstrVal), u"text");
    VariantClear(&a);
    EXPECT_EQ(a.vt, VT_EMPTY);
    // Copying a variant onto itself must neither leak its text nor free it twice; either would
    // upset the final count.
    ASSERT_EQ(VariantCopy(&b, &b), S_OK);
    VariantClear(&b);
    EXPECT_EQ(BstrLiveCount(), before);
}

TEST(Variant, ChangeTypeConvertsScalarsAndRefusesOverflow) {
    struct TCase {
        VARTYPE From;
        int64_t Value;
        VARTYPE To;
        HRESULT Result;
        int64_t Expected;
    };
    // The refused numbers lie just outside their target: 256 is above 255, and -129 is below -128.
    // A boolean true is -1 as a number, and any non-zero number such as 7 becomes VARIANT_TRUE.
    const TCase cases[] = {
        {VT_I4, 200, VT_UI1, S_OK, 200},           {VT_I4, 256, VT_UI1, DISP_E_OVERFLOW, 0},
        {VT_I4, -1, VT_UI4, DISP_E_OVERFLOW, 0},   {VT_I8, -129, VT_I1, DISP_E_OVERFLOW, 0},
        {VT_I2, -128, VT_I1, S_OK, -128},          {VT_BOOL, -1, VT_I4, S_OK, -1},
        {VT_I4, 7, VT_BOOL, S_OK, VARIANT_TRUE},   {VT_I4, 5, VT_UNKNOWN, DISP_E_TYPEMISMATCH, 0},
    };
    for (const auto& c : cases) {
        VARIANT in, out;
        in.vt = c.From;
        in.llVal = c.Value;
        // The value members share storage, so the member that matches the type is written last.
        if (c.From == VT_I4) in.llVal = int32_t(c.Value), in.lVal = int32_t(c.Value);
        if (c.From == VT_I2) in.iVal = int16_t(c.Value);
        if (c.From == VT_BOOL) in.boolVal = int16_t(c.Value);
        EXPECT_EQ(VariantChangeType(&out, &in, c.To), c.Result) << c.From << "->" << c.To;
        if (c.Result != S_OK) continue;
        int64_t got = c.To == VT_UI1 ? out.bVal : c.To == VT_I1 ? out.cVal : c.To == VT_BOOL ? out.boolVal : out.lVal;
        EXPECT_EQ(got, c.Expected);
    }
}

TEST(Variant, ChangeTypeThroughText) {
    VARIANT in, out;
    in.vt = VT_R8;
    in.dblVal = 2.5;
    ASSERT_EQ(VariantChangeType(&out, &in, VT_BSTR), S_OK);
    EXPECT_EQ(std::u16string(out.bstrVal), u"2.5");
    VARIANT back;
    ASSERT_EQ(VariantChangeType(&back, &out, VT_R4), S_OK);
    EXPECT_EQ(back.fltVal, 2.5f);
    VARIANT big;
    big.vt = VT_R8;
    // 9.3e18 is above the signed 64-bit maximum of about 9.22e18 but below the unsigned one of
    // about 1.84e19.
    big.dblVal = 9.3e18;
    EXPECT_EQ(VariantChangeType(&back, &big, VT_I8), DISP_E_OVERFLOW);
    EXPECT_EQ(VariantChangeType(&back, &big, VT_UI8), S_OK);
    // out still owns the text "2.5"; it must be released before the pointer is overwritten.
    VariantClear(&out);
    out.vt = VT_BSTR;
    out.bstrVal = SysAllocString(u"12x");
    EXPECT_EQ(VariantChangeType(&back, &out, VT_I4), DISP_E_TYPEMISMATCH);
    VariantClear(&out);
}
