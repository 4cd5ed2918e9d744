#pragma once
// TInitProgress: what the tag-loading progress window decides at each tick
// of its 100 ms timer, without a window: the counts it shows, the OPC UA
// banner, and its close one second after the build reported stage 0.
#include <atomic>
#include <functional>
#include <string>

namespace qrv::app {

// The integers the window reads; only the build state is required. The
// build thread, the OPC DA thread and the run start write them.
struct TInitProgressCounters {
    const std::atomic<int>* Loaded = nullptr;
    const std::atomic<int>* BuildState = nullptr;
    const std::atomic<int>* Initialized = nullptr;
    // 1 while the OPC UA server connects, 2 when that step is over; the
    // window turns 2 back into 0.
    std::atomic<int>* OPCUAState = nullptr;
};

class IInitProgressView {
public:
    virtual ~IInitProgressView() = default;
    virtual void ShowCounts(const std::string& loaded, const std::string& initialized) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    virtual void ProcessAppMessages() = 0;
    // The banner over the picture band, which hides the band and the title.
    virtual void ShowBanner(const std::string& text) = 0;
    // Removes the banner and shows the band and the title again.
    virtual void HideBanner() = 0;
    virtual void StopTimer() = 0;
    // Closes the window (modal result OK) once the milliseconds have passed,
    // without blocking the window's thread meanwhile.
    virtual void CloseAfter(int milliseconds) = 0;
};

class TInitProgress {
public:
    static constexpr int TickInterval = 100;
    static constexpr int ClosePause = 1000;

    // `serverRunning` tells the banner's text; `translate` gives the
    // interface language's texts.
    TInitProgress(const TInitProgressCounters& counters, IInitProgressView& view,
                  std::function<bool()> serverRunning, std::function<std::string(const std::string&)> translate);

    struct TTexts {
        std::string Title, Tags, Loaded, Initialized;
    };
    // The captions the window shows from its first showing on.
    TTexts FormShowTexts() const;

    void Timer1Timer();
    bool Closing() const { return closing_; }
    bool BannerShown() const { return banner_; }

private:
    void Tick();
    void Close();

    TInitProgressCounters counters_;
    IInitProgressView& view_;
    std::function<bool()> serverRunning_;
    std::function<std::string(const std::string&)> translate_;
    bool banner_ = false;
    bool closing_ = false;
};

}  // namespace qrv::app
