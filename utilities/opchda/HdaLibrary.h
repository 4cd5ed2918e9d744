#pragma once
// The calls of the OPC HDA client library that the import form and the
// server selection make, behind an interface; THistLink calls
// libqrvhistlink.so.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "com/Variant.h"

namespace qrv::hdaimport {

class IHdaLibrary {
public:
    virtual ~IHdaLibrary() = default;
    virtual void Initialize() = 0;
    virtual int Connect(const std::string& host, const std::string& progId) = 0;
    virtual int AttributeCount(int handle) = 0;
    virtual int ItemCount(int handle) = 0;
    // None when there is no item at the index.
    virtual std::optional<std::string> ItemId(int handle, int index) = 0;
    virtual int ItemHandle(int handle, const std::string& itemId, int index) = 0;
    virtual uint32_t AttributeId(int handle, int index) = 0;
    // True when `value` holds the attribute's value.
    virtual bool ReadAttribute(int handle, int itemHandle, uint32_t attributeId, uint64_t start, uint64_t end,
                               com::VARIANT& value) = 0;
    virtual void Disconnect(int handle) = 0;
    // None when the computer's servers cannot be listed.
    virtual std::optional<std::vector<std::string>> ListServers(const std::string& computer) = 0;
};

class THistLink : public IHdaLibrary {
public:
    void Initialize() override;
    int Connect(const std::string& host, const std::string& progId) override;
    int AttributeCount(int handle) override;
    int ItemCount(int handle) override;
    std::optional<std::string> ItemId(int handle, int index) override;
    int ItemHandle(int handle, const std::string& itemId, int index) override;
    uint32_t AttributeId(int handle, int index) override;
    bool ReadAttribute(int handle, int itemHandle, uint32_t attributeId, uint64_t start, uint64_t end,
                       com::VARIANT& value) override;
    void Disconnect(int handle) override;
    std::optional<std::vector<std::string>> ListServers(const std::string& computer) override;
};

}  // namespace qrv::hdaimport
