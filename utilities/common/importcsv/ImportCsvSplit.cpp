#include "ImportCsvSplit.h"

namespace qrv::importcsv {
namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

enum class QuoteEnd { Closed, Lone, Open };

struct QuotedField {
    QuoteEnd end = QuoteEnd::Open;
    std::string value;
    size_t next = 0;  // just after the closing quote
};

// Reads the quoted field whose opening quote is at `open`. Its value may run
// over line breaks; the closing quote is followed by the delimiter, a line
// break or the end of the text.
QuotedField ReadQuoted(std::string_view text, size_t open, std::string_view delimiter) {
    QuotedField field;
    size_t at = open + 1;
    while (true) {
        const size_t quote = text.find('"', at);
        if (quote == std::string_view::npos) return field;
        field.value.append(text.substr(at, quote - at));
        const size_t after = quote + 1;
        if (after < text.size() && text[after] == '"') {
            field.value += '"';
            at = after + 1;
            continue;
        }
        const bool closes = after == text.size() || IsLineBreak(text[after]) ||
                            text.substr(after, delimiter.size()) == delimiter;
        field.end = closes ? QuoteEnd::Closed : QuoteEnd::Lone;
        field.next = after;
        return field;
    }
}

// Splits the record starting at `at` in the text. With physicalLines a
// record ends at the first line break outside a quoted field, otherwise
// the whole text is the record. `at` is left at the start of the next one.
class RecordReader {
public:
    RecordReader(std::string_view text, std::string_view delimiter, bool physicalLines)
        : text_(text), delimiter_(delimiter), physicalLines_(physicalLines),
          quoting_(!delimiter.empty() && delimiter.find('"') == std::string_view::npos) {}

    ImportCsvLineFields Read(size_t& at, bool reportOpenQuote) {
        ImportCsvLineFields out;
        size_t lineEnd = LineEnd(at);
        size_t pos = at;
        while (pos < lineEnd) {
            if (quoting_ && text_[pos] == '"') {
                QuotedField quoted = ReadQuoted(text_, pos, delimiter_);
                if (quoted.end == QuoteEnd::Open && reportOpenQuote) {
                    out.quoteOpen = true;
                    return out;
                }
                if (quoted.end == QuoteEnd::Closed) {
                    out.fields.push_back(std::move(quoted.value));
                    out.quoted.push_back(true);
                    pos = quoted.next;
                    if (pos > lineEnd) lineEnd = LineEnd(pos);
                    if (pos == lineEnd) break;
                    pos += delimiter_.size();
                    continue;
                }
            }
            pos = ReadPlain(pos, lineEnd, out.fields);
            out.quoted.push_back(false);
        }
        at = AfterBreak(lineEnd);
        return out;
    }

private:
    size_t LineEnd(size_t from) const {
        if (!physicalLines_) return text_.size();
        const size_t end = text_.find_first_of("\r\n", from);
        return end == std::string_view::npos ? text_.size() : end;
    }

    size_t AfterBreak(size_t lineEnd) const {
        if (lineEnd >= text_.size()) return text_.size();
        return text_.substr(lineEnd, 2) == "\r\n" ? lineEnd + 2 : lineEnd + 1;
    }

    // One unquoted field from pos; the position after its delimiter, or the
    // line end.
    size_t ReadPlain(size_t pos, size_t lineEnd, std::vector<std::string>& fields) const {
        const size_t found = delimiter_.empty() ? std::string_view::npos : text_.find(delimiter_, pos);
        if (found == std::string_view::npos || found + delimiter_.size() > lineEnd) {
            fields.emplace_back(text_.substr(pos, lineEnd - pos));
            return lineEnd;
        }
        fields.emplace_back(text_.substr(pos, found - pos));
        return found + delimiter_.size();
    }

    std::string_view text_;
    std::string_view delimiter_;
    bool physicalLines_;
    bool quoting_;
};

}  // namespace

ImportCsvLineFields SplitImportCsvLine(std::string_view line, std::string_view delimiter, bool moreLines) {
    size_t at = 0;
    return RecordReader(line, delimiter, false).Read(at, moreLines);
}

std::vector<ImportCsvLineFields> SplitImportCsvRecords(std::string_view text, std::string_view delimiter) {
    std::vector<ImportCsvLineFields> records;
    RecordReader reader(text, delimiter, true);
    size_t at = 0;
    size_t line = 1;
    while (at < text.size()) {
        const size_t start = at;
        records.push_back(reader.Read(at, false));
        records.back().line = line;
        for (size_t i = start; i < at; ++i)
            if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
    }
    return records;
}

std::vector<std::vector<std::string>> SplitImportCsvText(std::string_view text, std::string_view delimiter) {
    std::vector<std::vector<std::string>> records;
    for (ImportCsvLineFields& record : SplitImportCsvRecords(text, delimiter)) records.push_back(std::move(record.fields));
    return records;
}

}  // namespace qrv::importcsv
