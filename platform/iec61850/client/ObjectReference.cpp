/*
 * Converts between reference strings and MMS object names by plain string work. SplitReference
 * does the validation, PlainItem adds the change of separators and ObjectItem the functional
 * constraint, so each one returns nothing where the one below it does. MemberText goes the
 * opposite way.
 */
#include "ObjectReference.h"

#include <algorithm>

namespace iec61850::client {

std::optional<mms::ObjectName> SplitReference(const std::string& reference) {
    const size_t slash = reference.find('/');
    // Splits at the first "/", so a later one stays in the item.
    if (slash == std::string::npos || slash == 0 || slash + 1 == reference.size()) return std::nullopt;
    return mms::ObjectName{mms::ObjectScope::Domain, reference.substr(0, slash), reference.substr(slash + 1)};
}

std::optional<mms::ObjectName> PlainItem(const std::string& reference) {
    auto name = SplitReference(reference);
    if (name) std::replace(name->item.begin(), name->item.end(), '.', '$');
    return name;
}

std::optional<mms::ObjectName> ObjectItem(const std::string& reference, const std::string& fc) {
    auto name = PlainItem(reference);
    if (!name || fc.empty()) return std::nullopt;
    const size_t node = name->item.find('$');
    if (node == std::string::npos) {
        name->item += "$" + fc;
    } else {
        // Inserting before the first "$" turns "LN$a$b" with "ST" into "LN$ST$a$b".
        name->item.insert(node, "$" + fc);
    }
    return name;
}

std::string MemberText(const mms::ObjectName& name) {
    const size_t first = name.item.find('$');
    if (first == std::string::npos) return name.domain + "/" + name.item;
    const size_t second = name.item.find('$', first + 1);
    // For "LLN0$ST$Mod$stVal" first is 4 and second is 7, so fc is "ST", rest becomes ".Mod.stVal"
    // and the result is "LD/LLN0.Mod.stVal[ST]".
    const std::string fc = name.item.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    std::string rest = second == std::string::npos ? "" : name.item.substr(second);
    std::replace(rest.begin(), rest.end(), '$', '.');
    return name.domain + "/" + name.item.substr(0, first) + rest + "[" + fc + "]";
}

}  // namespace iec61850::client
