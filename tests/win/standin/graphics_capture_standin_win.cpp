// graphicscapture.dll of the test prefix: a stand-in for the Windows screen-capture service
// (Wine 8 has none), activated by combase from the prefix's registration of its classes:
// Windows.Graphics.Capture.GraphicsCaptureItem, .GraphicsCaptureSession,
// .Direct3D11CaptureFramePool and Windows.Foundation.Metadata.ApiInformation.
//
// The documented behaviour it follows:
//  - CreateForMonitor makes an item of the monitor's size; it accepts only the item's
//    interface id. Closed is raised when the item goes away (here: a fault), after which it
//    delivers nothing more.
//  - CreateFreeThreaded: no dispatcher queue is needed, and FrameArrived is raised on a worker
//    thread of the pool's own (one per pool, in the multithreaded apartment), never on the
//    caller's. Frames are rendered only while a session of the pool is started.
//  - At most the pool's buffer count of frames exist at once, waiting or handed out: a frame
//    not closed holds its buffer, and while every buffer is held no frame is rendered.
//    TryGetNextFrame gives the oldest waiting frame, or null when none waits.
//  - A frame's texture (B8G8R8A8, the pool's size, on the device the pool was given) is
//    reached through its surface's IDirect3DDxgiInterfaceAccess. ContentSize is the item's
//    current size: after the monitor changes mode it differs from the pool's until the client
//    calls Recreate with the new size, and only frames rendered after that are of the new size.
//  - Updates come no more often than the session's MinUpdateInterval (frames at 16 ms, a
//    60 Hz monitor, when it is 0).
//  - Handlers removed from an event may still be running, or be called once more, by a raise
//    already under way (the handler list is copied before each raise, as the runtime's events
//    do); handlers run outside the service's locks.
//  - Close on a frame, session or pool ends it; later calls on it return RO_E_CLOSED. A closed
//    pool's worker has ended when Close returns (unless Close is called from that worker).
//  - A removed device: no more frames, and pools refuse it.
//  - IsBorderRequired, IsCursorCaptureEnabled and MinUpdateInterval accept any value. The
//    border goes only when IsBorderRequired is false and the program was given consent by
//    GraphicsCaptureAccess.RequestAccessAsync(Borderless) beforehand; otherwise setting it
//    to false succeeds and is ignored. The request answers later, from another thread (as a
//    prompt would); the trace tells whether a started session shows the border (nothing
//    draws one here).
// Faults and pacing come from environment variables (standin_options.h). At process exit it
// reports on standard error frames handed out but not closed, and pools never closed.
#include <windows.h>
#include <d3d11.h>
#include <winstring.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "capture/replay_frames.h"
#include "capture_service_abi.h"
#include "dxgi_backed.h"
#include "standin_com.h"
#include "standin_options.h"

namespace standin {
namespace {

using namespace abi;

constexpr wchar_t kItemClass[] = L"Windows.Graphics.Capture.GraphicsCaptureItem";
constexpr wchar_t kSessionClass[] = L"Windows.Graphics.Capture.GraphicsCaptureSession";
constexpr wchar_t kPoolClass[] = L"Windows.Graphics.Capture.Direct3D11CaptureFramePool";
constexpr wchar_t kFrameClass[] = L"Windows.Graphics.Capture.Direct3D11CaptureFrame";
constexpr wchar_t kApiInformationClass[] = L"Windows.Foundation.Metadata.ApiInformation";
constexpr wchar_t kAccessClass[] = L"Windows.Graphics.Capture.GraphicsCaptureAccess";
constexpr std::uint32_t kDefaultFrameMs = 16;

std::wstring_view text_of(HSTRING s) {
  UINT32 length = 0;
  const wchar_t* raw = WindowsGetStringRawBuffer(s, &length);
  return raw == nullptr ? std::wstring_view() : std::wstring_view(raw, length);
}

// Process-wide: the options, the frame count the faults go by, and the frame accounting.
struct Service {
  StandInOptions options;
  bool options_ok = true;
  std::atomic<std::uint32_t> frames_rendered{0};
  std::atomic<bool> resized{false}, item_closed{false}, device_removed{false};
  std::atomic<long> handed_out{0}, closed{0}, pools_open{0};
  std::atomic<bool> borderless_allowed{false};  // a borderless request was answered "allowed"

  std::mutex trace_mutex;
  FILE* trace = nullptr;

  std::mutex picture_mutex;
  std::optional<pickwise::FrameImage> picture;  // decoded once, at the monitor's size
  bool picture_tried = false;
};

Service& service() {
  static Service* s = [] {
    auto* made = new Service();  // never freed: it is read during process exit
    ParsedOptions parsed = parse_standin_options([](const char* name) -> std::optional<std::string> {
      char probe[1];
      if (GetEnvironmentVariableA(name, probe, 0) == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
        return std::nullopt;
      }
      return env(name);
    });
    made->options = parsed.options;
    for (const std::string& error : parsed.errors) report(error);
    made->options_ok = parsed.errors.empty();
    if (!made->options.trace.empty()) {
      made->trace = std::fopen(made->options.trace.c_str(), "wb");
      if (made->trace == nullptr) report("cannot write the trace file " + made->options.trace);
    }
    return made;
  }();
  return *s;
}

// One line of the trace, if one is kept.
void trace(const std::string& line) {
  Service& s = service();
  if (s.trace == nullptr) return;
  std::lock_guard lock(s.trace_mutex);
  std::fputs((line + "\n").c_str(), s.trace);
  std::fflush(s.trace);
}

std::string size_text(SizeInt32 size) { return std::to_string(size.Width) + "x" + std::to_string(size.Height); }

// The monitor's picture as B, G, R, A rows of width x height: the picture's pixels where it
// reaches, black elsewhere (after a mode change the picture keeps its size).
std::vector<std::uint8_t> screen_pixels(std::int32_t width, std::int32_t height, SizeInt32 monitor) {
  Service& s = service();
  std::lock_guard lock(s.picture_mutex);
  if (!s.picture_tried) {
    s.picture_tried = true;
    if (!s.options.picture.empty()) {
      std::ifstream in(s.options.picture, std::ios::binary);
      const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      auto decoded = pickwise::decode_replay_picture(bytes, static_cast<std::uint64_t>(monitor.Width),
                                                     static_cast<std::uint64_t>(monitor.Height), s.options.picture);
      if (decoded) {
        s.picture = std::move(decoded.value());
      } else {
        report(decoded.error());
      }
    }
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  if (!s.picture) {
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = pixels[i + 1] = pixels[i + 2] = 0x40;
      pixels[i + 3] = 0xff;
    }
    return pixels;
  }
  const pickwise::FrameImage& p = *s.picture;
  const auto rows = static_cast<std::size_t>(std::min<std::int64_t>(height, static_cast<std::int64_t>(p.height)));
  const auto row_bytes =
      static_cast<std::size_t>(std::min<std::int64_t>(width, static_cast<std::int64_t>(p.width))) * 4;
  for (std::size_t y = 0; y < rows; ++y) {
    std::copy_n(p.pixels.data() + y * static_cast<std::size_t>(p.width) * 4, row_bytes,
                pixels.data() + y * static_cast<std::size_t>(width) * 4);
  }
  return pixels;
}

// An event's handlers; raised on a copy of the list, outside the lock.
template <class Handler>
class Event {
 public:
  HRESULT add(Handler* handler, EventRegistrationToken* token) {
    if (handler == nullptr || token == nullptr) return E_POINTER;
    std::lock_guard lock(mutex_);
    token->value = ++next_;
    handlers_[token->value] = Ref<Handler>(handler);
    return S_OK;
  }
  HRESULT remove(EventRegistrationToken token) {
    std::lock_guard lock(mutex_);
    handlers_.erase(token.value);  // an unknown token is no error
    return S_OK;
  }
  std::vector<Ref<Handler>> snapshot() {
    std::lock_guard lock(mutex_);
    std::vector<Ref<Handler>> copy;
    for (auto& [token, handler] : handlers_) copy.push_back(handler);
    return copy;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }

 private:
  std::mutex mutex_;
  std::int64_t next_ = 0;
  std::map<std::int64_t, Ref<Handler>> handlers_;
};

// The D3D11 device behind a Windows Runtime device, or null.
Ref<ID3D11Device> d3d_device_of(IDirect3DDevice* device) {
  Ref<ID3D11Device> d3d;
  if (device == nullptr) return d3d;
  Ref<IDirect3DDxgiInterfaceAccess> access;
  if (FAILED(device->QueryInterface(kIidDxgiInterfaceAccess, access.put_void()))) return d3d;
  access->GetInterface(__uuidof(ID3D11Device), d3d.put_void());
  return d3d;
}

bool valid_format(INT32 format) {
  return format == kB8G8R8A8 || format == kB8G8R8A8Srgb || format == kR16G16B16A16Float;
}

// --- Capture item ----------------------------------------------------------------------------

class Item final : public Object<IGraphicsCaptureItem> {
 public:
  Item(HMONITOR monitor, SizeInt32 size) : Object({kIidItem}), monitor_(monitor), size_(size), first_size_(size) {}

  HRESULT STDMETHODCALLTYPE get_DisplayName(HSTRING* value) override {
    if (value == nullptr) return E_POINTER;
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor_, &info);
    return WindowsCreateString(info.szDevice, static_cast<UINT32>(wcslen(info.szDevice)), value);
  }
  HRESULT STDMETHODCALLTYPE get_Size(SizeInt32* value) override {
    if (value == nullptr) return E_POINTER;
    *value = size();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_Closed(IClosedHandler* handler, EventRegistrationToken* token) override {
    return closed_event_.add(handler, token);
  }
  HRESULT STDMETHODCALLTYPE remove_Closed(EventRegistrationToken token) override { return closed_event_.remove(token); }

  SizeInt32 size() {
    std::lock_guard lock(mutex_);
    return size_;
  }
  SizeInt32 first_size() const { return first_size_; }
  void resize(SizeInt32 size) {
    std::lock_guard lock(mutex_);
    size_ = size;
  }
  bool gone() const { return gone_; }
  // The monitor went away: Closed, raised on the calling (worker) thread.
  void go_away() {
    if (gone_.exchange(true)) return;
    for (auto& handler : closed_event_.snapshot()) handler->Invoke(this, nullptr);
  }

 protected:
  const wchar_t* class_name() const override { return kItemClass; }

 private:
  HMONITOR monitor_;
  std::mutex mutex_;
  SizeInt32 size_;
  const SizeInt32 first_size_;
  std::atomic<bool> gone_{false};
  Event<IClosedHandler> closed_event_;
};

// --- Frames ----------------------------------------------------------------------------------

class Surface final : public DxgiBacked<IDirect3DSurface> {
 public:
  explicit Surface(ID3D11Texture2D* texture) : DxgiBacked(kIidSurface, texture) {}
  HRESULT STDMETHODCALLTYPE get_Description(SurfaceDescription* value) override {
    if (value == nullptr) return E_POINTER;
    Ref<ID3D11Texture2D> texture;
    const Ref<IUnknown> held_object = held();
    if (!held_object) return kClosed;
    held_object->QueryInterface(__uuidof(ID3D11Texture2D), texture.put_void());
    D3D11_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);
    *value = SurfaceDescription{static_cast<INT32>(desc.Width), static_cast<INT32>(desc.Height),
                                static_cast<INT32>(desc.Format), static_cast<INT32>(desc.SampleDesc.Count),
                                static_cast<INT32>(desc.SampleDesc.Quality)};
    return S_OK;
  }

 protected:
  const wchar_t* class_name() const override { return L"Windows.Graphics.DirectX.Direct3D11.IDirect3DSurface"; }
};

class Pool;

class Frame final : public Object<IDirect3D11CaptureFrame, IClosable> {
 public:
  Frame(Pool* pool, Ref<ID3D11Texture2D> texture, SizeInt32 content, INT64 time, std::uint32_t number);
  ~Frame() override { finish(); }

  HRESULT STDMETHODCALLTYPE get_Surface(IDirect3DSurface** value) override {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    std::lock_guard lock(mutex_);
    if (!texture_) return kClosed;
    if (!surface_taken_) trace("frame " + std::to_string(number_) + " surface taken");
    surface_taken_ = true;
    *value = new Surface(texture_.get());
    return S_OK;
  }
  std::uint32_t number() const { return number_; }

  HRESULT STDMETHODCALLTYPE get_SystemRelativeTime(TimeSpan* value) override {
    if (value == nullptr) return E_POINTER;
    value->Duration = time_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ContentSize(SizeInt32* value) override {
    if (value == nullptr) return E_POINTER;
    *value = content_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    if (finish()) {
      ++service().closed;
      trace("frame " + std::to_string(number_) + " closed");
    }
    return S_OK;
  }

 protected:
  const wchar_t* class_name() const override { return kFrameClass; }

 private:
  // Gives the buffer back, once; true the first time.
  bool finish();

  std::mutex mutex_;
  Ref<IDirect3D11CaptureFramePool> pool_;  // keeps the pool while the frame holds its buffer
  Pool* pool_object_;
  Ref<ID3D11Texture2D> texture_;
  const SizeInt32 content_;
  const INT64 time_;
  const std::uint32_t number_;
  bool surface_taken_ = false;
};

// --- Session ---------------------------------------------------------------------------------

class Session;

// --- Frame pool ------------------------------------------------------------------------------

class Pool final : public Object<IDirect3D11CaptureFramePool, IClosable> {
 public:
  Pool(Ref<IDirect3DDevice> device, Ref<ID3D11Device> d3d, INT32 format, INT32 buffers, SizeInt32 size)
      : Object({kIidFramePool, kIidClosable}),
        device_(std::move(device)),
        d3d_(std::move(d3d)),
        format_(format),
        buffers_(buffers),
        size_(size) {
    ++service().pools_open;
  }
  ~Pool() override {
    stop_worker();
    if (!closed_) --service().pools_open;  // released without Close: nothing can reach it anyway
  }

  HRESULT STDMETHODCALLTYPE Recreate(IDirect3DDevice* device, INT32 format, INT32 buffers, SizeInt32 size) override {
    if (device == nullptr) return E_INVALIDARG;
    if (!valid_format(format) || buffers < 1 || size.Width < 1 || size.Height < 1) return E_INVALIDARG;
    Ref<ID3D11Device> d3d = d3d_device_of(device);
    if (!d3d) return E_INVALIDARG;
    const HRESULT removed = d3d->GetDeviceRemovedReason();
    if (FAILED(removed)) return removed;
    std::lock_guard lock(mutex_);
    if (closed_) return kClosed;
    device_ = Ref<IDirect3DDevice>(device);
    d3d_ = std::move(d3d);
    format_ = format;
    buffers_ = buffers;
    size_ = size;
    free_textures_.clear();  // frames rendered from now on are of the new size
    pixels_.clear();
    trace("pool recreated at " + size_text(size));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE TryGetNextFrame(IDirect3D11CaptureFrame** result) override {
    if (result == nullptr) return E_POINTER;
    *result = nullptr;
    std::lock_guard lock(mutex_);
    if (closed_) return kClosed;
    if (waiting_.empty()) return S_OK;
    *result = waiting_.front().detach();
    waiting_.pop_front();
    ++service().handed_out;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_FrameArrived(IFrameArrivedHandler* handler, EventRegistrationToken* token) override {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return kClosed;
    }
    return arrived_.add(handler, token);
  }
  HRESULT STDMETHODCALLTYPE remove_FrameArrived(EventRegistrationToken token) override {
    return arrived_.remove(token);
  }
  HRESULT STDMETHODCALLTYPE CreateCaptureSession(IGraphicsCaptureItem* item, IGraphicsCaptureSession** result) override;
  HRESULT STDMETHODCALLTYPE get_DispatcherQueue(IInspectable** value) override {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;  // a free-threaded pool has none
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return S_OK;
      closed_ = true;
      capturing_ = false;
      waiting_.clear();
      free_textures_.clear();
      item_.reset();
    }
    --service().pools_open;
    arrived_.clear();
    stop_worker();
    std::lock_guard lock(mutex_);
    d3d_.reset();
    device_.reset();
    return S_OK;
  }

  // A session of this pool started or ended capturing.
  void start_capture(Item* item, std::shared_ptr<std::atomic<INT64>> interval) {
    std::lock_guard lock(mutex_);
    item_ = Ref<Item>(item);
    interval_ = std::move(interval);
    capturing_ = true;
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    wake_.notify_all();
  }
  void stop_capture() {
    std::lock_guard lock(mutex_);
    capturing_ = false;
  }

  void give_back(ID3D11Texture2D* texture) {
    std::lock_guard lock(mutex_);
    --held_;
    D3D11_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);
    if (!closed_ && static_cast<INT32>(desc.Width) == size_.Width && static_cast<INT32>(desc.Height) == size_.Height) {
      free_textures_.push_back(Ref<ID3D11Texture2D>(texture));
    }
    wake_.notify_all();
  }

 protected:
  const wchar_t* class_name() const override { return kPoolClass; }

 private:
  void stop_worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (!worker_.joinable()) return;
    if (worker_.get_id() == std::this_thread::get_id()) {
      worker_.detach();  // closed from its own handler: it ends when the handler returns
    } else {
      worker_.join();
    }
  }

  // The pool's worker: renders a frame whenever one is due and a buffer is free.
  void run() {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    AddRef();  // the worker keeps the pool while it renders
    std::unique_lock lock(mutex_);
    auto next = std::chrono::steady_clock::now();
    while (!stopping_) {
      const std::uint32_t interval =
          service().options.frame_ms.value_or(interval_ ? static_cast<std::uint32_t>(interval_->load() / 10000) : 0);
      next += std::chrono::milliseconds(interval == 0 ? kDefaultFrameMs : interval);
      wake_.wait_until(lock, next, [this] { return stopping_; });
      if (stopping_) break;
      if (!capturing_ || held_ >= buffers_ || removed_ || !item_ || item_->gone()) {
        if (std::chrono::steady_clock::now() > next) next = std::chrono::steady_clock::now();
        continue;
      }
      Ref<Frame> frame = render();
      if (!frame) continue;
      waiting_.push_back(frame);
      ++held_;
      const std::uint32_t number = frame->number();
      // Let go while the pool still holds it: a frame's last release gives its buffer back,
      // which takes the pool's lock.
      frame.reset();
      const Ref<Item> item = item_;
      lock.unlock();
      raise(*item.get(), number);
      lock.lock();
    }
    lock.unlock();
    CoUninitialize();
    Release();
  }

  // Under the lock.
  Ref<Frame> render() {
    Ref<ID3D11Texture2D> texture;
    if (!free_textures_.empty()) {
      texture = free_textures_.back();
      free_textures_.pop_back();
    } else {
      if (pixels_.empty()) pixels_ = screen_pixels(size_.Width, size_.Height, item_->first_size());
      D3D11_TEXTURE2D_DESC desc{};
      desc.Width = static_cast<UINT>(size_.Width);
      desc.Height = static_cast<UINT>(size_.Height);
      desc.MipLevels = 1;
      desc.ArraySize = 1;
      desc.Format = static_cast<DXGI_FORMAT>(kB8G8R8A8);
      desc.SampleDesc.Count = 1;
      desc.Usage = D3D11_USAGE_DEFAULT;
      desc.BindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET;
      const D3D11_SUBRESOURCE_DATA data{pixels_.data(), static_cast<UINT>(size_.Width) * 4, 0};
      const HRESULT hr = d3d_->CreateTexture2D(&desc, &data, texture.put());
      if (FAILED(hr)) {
        report("cannot create a frame texture: error " + std::to_string(static_cast<unsigned long>(hr)));
        return {};
      }
    }
    LARGE_INTEGER now{}, frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    const INT64 time = static_cast<INT64>(static_cast<double>(now.QuadPart) * 1e7 / static_cast<double>(frequency.QuadPart));
    const std::uint32_t number = ++service().frames_rendered;
    trace("frame " + std::to_string(number) + " rendered, content " + size_text(item_->size()) + ", texture " +
          size_text(size_));
    return Ref<Frame>::adopt(new Frame(this, texture, item_->size(), time, number));
  }

  // FrameArrived, then the faults that strike after this frame.
  void raise(Item& item, std::uint32_t number) {
    Service& s = service();
    LARGE_INTEGER t0{}, t1{}, frequency{};
    FILETIME created, exited, kernel0, user0, kernel1, user1;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel0, &user0);
    QueryPerformanceCounter(&t0);
    for (auto& handler : arrived_.snapshot()) handler->Invoke(this, nullptr);
    QueryPerformanceCounter(&t1);
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel1, &user1);
    if (s.trace != nullptr) {
      QueryPerformanceFrequency(&frequency);
      auto ticks = [](const FILETIME& t) { return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
      const double wall_ms = static_cast<double>(t1.QuadPart - t0.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
      const double cpu_ms =
          static_cast<double>((ticks(kernel1) + ticks(user1)) - (ticks(kernel0) + ticks(user0))) / 10000.0;
      char line[160];
      std::snprintf(line, sizeof line, "frame %u handlers took %.3f ms wall, %.1f ms thread CPU", number, wall_ms, cpu_ms);
      trace(line);
    }
    const StandInOptions& o = s.options;
    if (o.resize_after && number >= *o.resize_after && !s.resized.exchange(true)) {
      item.resize(SizeInt32{o.resize_width, o.resize_height});
      trace("monitor mode changed to " + size_text(item.size()));
    }
    if (o.close_item_after && number >= *o.close_item_after && !s.item_closed.exchange(true)) {
      trace("item closed");
      item.go_away();
    }
    if (o.remove_device_after && number >= *o.remove_device_after && !s.device_removed.exchange(true)) {
      std::lock_guard lock(mutex_);
      const HRESULT reason = kDeviceRemoved;
      if (d3d_) d3d_->SetPrivateData(kRemovedReasonKey, sizeof reason, &reason);
      removed_ = true;
      trace("device removed");
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  Ref<IDirect3DDevice> device_;
  Ref<ID3D11Device> d3d_;
  INT32 format_;
  INT32 buffers_;
  SizeInt32 size_;
  std::vector<std::uint8_t> pixels_;  // of the current size
  std::vector<Ref<ID3D11Texture2D>> free_textures_;
  std::deque<Ref<Frame>> waiting_;
  INT32 held_ = 0;  // buffers of frames waiting or handed out
  bool closed_ = false;
  bool capturing_ = false;
  bool stopping_ = false;
  bool removed_ = false;
  bool has_session_ = false;
  Ref<Item> item_;
  std::shared_ptr<std::atomic<INT64>> interval_;  // the session's MinUpdateInterval, 100 ns units
  Event<IFrameArrivedHandler> arrived_;
  std::thread worker_;

  friend class Session;
  friend class Frame;
};

Frame::Frame(Pool* pool, Ref<ID3D11Texture2D> texture, SizeInt32 content, INT64 time, std::uint32_t number)
    : Object({kIidFrame, kIidClosable}),
      pool_(pool),
      pool_object_(pool),
      texture_(std::move(texture)),
      content_(content),
      time_(time),
      number_(number) {}

bool Frame::finish() {
  Ref<ID3D11Texture2D> texture;
  {
    std::lock_guard lock(mutex_);
    if (!texture_) return false;
    texture = std::move(texture_);
  }
  pool_object_->give_back(texture.get());
  pool_.reset();
  return true;
}

class Session final
    : public Object<IGraphicsCaptureSession, IGraphicsCaptureSession2, IGraphicsCaptureSession3,
                    IGraphicsCaptureSession5, IClosable> {
 public:
  Session(Pool* pool, Item* item)
      : Object({kIidSession, kIidSession2, kIidSession3, kIidSession5, kIidClosable}), pool_(pool), item_(item) {}

  HRESULT STDMETHODCALLTYPE StartCapture() override {
    std::lock_guard lock(mutex_);
    if (closed_) return kClosed;
    if (started_) return kIllegalMethodCall;
    started_ = true;
    pool_->start_capture(item_.get(), interval_);
    trace_border();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsCursorCaptureEnabled(boolean* value) override { return get(cursor_, value); }
  HRESULT STDMETHODCALLTYPE put_IsCursorCaptureEnabled(boolean value) override { return put(cursor_, value); }
  HRESULT STDMETHODCALLTYPE get_IsBorderRequired(boolean* value) override { return get(border_, value); }
  HRESULT STDMETHODCALLTYPE put_IsBorderRequired(boolean value) override {
    const HRESULT hr = put(border_, value);
    std::lock_guard lock(mutex_);
    if (SUCCEEDED(hr) && started_) trace_border();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE get_MinUpdateInterval(TimeSpan* value) override {
    if (value == nullptr) return E_POINTER;
    std::lock_guard lock(mutex_);
    if (closed_) return kClosed;
    value->Duration = interval_->load();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_MinUpdateInterval(TimeSpan value) override {
    if (value.Duration < 0) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    if (closed_) return kClosed;
    interval_->store(value.Duration);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    std::lock_guard lock(mutex_);
    if (closed_) return S_OK;
    closed_ = true;
    if (started_) pool_->stop_capture();
    return S_OK;
  }

 protected:
  void* find(REFIID iid) override {
    const StandInOptions& o = service().options;
    // A system without a property has no interface for it either.
    if ((IsEqualGUID(iid, kIidSession2) && !o.cursor_property) || (IsEqualGUID(iid, kIidSession3) && !o.border_property) ||
        (IsEqualGUID(iid, kIidSession5) && !o.interval_property)) {
      return nullptr;
    }
    return Object::find(iid);
  }

  const wchar_t* class_name() const override { return kSessionClass; }

 private:
  // Under the lock.
  void trace_border() {
    const bool hidden = !border_ && service().borderless_allowed;
    trace(hidden ? "session started without the border" : "session started with the border");
  }

  HRESULT get(const boolean& field, boolean* value) {
    if (value == nullptr) return E_POINTER;
    std::lock_guard lock(mutex_);
    if (closed_) return kClosed;
    *value = field;
    return S_OK;
  }
  HRESULT put(boolean& field, boolean value) {
    std::lock_guard lock(mutex_);
    if (closed_) return kClosed;
    field = value ? 1 : 0;
    return S_OK;
  }

  std::mutex mutex_;
  Ref<Pool> pool_;
  Ref<Item> item_;
  bool started_ = false;
  bool closed_ = false;
  boolean cursor_ = 1;
  boolean border_ = 1;
  std::shared_ptr<std::atomic<INT64>> interval_ = std::make_shared<std::atomic<INT64>>(0);
};

HRESULT Pool::CreateCaptureSession(IGraphicsCaptureItem* item, IGraphicsCaptureSession** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  if (item == nullptr) return E_INVALIDARG;
  // Only items this service made.
  Ref<IGraphicsCaptureItem> checked;
  if (FAILED(item->QueryInterface(kIidItem, checked.put_void()))) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  if (closed_) return kClosed;
  if (has_session_) return kIllegalMethodCall;
  has_session_ = true;
  *result = new Session(this, static_cast<Item*>(item));
  return S_OK;
}

// --- Activation factories --------------------------------------------------------------------

template <class... Statics>
class Factory : public Object<IActivationFactory, Statics...> {
 public:
  explicit Factory(const std::array<GUID, sizeof...(Statics) + 1>& iids)
      : Object<IActivationFactory, Statics...>(iids) {}

  HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable** instance) override {
    if (instance != nullptr) *instance = nullptr;
    return E_NOTIMPL;  // none of these classes is made with a default constructor
  }
};

class ItemFactory final : public Factory<IGraphicsCaptureItemInterop> {
 public:
  ItemFactory() : Factory({kIidActivationFactory, kIidItemInterop}) {}
  HRESULT STDMETHODCALLTYPE CreateForWindow(HWND, REFIID, void** result) override {
    if (result != nullptr) *result = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE CreateForMonitor(HMONITOR monitor, REFIID iid, void** result) override {
    if (result == nullptr) return E_POINTER;
    *result = nullptr;
    if (!IsEqualGUID(iid, kIidItem)) return E_NOINTERFACE;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) return E_INVALIDARG;
    if (service().options.item_fails) return HRESULT_FROM_WIN32(RPC_S_CALL_FAILED);
    const SizeInt32 size{info.rcMonitor.right - info.rcMonitor.left, info.rcMonitor.bottom - info.rcMonitor.top};
    *result = static_cast<IGraphicsCaptureItem*>(new Item(monitor, size));
    return S_OK;
  }

 protected:
  const wchar_t* class_name() const override { return kItemClass; }
};

class SessionFactory final : public Factory<IGraphicsCaptureSessionStatics> {
 public:
  SessionFactory() : Factory({kIidActivationFactory, kIidSessionStatics}) {}
  HRESULT STDMETHODCALLTYPE IsSupported(boolean* result) override {
    if (result == nullptr) return E_POINTER;
    *result = service().options.api == ApiState::unsupported ? 0 : 1;
    return S_OK;
  }

 protected:
  const wchar_t* class_name() const override { return kSessionClass; }
};

class PoolFactory final : public Factory<IDirect3D11CaptureFramePoolStatics, IDirect3D11CaptureFramePoolStatics2> {
 public:
  PoolFactory() : Factory({kIidActivationFactory, kIidFramePoolStatics, kIidFramePoolStatics2}) {}
  // A pool raising its events on the caller's dispatcher queue: not imitated.
  HRESULT STDMETHODCALLTYPE Create(IDirect3DDevice*, INT32, INT32, SizeInt32, IDirect3D11CaptureFramePool** result) override {
    if (result != nullptr) *result = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE CreateFreeThreaded(IDirect3DDevice* device, INT32 format, INT32 buffers, SizeInt32 size,
                                               IDirect3D11CaptureFramePool** result) override {
    if (result == nullptr) return E_POINTER;
    *result = nullptr;
    if (device == nullptr || !valid_format(format) || buffers < 1 || size.Width < 1 || size.Height < 1) {
      return E_INVALIDARG;
    }
    Ref<ID3D11Device> d3d = d3d_device_of(device);
    if (!d3d) return E_INVALIDARG;
    const HRESULT removed = d3d->GetDeviceRemovedReason();
    if (FAILED(removed)) return removed;
    *result = new Pool(Ref<IDirect3DDevice>(device), std::move(d3d), format, buffers, size);
    return S_OK;
  }

 protected:
  const wchar_t* class_name() const override { return kPoolClass; }
};

// The answer to a consent request, given later from another thread.
class AccessOperation final : public Object<IAccessOperation, IAsyncInfo> {
 public:
  AccessOperation() : Object({kIidAccessOperation, kIidAsyncInfo}) {}

  HRESULT STDMETHODCALLTYPE put_Completed(IAccessCompletedHandler* handler) override {
    if (handler == nullptr) return E_POINTER;
    bool now = false;
    {
      std::lock_guard lock(mutex_);
      if (handler_) return kIllegalDelegateAssignment;
      handler_ = Ref<IAccessCompletedHandler>(handler);
      now = done_;
    }
    if (now) handler->Invoke(this, kCompleted);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Completed(IAccessCompletedHandler** handler) override {
    if (handler == nullptr) return E_POINTER;
    std::lock_guard lock(mutex_);
    *handler = Ref<IAccessCompletedHandler>(handler_).detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetResults(INT32* status) override {
    if (status == nullptr) return E_POINTER;
    std::lock_guard lock(mutex_);
    if (!done_) return kIllegalMethodCall;
    *status = status_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) override {
    if (id == nullptr) return E_POINTER;
    *id = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Status(AsyncStatus* status) override {
    if (status == nullptr) return E_POINTER;
    std::lock_guard lock(mutex_);
    *status = done_ ? kCompleted : kStarted;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* code) override {
    if (code == nullptr) return E_POINTER;
    *code = S_OK;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Cancel() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }

  void answer(INT32 status) {
    Ref<IAccessCompletedHandler> handler;
    {
      std::lock_guard lock(mutex_);
      done_ = true;
      status_ = status;
      handler = handler_;
    }
    if (handler) handler->Invoke(this, kCompleted);
  }

 private:
  std::mutex mutex_;
  bool done_ = false;
  INT32 status_ = kDeniedBySystem;
  Ref<IAccessCompletedHandler> handler_;
};

class AccessFactory final : public Factory<IGraphicsCaptureAccessStatics> {
 public:
  AccessFactory() : Factory({kIidActivationFactory, kIidCaptureAccessStatics}) {}
  HRESULT STDMETHODCALLTYPE RequestAccessAsync(INT32 kind, IAccessOperation** result) override {
    if (result == nullptr) return E_POINTER;
    *result = nullptr;
    if (kind != 0 && kind != 1) return E_INVALIDARG;
    const bool borderless = kind == 0;
    const INT32 status = service().options.border_consent ? kAllowed : kDeniedByUser;
    trace(std::string(borderless ? "borderless" : "programmatic") + " capture access requested: " +
          (status == kAllowed ? "allowed" : "denied by the user"));
    auto operation = Ref<AccessOperation>::adopt(new AccessOperation());
    // The answer comes a moment later, from elsewhere, as a prompt's would.
    std::thread([operation, status, borderless] {
      Sleep(50);
      if (borderless && status == kAllowed) service().borderless_allowed = true;
      operation->answer(status);
    }).detach();
    *result = Ref<AccessOperation>(operation).detach();
    return S_OK;
  }

 protected:
  const wchar_t* class_name() const override { return kAccessClass; }
};

// What this stand-in system's metadata holds.
class ApiInformation final : public Factory<IApiInformationStatics> {
 public:
  ApiInformation() : Factory({kIidActivationFactory, kIidApiInformationStatics}) {}
  HRESULT STDMETHODCALLTYPE IsTypePresent(HSTRING type, boolean* result) override {
    if (result == nullptr) return E_POINTER;
    const std::wstring_view name = text_of(type);
    const bool capture = name == kItemClass || name == kSessionClass || name == kPoolClass || name == kFrameClass ||
                         name == kAccessClass;
    *result = capture && service().options.api != ApiState::absent ? 1 : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IsMethodPresent(HSTRING, HSTRING, boolean* result) override { return no(result); }
  HRESULT STDMETHODCALLTYPE IsMethodPresentWithArity(HSTRING, HSTRING, UINT32, boolean* result) override {
    return no(result);
  }
  HRESULT STDMETHODCALLTYPE IsEventPresent(HSTRING, HSTRING, boolean* result) override { return no(result); }
  HRESULT STDMETHODCALLTYPE IsPropertyPresent(HSTRING type, HSTRING property, boolean* result) override {
    if (result == nullptr) return E_POINTER;
    *result = 0;
    const StandInOptions& o = service().options;
    if (text_of(type) != kSessionClass || o.api == ApiState::absent) return S_OK;
    const std::wstring_view name = text_of(property);
    *result = (name == L"IsCursorCaptureEnabled" && o.cursor_property) ||
                      (name == L"IsBorderRequired" && o.border_property) ||
                      (name == L"MinUpdateInterval" && o.interval_property)
                  ? 1
                  : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IsReadOnlyPropertyPresent(HSTRING, HSTRING, boolean* result) override {
    return no(result);
  }
  HRESULT STDMETHODCALLTYPE IsWriteablePropertyPresent(HSTRING type, HSTRING property, boolean* result) override {
    return IsPropertyPresent(type, property, result);
  }
  HRESULT STDMETHODCALLTYPE IsEnumNamedValuePresent(HSTRING, HSTRING, boolean* result) override { return no(result); }
  HRESULT STDMETHODCALLTYPE IsApiContractPresentByMajor(HSTRING, UINT16, boolean* result) override {
    return no(result);
  }
  HRESULT STDMETHODCALLTYPE IsApiContractPresentByMajorAndMinor(HSTRING, UINT16, UINT16, boolean* result) override {
    return no(result);
  }

 protected:
  const wchar_t* class_name() const override { return kApiInformationClass; }

 private:
  static HRESULT no(boolean* result) {
    if (result == nullptr) return E_POINTER;
    *result = 0;
    return S_OK;
  }
};

}  // namespace
}  // namespace standin

extern "C" __declspec(dllexport) HRESULT WINAPI DllGetActivationFactory(HSTRING class_id,
                                                                        standin::abi::IActivationFactory** factory) {
  using namespace standin;
  if (factory == nullptr) return E_POINTER;
  *factory = nullptr;
  if (!service().options_ok) return E_INVALIDARG;
  const std::wstring_view name = text_of(class_id);
  if (name == kItemClass) *factory = new ItemFactory();
  else if (name == kSessionClass) *factory = new SessionFactory();
  else if (name == kPoolClass) *factory = new PoolFactory();
  else if (name == kApiInformationClass) *factory = new ApiInformation();
  else if (name == kAccessClass) *factory = new AccessFactory();
  else return CLASS_E_CLASSNOTAVAILABLE;
  return S_OK;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllCanUnloadNow() { return S_FALSE; }

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void* reserved) {
  // At process exit (reserved non-null): every frame handed out should have been closed, and
  // every pool.
  if (reason == DLL_PROCESS_DETACH && reserved != nullptr) {
    standin::Service& s = standin::service();
    if (s.handed_out != s.closed) {
      standin::report(std::to_string(s.handed_out.load()) + " frames handed out, " + std::to_string(s.closed.load()) +
                      " closed");
    }
    if (s.pools_open > 0) standin::report(std::to_string(s.pools_open.load()) + " frame pool(s) never closed");
  }
  return TRUE;
}
