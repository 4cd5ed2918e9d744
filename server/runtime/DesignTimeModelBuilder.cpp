/*
 * Walks the project's elements once, in list order, and turns the visible tags into browsable OPC
 * DA items. Reset stops the servers and releases the old model, Walk keeps the current bus, device
 * and path as it meets them, and AddTag joins these into a full name. A parent must therefore come
 * before its children in the list. Serving starts only after the whole walk; an exception on the
 * way skips it and becomes the returned text.
 */
#include "runtime/DesignTimeModelBuilder.h"

#include <thread>

#include "config/TreeLevels.h"
#include "runtime/BuildErrors.h"
#include "runtime/KeyReaders.h"
#include "runtime/MainSettings.h"
#include "runtime/RunTimeModelBuilder.h"
#include "runtime/TagTypes.h"

namespace qrv {

namespace {

constexpr int kYieldEvery = 1000;

}  // namespace

std::string TDesignTimeModelBuilder::BuildDesignTimeModel(
    const std::vector<config::TTreeNodeData*>& items) {
    std::string error;
    try {
        Reset();
        Walk(items);
        context_.ModelBuildState = 2;
        // The serving side starts with the item list complete and with ModelBuildState already at
        // 2.
        StartOPCDAServing(context_, TRunTimeModelBuilder::kDAReadyWait);
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown failure";
    }
    // Reached from both catch blocks too, so a failed build cannot leave the builder marked busy.
    context_.ModelBuildState = 0;
    context_.BuilderBusy = false;
    return error;
}

void TDesignTimeModelBuilder::Reset() {
    path_.StartDevice();
    // Both servers stop before ReleaseModel, so that neither runs while the model is taken down.
    if (context_.OPCUAConfigured && context_.Serving) context_.Serving->StopOpcUaServer();
    if (context_.Serving) context_.Serving->StopOPCDAThread();
    context_.ReleaseModel();
    nodeIndex_ = -1;
    nodeName_.clear();
    deviceName_.clear();
}

void TDesignTimeModelBuilder::Walk(const std::vector<config::TTreeNodeData*>& items) {
    const TTextCatalogue& texts = context_.Core.Texts;
    for (const config::TTreeNodeData* item : items) {
        if (!item) continue;
        const config::TPropertyList& list = item->PropertyList;
        const std::string kind = config::ElementKind(list);
        if (kind == "Main") {
            ReadMainSettings(list, context_.Core.Settings, context_.Server, nullptr);
            // The tag pages show the fields of the services the project
            // switches on; only a run starts them.
            context_.Services.IEC104Enabled = ReadBoolKeyOrDefault("IEC104Enable", list, false);
            context_.Services.MQTTEnabled = ReadBoolKeyOrDefault("MQTTEnable", list, false);
            context_.Core.Settings.MQTTClientEnabled = false;
        } else if (kind == "Bus") {
            // Counting starts at -1, so the first bus has index 0; the index goes into each item
            // of the bus.
            ++nodeIndex_;
            nodeName_ = list.Value("NameInTree");
        } else if (kind == "Device") {
            path_.StartDevice();
            deviceName_ = list.Value("NameInTree");
        } else if (kind == "SubDevice") {
            // The null stands for the subdevice object, which this build does not make; the path
            // needs only the level and the name.
            path_.AddSubDevice(ReadElementLevel(texts, *item, TBuildPath::kHighestSubLevel),
                               nullptr, list.Value("NameInTree"));
        } else if (kind == "Group") {
            path_.AddGroup(ReadElementLevel(texts, *item, TBuildPath::kHighestSubLevel),
                           list.Value("NameInTree"));
        } else if (kind == "Teg") {
            AddTag(*item);
        }
    }
}

void TDesignTimeModelBuilder::AddTag(const config::TTreeNodeData& item) {
    const config::TPropertyList& list = item.PropertyList;
    const int level = ReadElementLevel(context_.Core.Texts, item, TBuildPath::kHighestTagLevel);
    const std::string name = list.Value("NameInTree");
    const std::string fullName = path_.TagFullName(nodeName_, deviceName_, level, name);
    if (!ReadBoolKey("Invisible", list) && context_.Serving) {
        const TTagTypeInfo type =
            TagTypeFromText(list.Value("Type"), context_.Server.ConversionOPCDAInt64);
        const TTagAccessInfo access = TagAccessFromText(list.Value("Access"));
        // The null first field marks an item without a tag record behind it.
        context_.Serving->AddDAItem(TDAItem{nullptr, name, fullName, list.Value("Comment"),
                                            type.VarType, access.AccessRights, nodeIndex_});
    }
    // Invisible tags count as well, so progress covers each tag element. With counting on, the
    // thread yields when the count reaches 1000, 2000 and so on.
    if (context_.ProgressCounting && ++context_.TagsLoaded % kYieldEvery == 0)
        std::this_thread::yield();
}

}  // namespace qrv
