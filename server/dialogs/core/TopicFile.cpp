#include "dialogs/core/TopicFile.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "ImportCsvRow.h"
#include "ImportCsvSplit.h"
#include "config/FileReplacement.h"
#include "core/TextTrim.h"
#include "runtime/KeyReaders.h"
#include "win/TextCodec.h"

namespace qrv::dialogs {

namespace {

const char* kFlagKeys[] = {"MQTT_Publish", "MQTT_PublishOnChange", "MQTT_Subscribe"};
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Windows-1251 when it holds every character, else UTF-8 with its mark.
std::string FileBytes(const std::string& text) {
    const std::string ansi = win::Utf8ToWindows1251(text);
    return win::Windows1251ToUtf8(ansi) == text ? ansi : std::string(kUtf8Mark) + text;
}

std::string FileText(const std::string& bytes) {
    if (bytes.starts_with(kUtf8Mark)) return bytes.substr(kUtf8Mark.size());
    return win::Windows1251ToUtf8(bytes);
}

// Blanks around an unquoted field are no part of it; a quoted one is as written.
std::vector<std::string> RowFields(importcsv::ImportCsvLineFields record) {
    for (size_t i = 0; i < record.fields.size(); ++i)
        if (!record.quoted[i]) record.fields[i] = std::string(TrimBlanksAndTabs(record.fields[i]));
    return std::move(record.fields);
}

bool IsBlankRecord(const std::vector<std::string>& fields) {
    for (const std::string& field : fields)
        if (!field.empty()) return false;
    return true;
}

}  // namespace

bool IsTopicFileHeader(const std::vector<std::string>& fields) {
    static const char* names[] = {"TagName", "Publish", "PublishOnChange", "PublishTopic", "Subscribe",
                                  "SubscribeTopic"};
    if (fields.size() <= 5) return false;
    for (size_t i = 0; i < 6; ++i)
        if (fields[i] != names[i]) return false;
    return true;
}

void ApplyTopicRow(TBulkWorkingTree& tree, const std::vector<std::string>& fields) {
    if (fields.size() < 6) return;
    for (TWorkingItem& item : tree.Items) {
        if (!item.IsTag() || item.Copy.Value("NameInTree") != fields[0]) continue;
        item.Copy.SetValue("MQTT_Publish", fields[1]);
        item.Copy.SetValue("MQTT_PublishOnChange", fields[2]);
        item.Copy.SetValue("MQTT_PublishTopic", fields[3]);
        item.Copy.SetValue("MQTT_Subscribe", fields[4]);
        item.Copy.SetValue("MQTT_SubscribeTopic", fields[5]);
    }
}

std::string TopicFileText(TBulkWorkingTree& tree) {
    std::string text = std::string(TopicFileHeaderLine) + "\r\n";
    for (TWorkingItem& item : tree.Items) {
        if (!item.IsTag() || !item.Checked()) continue;
        config::TPropertyList& list = item.Copy;
        for (const char* key : kFlagKeys)
            if (list.Value(key).empty()) list.SetValue(key, "false");
        for (const char* key : {"NameInTree", "MQTT_Publish", "MQTT_PublishOnChange", "MQTT_PublishTopic",
                                "MQTT_Subscribe", "MQTT_SubscribeTopic"})
            text += importcsv::ImportCsvQuoted(list.Value(key)) + ";";
        text += "\r\n";
    }
    return text;
}

bool ExportTopicFile(TBulkWorkingTree& tree, const std::string& path) {
    if (tree.Items.empty()) return true;
    const std::string bytes = FileBytes(TopicFileText(tree));
    std::optional<config::FileReplacement> file = config::FileReplacement::Begin(path, ".tps", 0644);
    return file && file->Write(bytes) && file->Commit();
}

TTopicImportResult ImportTopicFile(TBulkWorkingTree& tree, const std::string& path) {
    TTopicImportResult result;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.Message = "File is beasy";
        return result;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) {
        result.Message = "File error loading";
        return result;
    }
    std::vector<importcsv::ImportCsvLineFields> records = importcsv::SplitImportCsvRecords(FileText(bytes), ";");
    if (records.empty()) {
        result.Message = "File is beasy";
        return result;
    }
    const std::vector<std::string> header = RowFields(records[0]);
    if (header.empty()) result.Message = "В CSV файле нет шапки";
    else if (header.size() <= 5) result.Message = "Column count != 6";
    else if (!IsTopicFileHeader(header)) result.Message = "В CSV файле отсутствуют необходимые поля";
    if (!result.Message.empty()) return result;
    for (size_t i = 1; i < records.size(); ++i) {
        const int line = static_cast<int>(records[i].line);
        const std::vector<std::string> fields = RowFields(std::move(records[i]));
        if (IsBlankRecord(fields)) continue;
        if (fields.size() < 6) {
            result.ShortLines.push_back(line);
            continue;
        }
        ApplyTopicRow(tree, fields);
    }
    result.Applied = true;
    return result;
}

std::string ShortLinesMessage(const std::string& translatedHead, const std::vector<int>& lines) {
    std::string text = translatedHead + "\n";
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? ", " : "") + std::to_string(lines[i]);
    return text;
}

void TMqttTagEditor::Press(const TBulkWorkingTree& tree, int item) {
    PanelVisible = false;
    Row = -1;
    if (item < 0 || item >= static_cast<int>(tree.Items.size()) || !tree.Items[item].IsTag()) return;
    Row = item;
    PanelVisible = true;
    const config::TPropertyList& list = tree.Items[item].Copy;
    Publish = GetBoolValue("MQTT_Publish", list);
    PublishOnChange = GetBoolValue("MQTT_PublishOnChange", list);
    Subscribe = GetBoolValue("MQTT_Subscribe", list);
    if (!list.Value("MQTT_PublishTopic").empty()) PublishTopic = list.Value("MQTT_PublishTopic");
    if (!list.Value("MQTT_SubscribeTopic").empty()) SubscribeTopic = list.Value("MQTT_SubscribeTopic");
}

bool TMqttTagEditor::EnterPublish(TBulkWorkingTree& tree) const {
    if (Row < 0 || Row >= static_cast<int>(tree.Items.size()) || !tree.Items[Row].IsTag()) return false;
    config::TPropertyList& list = tree.Items[Row].Copy;
    list.SetValue("MQTT_Publish", Publish ? "true" : "false");
    list.SetValue("MQTT_PublishOnChange", PublishOnChange ? "true" : "false");
    list.SetValue("MQTT_PublishTopic", PublishTopic);
    return true;
}

bool TMqttTagEditor::EnterSubscribe(TBulkWorkingTree& tree) const {
    if (Row < 0 || Row >= static_cast<int>(tree.Items.size()) || !tree.Items[Row].IsTag()) return false;
    config::TPropertyList& list = tree.Items[Row].Copy;
    list.SetValue("MQTT_Subscribe", Subscribe ? "true" : "false");
    list.SetValue("MQTT_SubscribeTopic", SubscribeTopic);
    return true;
}

}  // namespace qrv::dialogs
