#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "HostNotifications.h"
#include "LibraryServices.h"
#include "TestHost.h"
#include "com/HResult.h"

using namespace com;

namespace {

std::mutex tracesMutex;
std::vector<std::string> traces;

void RecordTrace(const char* text) {
    std::lock_guard lock(tracesMutex);
    traces.push_back(text);
}

std::vector<std::string> TakeTraces() {
    std::lock_guard lock(tracesMutex);
    return std::exchange(traces, {});
}

}  // namespace

TEST(LibraryServices, ErrorTextsComeFromTheLibraryThenTheComLayer) {
    EXPECT_EQ(hda::FormatErrorString(MakeHResult(0xC0040006)),
              "OPC_E_BADRIGHTS: The item's AccessRights do not allow the operation");
    EXPECT_EQ(hda::FormatErrorString(MakeHResult(0x0004000F)),
              "OPC_S_INUSE: The operation cannot be completed because the object still has references that exist");
    EXPECT_FALSE(HResultText(OPC_S_NODATA).empty());
    EXPECT_EQ(hda::FormatErrorString(OPC_S_NODATA), HResultText(OPC_S_NODATA));
    EXPECT_EQ(hda::FormatErrorString(MakeHResult(0x8ABC0001)), "<unknown error: 0x8ABC0001 -1967390719>");
}

TEST(LibraryServices, GuidAndInterfaceTexts) {
    const GUID id{0x00000ABC, 0x1, 0x2, {0xA, 0xB, 0xC, 0xD, 0xE, 0xF, 0x10, 0xFF}};
    EXPECT_EQ(hda::FormatGuid(id), "{00000abc-0001-0002-0a0b-0c0d0e0f10ff}");
    EXPECT_EQ(hda::DescribeInterfaceId(IID_IClassFactory), " IID_IClassFactory");
    const IID channelBuffer{0xD5F56B60, 0x593B, 0x101A, {0xB5, 0x69, 0x08, 0x00, 0x2B, 0x2D, 0xBF, 0x7A}};
    EXPECT_EQ(hda::DescribeInterfaceId(channelBuffer), " IID_IRpcChannelBuffer");
    EXPECT_EQ(hda::DescribeInterfaceId(IOPCHDA_Server::Iid), "");
}

TEST(LibraryServices, ClientTextsAreTaskAllocatorCopies) {
    const int64_t live = TaskAllocLiveBlocks();
    LPWSTR text = hda::ToWideString("Цех");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), u"Цех");
    EXPECT_EQ(TaskAllocLiveBlocks(), live + 1);
    CoTaskMemFree(text);
    EXPECT_EQ(hda::ToNarrowString(u"Цех"), "Цех");
    EXPECT_EQ(hda::ToNarrowString(nullptr), "");
    InjectTaskAllocFailures(0);
    EXPECT_EQ(hda::ToWideString("x"), nullptr);
    InjectTaskAllocFailures(-1);
}

class HdaTraceTest : public hdatest::THdaTest {};

TEST_F(HdaTraceTest, TracesReachTheHostCutTo999Bytes) {
    hda::SendEventMessage("not sent while off");
    EnableHDAEventMsgs(RecordTrace);
    hda::SendEventMessage(std::string(1200, 'x'));
    hda::SendEventMessage(std::string(998, 'y') + "ж");
    hda::SendCountMessage("HDAServer::AddRef", 3);
    EnableHDAEventMsgs(nullptr);
    hda::SendEventMessage("not sent once off");
    auto received = TakeTraces();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0], std::string(999, 'x'));
    EXPECT_EQ(received[1], std::string(998, 'y')) << "a character is never cut in two";
    EXPECT_EQ(received[2], "HDAServer::AddRef(3)");
}

TEST(DateConversion, FileTimesAndAutomationDatesMeet) {
    const auto time = [](uint16_t year, uint16_t month, uint16_t day, uint16_t hour) {
        FILETIME converted;
        EXPECT_TRUE(win::SystemTimeToFileTime({year, month, 0, day, hour, 0, 0, 0}, converted));
        return converted;
    };
    double date = -1;
    const FILETIME epoch = time(1899, 12, 30, 0);
    EXPECT_EQ(HDAConvertFileTimeToVBDate(&epoch, &date), 1);
    EXPECT_DOUBLE_EQ(date, 0.0);
    const FILETIME noon = time(2020, 1, 1, 12);
    EXPECT_EQ(HDAConvertFileTimeToVBDate(&noon, &date), 1);
    EXPECT_DOUBLE_EQ(date, 43831.5);
    FILETIME back;
    EXPECT_EQ(HDAConvertVBDateToFileTime(&date, &back), 1);
    EXPECT_EQ(hdatest::Ticks(back), hdatest::Ticks(noon));
    const double never = 1e9;
    EXPECT_EQ(HDAConvertVBDateToFileTime(&never, &back), 1);
    EXPECT_EQ(hdatest::Ticks(back), hdatest::Ticks(noon)) << "a date that does not convert changes nothing";
    EXPECT_EQ(HDAConvertFileTimeToVBDate(nullptr, &date), 0);
    EXPECT_EQ(HDAConvertVBDateToFileTime(&date, nullptr), 0);
}
