/*
 * Turns a JSON file into lists of named variables whose values and type descriptions are already
 * BER encoded, so that serving a read needs no further encoding. Load parses the file and
 * LoadDomain walks each device; DomainBuilder descends recursively, registering every named node
 * and wrapping the children's encodings into that of their parent. The JSON tree is freed once the
 * model is built, and lookups afterwards go through the name index of a domain.
 */
#include "PeerModel.h"

#include <cjson/cJSON.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "iec61850/ber/BerWriter.h"

namespace iec61850::peer {
namespace {

using namespace ber;

constexpr int64_t kStringSize = 255;

struct Encoded {
    Bytes data;
    Bytes type;
    std::optional<int64_t> failure;
};

Bytes Hex(const std::string& text) {
    Bytes out;
    // Two digits make an octet, so "0A1F" gives 0A 1F. A single digit left at the end is ignored,
    // and a pair that does not start with a hex digit can make stoi throw, which fails the load.
    for (size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

BitString Bits(const std::string& text) {
    BitString bits;
    bits.bitCount = uint32_t(text.size());
    bits.bytes.assign((text.size() + 7) / 8, 0);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '1') bits.bytes[i / 8] |= uint8_t(0x80 >> (i % 8));
    return bits;
}

Bytes Float32(double value) {
    const float f = float(value);
    uint32_t raw = 0;
    std::memcpy(&raw, &f, sizeof raw);
    // The exponent width of 8 bits comes first, then the IEEE 754 single value with its highest
    // octet first: 1.0 gives 08 3F 80 00 00.
    return {0x08, uint8_t(raw >> 24), uint8_t(raw >> 16), uint8_t(raw >> 8), uint8_t(raw)};
}

std::string StringOf(const cJSON* v) { return cJSON_IsString(v) ? v->valuestring : ""; }

// Value and type description use the same context tag number, but the type holds a size or a null
// in place of the value. A value that is missing or of the wrong JSON type is encoded as 0, false
// or an empty string instead of failing.
Encoded Leaf(const std::string& kind, const cJSON* v) {
    const double number = cJSON_IsNumber(v) ? v->valuedouble : 0;
    const std::string text = StringOf(v);
    if (kind == "boolean") return {Boolean(Context(3), cJSON_IsTrue(v)), Null(Context(3)), {}};
    if (kind == "bit-string")
        return {BitStringElement(Context(4), Bits(text)), Integer(Context(4), int64_t(text.size())), {}};
    if (kind == "integer") return {Integer(Context(5), int64_t(number)), Integer(Context(5), 32), {}};
    if (kind == "unsigned") return {Unsigned(Context(6), uint64_t(number)), Integer(Context(6), 32), {}};
    if (kind == "float")
        return {Tlv(Context(7), Float32(number)),
                Constructed(Context(7, true), {Integer(Universal(universal::kInteger), 32),
                                               Integer(Universal(universal::kInteger), 8)}),
                {}};
    if (kind == "octet-string") return {Tlv(Context(9), Hex(text)), Integer(Context(9), int64_t(text.size() / 2)), {}};
    if (kind == "visible-string") return {String(Context(10), text), Integer(Context(10), kStringSize), {}};
    if (kind == "generalized-time") return {String(Context(11), text), Null(Context(11)), {}};
    // The type's boolean tells whether the date is included: 12 hex digits are the six-octet form
    // with it.
    if (kind == "binary-time") return {Tlv(Context(12), Hex(text)), Boolean(Context(12), text.size() == 12), {}};
    if (kind == "bcd") return {Integer(Context(13), int64_t(number)), Integer(Context(13), 8), {}};
    if (kind == "obj-id") return {ObjectIdentifier(Context(15), text), Null(Context(15)), {}};
    if (kind == "mms-string") return {String(Context(16), text), Integer(Context(16), kStringSize), {}};
    if (kind == "utc-time") return {Tlv(Context(17), Hex(text)), Null(Context(17)), {}};
    // Carries no data, just the failure code, which Add stores as the variable's readFailure.
    if (kind == "access-error") return {{}, Null(Context(3)), int64_t(number)};
    throw std::runtime_error("unknown leaf type " + kind);
}

class DomainBuilder {
public:
    explicit DomainBuilder(PeerDomain& domain) : domain_(domain) {}

    // Adds the node and everything below it; its own encoding.
    Encoded Add(const std::string& path, const cJSON* node) {
        // The slot is reserved before descending, so a parent precedes its children in the list.
        // It is kept as an index because the recursion appends to the vector and may move its
        // elements, which would leave a reference dangling.
        const size_t at = domain_.variables.size();
        domain_.variables.push_back({path, {}, {}, {}});
        // An object is a structure; anything else goes to Array, which throws for what is not a
        // JSON array.
        Encoded e = cJSON_IsObject(node) ? Structure(path, node) : Array(path, node);
        domain_.variables[at].data = e.data;
        domain_.variables[at].type = e.type;
        domain_.variables[at].readFailure = e.failure;
        return e;
    }

private:
    Encoded Structure(const std::string& path, const cJSON* node) {
        Bytes data, components;
        for (const cJSON* c = node->child; c; c = c->next) {
            // Names are joined with "$": a member "stVal" below "GGIO1$ST" is registered as
            // "GGIO1$ST$stVal". The data is the members' encodings in file order, and the type
            // lists name and type in that same order, which is how a client matches them.
            const Encoded e = Add(path + "$" + c->string, c);
            data.insert(data.end(), e.data.begin(), e.data.end());
            AppendElement(components, kSequenceTag,
                          Join({String(Context(0), c->string), Tlv(Context(1, true), e.type)}));
        }
        return {Tlv(Context(2, true), data), Constructed(Context(2, true), {Tlv(Context(1, true), components)}), {}};
    }

    Encoded Array(const std::string& path, const cJSON* node) {
        const cJSON* kind = cJSON_GetArrayItem(node, 0);
        const cJSON* value = cJSON_GetArrayItem(node, 1);
        if (!cJSON_IsArray(node) || !cJSON_IsString(kind)) throw std::runtime_error("bad model node " + path);
        // A node is a pair of kind and value. Just the kind "array" has elements of its own to
        // encode; all other kinds are leaves.
        if (std::string(kind->valuestring) != "array") return Leaf(kind->valuestring, value);
        Bytes data, element;
        int count = 0;
        for (const cJSON* e = value ? value->child : nullptr; e; e = e->next, ++count) {
            // Elements are values of the array, not named variables.
            PeerDomain scratch;
            const Encoded encoded = DomainBuilder(scratch).Add("", e);
            data.insert(data.end(), encoded.data.begin(), encoded.data.end());
            // The last element's type stands for all, so the elements are expected to have the
            // same type. An empty array ends up with a count of 0 and an empty element type.
            element = encoded.type;
        }
        return {Tlv(Context(1, true), data),
                Constructed(Context(1, true), {Unsigned(Context(1), uint64_t(count)), Tlv(Context(2, true), element)}),
                {}};
    }

    PeerDomain& domain_;
};

PeerDomain LoadDomain(const cJSON* device) {
    PeerDomain domain;
    domain.name = device->string;
    DomainBuilder builder(domain);
    const cJSON* nodes = cJSON_GetObjectItemCaseSensitive(device, "nodes");
    for (const cJSON* n = nodes ? nodes->child : nullptr; n; n = n->next) builder.Add(n->string, n);
    const cJSON* sets = cJSON_GetObjectItemCaseSensitive(device, "dataSets");
    for (const cJSON* s = sets ? sets->child : nullptr; s; s = s->next) {
        std::vector<std::string> members;
        for (const cJSON* m = s->child; m; m = m->next) members.push_back(StringOf(m));
        domain.dataSets.emplace_back(s->string, std::move(members));
    }
    // Built after the list is complete. emplace keeps the first entry, so with duplicate names the
    // earlier variable is the one found.
    for (size_t i = 0; i < domain.variables.size(); ++i) domain.index.emplace(domain.variables[i].name, i);
    return domain;
}

}  // namespace

PeerModel PeerModel::Load(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    cJSON* root = cJSON_Parse(text.str().c_str());
    // A file that cannot be opened leaves the text empty, which does not parse, so it ends in the
    // same error. cJSON_Delete accepts null.
    if (!root || !cJSON_IsObject(root)) {
        cJSON_Delete(root);
        throw std::runtime_error("no model in " + path);
    }
    PeerModel model;
    try {
        for (const cJSON* d = root->child; d; d = d->next) model.domains_.push_back(LoadDomain(d));
    } catch (...) {
        // The tree is plain C memory without a destructor, so it has to be freed before a bad
        // node's exception is passed on.
        cJSON_Delete(root);
        throw;
    }
    cJSON_Delete(root);
    return model;
}

// The pointer refers into the model's own vector, so it is valid as long as the model lives in
// place; the same holds for Variable.
const PeerDomain* PeerModel::Domain(const std::string& name) const {
    for (const auto& d : domains_)
        if (d.name == name) return &d;
    return nullptr;
}

const PeerVariable* PeerModel::Variable(const std::string& domain, const std::string& item) const {
    const PeerDomain* d = Domain(domain);
    if (!d) return nullptr;
    const auto found = d->index.find(item);
    return found == d->index.end() ? nullptr : &d->variables[found->second];
}

}  // namespace iec61850::peer
