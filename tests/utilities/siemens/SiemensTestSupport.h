#pragma once
// What the Siemens tests share: an asker that answers from a script and
// records what it was asked and shown, and the lists' texts.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ElementLists.h"
#include "Readscl.h"

namespace qrv::siemens::test {

class TScriptedAsker : public IDataBlockAsker {
public:
    std::optional<std::string> AskTypeSize(const std::string& typeName, const std::string& initial) override {
        sizeQuestions.push_back(typeName + "=" + initial);
        return Next(sizeAnswers);
    }
    bool ShowInfoDialog(const std::string& text) override {
        infoQuestions.push_back(text);
        return confirm;
    }
    std::optional<std::string> AskDBNumber(const std::string& dbName, const std::string& current) override {
        dbQuestions.push_back(dbName + "=" + current);
        return dbAnswer;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::string Translate(const std::string& literal) const override { return literal; }

    // Answers in order; nothing (cancel) once they run out.
    std::deque<std::optional<std::string>> sizeAnswers;
    std::optional<std::string> dbAnswer;
    bool confirm = true;
    std::vector<std::string> sizeQuestions, infoQuestions, dbQuestions, messages;

private:
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers) {
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

struct TElementText {
    int32_t level;
    std::string record, comment, serverType;
    bool operator==(const TElementText&) const = default;
};

inline std::vector<TElementText> ElementTexts(const TElementLists& lists) {
    std::vector<TElementText> out;
    for (int32_t i = 0; i < lists.Count(); ++i)
        out.push_back({lists.elements.items[i]->value, lists.elements.Text(i), lists.comments.Text(i),
                       lists.serverTypes.Text(i)});
    return out;
}

// The address texts of the tag elements, in order.
inline std::vector<std::string> TagAddresses(const TElementLists& lists) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < lists.Count(); ++i) {
        const auto pieces = ElementPieces(lists.elements.Text(i));
        if (pieces.size() > 1 && pieces[0] == "Variable") out.push_back(pieces[1]);
    }
    return out;
}

}  // namespace qrv::siemens::test
