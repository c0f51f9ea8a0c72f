#include "capture/capture_wgc_win.h"

#include <windows.h>
#include <d3d11.h>
#include <d3d11_4.h>
#include <dxgi.h>

#include <atomic>
#include <exception>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "capture/capture_keeper.h"
#include "capture/texture_crop_win.h"
#include "capture/wgc_abi_win.h"
#include "capture/winrt_support_win.h"

namespace pickwise {
namespace wgc {

// The capture layer's own texts.
constexpr char kWinRtFailed[] = "Failed to initialize WinRT";
constexpr char kQueueFailed[] = "Failed to create dispatcher queue controller";
constexpr char kThreadSetupFailed[] = "Failed to initialize the capture thread";
constexpr char kItemFailed[] = "Failed to convert item to `GraphicsCaptureItem`";
constexpr char kMessageLoopFailed[] = "Failed to run the capture thread message loop";
constexpr char kQueueShutdownFailed[] = "Failed to shut down dispatcher queue";
constexpr char kApiUnsupported[] = "The Graphics Capture API is not supported on this platform.";
constexpr char kCursorUnsupported[] =
    "Toggling cursor capture is not supported by the Graphics Capture API on this platform.";
constexpr char kBorderUnsupported[] =
    "Toggling the capture border is not supported by the Graphics Capture API on this platform.";
constexpr char kIntervalUnsupported[] =
    "Setting a minimum update interval is not supported by the Graphics Capture API on this platform.";
constexpr char kDeviceFailed[] = "Failed to create DirectX device with the recommended feature levels";

constexpr wchar_t kItemClass[] = L"Windows.Graphics.Capture.GraphicsCaptureItem";
constexpr wchar_t kFramePoolClass[] = L"Windows.Graphics.Capture.Direct3D11CaptureFramePool";
constexpr wchar_t kSessionClass[] = L"Windows.Graphics.Capture.GraphicsCaptureSession";
constexpr wchar_t kApiInformationClass[] = L"Windows.Foundation.Metadata.ApiInformation";
constexpr wchar_t kCaptureAccessClass[] = L"Windows.Graphics.Capture.GraphicsCaptureAccess";

constexpr INT32 kPoolBuffers = 1;
constexpr INT64 kMinUpdateInterval = 2'500'000;  // 250 ms in 100 ns units
// Posted to the capture thread itself when its dispatcher queue has shut down.
constexpr UINT kQueueShutDownMessage = WM_APP + 1;
// Posted to the capture thread when its session ended by itself; wParam is the session's number.
constexpr UINT kSessionEndedMessage = WM_APP + 2;
// Posted to the capture thread with the answer to the border consent request: wParam is the
// access status, or -1 when the request failed.
constexpr UINT kBorderAnswerMessage = WM_APP + 3;
// How long the first start waits for that answer (a prompt may be up) before it goes on with
// the border.
constexpr ULONGLONG kBorderAnswerWaitMs = 10000;
// How often a running session looks whether its Direct3D device was lost: frames then simply
// stop coming, nothing else tells.
constexpr ULONGLONG kDeviceCheckMs = 2000;
constexpr char kItemClosed[] = "the monitor's capture item closed";

static_assert(sizeof(DispatcherQueueOptions) == 12);

// What the capture thread, the capture service's event threads and stop() share. The thread runs
// one session after another (a new one after each end by itself), each with its own number.
struct SessionState {
  FrameHandler on_frame;
  std::function<void(std::string_view)> debug_line;
  std::atomic<bool> stopping{false};     // stop() was called
  std::atomic<bool> halted{true};        // no session delivers frames
  std::atomic<unsigned> session{0};      // number of the latest session
  std::atomic<DWORD> thread_id{0};
  std::atomic<bool> thread_done{false};

  // One frame at a time; guards the frame objects below, which exist while `frames_open`.
  std::mutex frame_mutex;
  bool frames_open = false;
  ComRef<IDirect3DDevice> device;
  std::optional<TextureCropReader> reader;
  SizeInt32 last_size{};

  std::mutex result_mutex;
  std::optional<std::string> failure;
  std::string end_reason;

  // Keeps the first failure as the session's result.
  void record(std::string message) {
    std::lock_guard lock(result_mutex);
    if (!failure) failure = std::move(message);
  }
  // Stops the frames of session `number` and tells the capture thread why it ended; the first
  // end of a session counts, an end of an older session is ignored.
  void end_session(unsigned number, std::string reason) {
    if (number != session || halted.exchange(true)) return;
    {
      std::lock_guard lock(result_mutex);
      end_reason = std::move(reason);
    }
    PostThreadMessageW(thread_id, kSessionEndedMessage, number, 0);
  }
  std::string last_end_reason() {
    std::lock_guard lock(result_mutex);
    return end_reason;
  }
  Status result() {
    std::lock_guard lock(result_mutex);
    if (failure) return Failure{*failure};
    return Ok{};
  }
};

// A delegate object of our own: reference counted, answers IUnknown, its delegate interface id
// and IAgileObject (it may be called from any thread).
template <class Derived, class Interface>
class Delegate : public Interface {
 public:
  explicit Delegate(const GUID& iid) : iid_(iid) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualGUID(iid, __uuidof(IUnknown)) || IsEqualGUID(iid, iid_) || IsEqualGUID(iid, kIidAgileObject)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return refs_.fetch_add(1) + 1; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = refs_.fetch_sub(1) - 1;
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

 private:
  std::atomic<ULONG> refs_{1};
  const GUID& iid_;
};

void close_object(IUnknown* object) {
  if (object == nullptr) return;
  ComRef<IClosable> closable;
  if (SUCCEEDED(object->QueryInterface(kIidClosable, closable.put_void())) && closable) closable->Close();
}

bool same_size(const SizeInt32& a, const SizeInt32& b) { return a.Width == b.Width && a.Height == b.Height; }

// Frame event, raised on a worker thread of the free-threaded pool.
class FrameArrivedHandler final : public Delegate<FrameArrivedHandler, IFrameArrivedHandler> {
 public:
  FrameArrivedHandler(std::shared_ptr<SessionState> state, unsigned session)
      : Delegate(kIidFrameArrivedHandler), state_(std::move(state)), session_(session) {}

  HRESULT STDMETHODCALLTYPE Invoke(IDirect3D11CaptureFramePool* pool, IInspectable*) override {
    SessionState& state = *state_;
    if (!live(state) || pool == nullptr) return S_OK;
    std::lock_guard lock(state.frame_mutex);
    if (!live(state) || !state.frames_open) return S_OK;
    ComRef<IDirect3D11CaptureFrame> frame;
    if (FAILED(pool->TryGetNextFrame(frame.put())) || !frame) return S_OK;
    Status delivered = Ok{};
    // Nothing may be thrown back into the capture service.
    try {
      delivered = deliver(state, *pool, *frame.get());
    } catch (const std::exception& error) {
      delivered = Failure{std::string("The frame handler failed: ") + error.what()};
    } catch (...) {
      delivered = Failure{"The frame handler failed"};
    }
    // Closed as soon as it is read: with one buffer, no new frame comes while it is held.
    close_object(frame.get());
    if (!delivered) {
      state.record(delivered.error());
      state.end_session(session_, delivered.error());
    }
    return S_OK;
  }

 private:
  bool live(const SessionState& state) const {
    return !state.stopping && !state.halted && state.session == session_;
  }

  static Status deliver(SessionState& state, IDirect3D11CaptureFramePool& pool, IDirect3D11CaptureFrame& frame) {
    SizeInt32 size{};
    HRESULT hr = frame.get_ContentSize(&size);
    if (FAILED(hr)) return Failure{"Failed to read the captured frame's size: " + hresult_text(hr)};
    if (!same_size(size, state.last_size)) {
      // The monitor changed its mode: a pool of the new size, and this frame is dropped.
      hr = pool.Recreate(state.device.get(), kPixelFormatB8G8R8A8, kPoolBuffers, size);
      if (FAILED(hr)) return Failure{"Failed to recreate the capture frame pool: " + hresult_text(hr)};
      state.last_size = size;
      return Ok{};
    }
    ComRef<IDirect3DSurface> surface;
    ComRef<IDirect3DDxgiInterfaceAccess> access;
    ComRef<ID3D11Texture2D> texture;
    hr = frame.get_Surface(surface.put());
    if (SUCCEEDED(hr)) hr = surface.query(kIidDirect3DDxgiInterfaceAccess, access);
    if (SUCCEEDED(hr)) hr = access->GetInterface(__uuidof(ID3D11Texture2D), texture.put_void());
    if (FAILED(hr) || !texture) return Failure{"Failed to get the captured frame's texture: " + hresult_text(hr)};
    TextureFrame captured(*state.reader, texture.get());
    return state.on_frame ? state.on_frame(captured) : Status{Ok{}};
  }

  std::shared_ptr<SessionState> state_;
  unsigned session_;
};

// Item closed event: the monitor went away (asleep, unplugged, a dock change).
class ItemClosedHandler final : public Delegate<ItemClosedHandler, IItemClosedHandler> {
 public:
  ItemClosedHandler(std::shared_ptr<SessionState> state, unsigned session)
      : Delegate(kIidItemClosedHandler), state_(std::move(state)), session_(session) {}
  HRESULT STDMETHODCALLTYPE Invoke(IGraphicsCaptureItem*, IInspectable*) override {
    state_->end_session(session_, kItemClosed);
    return S_OK;
  }

 private:
  std::shared_ptr<SessionState> state_;
  unsigned session_;
};

// Tells the capture thread that its dispatcher queue has shut down (wParam 1) or failed to.
class QueueShutDownHandler final : public Delegate<QueueShutDownHandler, IAsyncActionCompletedHandler> {
 public:
  explicit QueueShutDownHandler(DWORD thread_id) : Delegate(kIidAsyncActionCompletedHandler), thread_id_(thread_id) {}
  HRESULT STDMETHODCALLTYPE Invoke(IAsyncAction*, AsyncStatus status) override {
    PostThreadMessageW(thread_id_, kQueueShutDownMessage, status == AsyncStatus::completed ? 1 : 0, 0);
    return S_OK;
  }

 private:
  DWORD thread_id_;
};

// Tells the capture thread the answer to the border consent request.
class BorderAnswerHandler final : public Delegate<BorderAnswerHandler, IAccessStatusCompletedHandler> {
 public:
  explicit BorderAnswerHandler(DWORD thread_id)
      : Delegate(kIidAccessStatusCompletedHandler), thread_id_(thread_id) {}
  HRESULT STDMETHODCALLTYPE Invoke(IAccessStatusOperation* operation, AsyncStatus status) override {
    INT32 answer = -1;
    AccessStatus result{};
    if (status == AsyncStatus::completed && operation != nullptr && SUCCEEDED(operation->GetResults(&result))) {
      answer = static_cast<INT32>(result);
    }
    PostThreadMessageW(thread_id_, kBorderAnswerMessage, static_cast<WPARAM>(answer), 0);
    return S_OK;
  }

 private:
  DWORD thread_id_;
};

std::string border_answer_text(INT32 answer) {
  switch (answer) {
    case static_cast<INT32>(AccessStatus::allowed): return "allowed";
    case static_cast<INT32>(AccessStatus::denied_by_user): return "denied by the user";
    case static_cast<INT32>(AccessStatus::denied_by_system): return "denied by the system";
    case static_cast<INT32>(AccessStatus::not_declared_by_app): return "not declared by the program";
    case static_cast<INT32>(AccessStatus::user_prompt_required): return "a prompt is required";
    default: return "the request failed";
  }
}

// Everything the capture thread creates: the Windows Runtime and the dispatcher queue for the
// thread's life, the device, item, pool and session for each session.
class CaptureThread final : public CaptureLifecycle {
 public:
  CaptureThread(std::shared_ptr<SessionState> state, HMONITOR monitor) : state_(std::move(state)), monitor_(monitor) {}

  void run(std::promise<Status>& started) {
    state_->thread_id = GetCurrentThreadId();
    // Gives the thread its message queue before anyone posts to it.
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    Status first = init_runtime();
    if (first) first = start();
    if (!first) {
      release();
      release_runtime();
      state_->thread_done = true;
      started.set_value(std::move(first));
      return;
    }
    started.set_value(Ok{});
    keep_capturing(*this);
    release_runtime();
    state_->thread_done = true;
  }

  // One session: device, capture item, API check, pool and session.
  Status start() override {
    if (started_once_) {
      // After a display change the primary monitor may have a new handle.
      if (HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL)) monitor_ = primary;
    }
    started_once_ = true;
    if (Status s = create_device(); !s) return s;
    if (Status s = create_item(); !s) return s;
    if (Status s = check_api(); !s) return s;
    return start_session();
  }

  // The thread's message loop while a session runs, with a look at the device now and then.
  SessionEnd run() override {
    ULONGLONG next_check = GetTickCount64() + kDeviceCheckMs;
    for (;;) {
      if (state_->stopping) return {true, {}};
      const ULONGLONG now = GetTickCount64();
      if (now >= next_check) {
        const HRESULT removed = d3d_device_ ? d3d_device_->GetDeviceRemovedReason() : S_OK;
        if (removed != S_OK) {
          state_->halted = true;
          return {false, "the Direct3D device was lost: " + hresult_text(removed)};
        }
        next_check = now + kDeviceCheckMs;
      }
      switch (pump_messages(static_cast<DWORD>(next_check - now))) {
        case Pumped::quit: return {true, {}};
        case Pumped::failed:
          state_->record(kMessageLoopFailed);
          return {true, {}};
        case Pumped::session_ended: return {false, state_->last_end_reason()};
        case Pumped::timeout:
        case Pumped::border_answered: break;  // only while the consent is awaited
      }
    }
  }

  bool wait_ms(std::uint64_t ms) override {
    const ULONGLONG deadline = GetTickCount64() + ms;
    for (;;) {
      if (state_->stopping) return false;
      const ULONGLONG now = GetTickCount64();
      if (now >= deadline) return true;
      const Pumped pumped = pump_messages(static_cast<DWORD>(deadline - now));
      if (pumped == Pumped::quit) return false;
      if (pumped == Pumped::failed) {
        state_->record(kMessageLoopFailed);
        return false;
      }
    }
  }

  std::uint64_t now_ms() override { return GetTickCount64(); }

  void debug_line(std::string_view line) override {
    if (state_->debug_line) state_->debug_line(line);
  }

 private:
  enum class Pumped { timeout, quit, session_ended, border_answered, failed };

  // Waits up to `timeout_ms` for messages, then serves every queued one. Tells a stop, the end
  // of the current session (ends of older sessions are dropped), the answer to the border
  // consent request while one is awaited (into `border_answer`; a late one is dropped), or
  // that time ran out.
  Pumped pump_messages(DWORD timeout_ms, INT32* border_answer = nullptr) {
    const DWORD waited = MsgWaitForMultipleObjectsEx(0, nullptr, timeout_ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (waited == WAIT_FAILED) return Pumped::failed;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return Pumped::quit;
      if (msg.hwnd == nullptr && msg.message == kSessionEndedMessage) {
        if (msg.wParam == state_->session && !state_->stopping) return Pumped::session_ended;
        continue;
      }
      if (msg.hwnd == nullptr && msg.message == kBorderAnswerMessage) {
        if (!border_answer) continue;
        *border_answer = static_cast<INT32>(msg.wParam);
        return Pumped::border_answered;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    return Pumped::timeout;
  }

  Status init_runtime() {
    if (!runtime_.load()) return Failure{kWinRtFailed};
    if (FAILED(runtime_.co_increment_mta_usage(&mta_cookie_))) return Failure{kWinRtFailed};
    mta_ = true;
    if (FAILED(runtime_.ro_initialize(kRoInitMultithreaded))) return Failure{kWinRtFailed};
    runtime_initialized_ = true;
    // CoreMessaging.dll is looked up, not imported: the program still starts where it is absent.
    auto create_controller =
        system_function<CreateDispatcherQueueControllerFn>(L"CoreMessaging.dll", "CreateDispatcherQueueController");
    const DispatcherQueueOptions options{sizeof(DispatcherQueueOptions), kDispatcherQueueThreadCurrent,
                                         kDispatcherQueueComNone};
    if (create_controller == nullptr || FAILED(create_controller(options, controller_.put())) || !controller_) {
      return Failure{kQueueFailed};
    }
    return Ok{};
  }

  Status create_device() {
    const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1,
                                        D3D_FEATURE_LEVEL_10_0, D3D_FEATURE_LEVEL_9_3,  D3D_FEATURE_LEVEL_9_2,
                                        D3D_FEATURE_LEVEL_9_1};
    D3D_FEATURE_LEVEL level{};
    // Looked up from System32 rather than imported: d3d11.dll is not a known system DLL, so an
    // imported one would be searched for in the program's own folder first.
    auto create_device = system_function<PFN_D3D11_CREATE_DEVICE>(L"d3d11.dll", "D3D11CreateDevice");
    if (create_device == nullptr) return Failure{kDeviceFailed};
    const HRESULT hr =
        create_device(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT, levels,
                      static_cast<UINT>(std::size(levels)), D3D11_SDK_VERSION, d3d_device_.put(), &level,
                      d3d_context_.put());
    if (FAILED(hr) || !d3d_device_ || !d3d_context_ || level < D3D_FEATURE_LEVEL_11_0) return Failure{kDeviceFailed};
    // The capture service also uses the device from its own threads.
    ComRef<ID3D11Multithread> multithread;
    if (SUCCEEDED(d3d_context_.query(__uuidof(ID3D11Multithread), multithread))) {
      multithread->SetMultithreadProtected(TRUE);
    }
    ComRef<IDXGIDevice> dxgi_device;
    ComRef<IInspectable> inspectable;
    auto wrap_device = system_function<CreateDirect3D11DeviceFromDXGIDeviceFn>(
        L"d3d11.dll", "CreateDirect3D11DeviceFromDXGIDevice");
    if (wrap_device == nullptr || FAILED(d3d_device_.query(__uuidof(IDXGIDevice), dxgi_device)) ||
        FAILED(wrap_device(dxgi_device.get(), inspectable.put())) ||
        FAILED(inspectable.query(kIidDirect3DDevice, device_))) {
      return Failure{kThreadSetupFailed};
    }
    return Ok{};
  }

  Status create_item() {
    // Kept loaded for the whole process: letting the runtime unload it while the capture
    // service's threads wind down is reported to crash.
    LoadLibraryExW(L"graphicscapture.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    ComRef<IGraphicsCaptureItemInterop> interop;
    if (FAILED(activation_factory(runtime_, kItemClass, kIidGraphicsCaptureItemInterop, interop)) ||
        FAILED(interop->CreateForMonitor(monitor_, kIidGraphicsCaptureItem, item_.put_void())) || !item_) {
      return Failure{kItemFailed};
    }
    return Ok{};
  }

  Status check_api() {
    ComRef<IApiInformationStatics> info;
    if (FAILED(activation_factory(runtime_, kApiInformationClass, kIidApiInformationStatics, info))) {
      return Failure{kApiUnsupported};
    }
    const HStringRef session_type(runtime_, kSessionClass);
    boolean present = 0;
    if (!session_type.ok() || FAILED(info->IsTypePresent(session_type.get(), &present)) || !present) {
      return Failure{kApiUnsupported};
    }
    ComRef<IGraphicsCaptureSessionStatics> statics;
    boolean supported = 0;
    if (FAILED(activation_factory(runtime_, kSessionClass, kIidGraphicsCaptureSessionStatics, statics)) ||
        FAILED(statics->IsSupported(&supported)) || !supported) {
      return Failure{kApiUnsupported};
    }
    const struct {
      const wchar_t* property;
      const char* missing;
    } properties[] = {{L"IsCursorCaptureEnabled", kCursorUnsupported},
                      {L"IsBorderRequired", kBorderUnsupported},
                      {L"MinUpdateInterval", kIntervalUnsupported}};
    for (const auto& p : properties) {
      const HStringRef name(runtime_, p.property);
      present = 0;
      if (!name.ok() || FAILED(info->IsPropertyPresent(session_type.get(), name.get(), &present)) || !present) {
        return Failure{p.missing};
      }
    }
    return Ok{};
  }

  Status start_session() {
    SizeInt32 size{};
    ComRef<IDirect3D11CaptureFramePoolStatics2> pools;
    if (FAILED(item_->get_Size(&size)) ||
        FAILED(activation_factory(runtime_, kFramePoolClass, kIidDirect3D11CaptureFramePoolStatics2, pools)) ||
        FAILED(pools->CreateFreeThreaded(device_.get(), kPixelFormatB8G8R8A8, kPoolBuffers, size, pool_.put())) ||
        !pool_ || FAILED(pool_->CreateCaptureSession(item_.get(), session_.put())) || !session_) {
      return Failure{kThreadSetupFailed};
    }

    ComRef<IGraphicsCaptureSession2> cursor;
    if (FAILED(session_.query(kIidGraphicsCaptureSession2, cursor)) || FAILED(cursor->put_IsCursorCaptureEnabled(0))) {
      return Failure{kCursorUnsupported};
    }
    ComRef<IGraphicsCaptureSession3> border;
    if (FAILED(session_.query(kIidGraphicsCaptureSession3, border))) return Failure{kBorderUnsupported};
    if (!border_consent_asked_) {
      border_consent_asked_ = true;
      ask_border_consent();
    }
    // Its failure is not fatal: the setter is reported to fail at times while still taking effect.
    border->put_IsBorderRequired(0);
    ComRef<IGraphicsCaptureSession5> interval;
    if (FAILED(session_.query(kIidGraphicsCaptureSession5, interval)) ||
        FAILED(interval->put_MinUpdateInterval(TimeSpan{kMinUpdateInterval}))) {
      return Failure{kIntervalUnsupported};
    }

    unsigned session = 0;
    {
      std::lock_guard lock(state_->frame_mutex);
      state_->device = device_;
      state_->reader.emplace(d3d_device_, d3d_context_);
      state_->last_size = size;
      state_->frames_open = true;
      session = ++state_->session;
      state_->halted = false;
    }
    auto on_frame = ComRef<IFrameArrivedHandler>::adopt(new FrameArrivedHandler(state_, session));
    if (FAILED(pool_->add_FrameArrived(on_frame.get(), &frame_token_))) return Failure{kThreadSetupFailed};
    frame_subscribed_ = true;
    auto on_closed = ComRef<IItemClosedHandler>::adopt(new ItemClosedHandler(state_, session));
    if (FAILED(item_->add_Closed(on_closed.get(), &closed_token_))) return Failure{kThreadSetupFailed};
    closed_subscribed_ = true;
    if (FAILED(session_->StartCapture())) return Failure{kThreadSetupFailed};
    return Ok{};
  }

  // Windows removes the capture border only with the player's consent, asked through
  // GraphicsCaptureAccess (setting IsBorderRequired alone is then ignored); asked once per run,
  // before the first session. Its answer is only reported: without consent the capture runs
  // with the border.
  void ask_border_consent() {
    ComRef<IGraphicsCaptureAccessStatics> access;
    ComRef<IAccessStatusOperation> operation;
    if (FAILED(activation_factory(runtime_, kCaptureAccessClass, kIidGraphicsCaptureAccessStatics, access)) ||
        FAILED(access->RequestAccessAsync(kCaptureAccessBorderless, operation.put())) || !operation) {
      debug_line("capture border consent: cannot be asked on this system");
      return;
    }
    auto answered = ComRef<IAccessStatusCompletedHandler>::adopt(new BorderAnswerHandler(GetCurrentThreadId()));
    if (FAILED(operation->put_Completed(answered.get()))) {
      debug_line("capture border consent: " + border_answer_text(-1));
      return;
    }
    const ULONGLONG deadline = GetTickCount64() + kBorderAnswerWaitMs;
    for (;;) {
      const ULONGLONG now = GetTickCount64();
      if (state_->stopping) return;
      if (now >= deadline) {
        debug_line("capture border consent: no answer within 10 s");
        return;
      }
      INT32 answer = -1;
      switch (pump_messages(static_cast<DWORD>(deadline - now), &answer)) {
        case Pumped::border_answered: debug_line("capture border consent: " + border_answer_text(answer)); return;
        case Pumped::quit:
          // Left for the message loop that follows the start.
          PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 0, 0);
          return;
        case Pumped::failed: return;
        case Pumped::timeout:
        case Pumped::session_ended: break;
      }
    }
  }

  // Stops and releases everything a session's start made, in reverse order.
  void release() override {
    state_->halted = true;
    if (frame_subscribed_) pool_->remove_FrameArrived(frame_token_);
    if (closed_subscribed_) item_->remove_Closed(closed_token_);
    frame_subscribed_ = closed_subscribed_ = false;
    {
      // Waits for a frame still being analysed.
      std::lock_guard lock(state_->frame_mutex);
      state_->frames_open = false;
      state_->reader.reset();
      state_->device.reset();
    }
    close_object(session_.get());
    session_.reset();
    close_object(pool_.get());
    pool_.reset();
    item_.reset();
    device_.reset();
    d3d_context_.reset();
    d3d_device_.reset();
  }

  // The thread's own part, once its last session is released.
  void release_runtime() {
    if (controller_) {
      if (Status shut = shut_down_queue(); !shut) state_->record(shut.error());
      controller_.reset();
    }
    if (runtime_initialized_) runtime_.ro_uninitialize();
    if (mta_) runtime_.co_decrement_mta_usage(mta_cookie_);
    runtime_initialized_ = mta_ = false;
  }

  // A dispatcher queue on this thread must be shut down before the thread ends, pumping
  // messages until the shutdown completes.
  Status shut_down_queue() {
    ComRef<IAsyncAction> action;
    if (FAILED(controller_->ShutdownQueueAsync(action.put())) || !action) return Failure{kQueueShutdownFailed};
    auto done = ComRef<IAsyncActionCompletedHandler>::adopt(new QueueShutDownHandler(GetCurrentThreadId()));
    if (FAILED(action->put_Completed(done.get()))) return Failure{kQueueShutdownFailed};
    MSG msg;
    for (;;) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == -1) return Failure{kQueueShutdownFailed};
      if (got == 0) continue;  // a late stop request: the session is ending anyway
      if (msg.hwnd == nullptr && msg.message == kQueueShutDownMessage) {
        if (msg.wParam != 1) return Failure{kQueueShutdownFailed};
        return Ok{};
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  std::shared_ptr<SessionState> state_;
  HMONITOR monitor_;
  bool started_once_ = false;
  bool border_consent_asked_ = false;
  WinRtFunctions runtime_;
  void* mta_cookie_ = nullptr;
  bool mta_ = false;
  bool runtime_initialized_ = false;
  ComRef<IDispatcherQueueController> controller_;
  ComRef<ID3D11Device> d3d_device_;
  ComRef<ID3D11DeviceContext> d3d_context_;
  ComRef<IDirect3DDevice> device_;
  ComRef<IGraphicsCaptureItem> item_;
  ComRef<IDirect3D11CaptureFramePool> pool_;
  ComRef<IGraphicsCaptureSession> session_;
  EventRegistrationToken frame_token_{};
  EventRegistrationToken closed_token_{};
  bool frame_subscribed_ = false;
  bool closed_subscribed_ = false;
};

class WgcCaptureSession final : public CaptureSession {
 public:
  WgcCaptureSession(std::shared_ptr<SessionState> state, std::thread thread)
      : state_(std::move(state)), thread_(std::move(thread)) {}
  ~WgcCaptureSession() override { (void)stop(); }

  Status stop() override {
    if (thread_.joinable()) {
      state_->stopping = true;
      // The thread may not have its message queue yet: the post is retried until it has one
      // or has ended.
      while (!PostThreadMessageW(state_->thread_id, WM_QUIT, 0, 0)) {
        if (GetLastError() != ERROR_INVALID_THREAD_ID || state_->thread_done) break;
        SwitchToThread();
      }
      thread_.join();
    }
    return state_->result();
  }

 private:
  std::shared_ptr<SessionState> state_;
  std::thread thread_;
};

}  // namespace wgc

Result<std::unique_ptr<CaptureSession>> start_wgc_capture(CaptureRequest request) {
  auto state = std::make_shared<wgc::SessionState>();
  state->on_frame = std::move(request.on_frame);
  state->debug_line = std::move(request.debug_line);
  std::promise<Status> started;
  std::future<Status> reported = started.get_future();
  // The thread owns the promise: it may still be inside set_value when the report arrives here.
  std::thread thread([state, monitor = static_cast<HMONITOR>(request.monitor), started = std::move(started)]() mutable {
    wgc::CaptureThread(state, monitor).run(started);
  });
  Status result = reported.get();
  if (!result) {
    thread.join();
    return Failure{result.error()};
  }
  return std::unique_ptr<CaptureSession>(std::make_unique<wgc::WgcCaptureSession>(state, std::move(thread)));
}

}  // namespace pickwise
