#pragma once
// The MQTT settings of tags in a topic file (.tps: Windows-1251, CR LF,
// ";" after every field, a header line), and the per-tag editor of the
// bulk dialog's MQTT mode. Both work on the dialog's working copies.
// Data fields are written between double quotes, so a ";", a quote or a
// blank at either end of a topic or name survives; a file with a character
// Windows-1251 lacks is written as UTF-8 with its byte-order mark. Files
// written without quotes, and in Windows-1251, still read.
#include <string>
#include <vector>

#include "dialogs/core/BulkWorkingTree.h"

namespace qrv::dialogs {

inline constexpr const char* TopicFileHeaderLine =
    "TagName;Publish;PublishOnChange;PublishTopic;Subscribe;SubscribeTopic;";

bool IsTopicFileHeader(const std::vector<std::string>& fields);
// Every tag of that name, checked or not, takes fields 1 to 5.
void ApplyTopicRow(TBulkWorkingTree& tree, const std::vector<std::string>& fields);

// The text of the export (UTF-8, CR LF): the header, then each checked tag,
// whose empty flags become "false" in its working copy first.
std::string TopicFileText(TBulkWorkingTree& tree);
// Writes the export through a temporary file; false keeps an old file.
bool ExportTopicFile(TBulkWorkingTree& tree, const std::string& path);

struct TTopicImportResult {
    // Untranslated message to show, empty when none.
    std::string Message;
    // File line numbers (from 1) of data lines that do not read as six fields.
    std::vector<int> ShortLines;
    bool Applied = false;
};
// A missing file does nothing; every refused file changes nothing.
TTopicImportResult ImportTopicFile(TBulkWorkingTree& tree, const std::string& path);
// The box after an import that skipped short lines: "Column count != 6",
// a line break and the line numbers.
std::string ShortLinesMessage(const std::string& translatedHead, const std::vector<int>& lines);

// The editor of one tag's MQTT keys below the tree.
struct TMqttTagEditor {
    int Row = -1;  // the item last pressed; -1 none
    bool PanelVisible = false;
    bool Publish = false;
    bool PublishOnChange = false;
    bool Subscribe = false;
    std::string PublishTopic;
    std::string SubscribeTopic;

    // A press on the tree: `item` is the row hit, -1 for none.
    void Press(const TBulkWorkingTree& tree, int item);
    // "Enter" of either side; false when no tag row is remembered.
    bool EnterPublish(TBulkWorkingTree& tree) const;
    bool EnterSubscribe(TBulkWorkingTree& tree) const;
};

}  // namespace qrv::dialogs
