// The command file: encodings, member lookup and replacement, write-back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "CommandFileText.h"
#include "CommandParameters.h"
#include "ImportCommandFile.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::util;

// Checks the command file from raw bytes upwards: text decoding and encoding, then member access
// and saving through TImportCommandFile, then the functions that read or write a single value by
// path. The two constants spell the same word in UTF-8 and in Windows-1251, so the encoding cases
// can all expect one decoded text. The CommandFile tests write exact bytes into a temporary folder
// and compare the values found there or the whole file written back.
const std::string kCyrillicUtf8 = "\xD0\x9D\xD0\xB0\xD1\x81\xD0\xBE\xD1\x81";  // "Насос"
const std::string kCyrillic1251 = "\xCD\xE0\xF1\xEE\xF1";

struct EncodingCase {
    const char* name;
    std::string bytes;
    TTextEncoding encoding;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class CommandFileEncodings : public ::testing::TestWithParam<EncodingCase> {};

// Decoding strips the byte order mark and reports it as the encoding, and encoding puts it back.
// The text already ends in CRLF, so a second line end would break the round trip.
TEST_P(CommandFileEncodings, DecodeAndEncodeBackToTheSameBytes) {
    const auto& c = GetParam();
    const TDecodedText text = DecodeCommandFileText(c.bytes);
    EXPECT_EQ(text.encoding, c.encoding);
    EXPECT_EQ(text.utf8, "{\"a\":\"" + kCyrillicUtf8 + "\"}\r\n");
    EXPECT_EQ(EncodeCommandFileText(text.utf8, text.encoding), c.bytes);
}

// Bytes without a mark are taken as Windows-1251. The UTF-16 strings need an explicit length
// because a plain literal would end at its first zero byte: 2 bytes of mark plus 15 characters of
// 2 bytes make 32.
INSTANTIATE_TEST_SUITE_P(Marks, CommandFileEncodings, ::testing::Values(
    EncodingCase{"Windows1251", "{\"a\":\"" + kCyrillic1251 + "\"}\r\n", TTextEncoding::Windows1251},
    EncodingCase{"Utf8", "\xEF\xBB\xBF{\"a\":\"" + kCyrillicUtf8 + "\"}\r\n", TTextEncoding::Utf8},
    EncodingCase{"Utf16LE", std::string("\xFF\xFE{\0\"\0a\0\"\0:\0\"\0\x1D\x04\x30\x04\x41\x04\x3E\x04\x41\x04\"\0}\0\r\0\n\0", 32),
                 TTextEncoding::Utf16LE},
    EncodingCase{"Utf16BE", std::string("\xFE\xFF\0{\0\"\0a\0\"\0:\0\"\x04\x1D\x04\x30\x04\x41\x04\x3E\x04\x41\0\"\0}\0\r\0\n", 32),
                 TTextEncoding::Utf16BE}),
    [](const auto& info) { return info.param.name; });

TEST(CommandFileText, WritesEveryLineWithCrLfAndCharactersTheCodePageLacksAsQuestionMarks) {
    // A lone LF becomes CRLF, an existing CRLF is not doubled, and a last line without an end gets
    // one.
    EXPECT_EQ(EncodeCommandFileText("a\nb\r\nc", TTextEncoding::Windows1251), "a\r\nb\r\nc\r\n");
    // The euro sign has a place in the code page, 0x88. The other character takes three bytes in
    // UTF-8 but becomes a single question mark.
    EXPECT_EQ(EncodeCommandFileText("\xE2\x82\xAC x \xE4\xB8\xAD", TTextEncoding::Windows1251), "\x88 x ?\r\n");
}

class CommandFile : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes) {
        WriteWholeFile(path_, bytes);
        return path_;
    }
    TTempFolder dir_;
    // Initialised from dir_, which therefore has to be declared before it.
    std::string path_ = dir_ / "qrvparameters.prf";
};

TEST_F(CommandFile, FindsMembersInAnyCaseAndReplacesThemInPlaceUnderTheGivenKey) {
    Write("{\"command\":{\"NAME\":\"x\"},\"properties\":{\"maxgroupsizeread\":\"abc\",\"Other\":\"1\",\"Num\":5}}");
    TImportCommandFile file;
    ASSERT_EQ(file.Load(path_), TCommandFileLoad::Loaded);
    cJSON* properties = TImportCommandFile::Member(file.Root(), "Properties");
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(TImportCommandFile::Text(properties, "MaxGroupSizeRead"), "abc");
    // A member that is present but not a string gives an empty text, whereas an absent one gives
    // nullopt.
    EXPECT_EQ(TImportCommandFile::Text(properties, "num"), "");
    EXPECT_EQ(TImportCommandFile::Text(properties, "Missing"), std::nullopt);
    // Replace keeps the member's position but takes over the caller's spelling of the key. An
    // absent key gives false and is not added, as the saved text shows.
    EXPECT_TRUE(TImportCommandFile::Replace(properties, "MaxGroupSizeRead", "100"));
    EXPECT_FALSE(TImportCommandFile::Replace(properties, "MaxGroupSizeWrite", "100"));
    file.Save(true);
    EXPECT_EQ(ReadWholeFile(path_),
              "{\r\n"
              "\t\"command\":\t{\r\n"
              "\t\t\"NAME\":\t\"x\"\r\n"
              "\t},\r\n"
              "\t\"properties\":\t{\r\n"
              "\t\t\"MaxGroupSizeRead\":\t\"100\",\r\n"
              "\t\t\"Other\":\t\"1\",\r\n"
              "\t\t\"Num\":\t5\r\n"
              "\t}\r\n"
              "}\r\n");
}

TEST_F(CommandFile, LoadTellsMissingFromNotJson) {
    TImportCommandFile file;
    EXPECT_EQ(file.Load(dir_ / "none.prf"), TCommandFileLoad::Missing);
    // A folder counts as missing, just like a path that does not exist.
    EXPECT_EQ(file.Load(dir_.Path()), TCommandFileLoad::Missing);
    Write("{\"Command\":");
    EXPECT_EQ(file.Load(path_), TCommandFileLoad::NotJson);
}

TEST_F(CommandFile, WriteBackKeepsTheModeAndAFailedWriteThrows) {
    Write("{\"Properties\":{\"Password\":\"secret\"}}");
    ::chmod(path_.c_str(), 0640);
    TImportCommandFile file;
    ASSERT_EQ(file.Load(path_), TCommandFileLoad::Loaded);
    file.Save(true);
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    // The mask leaves the permission bits only, since st_mode also holds the file type.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A folder in place of the file makes the write fail even for root, whom a read-only mode
    // would not stop.
    std::filesystem::remove(path_);
    std::filesystem::create_directory(path_);
    EXPECT_THROW(file.Save(true), std::runtime_error);
}

TEST_F(CommandFile, ParametersReadAndWrittenOneByOne) {
    Write("\xEF\xBB\xBF{\"Command\":{\"Name\":\"getopchdaserver\",\"Parameters\":{\"Property\":\"" + kCyrillicUtf8 +
          "\"}}}");
    EXPECT_EQ(ReadCommandName(path_), "getopchdaserver");
    EXPECT_EQ(ReadCommandParameter(path_, "property"), kCyrillicUtf8);
    // An absent parameter reads as "0", and writing it is refused instead of adding it.
    EXPECT_EQ(ReadCommandParameter(path_, "CSVFile"), "0");
    EXPECT_FALSE(WriteCommandParameter(path_, "CSVFile", "x"));
    EXPECT_TRUE(WriteCommandParameter(path_, "Property", "Srv.1"));
    // The file began with a UTF-8 mark, but this write leaves none.
    EXPECT_EQ(ReadWholeFile(path_),
              "{\r\n\t\"Command\":\t{\r\n\t\t\"Name\":\t\"getopchdaserver\",\r\n\t\t\"Parameters\":\t{\r\n"
              "\t\t\t\"Property\":\t\"Srv.1\"\r\n\t\t}\r\n\t}\r\n}\r\n");

    // Without a command name the parameters are out of reach too: Property is there, yet it reads
    // as "0" and cannot be written.
    Write("{\"Command\":{\"Parameters\":{\"Property\":\"p\"}}}");
    EXPECT_EQ(ReadCommandName(path_), std::nullopt);
    EXPECT_EQ(ReadCommandParameter(path_, "Property"), "0");
    EXPECT_FALSE(WriteCommandParameter(path_, "Property", "x"));
    EXPECT_EQ(ReadCommandParameter(dir_ / "missing.prf", "Property"), "0");
}

}  // namespace
