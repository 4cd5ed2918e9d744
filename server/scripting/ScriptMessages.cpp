/*
 * Holds the Russian source texts of the script messages and fills the catalogue from them, either
 * as they are or translated. A message is found by using its enum value as an index, so the array
 * and TScriptMessage must change together.
 */
#include "scripting/ScriptMessages.h"

#include "core/TextCatalogue.h"

namespace qrv {

namespace {

// In the order of TScriptMessage.
constexpr const char* kSourceTexts[] = {
    "первый аргумент должен быть",
    "второй аргумент должен быть",
    "третий аргумент должен быть",
    "четвертый аргумент должен быть",
    "пятый аргумент должен быть",
    "шестой аргумент должен быть",
    "числом",
    "строкой",
    "ошибка в формате строки",
    "длина строки должна быть 8 символов",
    "функция доджна быть вызвана на уровне узла",
    "функция доджна быть вызвана на уровне тега SERVER_ONLY",
    "не введен номер телефона ( 1 строковый аргумент )",
    "не введено сообщение ( 2 строковый аргумент )",
    "ecли порт не определен-текущий узел должен быть COM",
    "параметры в таблице доджны быть числовыми",
    "ошибка в количестве параметров",
    "Ошибка открытия порта",
    "нет имени тега",
    "тег не найден",
    "тег не является тегом HDA",
    "функция должна быть вызвана в контексте тега",
    "В функции записи неправильно задано значение тега",
    "недопустимый номер тега",
    "номер тега не соответствует реальному количеству",
    "неопределен контекст вызова функции",
    "Запись в",
    "значения",
    "Ошибка в процедуре записи",
};
// Catches a missing or surplus text, but not two texts in the wrong order.
static_assert(std::size(kSourceTexts) == static_cast<size_t>(TScriptMessage::Count_));

}  // namespace

TScriptMessages::TScriptMessages() {
    for (size_t i = 0; i < texts_.size(); ++i) texts_[i] = kSourceTexts[i];
}

// Starts from the source texts rather than the current entries, so a second load does not
// translate a translation.
void TScriptMessages::LoadMessageTexts(const TTextCatalogue& catalogue) {
    for (size_t i = 0; i < texts_.size(); ++i) texts_[i] = catalogue.TranslateTextUtf8(kSourceTexts[i]);
}

std::string TScriptMessages::ArgumentMust(int position, TScriptMessage typeWord) const {
    // The six argument phrases come first in the enum, so position 2 is index 1 and, untranslated
    // with String, gives "второй аргумент должен быть строкой". A position outside 1 to 6 falls
    // back to the first phrase.
    const int index = position >= 1 && position <= 6 ? position - 1 : 0;
    return texts_[size_t(index)] + " " + Text(typeWord);
}

}  // namespace qrv
