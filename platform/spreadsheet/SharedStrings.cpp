/*
 * Collects the text of each <si> directly below the root into a list whose order gives the index
 * cells refer to. Between the start and the end of an item the events go on to a text collector,
 * whose result is taken at the closing tag; events outside an item are dropped.
 */
#include "spreadsheet/SharedStrings.h"

#include "spreadsheet/XmlPart.h"

namespace spreadsheet {
namespace {

constexpr int kItemDepth = 2;

class TStringsReader : public TXmlPartEvents {
public:
    bool Start(std::string_view name, int depth, const char**) override {
        if (depth == kItemDepth && name == "si") {
            // Tested before the item is read, so exactly kMaxSharedStrings strings still pass and
            // one more is refused.
            if (int64_t(strings.size()) >= kMaxSharedStrings) {
                fault.kind = TWorkbookFaultKind::TooManyStrings;
                return false;
            }
            inItem_ = true;
            item_.Begin(depth);
        } else if (inItem_) {
            item_.Start(name, depth);
        }
        return true;
    }
    void End(std::string_view, int depth) override {
        if (!inItem_) return;
        if (depth == kItemDepth) {
            // Added even when the item has no text, as leaving it out would shift the index of the
            // strings after it.
            strings.push_back(item_.Take());
            inItem_ = false;
            return;
        }
        item_.End(depth);
    }
    void Text(std::string_view text, int depth) override {
        if (inItem_) item_.Text(text, depth);
    }

    std::vector<std::string> strings;

private:
    TStringItemText item_;
    bool inItem_ = false;
};

}  // namespace

std::optional<std::vector<std::string>> ReadSharedStrings(const std::string& xml, const std::string& part,
                                                          TWorkbookFault& fault) {
    TStringsReader reader;
    if (!StreamXmlPart(xml, part, reader, fault)) return std::nullopt;
    return std::move(reader.strings);
}

}  // namespace spreadsheet
