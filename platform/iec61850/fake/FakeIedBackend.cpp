#include "FakeIedBackend.h"

#include <cjson/cJSON.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "iec61850/client/MmsErrors.h"
#include "iec61850/client/ObjectReference.h"

namespace iec61850::fake {

struct FakeNode {
    std::string name;
    MmsType type = MmsType::Structure;
    std::string text;
    std::optional<int64_t> accessError;
    std::vector<FakeNode> children;
};

struct FakeDevice {
    std::string name;
    std::vector<FakeNode> nodes;
    std::vector<std::pair<std::string, std::vector<std::string>>> dataSets;
};

struct FakeModel {
    std::vector<FakeDevice> devices;
};

namespace {

const std::map<std::string, MmsType> kLeafTypes = {
    {"boolean", MmsType::Boolean},         {"bit-string", MmsType::BitString},
    {"integer", MmsType::Integer},         {"unsigned", MmsType::Unsigned},
    {"float", MmsType::Float},             {"octet-string", MmsType::OctetString},
    {"visible-string", MmsType::VisibleString}, {"generalized-time", MmsType::GeneralizedTime},
    {"binary-time", MmsType::BinaryTime},  {"bcd", MmsType::Bcd},
    {"obj-id", MmsType::ObjectId},         {"mms-string", MmsType::String},
    {"utc-time", MmsType::UtcTime},        {"array", MmsType::Array},
};

FakeNode NodeOf(const std::string& name, const cJSON* json) {
    FakeNode node{name, MmsType::Structure, "", std::nullopt, {}};
    if (cJSON_IsObject(json)) {
        for (const cJSON* c = json->child; c; c = c->next) node.children.push_back(NodeOf(c->string, c));
        return node;
    }
    const cJSON* kind = cJSON_GetArrayItem(json, 0);
    const cJSON* value = cJSON_GetArrayItem(json, 1);
    if (!cJSON_IsString(kind)) throw std::runtime_error("bad model node " + name);
    const std::string k = kind->valuestring;
    if (k == "access-error") {
        node.accessError = int64_t(cJSON_GetNumberValue(value));
        return node;
    }
    const auto type = kLeafTypes.find(k);
    if (type == kLeafTypes.end()) throw std::runtime_error("unknown leaf type " + k);
    node.type = type->second;
    if (cJSON_IsString(value)) node.text = value->valuestring;
    int index = 0;
    if (node.type == MmsType::Array)
        for (const cJSON* e = value ? value->child : nullptr; e; e = e->next)
            node.children.push_back(NodeOf(std::to_string(index++), e));
    return node;
}

std::shared_ptr<const FakeModel> Parse(const std::string& text) {
    cJSON* root = cJSON_Parse(text.c_str());
    if (!cJSON_IsObject(root)) {
        cJSON_Delete(root);
        throw std::runtime_error("no model");
    }
    auto model = std::make_shared<FakeModel>();
    try {
        for (const cJSON* d = root->child; d; d = d->next) {
            FakeDevice device{d->string, {}, {}};
            const cJSON* nodes = cJSON_GetObjectItemCaseSensitive(d, "nodes");
            for (const cJSON* n = nodes ? nodes->child : nullptr; n; n = n->next)
                device.nodes.push_back(NodeOf(n->string, n));
            const cJSON* sets = cJSON_GetObjectItemCaseSensitive(d, "dataSets");
            for (const cJSON* s = sets ? sets->child : nullptr; s; s = s->next) {
                std::vector<std::string> members;
                for (const cJSON* m = s->child; m; m = m->next) members.push_back(cJSON_GetStringValue(m));
                device.dataSets.emplace_back(s->string, std::move(members));
            }
            model->devices.push_back(std::move(device));
        }
    } catch (...) {
        cJSON_Delete(root);
        throw;
    }
    cJSON_Delete(root);
    return model;
}

// Every level below the node as "a", "a$b", ..., in pre-order.
void Flatten(const FakeNode& node, const std::string& prefix, std::vector<std::string>& out) {
    for (const auto& c : node.children) {
        const std::string name = prefix.empty() ? c.name : prefix + "$" + c.name;
        out.push_back(name);
        if (c.type == MmsType::Structure) Flatten(c, name, out);
    }
}

MmsValue ValueOf(const FakeNode& node) {
    MmsValue value{node.type, node.text, {}};
    for (const auto& c : node.children)
        if (!c.accessError) value.elements.push_back(ValueOf(c));
    return value;
}

MmsVariableDescription DescriptionOf(const FakeNode& node) {
    MmsVariableDescription desc{node.accessError ? MmsType::Boolean : node.type, node.name, {}};
    for (const auto& c : node.children) desc.components.push_back(DescriptionOf(c));
    return desc;
}

class FakeConnection : public IIedConnection {
public:
    explicit FakeConnection(std::shared_ptr<FakeState> state) : state_(std::move(state)) {}

    IedError Connect(const std::string&, int port) override {
        Count("Connect");
        if (connected_) return IED_ERROR_ALREADY_CONNECTED;
        if (port < 1 || port > 65535) return IED_ERROR_INVALID_ADDRESS;
        if (state_->refuseConnects) return IED_ERROR_CONNECTION_REJECTED;
        connected_ = true;
        return IED_ERROR_OK;
    }
    int State() const override { return connected_ ? kIedStateConnected : 0; }
    void Close() override {
        Count("Close");
        connected_ = false;
    }

    std::vector<std::string> GetLogicalDeviceList(IedError& error) override {
        std::vector<std::string> names;
        if (!Answer("GetLogicalDeviceList", error)) return names;
        for (const auto& d : state_->model->devices) names.push_back(d.name);
        return names;
    }

    std::vector<std::string> GetLogicalDeviceDirectory(IedError& error, const std::string& device) override {
        std::vector<std::string> names;
        if (!Answer("GetLogicalDeviceDirectory", error)) return names;
        const FakeDevice* d = Device(device, error);
        for (const auto& n : d ? d->nodes : std::vector<FakeNode>{}) names.push_back(n.name);
        return names;
    }

    std::vector<std::string> GetLogicalNodeVariables(IedError& error, const std::string& node) override {
        std::vector<std::string> names;
        if (!Answer("GetLogicalNodeVariables", error)) return names;
        if (const FakeNode* n = Find(node, error)) Flatten(*n, "", names);
        return names;
    }

    std::vector<std::string> GetLogicalNodeDirectory(IedError& error, const std::string& node,
                                                     AcsiClass acsiClass) override {
        std::vector<std::string> names;
        if (!Answer("GetLogicalNodeDirectory", error)) return names;
        const auto name = client::SplitReference(node);
        const FakeDevice* d = name ? Device(name->domain, error) : nullptr;
        if (!d) return names;
        if (acsiClass == AcsiClass::DataSet) {
            for (const auto& [set, members] : d->dataSets)
                if (set.starts_with(name->item + "$")) names.push_back(set.substr(name->item.size() + 1));
            return names;
        }
        IedError ignored;
        const char* fc = acsiClass == AcsiClass::BufferedReportControlBlock ? "$BR" : "$RP";
        if (const FakeNode* blocks = Find(node + fc, ignored))
            for (const auto& b : blocks->children) names.push_back(b.name);
        return names;
    }

    std::vector<std::string> GetDataSetDirectory(IedError& error, const std::string& dataSet, bool* deletable) override {
        std::vector<std::string> members;
        if (!Answer("GetDataSetDirectory", error)) return members;
        const auto name = client::PlainItem(dataSet);
        const FakeDevice* d = name ? Device(name->domain, error) : nullptr;
        if (!d) return members;
        for (const auto& [set, list] : d->dataSets) {
            if (set != name->item) continue;
            for (const auto& m : list) {
                const auto member = client::SplitReference(m);
                members.push_back(member ? client::MemberText(*member) : m);
            }
            if (deletable) *deletable = false;
            return members;
        }
        error = IED_ERROR_OBJECT_DOES_NOT_EXIST;
        return members;
    }

    std::unique_ptr<MmsValue> ReadObject(IedError& error, const std::string& reference, int fc) override {
        if (!Answer("ReadObject", error)) return nullptr;
        auto& timeouts = state_->timeouts[reference + "[" + FunctionalConstraintText(fc) + "]"];
        if (timeouts > 0) {
            --timeouts;
            error = IED_ERROR_TIMEOUT;
            return nullptr;
        }
        const FakeNode* node = Object(reference, fc, error);
        if (!node) return nullptr;
        if (node->accessError) {
            error = client::DataAccessErrorCode(*node->accessError);
            return nullptr;
        }
        return std::make_unique<MmsValue>(ValueOf(*node));
    }

    std::unique_ptr<MmsVariableDescription> GetVariableDescription(IedError& error, const std::string& reference,
                                                                       int fc) override {
        if (!Answer("GetVariableDescription", error)) return nullptr;
        const FakeNode* node = Object(reference, fc, error);
        if (!node) return nullptr;
        return std::make_unique<MmsVariableDescription>(DescriptionOf(*node));
    }

    std::unique_ptr<ReportControlBlockValues> GetRcbValues(IedError& error, const std::string& block) override {
        if (!Answer("GetRcbValues", error)) return nullptr;
        const auto name = client::PlainItem(block);
        const FakeNode* node = name ? Find(name->domain + "/" + name->item + "$DatSet", error) : nullptr;
        if (!node) return nullptr;
        return std::make_unique<ReportControlBlockValues>(ReportControlBlockValues{node->text});
    }

private:
    void Count(const char* name) { ++state_->calls[name]; }

    // Counts the call; false (with the error) when it is not answered.
    bool Answer(const char* name, IedError& error) {
        Count(name);
        error = IED_ERROR_OK;
        if (!connected_) {
            error = IED_ERROR_NOT_CONNECTED;
            return false;
        }
        if (state_->callsBeforeLoss == 0) {
            connected_ = false;
            error = IED_ERROR_CONNECTION_LOST;
            return false;
        }
        if (state_->callsBeforeLoss > 0) --state_->callsBeforeLoss;
        return true;
    }

    const FakeDevice* Device(const std::string& name, IedError& error) const {
        for (const auto& d : state_->model->devices)
            if (d.name == name) return &d;
        error = IED_ERROR_OBJECT_DOES_NOT_EXIST;
        return nullptr;
    }

    // The node of "LD/a$b$c".
    const FakeNode* Find(const std::string& path, IedError& error) const {
        const auto name = client::SplitReference(path);
        const FakeDevice* d = name ? Device(name->domain, error) : nullptr;
        if (!d) return nullptr;
        const std::vector<FakeNode>* level = &d->nodes;
        const FakeNode* node = nullptr;
        std::stringstream parts(name->item);
        for (std::string part; std::getline(parts, part, '$');) {
            node = nullptr;
            for (const auto& n : *level)
                if (n.name == part) node = &n;
            if (!node) break;
            level = &node->children;
        }
        if (!node) error = IED_ERROR_OBJECT_DOES_NOT_EXIST;
        return node;
    }

    const FakeNode* Object(const std::string& reference, int fc, IedError& error) const {
        const auto name = client::ObjectItem(reference, FunctionalConstraintText(fc));
        if (!name) {
            error = IED_ERROR_USER_PROVIDED_INVALID_ARGUMENT;
            return nullptr;
        }
        return Find(name->domain + "/" + name->item, error);
    }

    std::shared_ptr<FakeState> state_;
    bool connected_ = false;
};

}  // namespace

FakeIedBackend::FakeIedBackend(const std::string& modelJson) : state_(std::make_shared<FakeState>()) {
    state_->model = Parse(modelJson);
}

FakeIedBackend FakeIedBackend::FromFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return FakeIedBackend(text.str());
}

std::unique_ptr<IIedConnection> FakeIedBackend::CreateConnection() { return std::make_unique<FakeConnection>(state_); }

void FakeIedBackend::InjectTimeouts(const std::string& reference, const std::string& fc, int count) {
    state_->timeouts[reference + "[" + fc + "]"] = count;
}

int FakeIedBackend::Calls(const std::string& name) const {
    const auto found = state_->calls.find(name);
    return found == state_->calls.end() ? 0 : found->second;
}

}  // namespace iec61850::fake
