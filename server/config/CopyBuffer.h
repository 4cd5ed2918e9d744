#pragma once
// The copy buffer of the editor: one copied subtree or a list of them.
// Taking a new copy frees whatever the buffer held.
#include <vector>

#include "config/JsonDocument.h"

namespace qrv::config {

class CopyBuffer {
public:
    void SetSingle(JsonPtr object) {
        Clear();
        single_ = std::move(object);
    }
    void SetList(std::vector<JsonPtr> list) {
        Clear();
        list_ = std::move(list);
    }
    void Clear() {
        single_.reset();
        list_.clear();
    }
    // A paste takes the list when there is one, else the single object.
    bool HasList() const { return !list_.empty(); }
    bool Empty() const { return !single_ && list_.empty(); }
    cJSON* Single() const { return single_.get(); }
    const std::vector<JsonPtr>& List() const { return list_; }

private:
    JsonPtr single_;
    std::vector<JsonPtr> list_;
};

}  // namespace qrv::config
