#pragma once
// A temporary data folder with its package folder, package files zipped by
// the tests, the test plug-ins copied in under package names, and
// recording stand-ins for the main window, the translator and a device.
#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigHooks.h"
#include "config/ZipWriter.h"
#include "drivers/PluginCatalogue.h"
#include "drivers/PluginDevice.h"
#include "plugins/TestPluginState.h"
#include "qrvPlugin.h"
#include "support/RecordingWindow.h"

namespace qrv::drivers::testing {

using RecordingWindow = TRecordingWindow;

// Marks a translated text with brackets.
class MarkingTranslator : public config::TextTranslator {
public:
    std::string TranslateText(std::string_view literal) const override {
        return "[" + std::string(literal) + "]";
    }
};

using Log = std::vector<std::string>;
using TEntries = std::vector<std::pair<std::string, std::string>>;

class TPackageFolder {
public:
    TPackageFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qrvdrvXXXXXX").string();
        data_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        inpout_ = data_ + "/SERVERPLUGINS/INPOUT/";
        std::filesystem::create_directories(inpout_);
    }
    ~TPackageFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }
    const std::string& Data() const { return data_; }
    // The same, under the name of the test support's folders.
    const std::string& Path() const { return data_; }
    const std::string& Inpout() const { return inpout_; }

    void Zip(const std::string& name, const TEntries& entries) const {
        auto zip = config::ZipWriter::CreateFile(inpout_ + name);
        for (const auto& [entry, bytes] : entries) zip->AddEntry(entry, bytes);
        zip->Close();
    }
    void Write(const std::string& name, const std::string& bytes) const {
        FILE* file = std::fopen((inpout_ + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    void CopyPlugin(const std::string& builtPath, const std::string& name) const {
        std::filesystem::copy_file(builtPath, inpout_ + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // A library with a .pcf of the given entries (nine entries by default:
    // index 5 node kinds "6", index 8 the TCP default settings).
    void AddPackage(const std::string& builtPath, const std::string& stem,
                    const TEntries& pcf = DefaultPcf()) const {
        CopyPlugin(builtPath, stem + ".spl");
        Zip(stem + ".pcf", pcf);
    }
    static TEntries DefaultPcf() {
        return {{"Protocol", "x"},
                {"Properties", R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"RTU"},)"
                               R"("device":{"name":"TCP"}}})"},
                {"Licenze", "licence"},
                {"Description Protocol", "protocol text"},
                {"Description Driver", "driver text"},
                {"Node Kinds", "6\r\nrest"},
                {"Short Description Protocol", "short"},
                {"COM default settings", "2;5;3;1;0;50;1"},
                {"TCP default settings", "10.0.0.5;503;10;100"}};
    }

private:
    std::string data_;
    std::string inpout_;
};

// The counters of a test plug-in loaded from `path` (the same image the
// host loaded); null when it is not loaded.
inline TestPluginState* LoadedPluginState(const std::string& path) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!module) return nullptr;
    auto get = reinterpret_cast<TestPluginState* (*)()>(dlsym(module, "TEST_PLUGIN_STATE"));
    dlclose(module);
    return get ? get() : nullptr;
}

inline bool IsLoaded(const std::string& path) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module) dlclose(module);
    return module != nullptr;
}

// A plug-in device with its own record; log lines are "level: text".
// The test keeps the module InitDevicePlugin returned, as a node driver does.
class TFakePluginDevice : public IPluginDevice {
public:
    TFakePluginDevice(std::string protocol, const std::string& dllPath)
        : protocol_(std::move(protocol)), record_(qrv_initPluginData()) {
        qrv_setPluginDllName(record_, dllPath.c_str());
    }
    ~TFakePluginDevice() override { qrv_freePluginData(record_); }
    TFakePluginDevice(const TFakePluginDevice&) = delete;
    TFakePluginDevice& operator=(const TFakePluginDevice&) = delete;

    std::string ProtocolName() const override { return protocol_; }
    std::string DeviceID() const override { return deviceId; }
    bool IsEnabled() const override { return enabled; }
    bool IsNodeEnabled() const override { return nodeEnabled; }
    OpcQX_plugin_t* PluginRecord() const override { return record_; }
    void SetPluginRunning(bool running) override { pluginRunning = running; }
    void* PluginModule() const override { return module; }
    void SetRepeatCounts(int forReads, int forWrites) override {
        repeatCount = forReads;
        repeatCountForWrite = forWrites;
    }
    void LogMessage(const std::string& level, const std::string& text) override {
        log.push_back(level + ": " + text);
    }

    std::string deviceId = "D1";
    bool enabled = true;
    bool nodeEnabled = true;
    bool pluginRunning = false;
    // Kept from InitDevicePlugin, as the node driver does.
    void* module = nullptr;
    int repeatCount = 3;
    int repeatCountForWrite = 3;
    std::vector<std::string> log;

private:
    std::string protocol_;
    OpcQX_plugin_t* record_;
};

}  // namespace qrv::drivers::testing
