/*
 * Answers one request PDU with one answer PDU, built from the model. Answer opens the outer
 * element, takes the invoke ID and the service number, and passes the service's content to one of
 * four methods, which return the body of the response. An empty body means failure, and Answer
 * turns it into the error NonExistent builds. No call changes any state: a continued name list is
 * found again from the name in the request alone.
 */
#include "PeerServices.h"

#include "iec61850/ber/BerReader.h"
#include "iec61850/ber/BerWriter.h"

namespace iec61850::peer {
namespace {

using namespace ber;

constexpr Tag kVisible = Universal(universal::kVisibleString);
constexpr int64_t kObjectNonExistent = 10;

struct Name {
    std::string domain;
    std::string item;
};

// A domain-specific ObjectName element.
std::optional<Name> NameOf(const Element& e) {
    // Other forms of a name yield nothing, which the callers turn into an error for the whole
    // request.
    if (!(e.tag == Context(1, true))) return std::nullopt;
    Reader r(e.content);
    const auto domain = r.Next();
    const auto item = r.Next();
    if (!domain || !item) return std::nullopt;
    return Name{Text(domain->content), Text(item->content)};
}

std::optional<Name> OnlyName(std::span<const uint8_t> content) {
    Reader r(content);
    const auto e = r.Next();
    return e ? NameOf(*e) : std::nullopt;
}

// Splits at the first slash: "LD0/LLN0$ST$Mod$stVal" becomes the domain "LD0" and the item
// "LLN0$ST$Mod$stVal". The text has to hold a slash.
Bytes ObjectNameOf(const std::string& domainAndItem) {
    const size_t slash = domainAndItem.find('/');
    return Constructed(Context(1, true), {String(kVisible, domainAndItem.substr(0, slash)),
                                          String(kVisible, domainAndItem.substr(slash + 1))});
}

// A confirmed error of the access class: object non-existent.
Bytes NonExistent(int64_t invokeId) {
    // The invoke ID is tagged [0] here and in Reject, but is a universal integer in Response.
    return Constructed(Context(2, true), {Integer(Context(0), invokeId),
                                          Tlv(Context(2, true), Tlv(Context(0, true), Integer(Context(7), 2)))});
}

// The answer carries the service number of its request as its tag, so a request under [4] is
// answered under [4].
Bytes Response(int64_t invokeId, uint32_t service, std::span<const uint8_t> content) {
    return Constructed(Context(1, true),
                       {Integer(Universal(universal::kInteger), invokeId), Tlv(Context(service, true), content)});
}

Bytes Reject(int64_t invokeId) {
    return Constructed(Context(4, true), {Integer(Context(0), invokeId), Integer(Context(1), 1)});
}

// Class 9 lists the domains and ignores the domain given. A class not handled here gives no names,
// which NameList answers as an empty list and not as an error.
std::vector<std::string> NamesOf(const PeerModel& model, int64_t objectClass, const std::string& domain) {
    std::vector<std::string> names;
    if (objectClass == 9) {
        for (const auto& d : model.Domains()) names.push_back(d.name);
        return names;
    }
    const PeerDomain* d = model.Domain(domain);
    if (!d) return names;
    if (objectClass == 0)
        for (const auto& v : d->variables) names.push_back(v.name);
    if (objectClass == 2)
        for (const auto& s : d->dataSets) names.push_back(s.first);
    return names;
}

}  // namespace

Bytes PeerServices::InitiateResponse() {
    // Bits count from the high bit of the first byte. 0x4A, 0x08 sets bits 1, 4, 6 and 12, the
    // services Answer handles, and 0x10 in the eleventh byte sets bit 83, conclude. A service
    // added to Answer needs its bit here. The 85 bits leave 3 of the 88 unused.
    const Bytes detail = Join({Integer(Context(0), 1), BitStringElement(Context(1), {{0xF1, 0x00}, 11}),
                               BitStringElement(Context(2), {{0x4A, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0x10}, 85})});
    return Constructed(Context(9, true), {Integer(Context(0), 65000), Integer(Context(1), 5), Integer(Context(2), 5),
                                          Integer(Context(3), 10), Tlv(Context(4, true), detail)});
}

std::optional<PeerAnswer> PeerServices::Answer(std::span<const uint8_t> pdu) const {
    Reader outer(pdu);
    const auto top = outer.Next();
    if (!top) return std::nullopt;
    // Conclude has no invoke ID, so it is answered before one is looked for.
    if (top->tag == Context(11)) return PeerAnswer{Null(Context(12)), "", false, true};
    if (!(top->tag == Context(0, true))) return std::nullopt;
    Reader r(top->content);
    const auto id = r.Next();
    const auto service = r.Next();
    const auto invokeId = id ? DecodeInteger(id->content) : std::nullopt;
    if (!invokeId || !service) return std::nullopt;
    PeerAnswer answer{{}, "", true, false};
    const uint32_t n = service->tag.number;
    Bytes content;
    if (n == 1) content = NameList(service->content);
    if (n == 4) content = Read(service->content, answer.readItem);
    if (n == 6) content = VariableAttributes(service->content);
    if (n == 12) content = DataSet(service->content);
    // Decided before the body is looked at: an unknown service leaves it empty too and would pass
    // for a missing object.
    if (n != 1 && n != 4 && n != 6 && n != 12) {
        answer.pdu = Reject(*invokeId);
        return answer;
    }
    // A list without entries still has its enclosing element, so only a failure is empty.
    answer.pdu = content.empty() ? NonExistent(*invokeId) : Response(*invokeId, n, content);
    return answer;
}

Bytes PeerServices::NameList(std::span<const uint8_t> request) const {
    Reader r(request);
    const auto objectClass = r.Next();
    const auto scope = r.Next();
    const auto after = r.Next();
    if (!objectClass || !scope) return {};
    Reader c(objectClass->content);
    const auto basic = c.Next();
    Reader s(scope->content);
    const auto scopeValue = s.Next();
    if (!basic || !scopeValue) return {};
    const int64_t cls = DecodeInteger(basic->content).value_or(-1);
    const std::string domain = Text(scopeValue->content);
    // A class that can't be decoded is -1 and needs a known domain like the others; only class 9
    // does without.
    if (cls != 9 && !model_.Domain(domain)) return {};
    const auto names = NamesOf(model_, cls, domain);
    size_t first = 0;
    // With pages of 3 and names a to g, continuing after "c" finds index 2 and starts at 3, giving
    // d, e, f with more to follow. With repeatPage_ it starts at 2 / 3 * 3 = 0 and gives a, b, c
    // again. A name not in the list starts from the top.
    if (after) {
        const std::string last = Text(after->content);
        while (first < names.size() && names[first] != last) ++first;
        if (first == names.size())
            first = 0;
        else
            first = repeatPage_ ? first / pageSize_ * pageSize_ : first + 1;
    }
    Bytes list;
    size_t i = first;
    for (; i < names.size() && i < first + pageSize_; ++i) AppendElement(list, kVisible, Bytes(names[i].begin(), names[i].end()));
    return Join({Tlv(Context(0, true), list), Boolean(Context(1), i < names.size())});
}

Bytes PeerServices::Read(std::span<const uint8_t> request, std::string& item) const {
    Reader r(request);
    auto desc = r.Next();
    if (desc && desc->tag == Context(0)) desc = r.Next();  // variables in the result
    if (!desc) return {};
    Reader choice(desc->content);
    const auto list = choice.Next();
    if (!list) return {};
    Bytes results;
    Reader variables(list->content);
    while (const auto v = variables.Next()) {
        Reader seq(v->content);
        const auto named = seq.Next();
        const auto name = named ? OnlyName(named->content) : std::nullopt;
        // One entry without a usable name fails the whole read, dropping the results gathered so
        // far.
        if (!name) return {};
        // Set before the lookup, so an unknown variable is reported too. Of several variables the
        // last one stays.
        item = name->domain + "/" + name->item;
        const PeerVariable* variable = model_.Variable(name->domain, name->item);
        // A missing or failing variable takes its own place among the results, keeping them in the
        // order of the request.
        if (!variable || variable->readFailure) {
            const Bytes failure = Integer(Context(0), variable ? *variable->readFailure : kObjectNonExistent);
            results.insert(results.end(), failure.begin(), failure.end());
        } else {
            results.insert(results.end(), variable->data.begin(), variable->data.end());
        }
    }
    return Tlv(Context(1, true), results);
}

Bytes PeerServices::VariableAttributes(std::span<const uint8_t> request) const {
    Reader r(request);
    const auto choice = r.Next();
    const auto name = choice ? OnlyName(choice->content) : std::nullopt;
    const PeerVariable* variable = name ? model_.Variable(name->domain, name->item) : nullptr;
    if (!variable) return {};
    return Join({Boolean(Context(0), false), Tlv(Context(2, true), variable->type)});
}

Bytes PeerServices::DataSet(std::span<const uint8_t> request) const {
    // The name stands directly in the service's content here, without the enclosing choice that
    // VariableAttributes opens first.
    const auto name = OnlyName(request);
    const PeerDomain* domain = name ? model_.Domain(name->domain) : nullptr;
    if (!domain) return {};
    for (const auto& [setName, members] : domain->dataSets) {
        if (setName != name->item) continue;
        Bytes list;
        for (const auto& m : members)
            AppendElement(list, kSequenceTag, Tlv(Context(0, true), ObjectNameOf(m)));
        return Join({Boolean(Context(0), false), Tlv(Context(1, true), list)});
    }
    return {};
}

}  // namespace iec61850::peer
