/*
 * Turns node-set XML into nodes of the address space in one pass over the scanner's tokens,
 * followed by a step that links references. Start tags open a node or note attributes, text
 * gathers in text_, and end tags use it up. The file's namespace indexes are translated to
 * positions in the caller's namespaces list, which grows by the URIs it lacks. NamespaceUris and
 * aliases therefore have to come before the nodes that use them.
 */
#include "library/NodeSetReader.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "library/XmlScanner.h"

namespace opcua {
namespace {

// A reference as read, kept until all nodes are in the space, since its target may be defined
// later in the text.
struct PendingReference {
    NodeId source;
    NodeId type;
    bool forward;
    NodeId target;
};

const std::map<std::string, NodeClass> kElementClasses = {
    {"UAObject", NodeClass::Object},           {"UAVariable", NodeClass::Variable},
    {"UAMethod", NodeClass::Method},           {"UAObjectType", NodeClass::ObjectType},
    {"UAVariableType", NodeClass::VariableType}, {"UAReferenceType", NodeClass::ReferenceType},
    {"UADataType", NodeClass::DataType},       {"UAView", NodeClass::View},
};

// Text that has no leading digits or exceeds T's range leaves out unchanged, so a field keeps its
// default.
template <typename T>
bool Number(const std::string& s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Holds the state of a single run; Run moves result_ out, so a Reader is good for one text.
class Reader {
public:
    Reader(AddressSpace& space, std::vector<std::string>& namespaces) : space_(space), namespaces_(namespaces) {}

    NodeSetResult Run(const std::string& text) {
        XmlScanner scanner(text);
        for (XmlToken t = scanner.Next(); t.kind != XmlToken::Kind::EndOfInput; t = scanner.Next()) {
            if (t.kind == XmlToken::Kind::Start) OnStart(t);
            else if (t.kind == XmlToken::Kind::End) OnEnd(t.name);
            else text_ += t.text;
        }
        // Adds a node still open when the input ends; linking must wait until after this.
        FinishNode();
        LinkReferences();
        return std::move(result_);
    }

private:
    void OnStart(XmlToken& t) {
        text_.clear();
        auto cls = kElementClasses.find(t.name);
        if (cls != kElementClasses.end()) {
            // Closes a node whose end was not seen. FinishNode does nothing when none is open, so
            // calling it here and at the end tag adds a node once.
            FinishNode();
            StartNode(cls->second, t.attrs);
        } else if (t.name == "Reference" && inNode_) {
            refType_ = t.attrs["ReferenceType"];
            // A reference is forward unless IsForward is exactly "false".
            refForward_ = t.attrs.count("IsForward") == 0 || t.attrs["IsForward"] != "false";
        } else if (t.name == "Alias") {
            alias_ = t.attrs["Alias"];
        }
    }

    void OnEnd(const std::string& name) {
        std::string text = Trimmed(text_);
        text_.clear();
        if (name == "Uri") fileUris_.push_back(text);
        else if (name == "NamespaceUris") MapNamespaces();
        else if (name == "Alias") aliases_[alias_] = text;
        else if (inNode_ && name == "DisplayName") node_.displayName = LocalizedText{"", text};
        else if (inNode_ && name == "Description") node_.description = LocalizedText{"", text};
        else if (inNode_ && name == "Reference") AddPendingReference(text);
        else if (kElementClasses.count(name)) FinishNode();
    }

    static std::string Trimmed(const std::string& s) {
        size_t a = s.find_first_not_of(" \t\r\n");
        if (a == std::string::npos) return {};
        return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
    }

    // Builds the table from file index to shared index; 0 stays 0. With a shared list of base, A,
    // B and file URIs B, C, C is appended and the table becomes 0, 2, 3.
    void MapNamespaces() {
        map_ = {0};
        for (const auto& uri : fileUris_) {
            auto it = std::find(namespaces_.begin(), namespaces_.end(), uri);
            if (it == namespaces_.end()) it = namespaces_.insert(namespaces_.end(), uri);
            map_.push_back(uint16_t(it - namespaces_.begin()));
        }
    }

    // Resolves an alias or a literal node id and translates its namespace. Alias values are stored
    // as written and translated here too. Without any URIs in the file indexes are kept; with
    // them, an index beyond the table makes the id unreadable.
    bool Id(const std::string& text, NodeId& out) {
        auto alias = aliases_.find(text);
        if (!NodeId::Parse(alias != aliases_.end() ? alias->second : text, out)) return false;
        if (out.ns == 0 || fileUris_.empty()) return true;
        if (out.ns >= map_.size()) return false;
        out.ns = map_[out.ns];
        return true;
    }

    QualifiedName Name(const std::string& text) {
        size_t colon = text.find(':');
        uint16_t ns = 0;
        // "1:Pump" becomes "Pump" in the mapped namespace 1. "Pump:A" has no number before the
        // colon, so the whole text is the name, in namespace 0.
        if (colon != std::string::npos && Number(text.substr(0, colon), ns)) {
            ns = ns < map_.size() ? map_[ns] : ns;
            return QualifiedName{ns, text.substr(colon + 1)};
        }
        return QualifiedName{0, text};
    }

    void StartNode(NodeClass cls, std::map<std::string, std::string>& a) {
        node_ = UaNode();
        node_.nodeClass = cls;
        // When the id is unreadable inNode_ stays false, and the names and references inside that
        // element are ignored as well.
        inNode_ = Id(a["NodeId"], node_.id);
        if (!inNode_) {
            result_.warnings.push_back("node with an unreadable NodeId \"" + a["NodeId"] + "\" skipped");
            return;
        }
        node_.browseName = Name(a["BrowseName"]);
        // The browse name stands in until a DisplayName element replaces it.
        node_.displayName = LocalizedText{"", node_.browseName.name};
        if (a.count("EventNotifier")) Number(a["EventNotifier"], node_.eventNotifier);
        if (a.count("IsAbstract")) node_.isAbstract = a["IsAbstract"] == "true";
        if (a.count("Symmetric")) node_.symmetric = a["Symmetric"] == "true";
        if (cls != NodeClass::Variable && cls != NodeClass::VariableType) return;
        // i=24 is BaseDataType, used when DataType is absent or unreadable.
        if (!Id(a.count("DataType") ? a["DataType"] : "i=24", node_.dataType)) node_.dataType = NodeId(0, 24);
        if (a.count("ValueRank")) Number(a["ValueRank"], node_.valueRank);
        if (a.count("AccessLevel")) Number(a["AccessLevel"], node_.accessLevel);
        // The user level follows the access level unless it has an attribute of its own, so this
        // must come between the two.
        node_.userAccessLevel = node_.accessLevel;
        if (a.count("UserAccessLevel")) Number(a["UserAccessLevel"], node_.userAccessLevel);
        if (a.count("Historizing")) node_.historizing = a["Historizing"] == "true";
        node_.value.hasStatus = true;
        node_.value.status = status::BadWaitingForInitialData;
    }

    void AddPendingReference(const std::string& target) {
        NodeId type, to;
        if (!Id(refType_, type) || !Id(target, to)) {
            result_.warnings.push_back("reference " + refType_ + " to \"" + target + "\" of " + node_.id.ToString() +
                                       " skipped");
            return;
        }
        pending_.push_back({node_.id, type, refForward_, to});
    }

    void FinishNode() {
        if (!inNode_) return;
        inNode_ = false;
        // node_ is moved from here; StartNode assigns a fresh UaNode before it is filled again.
        space_.Add(std::move(node_));
        ++result_.nodes;
    }

    bool HasReference(const UaNode& n, const NodeId& type, bool forward, const NodeId& target) const {
        return std::any_of(n.references.begin(), n.references.end(), [&](const Reference& r) {
            return r.typeId == type && r.isForward == forward && r.target == target;
        });
    }

    // Each reference is turned into its forward direction and entered at both ends. If B names A
    // with IsForward="false", A gets a forward entry to B and B an inverse one to A. An end that
    // is not in the space is passed over while the other still gets its entry, and the
    // HasReference checks stop doubles when both nodes state the same link.
    void LinkReferences() {
        for (const auto& p : pending_) {
            NodeId from = p.forward ? p.source : p.target;
            NodeId to = p.forward ? p.target : p.source;
            UaNode* f = space_.Find(from);
            UaNode* t = space_.Find(to);
            if (f && !HasReference(*f, p.type, true, to)) f->references.push_back({p.type, true, to});
            if (t && !HasReference(*t, p.type, false, from)) t->references.push_back({p.type, false, from});
        }
    }

    AddressSpace& space_;
    std::vector<std::string>& namespaces_;
    NodeSetResult result_;
    std::vector<std::string> fileUris_;
    std::vector<uint16_t> map_ = {0};
    std::map<std::string, std::string> aliases_;
    std::vector<PendingReference> pending_;
    UaNode node_;
    bool inNode_ = false;
    std::string text_, alias_, refType_;
    bool refForward_ = true;
};

}  // namespace

NodeSetResult ReadNodeSet(const std::string& text, AddressSpace& space, std::vector<std::string>& namespaces) {
    return Reader(space, namespaces).Run(text);
}

}  // namespace opcua
