// Downloads against a real HTTP server on the loopback interface, made by
// the test: a body comes whole, a body over the cap (announced or not) and
// an HTTP error fail, a server that never answers runs into the total
// time-out, and only http and https addresses are fetched (redirects too).
#include "platform/core/Engine.h"
#include "platform/net/WebRequest.h"
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace furrow;

namespace {

// One thread answering each connection by the path asked for:
//   /text       200 with a short body
//   /big        200 announcing 5000 bytes
//   /unsized    200 without a length, 5000 bytes until the connection closes
//   /missing    404
//   /stall      reads the request and never answers
//   /to-text    302 to /text;  /to-file  302 to file:///etc/passwd
const std::string kText = "tractorpro,https://furrow.x/tp";

class LoopbackServer {
public:
    LoopbackServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
        for (int c : stalled_) ::close(c);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    static void Send(int c, const std::string& s) {
        size_t off = 0;
        while (off < s.size()) {
            ssize_t n = ::send(c, s.data() + off, s.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return;
            off += static_cast<size_t>(n);
        }
    }
    static std::string Ok(const std::string& body) {
        return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }
    void Serve() {
        while (!stop_) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string req;
            char buf[2048];
            while (req.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            size_t sp = req.find(' '), sp2 = req.find(' ', sp + 1);
            std::string path = sp == std::string::npos ? "" : req.substr(sp + 1, sp2 - sp - 1);
            if (path == "/stall") {
                stalled_.push_back(c);
                continue;
            }
            if (path == "/text") Send(c, Ok(kText));
            else if (path == "/big") Send(c, "HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n" + std::string(5000, 'x'));
            else if (path == "/unsized") Send(c, "HTTP/1.0 200 OK\r\n\r\n" + std::string(5000, 'y'));
            else if (path == "/to-text") Send(c, "HTTP/1.0 302 Found\r\nLocation: /text\r\nContent-Length: 0\r\n\r\n");
            else if (path == "/to-file") Send(c, "HTTP/1.0 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n");
            else Send(c, "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
            ::close(c);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> stalled_;
    std::thread thread_;
};

// Waits (in real time, as frames would) until the request is done.
bool Finish(const std::shared_ptr<WebRequest>& r) {
    for (int i = 0; i < 1000 && !r->isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return r->isDone();
}

} // namespace

TEST(WebRequest, ABodyComesWhole) {
    LoopbackServer server;
    auto r = WebRequest::Get(server.Url("/text"), {.maxBytes = 4096});
    ASSERT_TRUE(Finish(r));
    ASSERT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(r->text(), kText);
}

TEST(WebRequest, FailuresLeaveNothing) {
    LoopbackServer server;
    struct Case { std::string path; std::string why; };
    const Case cases[] = {
        {"/big", "larger than 4096 bytes"},      // announced beyond the cap
        {"/unsized", "larger than 4096 bytes"},  // found beyond it while it comes
        {"/missing", "404"},
        {"/to-file", ""},                         // a redirect off the web
    };
    for (const Case& c : cases) {
        auto r = WebRequest::Get(server.Url(c.path), {.maxBytes = 4096});
        ASSERT_TRUE(Finish(r)) << c.path;
        EXPECT_FALSE(r->succeeded()) << c.path;
        EXPECT_TRUE(r->data().empty()) << c.path;
        EXPECT_NE(r->error().find(c.why), std::string::npos) << c.path << ": " << r->error();
    }
}

TEST(WebRequest, RedirectsOnTheWebAreFollowed) {
    LoopbackServer server;
    auto r = WebRequest::Get(server.Url("/to-text"), {.maxBytes = 4096});
    ASSERT_TRUE(Finish(r));
    EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(r->text(), kText);
}

// A server that takes the request and never answers: the request is not
// done when Get returns (nothing waits for it) and ends with the total
// time-out.
TEST(WebRequest, ASilentServerRunsIntoTheTimeOut) {
    LoopbackServer server;
    auto r = WebRequest::Get(server.Url("/stall"), {.connectTimeoutMs = 1000, .totalTimeoutMs = 300, .maxBytes = 4096});
    EXPECT_FALSE(r->isDone());
    ASSERT_TRUE(Finish(r));
    EXPECT_FALSE(r->succeeded());
    EXPECT_NE(r->error().find("imed out"), std::string::npos) << r->error();
}

TEST(WebRequest, NothingListeningFails) {
    int port = 0;
    {
        LoopbackServer gone;
        port = std::stoi(gone.Url("").substr(std::string("http://127.0.0.1:").size()));
    }
    auto r = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/text", {.maxBytes = 4096});
    ASSERT_TRUE(Finish(r));
    EXPECT_FALSE(r->succeeded());
}

TEST(WebRequest, OnlyWebAddressesAreFetched) {
    for (const char* url : {"", "file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1", "  http://x"}) {
        auto r = WebRequest::Get(url, {.maxBytes = 4096});
        EXPECT_TRUE(r->isDone()) << url;
        EXPECT_FALSE(r->succeeded()) << url;
    }
}

// A stand-in for a setting's address answers at the next frame, within the
// same cap; a setting without an address fails.
TEST(WebRequest, StandInsAnswerAtTheNextFrame) {
    Engine engine;
    WebRequest::StandIn("promo_text", std::vector<uint8_t>{'a', ',', 'b'});
    WebRequest::StandIn("promo_picture", std::vector<uint8_t>(2000, 7));
    auto text = WebRequest::GetSetting("promo_text", {.maxBytes = 4096});
    auto picture = WebRequest::GetSetting("promo_picture", {.maxBytes = 1000});
    EXPECT_FALSE(text->isDone());
    engine.Tick(1.0f / 60);
    ASSERT_TRUE(text->succeeded());
    EXPECT_EQ(text->text(), "a,b");
    ASSERT_TRUE(picture->isDone());
    EXPECT_FALSE(picture->succeeded());
    WebRequest::ClearStandIns();
    auto none = WebRequest::GetSetting("promo_text", {.maxBytes = 4096});
    EXPECT_TRUE(none->isDone());
    EXPECT_EQ(none->error(), "no address");
}
