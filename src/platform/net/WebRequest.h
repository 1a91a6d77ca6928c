#pragma once
// Downloads from the web, off the frame: a request runs on the network
// worker thread and the game looks at it once per frame until it is done.
// Nothing a frame does ever waits for the network.
//
//     auto r = WebRequest::Get(url, {.maxBytes = 4096});
//     ... each frame: if (r->isDone()) { if (r->succeeded()) use(r->data()); }
//
// Every request has a connect and a total time-out and a size cap: a body
// larger than the cap (announced or received) fails the request. Only http
// and https addresses are fetched (redirects too, at most three); an HTTP
// status of 400 or more is a failure.
//
// Stand-ins. A scenario or a test can answer the address held in a setting
// (GetSetting) with a file's bytes or a failure instead of the network
// (StandIn, StandInFailure). The answer comes at the start of the next
// frame (so a scenario meets it at the same frame every run) and still
// meets the size cap.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

struct WebLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    std::size_t maxBytes = 4096;
};

class WebRequest {
public:
    // Starts a download; an empty or non-web address fails at once.
    static std::shared_ptr<WebRequest> Get(std::string url, const WebLimits& limits);
    // Downloads the address the named setting holds (AppSettings), or the
    // stand-in given for that name.
    static std::shared_ptr<WebRequest> GetSetting(std::string_view settingName, const WebLimits& limits);

    const std::string& url() const { return url_; }
    // Finished, one way or the other.
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    bool succeeded() const { return isDone() && ok_; }
    // Why it failed (once done).
    const std::string& error() const { return error_; }
    // The body (once done and succeeded).
    const std::vector<std::uint8_t>& data() const { return data_; }
    std::string text() const { return std::string(data_.begin(), data_.end()); }
    // Asks the worker to give up; the request then ends as failed.
    void Abort() { abort_.store(true); }

    // Stand-ins for settings' addresses.
    static void StandIn(std::string settingName, std::vector<std::uint8_t> body);
    static void StandInFailure(std::string settingName);
    static void ClearStandIns();

    // Internal (the worker).
    WebRequest(std::string url, const WebLimits& limits) : url_(std::move(url)), limits_(limits) {}
    void Run();
    void Finish(bool ok, std::string error);
    bool aborted() const { return abort_.load(); }
    const WebLimits& limits() const { return limits_; }
    std::vector<std::uint8_t>& body() { return data_; }

    struct Answer {
        bool fail = false;
        std::vector<std::uint8_t> body;
    };
    std::shared_ptr<const Answer> standIn;

private:
    std::string url_;
    WebLimits limits_;
    std::atomic<bool> done_{false}, abort_{false};
    bool ok_ = false;
    std::string error_;
    std::vector<std::uint8_t> data_;
};

} // namespace furrow
