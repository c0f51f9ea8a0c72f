#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>

#include "process/system_library_win.h"
#include "text/wide_text.h"
#include "update/release_settings.h"
#include "update/winhttp_client_win.h"

#ifndef WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3
#define WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3 0x00002000
#endif

namespace pickwise {

namespace {

using Clock = std::chrono::steady_clock;

// WinHTTP's functions, looked up once from System32: winhttp.dll is not a known system DLL,
// so an import would be searched for in the program's own folder first.
struct WinHttpApi {
  decltype(&WinHttpOpen) open = nullptr;
  decltype(&WinHttpConnect) connect = nullptr;
  decltype(&WinHttpOpenRequest) open_request = nullptr;
  decltype(&WinHttpSetOption) set_option = nullptr;
  decltype(&WinHttpSetTimeouts) set_timeouts = nullptr;
  decltype(&WinHttpSetStatusCallback) set_status_callback = nullptr;
  decltype(&WinHttpSendRequest) send_request = nullptr;
  decltype(&WinHttpReceiveResponse) receive_response = nullptr;
  decltype(&WinHttpQueryHeaders) query_headers = nullptr;
  decltype(&WinHttpQueryDataAvailable) query_data_available = nullptr;
  decltype(&WinHttpReadData) read_data = nullptr;
  decltype(&WinHttpCloseHandle) close_handle = nullptr;

  // The table, or null when winhttp.dll or one of its functions is missing.
  static const WinHttpApi* get() {
    static const std::optional<WinHttpApi> api = load();
    return api ? &*api : nullptr;
  }

 private:
  template <class Fn>
  static bool find(Fn& fn, const char* name) {
    fn = system_function<Fn>(L"winhttp.dll", name);
    return fn != nullptr;
  }
  static std::optional<WinHttpApi> load() {
    WinHttpApi api;
    const bool found = find(api.open, "WinHttpOpen") && find(api.connect, "WinHttpConnect") &&
                       find(api.open_request, "WinHttpOpenRequest") && find(api.set_option, "WinHttpSetOption") &&
                       find(api.set_timeouts, "WinHttpSetTimeouts") &&
                       find(api.set_status_callback, "WinHttpSetStatusCallback") &&
                       find(api.send_request, "WinHttpSendRequest") &&
                       find(api.receive_response, "WinHttpReceiveResponse") &&
                       find(api.query_headers, "WinHttpQueryHeaders") &&
                       find(api.query_data_available, "WinHttpQueryDataAvailable") &&
                       find(api.read_data, "WinHttpReadData") && find(api.close_handle, "WinHttpCloseHandle");
    if (!found) return std::nullopt;
    return api;
  }
};

class InternetHandle {
 public:
  InternetHandle(const WinHttpApi& api, HINTERNET handle) : api_(api), handle_(handle) {}
  ~InternetHandle() {
    if (handle_) api_.close_handle(handle_);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  const WinHttpApi& api_;
  HINTERNET handle_;
};

class Deadline {
 public:
  explicit Deadline(std::uint32_t ms) : end_(Clock::now() + std::chrono::milliseconds(ms)) {}
  // What is left, 0 once it passed.
  DWORD left_ms() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count();
    return static_cast<DWORD>(std::clamp<long long>(left, 0, 0x7FFFFFFF));
  }

 private:
  Clock::time_point end_;
};

// How one asynchronous step ended, as the status callback saw it.
struct Completion {
  bool failed = false;
  DWORD bytes = 0;  // available or read, for the body's steps
};

// What a request's status callback shares with the thread that waits for it. WinHTTP may call
// back after the wait gave up and the handle was closed, and may use the request's headers and
// body and write into the read buffer until then: they live here, and the object lives until
// both the waiting thread and WinHTTP (its closing notification) let go of it.
class RequestExchange {
 public:
  static constexpr std::size_t kChunk = 64 * 1024;

  RequestExchange(std::wstring headers, std::string_view body)
      : done_(CreateEventW(nullptr, FALSE, FALSE, nullptr)), headers_(std::move(headers)), body_(body), chunk_(kChunk) {}
  RequestExchange(const RequestExchange&) = delete;
  RequestExchange& operator=(const RequestExchange&) = delete;

  bool ok() const { return done_ != nullptr; }
  void add_ref() { references_.fetch_add(1, std::memory_order_relaxed); }
  void release() {
    if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  const std::wstring& headers() const { return headers_; }
  std::string& body() { return body_; }
  std::vector<std::uint8_t>& chunk() { return chunk_; }

  void complete(Completion completion) {
    {
      std::lock_guard lock(mutex_);
      completion_ = completion;
    }
    SetEvent(done_);
  }
  // The step's end, or nothing when the deadline came first.
  std::optional<Completion> wait(const Deadline& deadline) {
    if (WaitForSingleObject(done_, deadline.left_ms()) != WAIT_OBJECT_0) return std::nullopt;
    std::lock_guard lock(mutex_);
    return completion_;
  }

  static void CALLBACK on_status(HINTERNET, DWORD_PTR context, DWORD status, void* info, DWORD length) {
    auto* exchange = reinterpret_cast<RequestExchange*>(context);
    if (exchange == nullptr) return;
    switch (status) {
      case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
      case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE: exchange->complete({}); break;
      case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
        exchange->complete({false, info != nullptr ? *static_cast<const DWORD*>(info) : 0});
        break;
      case WINHTTP_CALLBACK_STATUS_READ_COMPLETE: exchange->complete({false, length}); break;
      case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR: exchange->complete({true, 0}); break;
      case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING: exchange->release(); break;
      default: break;
    }
  }

 private:
  ~RequestExchange() {
    if (done_) CloseHandle(done_);
  }

  std::atomic<int> references_{1};
  HANDLE done_;
  std::mutex mutex_;
  Completion completion_;
  std::wstring headers_;
  std::string body_;
  std::vector<std::uint8_t> chunk_;
};

// The waiting thread's reference.
struct ExchangeRef {
  RequestExchange* exchange;
  ~ExchangeRef() { exchange->release(); }
};

std::optional<std::uint32_t> status_code(const WinHttpApi& api, HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!api.query_headers(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                         WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  return status;
}

// The declared body length, when the server gave one.
std::optional<std::uint64_t> content_length(const WinHttpApi& api, HINTERNET request) {
  wchar_t text[32] = {};
  DWORD size = sizeof text;
  if (!api.query_headers(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, text, &size,
                         WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const wchar_t* c = text; *c; ++c) {
    if (*c < L'0' || *c > L'9' || value > (~std::uint64_t{0} - 9) / 10) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(*c - L'0');
  }
  return value;
}

// Reads the body step by step: each step asks what has arrived and reads exactly that, so no
// step waits for more than the server sent.
HttpOutcome read_body(const WinHttpApi& api, HINTERNET request, RequestExchange& exchange, const Deadline& deadline,
                      const HttpLimits& limits) {
  HttpResponse response{200, {}};
  const auto declared = content_length(api, request);
  if (declared && *declared > limits.max_body) return HttpInterrupted{};
  auto& chunk = exchange.chunk();
  for (;;) {
    if (!api.query_data_available(request, nullptr)) return HttpInterrupted{};
    const auto available = exchange.wait(deadline);
    if (!available || available->failed) return HttpInterrupted{};
    if (available->bytes == 0) break;  // the body's end
    if (response.body.size() + available->bytes > limits.max_body) return HttpInterrupted{};
    const auto want = static_cast<DWORD>(std::min<std::size_t>(available->bytes, chunk.size()));
    if (!api.read_data(request, chunk.data(), want, nullptr)) return HttpInterrupted{};
    const auto read = exchange.wait(deadline);
    if (!read || read->failed || read->bytes > want) return HttpInterrupted{};
    if (read->bytes == 0) break;
    response.body.insert(response.body.end(), chunk.begin(), chunk.begin() + read->bytes);
  }
  if (declared && response.body.size() != *declared) return HttpInterrupted{};
  return response;
}

}  // namespace

bool require_modern_tls(const std::function<bool(std::uint32_t protocols)>& set_protocols) {
  if (set_protocols(WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3)) return true;
  return set_protocols(WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2);  // systems that do not know TLS 1.3
}

HttpOutcome WinHttpReleaseClient::post(std::string_view service, std::string_view json_body,
                                       const HttpLimits& limits) {
  const Deadline deadline(limits.deadline_ms);
  const WinHttpApi* loaded = WinHttpApi::get();
  if (loaded == nullptr) return HttpUnreachable{};
  const WinHttpApi& api = *loaded;

  const std::wstring agent = L"Pickwise/" + widen(running_version());
  // Loopback test servers are reached directly; the real endpoint through the system's proxy.
  const InternetHandle session(
      api, api.open(agent.c_str(), endpoint_.secure ? WINHTTP_ACCESS_TYPE_DEFAULT_PROXY : WINHTTP_ACCESS_TYPE_NO_PROXY,
                    WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC));
  if (!session) return HttpUnreachable{};
  if (endpoint_.secure && !require_modern_tls([&](std::uint32_t protocols) {
        DWORD value = protocols;
        return api.set_option(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &value, sizeof value) != FALSE;
      })) {
    return HttpUnreachable{};
  }

  const bool ipv6 = endpoint_.host.find(':') != std::string::npos;
  const std::wstring host = widen(ipv6 ? "[" + endpoint_.host + "]" : endpoint_.host);
  const InternetHandle connection(api, api.connect(session.get(), host.c_str(), endpoint_.port, 0));
  if (!connection) return HttpUnreachable{};
  const std::wstring path = widen(endpoint_path(endpoint_, service));
  const InternetHandle request(api, api.open_request(connection.get(), L"POST", path.c_str(), nullptr,
                                                     WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                     endpoint_.secure ? WINHTTP_FLAG_SECURE : 0));
  if (!request) return HttpUnreachable{};

  // WinHTTP's own time-outs end its work by the deadline as well; the waits below are what
  // bound the exchange, whatever pace the server keeps.
  const int whole = static_cast<int>(std::max<DWORD>(deadline.left_ms(), 1));
  api.set_timeouts(request.get(), whole, whole, whole, whole);

  auto* exchange = new RequestExchange(L"Content-Type: " + widen(kRequestContentType) + L"\r\n", json_body);
  const ExchangeRef waiting{exchange};
  if (!exchange->ok()) return HttpUnreachable{};
  auto context = reinterpret_cast<DWORD_PTR>(exchange);
  if (!api.set_option(request.get(), WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context)) {
    return HttpUnreachable{};
  }
  // From here on WinHTTP holds a reference until it reports the handle closing.
  exchange->add_ref();
  if (api.set_status_callback(request.get(), &RequestExchange::on_status,
                              WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
                              0) == WINHTTP_INVALID_STATUS_CALLBACK) {
    exchange->release();
    return HttpUnreachable{};
  }

  auto& body = exchange->body();
  const auto body_size = static_cast<DWORD>(body.size());
  if (!api.send_request(request.get(), exchange->headers().c_str(), static_cast<DWORD>(-1L), body.data(), body_size,
                        body_size, context)) {
    return HttpUnreachable{};
  }
  const auto sent = exchange->wait(deadline);
  if (!sent || sent->failed) return HttpUnreachable{};
  if (!api.receive_response(request.get(), nullptr)) return HttpUnreachable{};
  const auto headers_in = exchange->wait(deadline);
  if (!headers_in || headers_in->failed) return HttpUnreachable{};
  const auto status = status_code(api, request.get());
  if (!status) return HttpUnreachable{};
  if (*status != 200) return HttpResponse{*status, {}};
  return read_body(api, request.get(), *exchange, deadline, limits);
}

}  // namespace pickwise
