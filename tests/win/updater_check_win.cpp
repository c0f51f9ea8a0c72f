// The updater's Windows parts: the WinHTTP client against a local server that misbehaves in
// chosen ways, and the installer's file and process work.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <winhttp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "text/wide_text.h"
#include "update/install_platform_win.h"
#include "update/winhttp_client_win.h"

namespace pickwise {
namespace {

// What the server reads before it answers: a whole HTTP request, or the first bytes that
// arrive (a TLS client's hello).
enum class RequestRead { http, first_bytes };

// One connection on 127.0.0.1: reads the request, then runs `respond` on the socket.
class OneShotServer {
 public:
  explicit OneShotServer(std::function<void(SOCKET)> respond, RequestRead mode = RequestRead::http) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 1);
    int size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, mode, respond = std::move(respond)] {
      SOCKET client = accept(listener_, nullptr, nullptr);
      if (client == INVALID_SOCKET) return;
      // A client that gave up may leave the connection open (Wine's TLS handshake keeps
      // waiting): the server stops reading after a while rather than hold the test.
      const DWORD read_limit_ms = 5000;
      setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&read_limit_ms), sizeof read_limit_ms);
      if (mode == RequestRead::http) {
        read_request(client);
      } else {
        char hello[4096];
        const int n = recv(client, hello, sizeof hello, 0);
        if (n > 0) request_.assign(hello, static_cast<std::size_t>(n));
      }
      respond(client);
      closesocket(client);
    });
  }
  ~OneShotServer() {
    closesocket(listener_);
    if (thread_.joinable()) thread_.join();
    WSACleanup();
  }
  std::uint16_t port() const { return port_; }
  // What the one connection sent, once the server is done with it.
  const std::string& request() {
    if (thread_.joinable()) thread_.join();
    return request_;
  }

 private:
  void read_request(SOCKET client) {
    char buffer[4096];
    std::size_t body_needed = std::string::npos;
    while (body_needed == std::string::npos || request_.size() < body_needed) {
      const int n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request_.append(buffer, static_cast<std::size_t>(n));
      const std::size_t end = request_.find("\r\n\r\n");
      if (end != std::string::npos && body_needed == std::string::npos) {
        const std::size_t at = request_.find("Content-Length: ");
        const std::size_t length = at == std::string::npos ? 0 : std::stoul(request_.substr(at + 16));
        body_needed = end + 4 + length;
      }
    }
  }

  SOCKET listener_ = INVALID_SOCKET;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::string request_;
};

void send_text(SOCKET s, const std::string& text) { send(s, text.data(), static_cast<int>(text.size()), 0); }

std::function<void(SOCKET)> answer(const std::string& text) {
  return [text](SOCKET s) { send_text(s, text); };
}

std::string ok_with(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

HttpOutcome post_to(const OneShotServer& server, const HttpLimits& limits) {
  WinHttpReleaseClient client(ReleaseEndpoint{false, "127.0.0.1", server.port(), "/base"});
  return client.post("/update", R"({"product":"Pickwise"})", limits);
}

const char* kind(const HttpOutcome& outcome) {
  if (std::holds_alternative<HttpUnreachable>(outcome)) return "unreachable";
  if (std::holds_alternative<HttpInterrupted>(outcome)) return "interrupted";
  return "response";
}

TEST(UpdaterWin, PostsTheJsonBodyAndReadsTheAnswer) {
  OneShotServer server(answer(ok_with("{\"version\": \"1.0.2\"}")));
  const HttpOutcome outcome = post_to(server, {10'000, 1024});
  ASSERT_STREQ(kind(outcome), "response");
  const auto& response = std::get<HttpResponse>(outcome);
  EXPECT_EQ(response.status, 200u);
  EXPECT_EQ(std::string(response.body.begin(), response.body.end()), "{\"version\": \"1.0.2\"}");
  EXPECT_EQ(server.request().rfind("POST /base/update HTTP/1.1\r\n", 0), 0u) << server.request();
  EXPECT_NE(server.request().find("Content-Type: application/json; charset=utf-8\r\n"), std::string::npos);
  EXPECT_TRUE(server.request().ends_with("\r\n\r\n{\"product\":\"Pickwise\"}")) << server.request();
}

TEST(UpdaterWin, StatusesLimitsAndBrokenAnswers) {
  const std::string at_cap(64, 'x');
  struct Case {
    const char* what;
    std::function<void(SOCKET)> respond;
    HttpLimits limits;
    const char* outcome;
    std::uint32_t status;
  };
  const Case cases[] = {
      {"404 is a response", answer("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found"), {10'000, 64},
       "response", 404},
      {"503 is a response", answer("HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n"), {10'000, 64}, "response", 503},
      {"body at the cap", answer(ok_with(at_cap)), {10'000, 64}, "response", 200},
      {"declared body over the cap", answer(ok_with(at_cap + "x")), {10'000, 64}, "interrupted", 0},
      {"undeclared body over the cap", answer("HTTP/1.0 200 OK\r\n\r\n" + at_cap + "x"), {10'000, 64}, "interrupted",
       0},
      {"connection lost in the body", answer("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this"),
       {10'000, 1024}, "interrupted", 0},
      // A whole answer, but later than the deadline allows.
      {"answer after the deadline",
       [](SOCKET s) {
         Sleep(4000);
         send_text(s, ok_with("{}"));
       },
       {1'500, 1024}, "unreachable", 0},
  };
  for (const auto& c : cases) {
    OneShotServer server(c.respond);
    const HttpOutcome outcome = post_to(server, c.limits);
    EXPECT_STREQ(kind(outcome), c.outcome) << c.what;
    if (const auto* response = std::get_if<HttpResponse>(&outcome)) {
      EXPECT_EQ(response->status, c.status) << c.what;
      if (c.status != 200) {
        EXPECT_TRUE(response->body.empty()) << c.what;
      }
    }
  }
}

// Sends `text` one byte every half second until the client is done (at most 20 s).
void trickle(SOCKET s, const std::string& text, const std::atomic<bool>& client_done) {
  for (std::size_t i = 0; i < text.size() && i < 40 && !client_done; ++i) {
    if (send(s, &text[i], 1, 0) != 1) return;
    Sleep(500);
  }
}

// A server that keeps the exchange alive with one byte every half second, each well within
// any per-read time-out, ends it at the whole exchange's deadline, at most a second late,
// whatever phase it trickles.
TEST(UpdaterWin, TricklingEndsAtTheDeadline) {
  constexpr std::uint32_t kDeadlineMs = 1'500;
  std::atomic<bool> done{false};
  struct Case {
    const char* what;
    bool secure;
    std::function<void(SOCKET)> respond;
    const char* outcome;
  };
  const Case cases[] = {
      {"headers", false, [&](SOCKET s) { trickle(s, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-Pad: " + std::string(60, 'x'), done); },
       "unreachable"},
      {"body", false,
       [&](SOCKET s) {
         send_text(s, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
         trickle(s, std::string(1000, 'x'), done);
       },
       "interrupted"},
      // The first bytes of a TLS handshake record announcing a long server hello.
      {"TLS handshake", true, [&](SOCKET s) { trickle(s, std::string("\x16\x03\x03\x40\x00", 5) + std::string(60, '\0'), done); },
       "unreachable"},
  };
  for (const auto& c : cases) {
    done = false;
    OneShotServer server(c.respond, c.secure ? RequestRead::first_bytes : RequestRead::http);
    WinHttpReleaseClient client(ReleaseEndpoint{c.secure, "127.0.0.1", server.port(), ""});
    const auto start = std::chrono::steady_clock::now();
    const HttpOutcome outcome = client.post("/update", "{}", {kDeadlineMs, 1024});
    done = true;
    const auto elapsed_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("trickled %s: ended after %lld ms (deadline %u ms)\n", c.what, static_cast<long long>(elapsed_ms),
                static_cast<unsigned>(kDeadlineMs));
    EXPECT_STREQ(kind(outcome), c.outcome) << c.what;
    EXPECT_LE(elapsed_ms, kDeadlineMs + 1'000) << c.what;
    if (c.secure && static_cast<unsigned char>(server.request().c_str()[0]) != 0x16u) {
      std::printf("no TLS on this system: the handshake case shows nothing\n");
    }
  }
}

// TLS 1.2 and 1.3, or 1.2 alone where 1.3 is unknown; never the system's defaults.
TEST(UpdaterWin, SessionsAreHeldToTlsOneTwoOrLater) {
  constexpr std::uint32_t kBoth = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | 0x00002000;
  struct Case {
    const char* what;
    std::vector<std::uint32_t> accepted;
    bool required;
    std::vector<std::uint32_t> asked;
  };
  const Case cases[] = {
      {"1.2 and 1.3", {kBoth}, true, {kBoth}},
      {"1.2 alone", {WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2}, true, {kBoth, WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2}},
      {"neither", {}, false, {kBoth, WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint32_t> asked;
    const bool required = require_modern_tls([&](std::uint32_t protocols) {
      asked.push_back(protocols);
      return std::find(c.accepted.begin(), c.accepted.end(), protocols) != c.accepted.end();
    });
    EXPECT_EQ(required, c.required) << c.what;
    EXPECT_EQ(asked, c.asked) << c.what;
  }
}

TEST(UpdaterWin, NobodyListeningIsUnreachable) {
  std::uint16_t port = 0;
  { OneShotServer closed(answer("")); port = closed.port(); }  // listened once, closed now
  WinHttpReleaseClient client(ReleaseEndpoint{false, "127.0.0.1", port, ""});
  EXPECT_STREQ(kind(client.post("/update", "{}", {5'000, 64})), "unreachable");
}

TEST(UpdaterWin, HttpsOpensWithTlsAndRefusesAPlainServer) {
  // A plain HTTP server cannot complete a TLS handshake: the exchange fails as unreachable.
  OneShotServer server(answer(ok_with("{}")));
  WinHttpReleaseClient client(ReleaseEndpoint{true, "127.0.0.1", server.port(), ""});
  const HttpOutcome outcome = client.post("/update", "{}", {3'000, 64});
  EXPECT_STREQ(kind(outcome), "unreachable");
  const std::string& seen = server.request();
  if (seen.empty()) GTEST_SKIP() << "no TLS on this system";
  EXPECT_EQ(static_cast<unsigned char>(seen[0]), 0x16u) << "the first bytes are not a TLS handshake record";
}

std::filesystem::path scratch_dir(const wchar_t* name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const auto dir = std::filesystem::path(temp) / name;
  std::error_code error;
  std::filesystem::remove_all(dir, error);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(UpdaterWin, FilesAreWrittenAndRenamed) {
  const auto dir = scratch_dir(L"pickwise update files");
  WinInstallPlatform platform(nullptr);
  const std::string bytes = "MZ new build";
  const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  ASSERT_TRUE(platform.write_file(dir / L"Pickwise.new.exe", span));
  EXPECT_EQ(read_all(dir / L"Pickwise.new.exe"), bytes);
  const auto cannot = platform.write_file(dir / L"missing folder" / L"x.exe", span);
  ASSERT_FALSE(cannot);
  EXPECT_FALSE(cannot.error().empty());

  ASSERT_TRUE(platform.move_file(dir / L"Pickwise.new.exe", dir / L"Pickwise.exe"));
  EXPECT_EQ(read_all(dir / L"Pickwise.exe"), bytes);
  EXPECT_FALSE(std::filesystem::exists(dir / L"Pickwise.new.exe"));
  const auto missing = platform.move_file(dir / L"absent.exe", dir / L"other.exe");
  ASSERT_FALSE(missing);
  EXPECT_FALSE(missing.error().empty());
  platform.delete_file(dir / L"Pickwise.exe");
  platform.delete_file(dir / L"Pickwise.exe");  // already gone: ignored
  EXPECT_FALSE(std::filesystem::exists(dir / L"Pickwise.exe"));

  const auto self = platform.executable_path();
  ASSERT_TRUE(self);
  EXPECT_EQ(self->filename(), L"pickwise_win_checks.exe");
}

TEST(UpdaterWin, RestartQuotesThePathAndSetsTheMarkerForTheChildOnly) {
  const char* helper = std::getenv("PICKWISE_HELPER");
  if (!helper) GTEST_SKIP() << "PICKWISE_HELPER not set";
  const auto dir = scratch_dir(L"pickwise restart check");
  const auto copy = dir / L"helper copy.exe";
  std::filesystem::path source = std::filesystem::path(widen(std::string("Z:") + helper));
  std::filesystem::copy_file(source.make_preferred(), copy);
  EXPECT_EQ(quoted_command_line(copy), L"\"" + copy.wstring() + L"\"");

  WinInstallPlatform platform(nullptr);
  ASSERT_TRUE(platform.start_updated(copy, "1.0.2"));
  EXPECT_EQ(GetEnvironmentVariableW(L"PICKWISE_UPDATED", nullptr, 0), 0u);  // not left in this process
  const auto report = dir / L"restart-report.txt";
  for (int i = 0; i < 200 && read_all(report).empty(); ++i) Sleep(100);
  EXPECT_EQ(read_all(report), "PICKWISE_UPDATED=1.0.2 arguments=0");

  const auto missing = platform.start_updated(dir / L"absent.exe", "1.0.2");
  ASSERT_FALSE(missing);
  EXPECT_FALSE(missing.error().empty());
}

}  // namespace
}  // namespace pickwise
