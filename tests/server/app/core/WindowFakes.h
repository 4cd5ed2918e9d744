#pragma once
// Recording stand-ins for everything around the main window's controller,
// and a fixture with a fresh program context over a temporary data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <functional>
#include <thread>
#include <array>
#include <deque>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "app/core/MainWindowController.h"
#include "config/JsonDocument.h"
#include "config/ProjectFile.h"
#include "config/pages/PageFields.h"
#include "support/TempFolder.h"

namespace qrv::app::testing {

class FakeView : public IMainView {
public:
    void SetCaption(const std::string& text) override { caption = text; }
    void SetControlCaption(const std::string& name, const std::string& text) override { captions[name] = text; }
    void SetControlVisible(const std::string& name, bool on) override { visible[name] = on; }
    void SetColumnCaptions(const std::string& list, const std::vector<std::string>& texts) override {
        columns[list] = texts;
    }
    void SetStatusText(int panel, const std::string& text) override {
        status[panel] = text;
        statusLog.push_back(std::to_string(panel) + ":" + text);
    }
    void SetHeaderText(const std::string& text) override { header = text; }
    void SetPropertyPageTitle(const std::string& text) override { title = text; }
    // Every character is 7 pixels, a blank 3.
    int TextWidth(const std::string& text) const override {
        int width = 0;
        for (char c : text)
            if ((c & 0xC0) != 0x80) width += c == ' ' ? 3 : 7;
        return width;
    }
    void ApplyInterfaceFonts(const config::InterfaceFonts& fonts) override { interfaceFonts.push_back(fonts); }
    void ApplyTreeFont(const config::FontSetting& font) override { treeFont = font; }
    void ApplyPropertyGridFont(const config::FontSetting& font) override { gridFont = font; }
    void ShowTreeFocus(config::TreeNode* node) override { shownFocus = node; }
    void FocusBounce() override { ++bounces; }
    void CollapseTrees(bool alsoConfig) override { collapses.push_back(alsoConfig); }
    void RepaintRibbon() override { ++ribbonRepaints; }
    void PopupMenu(TPopupMenuKind menu) override { popups.push_back(menu); }
    void TagListChanged(size_t count) override { tagRows = count; }
    void SelectAllTagRows(bool on) override { allRowsSelected = on; }
    bool PropertyPageActive() const override { return propertyPage; }
    void ShowPropertyPage() override { propertyPage = true; }
    void SetBusyCursor(bool busy) override { cursor.push_back(busy); }
    void ProcessAppMessages() override {
        ++processed;
        if (onProcess) onProcess();
    }
    void PostToWindowThread(std::function<void()> call) override { posted.push_back(std::move(call)); }
    void HideWindow() override { hidden = true; }
    void CentreOnScreen() override { tops.push_back(-2); }
    void SetTop(int top) override { tops.push_back(top); }
    int ScreenHeight() const override { return 768; }
    void BringToFront() override { ++broughtToFront; }
    TWindowPlacement Placement() const override { return {10, 20, 800, 150}; }
    TWindowHandle Handle() const override { return 0x1234; }
    void SetRibbonEnabled(bool on) override { ribbonEnabled.push_back(on); }
    void SetWindowEnabled(bool on) override { windowEnabled.push_back(on); }
    int Width() const override { return width; }
    void SetWidth(int w) override { widths.push_back(width = w); }
    void SetDesignViewsFrozen(bool on) override { frozen.push_back(on); }
    void PlaceMainTree(bool inRunTime) override { treePlaces.push_back(inRunTime); }
    void SetMainTreeEnabled(bool on) override { treeEnabled.push_back(on); }
    void SetPropertyGridEnabled(bool on) override { gridEnabled.push_back(on); }
    int RunTimeListWidth() const override { return 900; }
    int RunTimeListHeight() const override { return 300; }
    void ShowBannerPanel(const std::string& text, int size, int left, int top, int w, int h) override {
        banners.push_back(text + " " + std::to_string(size) + " " + std::to_string(left) + "," + std::to_string(top) +
                          " " + std::to_string(w) + "x" + std::to_string(h));
    }
    void HideBannerPanel() override { banners.push_back("hidden"); }

    std::string caption, header, title;
    std::map<std::string, std::string> captions;
    std::map<std::string, bool> visible;
    std::map<std::string, std::vector<std::string>> columns;
    std::map<int, std::string> status;
    std::vector<std::string> statusLog;
    std::vector<config::InterfaceFonts> interfaceFonts;
    config::FontSetting treeFont{"", 0}, gridFont{"", 0};
    config::TreeNode* shownFocus = nullptr;
    int bounces = 0, ribbonRepaints = 0, processed = 0, broughtToFront = 0;
    // The tops the window was given; -2 for centring on the screen.
    std::vector<int> tops;
    std::vector<bool> collapses;
    std::vector<TPopupMenuKind> popups;
    size_t tagRows = 0;
    bool allRowsSelected = false;
    bool propertyPage = true;
    std::vector<bool> cursor;
    std::vector<std::function<void()>> posted;
    std::function<void()> onProcess;
    bool hidden = false;
    std::vector<bool> ribbonEnabled, windowEnabled, frozen, treePlaces, treeEnabled, gridEnabled;
    std::vector<std::string> banners;
    int width = 1000;
    std::vector<int> widths;
};

// Keeps the messages its fields would show, so that a fixture whose pages
// do not show cleanly is seen.
class FakeGrid : public IPropertyGridView, private config::FieldNotifier {
public:
    FakeGrid(config::TPropertyGridGlobals& globals, const config::TextTranslator& translator)
        : fields(globals, translator) {
        fields.SetNotifier(this);
    }
    ~FakeGrid() override {
        fields.SetNotifier(nullptr);
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
    void ShowFieldMessage(const std::string&, const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
    config::FieldSet& Fields() override { return fields; }
    void SetCallbacks(const TGridCallbacks& set) override { callbacks = set; }
    void SetChangePasswordFunction(config::TOnChangePassword callback) override {
        callbacks.ChangePassword = std::move(callback);
    }

    config::FieldSet fields;
    TGridCallbacks callbacks;
};

class FakeDialogs : public IMainDialogs {
public:
    std::string EditProgramScript(const std::string& t) override { return Answer("EditProgramScript", t); }
    std::string SetEditLockPassword(const std::string& t) override { return Answer("SetEditLockPassword", t); }
    std::string EnterPasswordOrHex(const std::string& t) override { return Answer("EnterPasswordOrHex", t); }
    std::string EnterPasswordTwice(const std::string& t) override { return Answer("EnterPasswordTwice", t); }
    std::string RunCalcScaleDialog(const std::string& t) override { return Answer("RunCalcScaleDialog", t); }
    std::string RunEditFontsDialog(const std::string& t) override { return Answer("RunEditFontsDialog", t); }
    std::string EditPropertyByUtility(const std::string& t, const std::string& p1, const std::string&,
                                      const std::string&, const std::string&) override {
        return Answer("EditPropertyByUtility " + p1, t);
    }

    std::vector<std::string> opened;
    std::string answer = "answered";
    std::function<void()> whileOpen;

private:
    std::string Answer(const std::string& dialog, const std::string& text) {
        opened.push_back(dialog + " " + text);
        if (whileOpen) whileOpen();
        return answer;
    }
};

class FakeNotice : public IPopupPanel {
public:
    bool ShowPopupPanel(const std::string& text, int kind) override {
        shown.push_back(text + "/" + std::to_string(kind));
        open = true;
        return false;
    }
    void ClosePopupPanel() override {
        ++closes;
        open = false;
    }
    std::vector<std::string> shown;
    int closes = 0;
    bool open = false;
};

class FakeTray : public ITrayIcon {
public:
    bool NotifyTray(int operation) override {
        operations.push_back(operation);
        return available;
    }
    std::vector<int> operations;
    // False: a desktop without a notification area.
    bool available = true;
};

class FakeBoxes : public IMessageBoxes {
public:
    void ShowServerMessage(const std::string& text) override { messages.push_back(text); }
    void ShowMessageBox(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string& question) override {
        messages.push_back(question);
        if (answers.empty()) return answer;
        const bool next = answers.front();
        answers.erase(answers.begin());
        return next;
    }
    TAnswer AskYesNoCancel(const std::string& question) override {
        messages.push_back(question);
        if (choices.empty()) return choice;
        const TAnswer next = choices.front();
        choices.erase(choices.begin());
        return next;
    }
    std::vector<std::string> messages;
    // Answers the questions: the queued ones first, then `answer`.
    std::vector<bool> answers;
    bool answer = true;
    // The same for the questions with Cancel.
    std::vector<TAnswer> choices;
    TAnswer choice = TAnswer::Cancel;
};

class FakePlugins : public IPluginDescriptions {
public:
    bool IsPluginCatalogueLoaded() const override { return loaded; }
    bool IsCataloguedProtocol(std::string_view protocol) const override {
        for (const auto& [key, device] : devices)
            if (key.substr(0, key.find('/')) == config::LowerText(protocol)) return true;
        return false;
    }
    const cJSON* FindPluginDeviceDescription(std::string_view protocol, std::string_view type) const override {
        asked.push_back(std::string(protocol) + "/" + std::string(type));
        const auto found = devices.find(std::string(protocol) + "/" + std::string(type));
        return found == devices.end() ? nullptr : found->second.get();
    }
    // The device entry of a protocol (in lower case) and device type.
    void Add(const std::string& protocol, const std::string& type, const std::string& json) {
        devices[protocol + "/" + type] = config::ParseJson(json);
        loaded = true;
    }

    bool loaded = false;
    std::map<std::string, config::JsonPtr> devices;
    mutable std::vector<std::string> asked;
};

class FakeServing : public IWindowServing {
public:
    void StartHDAThread() override { Note("StartHDAThread"); }
    void ResetDATagValues() override { Note("ResetDATagValues"); }
    std::atomic<int>* InitializedTagCount() override { return &initialized; }
    void SetAllTagsOutOfService() override { Note("SetAllTagsOutOfService"); }
    void StopHDAServer() override {
        Note("StopHDAServer");
        if (failStopHDA) throw std::runtime_error("injected");
    }
    void DefineHDAItems() override { Note("DefineHDAItems"); }
    void SetOpcRefreshRate(uint32_t ms) override { Note("SetOpcRefreshRate " + std::to_string(ms)); }
    void ClearTagsOutOfServiceFlag() override { Note("ClearTagsOutOfServiceFlag"); }
    void StartHDAServer() override { Note("StartHDAServer"); }
    void RestartOPCDAThread() override { Note("RestartOPCDAThread"); }
    void StopServingThreads() override { Note("StopServingThreads"); }
    int32_t GetDAClientCount() const override { return daClients; }
    int32_t ActiveDAItemCount() const override { return activeItems; }
    int32_t NumbrHDAClientConnections() const override { return hdaClients; }
    int32_t GetIEC104ConnectionCount() const override { return iecClients; }
    void SetRefuseNewClients(bool refuse) override { Note(refuse ? "RefuseNewClients" : "AcceptNewClients"); }
    TRunServiceKind KindOf(const IRunModeService& service) const override {
        const auto found = kinds.find(&service);
        return found == kinds.end() ? TRunServiceKind::Other : found->second;
    }
    bool ReadRunTimeLine(size_t position, std::string& line) const override {
        if (position >= lines->size()) return false;
        line = (*lines)[position].Text;
        return true;
    }
    void WriteRunTimeLine(size_t position, const std::string& line) override {
        Note("WriteRunTimeLine");
        if (position < lines->size()) (*lines)[position].Text = line;
    }
    void Note(const std::string& call) {
        calls.push_back(call);
        if (onCall) onCall(call);
    }

    std::atomic<int> initialized{0};
    std::vector<std::string> calls;
    std::function<void(const std::string&)> onCall;
    int32_t daClients = 1, activeItems = 0, hdaClients = 0, iecClients = 0;
    bool failStopHDA = false;
    std::map<const IRunModeService*, TRunServiceKind> kinds;
    std::vector<TRunTimeTagLine> none;
    std::vector<TRunTimeTagLine>* lines = &none;
};

class FakeMessageView : public IMessageView {
public:
    bool IsViewVisible() const override { return true; }
    void ShowLines(const std::deque<std::string>& shown) override {
        lines = shown;
        ++shows;
    }
    std::deque<std::string> lines;
    int shows = 0;
};

class FakeRunTime : public IRunTimeView {
public:
    void SetRunTimeListCount(size_t count) override { rows = count; }
    void RepaintRunTimeList() override { ++repaints; }
    IMessageView& MessageView(int view) override { return views.at(size_t(view)); }
    void SetHistoryCount(size_t count) override {
        historyRows = count;
        frozen = false;
    }
    void FreezeHistory(const std::vector<config::TRunTimeListItem>& items) override {
        frozenRows = items;
        frozen = true;
    }
    bool HistoryFrozen() const override { return frozen; }
    bool HistoryTabVisible() const override { return historyTab; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    void CloseWindow() override {
        ++closes;
        if (onClose) onClose();
    }

    size_t rows = 0, historyRows = 0;
    int repaints = 0, closes = 0;
    std::array<FakeMessageView, 3> views;
    std::vector<config::TRunTimeListItem> frozenRows;
    bool frozen = false, historyTab = true;
    std::string clipboard;
    std::function<void()> onClose;
};


// Answers the file dialogs with the queued paths (empty: cancelled) and
// keeps what each was asked.
class FakeFiles : public IFileDialogs {
public:
    std::string SaveFileName(const TFileDialogRequest& request) override { return Answer("save", request); }
    std::string OpenFileName(const TFileDialogRequest& request) override { return Answer("open", request); }
    std::vector<std::string> answers;
    std::vector<std::string> asked;
    std::vector<TFileDialogRequest> requests;

private:
    std::string Answer(const std::string& kind, const TFileDialogRequest& request) {
        asked.push_back(kind);
        requests.push_back(request);
        if (answers.empty()) return {};
        std::string answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};

// Stands in for the progress window: waits (up to ten seconds) for the
// build stage 0 and notes the build with the final counts in `log`.
class FakeProgress : public IProgressWindow {
public:
    explicit FakeProgress(std::vector<std::string>& log) : log_(log) {}
    void ShowInitProgress(const TInitProgressCounters& counters) override {
        shown = counters;
        if (whileShown) whileShown();
        for (int waited = 0; counters.BuildState->load() != 0 && waited < 10000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stateAtClose = counters.BuildState->load();
        loadedAtClose = counters.Loaded ? counters.Loaded->load() : -1;
        log_.push_back("build");
    }
    TInitProgressCounters shown;
    std::function<void()> whileShown;
    int stateAtClose = -1;
    int loadedAtClose = -1;

private:
    std::vector<std::string>& log_;
};

// A program context over a temporary data folder, the fakes, and the
// controller made on demand (its construction reads the data folder).
class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        for (const char* folder : {"SERVERCFG", "SERVEREXPORT", "SERVERLOGS", "SERVERPLUGINS/INPOUT"})
            std::filesystem::create_directories(data / folder);
        app.Settings.DataFolder = data.Path();
        app.Settings.ProgramFolder = data.Path();
        app.Settings.ProgramVersion = "5.0.9";
        app.Core.Shell.DataFolder = data.Path();
    }

    TMainWindowPorts Ports() {
        TMainWindowPorts ports;
        ports.View = &view;
        ports.Grid = grid.get();
        ports.Boxes = &boxes;
        ports.Dialogs = &dialogs;
        ports.Notice = &notice;
        ports.Tray = &tray;
        ports.Plugins = &plugins;
        ports.Serving = &serving;
        ports.Progress = &progress;
        ports.Files = &files;
        ports.RunTime = &runTime;
        ports.StopMarkerFolder = data.Path();
        ports.Clock = [] { return 123456u; };
        ports.LogError = [this](const std::string& line) { logged.push_back(line); };
        return ports;
    }
    // The controller before its construction steps.
    TMainWindowController& Made() {
        if (!window) {
            window = std::make_unique<TMainWindowController>(app, Ports());
            grid = std::make_unique<FakeGrid>(window->GridGlobals, app.Translator);
            window->Ports.Grid = grid.get();
        }
        return *window;
    }
    TMainWindowController& Constructed() {
        TMainWindowController& made = Made();
        made.Construct();
        return made;
    }
    std::string Cfg(const std::string& name) const { return data.Path() + "/SERVERCFG/" + name; }
    std::string Pointer() const { return Cfg("__startconfigqxp__"); }
    void WritePointer(const std::string& line) const { WriteWholeFile(Pointer(), line); }

    TTempFolder data;
    TAppContext app;
    FakeView view;
    std::unique_ptr<FakeGrid> grid;
    FakeBoxes boxes;
    FakeDialogs dialogs;
    FakeNotice notice;
    FakeTray tray;
    FakePlugins plugins;
    FakeServing serving;
    FakeProgress progress{serving.calls};
    FakeFiles files;
    FakeRunTime runTime;
    std::vector<std::string> logged;
    std::unique_ptr<TMainWindowController> window;
};

}  // namespace qrv::app::testing
