#pragma once
// The three name registries of a run: full tag names to tags, OPC UA node
// identifiers to tags, and MQTT subscribe topics to the tags' request
// records. The run-time builder creates and fills them at run start; they
// are freed at stop.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/CoreTypes.h"
#include "core/NameRegistry.h"

namespace qrv {

class TNameRegistries {
public:
    bool CreateTagRegistry(uint32_t size) { return tags_.Create(size); }
    bool AddTagToRegistry(const std::string& fullName, TTeg* tag) { return tags_.Add(fullName, tag); }
    TTeg* FindTagByName(std::string_view fullName) const { return tags_.Find(fullName); }
    void FreeTagRegistry() { tags_.Free(); }

    bool CreateUANodeRegistry(uint32_t size) { return uaNodes_.Create(size); }
    bool AddUANode(const std::string& nodeId, TTeg* tag) { return uaNodes_.Add(nodeId, tag); }
    TTeg* FindUANode(std::string_view nodeId) const { return uaNodes_.Find(nodeId); }
    void FreeUANodeRegistry() { uaNodes_.Free(); }

    bool CreateMQTTTopicRegistry(uint32_t size) { return mqttTopics_.Create(size); }
    bool AddMQTTTopic(const std::string& topic, _ZaprosFT* record) {
        return mqttTopics_.Add(topic, record);
    }
    _ZaprosFT* FindMQTTTopic(std::string_view topic) const { return mqttTopics_.Find(topic); }
    // Empty when the registry is absent or holds no topic.
    std::vector<std::string> GetMQTTTopicNames() const { return mqttTopics_.Names(); }
    std::vector<_ZaprosFT*> GetMQTTTopicItems() const { return mqttTopics_.Items(); }
    void FreeMQTTTopicRegistry() { mqttTopics_.Free(); }

private:
    TNameRegistry<TTeg> tags_;
    TNameRegistry<TTeg> uaNodes_;
    TNameRegistry<_ZaprosFT> mqttTopics_;
};

}  // namespace qrv
