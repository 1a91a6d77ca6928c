#include "platform/net/WebRequest.h"
#include "platform/application/AppSettings.h"
#include "platform/application/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include <condition_variable>
#include <curl/curl.h>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace furrow {
namespace {

// One thread does every download, one at a time, in the order asked.
class Worker {
public:
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            // The queue is marked, not emptied: Loop still takes each request and Run ends it as
            // aborted, so none is left unfinished.
            for (auto& r : queue_) r->Abort();
            if (current_) current_->Abort();
        }
        wake_.notify_all();
        // The join must come before the curl cleanup, since a transfer may still be running until
        // then.
        if (thread_.joinable()) thread_.join();
        if (curlReady_) curl_global_cleanup();
    }

    void Push(std::shared_ptr<WebRequest> r) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!thread_.joinable()) {
                // Set before the thread starts, so the worker can read curlReady_ without the
                // lock.
                curlReady_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
                thread_ = std::thread([this] { Loop(); });
            }
            queue_.push_back(std::move(r));
        }
        wake_.notify_one();
    }

    bool curlReady() const { return curlReady_; }

private:
    void Loop() {
        for (;;) {
            std::shared_ptr<WebRequest> r;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                // Leaves on an empty queue, not on stop_ alone, so that requests still waiting at
                // shutdown are finished first.
                if (queue_.empty()) return;
                r = std::move(queue_.front());
                queue_.pop_front();
                // Recorded under the same lock as the pop, so the destructor finds a request
                // either in the queue or here and can abort it.
                current_ = r;
            }
            // Runs without the lock; otherwise Push would hold up the game for a whole download.
            r->Run();
            std::lock_guard<std::mutex> lock(mutex_);
            current_.reset();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<WebRequest>> queue_;
    std::shared_ptr<WebRequest> current_;
    std::thread thread_;
    bool stop_ = false;
    bool curlReady_ = false;
};

Worker& TheWorker() {
    static Worker w;
    return w;
}

// Answers are shared and constant, so a request keeps its own even after the map is cleared or the
// entry replaced. The transparent std::less lets a string_view be looked up without building a
// string.
std::map<std::string, std::shared_ptr<const WebRequest::Answer>, std::less<>>& StandIns() {
    static std::map<std::string, std::shared_ptr<const WebRequest::Answer>, std::less<>> s;
    return s;
}

// Stand-in answers come at the start of the next frame, on the game's own
// thread: a scenario meets them at the same frame every run.
std::vector<std::shared_ptr<WebRequest>>& Answering() {
    static std::vector<std::shared_ptr<WebRequest>> a;
    return a;
}

FURROW_STATIC_RESET([] {
    WebRequest::ClearStandIns();
    Answering().clear();
})

bool g_hooked = Engine::AddServiceFactory([](Engine& e) -> std::shared_ptr<void> {
    e.AddFrameStartHook([] {
        if (Answering().empty()) return;
        auto now = std::move(Answering());
        // The standard leaves a moved-from vector's contents unspecified; clearing makes sure no
        // request is answered twice.
        Answering().clear();
        for (auto& r : now) r->Run();
    });
    return nullptr;
});

// curl calls this for each piece of the body, and a return other than n ends the transfer. With a
// cap of 4096 and 4000 bytes held, a piece of 200 is refused, while one of 96 still fits.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    size_t n = size * count;
    auto& body = r->body();
    if (body.size() + n > r->limits().maxBytes) return 0;  // over the cap: curl ends with a write error
    body.insert(body.end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + n);
    return n;
}

// A nonzero return stops the transfer, so Abort takes effect at curl's next progress call, not at
// once.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<WebRequest*>(user)->aborted() ? 1 : 0;
}

} // namespace

// Does not return null: a refused address gives a request that is already done and failed, so
// callers can poll every case alike. The queue shares ownership, so a download goes on even if the
// caller drops its pointer.
std::shared_ptr<WebRequest> WebRequest::Get(std::string url, const WebLimits& limits) {
    auto r = std::make_shared<WebRequest>(std::move(url), limits);
    if (r->url_.empty()) {
        r->Finish(false, "no address");
        return r;
    }
    if (!Application::IsWebLink(r->url_)) {
        r->Finish(false, "not an http or https address");
        return r;
    }
    TheWorker().Push(r);
    return r;
}

std::shared_ptr<WebRequest> WebRequest::GetSetting(std::string_view settingName, const WebLimits& limits) {
    if (auto it = StandIns().find(settingName); it != StandIns().end()) {
        auto r = std::make_shared<WebRequest>("stand-in:" + std::string(settingName), limits);
        r->standIn = it->second;
        Answering().push_back(r);
        return r;
    }
    return Get(AppSettings::Get(settingName), limits);
}

void WebRequest::Finish(bool ok, std::string error) {
    ok_ = ok;
    error_ = std::move(error);
    // Drops a partly received body, so a failed request offers no data.
    if (!ok) data_.clear();
    // Must stay the last write: its release pairs with the acquire in isDone, which makes the
    // fields above visible to the game's thread.
    done_.store(true, std::memory_order_release);
}

void WebRequest::Run() {
    if (aborted()) return Finish(false, "aborted");
    if (standIn) {
        if (standIn->fail) return Finish(false, "failed (stand-in)");
        if (standIn->body.size() > limits_.maxBytes)
            return Finish(false, "larger than " + std::to_string(limits_.maxBytes) + " bytes");
        // Copied, not moved, because other requests for the same setting may share this answer.
        data_ = standIn->body;
        return Finish(true, "");
    }
    if (!TheWorker().curlReady()) return Finish(false, "no network library");
    CURL* c = curl_easy_init();
    if (!c) return Finish(false, "no network handle");
    // curl writes here during the transfer, so the buffer must outlive the handle. If it stays
    // empty, curl's general text for the code is used.
    char message[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
    // Keeps curl from using signals for time-outs, which do not mix with threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    // Refuses an announced size before the body arrives; OnBody covers sizes that were not
    // announced.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Furrow/" FURROW_VERSION);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    // Progress calls are off by default; without this OnProgress would not run and Abort could not
    // stop a transfer under way.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    CURLcode rc = curl_easy_perform(c);
    curl_easy_cleanup(c);
    if (rc == CURLE_OK) return Finish(true, "");
    std::string why;
    // OnBody refusing a piece shows up as a write error, hence the same message as for an
    // announced size.
    if (rc == CURLE_WRITE_ERROR || rc == CURLE_FILESIZE_EXCEEDED)
        why = "larger than " + std::to_string(limits_.maxBytes) + " bytes";
    else if (rc == CURLE_ABORTED_BY_CALLBACK) why = "aborted";
    else why = message[0] ? message : curl_easy_strerror(rc);
    Finish(false, why);
}

void WebRequest::StandIn(std::string settingName, std::vector<std::uint8_t> body) {
    auto a = std::make_shared<Answer>();
    a->body = std::move(body);
    // Replaces any earlier answer for the name; requests already made keep the one they hold.
    StandIns()[std::move(settingName)] = std::move(a);
}

void WebRequest::StandInFailure(std::string settingName) {
    auto a = std::make_shared<Answer>();
    a->fail = true;
    StandIns()[std::move(settingName)] = std::move(a);
}

void WebRequest::ClearStandIns() { StandIns().clear(); }

} // namespace furrow
