/*
 * Lists the children of one node for a client session, with the texts that describe them.
 * BrowseChildren gathers the references through BrowseAll, queues the attributes to read for each
 * child in one flat list, has ReadGrouped fetch them in batches and then cuts the values back into
 * slices per child. Each child adds one entry to each of the session's three lists, so the same
 * index in references, attributes and descriptions means the same child. Data type names may need
 * further browses, whose fallback result is cached in the session.
 */
#include "clientlib/ChildBrowser.h"

#include "clientlib/BrowseTexts.h"
#include "services/WellKnownIds.h"
#include "services/AttributeServices.h"

namespace opcua {
namespace {

// Bounds the climb through supertypes, so a server whose types form a loop cannot hold TypeName
// forever.
constexpr int kMaxTypeDepth = 8;
// The order is a contract: AttributeText takes the first five values by index, and BrowseChildren
// takes the description from the last place.
constexpr uint32_t kVariableAttributes[] = {AttrDataType, AttrValueRank, AttrArrayDimensions, AttrAccessLevel,
                                            AttrHistorizing, AttrDescription};

struct Child {
    ReferenceDescription ref;
    std::vector<DataValue> values;  // in the order of the attributes read
};

// Collects the forward hierarchical references of a node, following continuation points until the
// server returns an empty one. On failure `out` may already hold the earlier pages, so it counts
// only when the result is not bad.
StatusCode BrowseAll(UaClient& c, const NodeId& node, uint32_t perRequest, std::vector<ReferenceDescription>& out) {
    BrowseRequest req;
    req.requestedMaxReferencesPerNode = perRequest;
    BrowseDescription d;
    d.nodeId = node;
    d.browseDirection = BrowseDirection::Forward;
    d.referenceTypeId = NodeId(0, ids::HierarchicalReferences);
    d.includeSubtypes = true;
    // Asks for all the optional fields of a reference; the node class and both names are needed
    // later.
    d.resultMask = 0x3F;
    req.nodesToBrowse = {d};
    BrowseResponse resp;
    StatusCode sc = c.Call(req, resp);
    if (status::IsBad(sc)) return sc;
    if (resp.results.size() != 1) return status::BadUnknownResponse;
    BrowseResult result = std::move(resp.results[0]);
    for (;;) {
        // The first Browse result and each BrowseNext result pass through this same check, because
        // a single node can fail although the service call succeeded.
        if (status::IsBad(result.statusCode)) return result.statusCode;
        for (auto& r : result.references) out.push_back(std::move(r));
        if (result.continuationPoint.empty()) return status::Good;
        BrowseNextRequest next;
        next.continuationPoints = {result.continuationPoint};
        BrowseNextResponse nextResp;
        sc = c.Call(next, nextResp);
        if (status::IsBad(sc)) return sc;
        if (nextResp.results.size() != 1) return status::BadUnknownResponse;
        result = std::move(nextResp.results[0]);
    }
}

// Reads the attributes in requests of at most group ids each.
StatusCode ReadGrouped(UaClient& c, const std::vector<ReadValueId>& ids, uint32_t group, std::vector<DataValue>& out) {
    // `group` must be at least 1, or the loop would not advance. With 14 ids and a group of 6 the
    // requests hold 6, 6 and 2.
    for (size_t at = 0; at < ids.size(); at += group) {
        ReadRequest req;
        req.timestampsToReturn = TimestampsToReturn::Neither;
        req.nodesToRead.assign(ids.begin() + long(at), ids.begin() + long(std::min(ids.size(), at + group)));
        ReadResponse resp;
        StatusCode sc = c.Call(req, resp);
        if (status::IsBad(sc)) return sc;
        // One value per id is required, because the caller assigns values to children purely by
        // position; a short answer would shift all that follow.
        if (resp.results.size() != req.nodesToRead.size()) return status::BadUnknownResponse;
        for (auto& v : resp.results) out.push_back(std::move(v));
    }
    return status::Good;
}

// Succeeds only for a single value of exactly type T, without conversion. Otherwise `out` is left
// alone, so the defaults callers set beforehand remain in force.
template <typename T>
bool Scalar(const DataValue& d, T& out) {
    if (!d.hasValue || !d.value.IsScalar()) return false;
    const T* p = std::get_if<T>(&d.value.elements.front());
    if (!p) return false;
    out = *p;
    return true;
}

// Name of a data type; types outside namespace 0 are followed up their
// supertypes until a known one.
std::string TypeName(ClientSession& s, const NodeId& type) {
    NodeId current = type;
    for (int depth = 0; depth < kMaxTypeDepth; ++depth) {
        // Namespace 0 types missing from the name table climb as well: Duration, id 290, has no
        // name there and ends at its supertype "double".
        if (current.ns == 0 && current.kind == NodeId::Kind::Numeric) {
            std::string name = BaseTypeName(current.numeric);
            if (!name.empty()) return name;
        }
        auto cached = s.typeNames.find(current);
        // The lookup is repeated at each level, so a supertype already in the cache also ends the
        // climb.
        if (cached != s.typeNames.end()) return cached->second;
        BrowseRequest req;
        BrowseDescription d;
        d.nodeId = current;
        d.browseDirection = BrowseDirection::Inverse;
        d.referenceTypeId = NodeId(0, ids::HasSubtype);
        d.resultMask = 0x01;
        req.nodesToBrowse = {d};
        BrowseResponse resp;
        if (status::IsBad(s.client.Call(req, resp)) || resp.results.empty() || resp.results[0].references.empty())
            break;
        // Browsing HasSubtype in the inverse direction leads to the supertype; the first reference
        // is followed.
        current = resp.results[0].references[0].nodeId.nodeId;
    }
    // Stored under the type first asked for, so later children of that type need no browse to get
    // this fallback. A failed browse ends here too and does not fail the listing.
    s.typeNames[type] = "extensionobject";
    return "extensionobject";
}

std::string AttributeText(ClientSession& s, const Child& c) {
    // Children of other classes have just one value, the description, so the indexes below would
    // run past it. Both separators are still written to keep the three fields.
    if (c.ref.nodeClass != NodeClass::Variable) return std::string("none") + kFieldSeparator + kFieldSeparator;
    NodeId type;
    // These defaults stand for attributes the server did not deliver: a scalar, "ReadOnly" and
    // "HistoryNo".
    int32_t rank = -1;
    uint8_t access = 0;
    bool historizing = false;
    std::vector<uint32_t> dims;
    std::string base = Scalar(c.values[0], type) ? TypeName(s, type) : "none";
    Scalar(c.values[1], rank);
    // The type test comes first because std::get throws when an element holds something other than
    // uint32_t.
    if (c.values[2].hasValue && c.values[2].value.type == VariantType::UInt32)
        for (const auto& e : c.values[2].value.elements) dims.push_back(std::get<uint32_t>(e));
    Scalar(c.values[3], access);
    Scalar(c.values[4], historizing);
    return DataTypeText(base, rank, dims) + kFieldSeparator + AccessText(access) + kFieldSeparator +
           HistorizingText(historizing);
}

std::string ReferenceText(const ReferenceDescription& r) {
    return NodeClassName(r.nodeClass) + kFieldSeparator + r.nodeId.nodeId.ToString() + kFieldSeparator +
           r.browseName.name + kFieldSeparator + r.displayName.text;
}

}  // namespace

// Returns 0 on success, else a failure kind for the step that failed, with the status in `sc`. The
// lists are cleared at once and filled only after all reads succeeded, so a failure leaves them
// empty and not half filled.
int BrowseChildren(ClientSession& s, const std::string& nodeText, StatusCode& sc) {
    s.references.Clear();
    s.attributes.Clear();
    s.descriptions.Clear();
    NodeId node;
    if (!NodeId::Parse(nodeText, node)) {
        sc = status::BadNodeIdInvalid;
        return kOtherFailure;
    }
    std::vector<ReferenceDescription> refs;
    sc = BrowseAll(s.client, node, s.referencesPerBrowse, refs);
    if (status::IsBad(sc)) return kBrowseFailed;

    std::vector<ReadValueId> ids;
    std::vector<Child> children;
    for (auto& r : refs) {
        // The reference is moved out of `r`, so from here on only c.ref may be used.
        Child c{std::move(r), {}};
        if (c.ref.nodeClass == NodeClass::Variable)
            for (uint32_t a : kVariableAttributes) ids.push_back({c.ref.nodeId.nodeId, a, "", {}});
        else
            ids.push_back({c.ref.nodeId.nodeId, AttrDescription, "", {}});
        children.push_back(std::move(c));
    }
    std::vector<DataValue> values;
    // A session setting of 0 is raised to 1, as ReadGrouped needs.
    sc = ReadGrouped(s.client, ids, std::max<uint32_t>(1, s.readGroup), values);
    if (status::IsBad(sc)) return kReadFailed;
    size_t at = 0;
    for (auto& c : children) {
        // Must mirror the number of ids queued above. For an object followed by a variable, 7
        // values arrive: the object takes index 0 and the variable 1 to 6.
        size_t n = c.ref.nodeClass == NodeClass::Variable ? std::size(kVariableAttributes) : 1;
        c.values.assign(values.begin() + long(at), values.begin() + long(at + n));
        at += n;
        LocalizedText description;
        // The description is last in both layouts; when it was not delivered, the text added stays
        // empty and the lists remain in step.
        Scalar(c.values.back(), description);
        s.references.Add(ReferenceText(c.ref).c_str(), 0);
        s.attributes.Add(AttributeText(s, c).c_str(), 0);
        s.descriptions.Add(description.text.c_str(), 0);
    }
    sc = status::Good;
    return 0;
}

}  // namespace opcua
