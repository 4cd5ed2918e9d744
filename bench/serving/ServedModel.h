#pragma once
// A run-time model for the serving benchmarks: one TCPIP node N with one
// device D whose tags T0, T1, ... a real TServing with its OPC DA side
// serves, in a data folder
// of its own that is PROGRAMDATA while the model lives.
#include <functional>
#include <string>
#include <vector>

#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/ZaprosFT.h"
#include "runtime/RuntimeContext.h"
#include "serving/Serving.h"
#include "serving/da/DAServer.h"

namespace qrv::bench {

// A fresh folder below the temporary folder set as PROGRAMDATA; removed
// with its contents.
class TBenchFolder {
public:
    TBenchFolder();
    ~TBenchFolder();
    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;
    // Empty when no folder could be made.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

class TServedModel {
public:
    // The lines of tag t beyond its name, level, switch and type.
    using TTagLines = std::function<std::vector<std::string>(int)>;

    // A Main element with `mainLines` and `tags` tags of `type`; the records
    // in view order. False when the folder or the build failed.
    bool Build(int tags, const std::string& type, const std::vector<std::string>& mainLines,
               const TTagLines& tagLines = {});
    // The built device made a plug-in device whose tags have their plug-in
    // tag records, so the read path's copy pass serves them; null without
    // a model.
    TDevice* PluginDevice();

    TBenchFolder Folder;
    TCoreContext Core;
    TRuntimeContext Runtime{Core};
    serving::TServerIdentity Identity;
    serving::TServing Serving{Runtime};
    serving::TDAServer DA{Serving, Identity};
    std::vector<_ZaprosFT*> Records;
};

}  // namespace qrv::bench
