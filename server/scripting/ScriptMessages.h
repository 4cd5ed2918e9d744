#pragma once
// The message catalogue of the script functions: each entry is set once at
// program start from its Russian source text through TranslateText and
// held for the run. Script messages are UTF-8, the text of scripts.
#include <array>
#include <string>

namespace qrv {

class TTextCatalogue;

enum class TScriptMessage {
    FirstArgument,
    SecondArgument,
    ThirdArgument,
    FourthArgument,
    FifthArgument,
    SixthArgument,
    Number,
    String,
    StringFormatError,
    StringLength8,
    NodeLevelOnly,
    ServerOnlyTagLevel,
    NoPhoneNumber,
    NoMessageText,
    PortNeedsComNode,
    TableParamsNumeric,
    ParameterCount,
    PortOpenError,
    NoTagName,
    TagNotFound,
    TagNotHda,
    TagContextOnly,
    WrongWriteValue,
    BadTagNumber,
    TagNumberOutOfRange,
    NoCallContext,
    WriteTo,
    Values,
    WriteProcedureError,
    Count_
};

class TScriptMessages {
public:
    // The source texts, untranslated.
    TScriptMessages();
    // Every entry from its source text through the catalogue.
    void LoadMessageTexts(const TTextCatalogue& catalogue);

    const std::string& Text(TScriptMessage message) const {
        return texts_[static_cast<size_t>(message)];
    }
    // The phrase of the n-th argument (1 to 6) followed by a blank and the
    // type word.
    std::string ArgumentMust(int position, TScriptMessage typeWord) const;

private:
    std::array<std::string, static_cast<size_t>(TScriptMessage::Count_)> texts_;
};

}  // namespace qrv
