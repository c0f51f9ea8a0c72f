// CoreMessaging.dll of the test prefix (Wine 8 has none): CreateDispatcherQueueController for
// the calling thread, as documented for DQTYPE_THREAD_CURRENT.
//  - The queue belongs to the creating thread and runs in its message loop (here a message-only
//    window of that thread); a second queue on the same thread is refused.
//  - ShutdownQueueAsync's action completes only while that thread pumps messages, and its
//    completion handler runs on that thread; a handler set after completion runs at once.
//  - A queue never shut down when the process ends is reported on standard error.
// Not imitated: dedicated queue threads (DQTYPE_THREAD_DEDICATED), the queue object itself
// (get_DispatcherQueue), posting work to it.
#include <windows.h>

#include <atomic>
#include <mutex>

#include "capture_service_abi.h"
#include "standin_com.h"

namespace standin {
namespace {

using namespace abi;

struct Options {
  DWORD size;
  INT32 thread_type;     // 1 dedicated, 2 current
  INT32 apartment_type;  // 0 none, 1 ASTA, 2 STA
};
static_assert(sizeof(Options) == 12);

constexpr UINT kShutdownMessage = WM_APP + 0x51;
constexpr wchar_t kWindowClass[] = L"CaptureStandInDispatcherQueue";

std::atomic<int> queues_open{0};
thread_local bool thread_has_queue = false;

class ShutdownAction final : public Object<IAsyncAction, IAsyncInfo> {
 public:
  ShutdownAction() : Object({kIidAsyncAction, kIidAsyncInfo}) {}

  HRESULT STDMETHODCALLTYPE put_Completed(IAsyncActionCompletedHandler* handler) override {
    if (handler == nullptr) return E_POINTER;
    bool run_now = false;
    {
      std::lock_guard lock(mutex_);
      if (handler_) return kIllegalDelegateAssignment;
      handler_ = handler;
      run_now = status_ != kStarted;
    }
    if (run_now) handler->Invoke(this, status_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Completed(IAsyncActionCompletedHandler** handler) override {
    if (handler == nullptr) return E_POINTER;
    std::lock_guard lock(mutex_);
    *handler = Ref<IAsyncActionCompletedHandler>(handler_).detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetResults() override { return status_ == kCompleted ? S_OK : kIllegalMethodCall; }
  HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) override {
    if (id == nullptr) return E_POINTER;
    *id = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Status(AsyncStatus* status) override {
    if (status == nullptr) return E_POINTER;
    *status = status_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* code) override {
    if (code == nullptr) return E_POINTER;
    *code = S_OK;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Cancel() override { return S_OK; }  // a shutdown is not cancellable
  HRESULT STDMETHODCALLTYPE Close() override { return status_ == kStarted ? kIllegalStateChange : S_OK; }

  // On the queue's thread, from its message loop.
  void complete() {
    Ref<IAsyncActionCompletedHandler> handler;
    {
      std::lock_guard lock(mutex_);
      status_ = kCompleted;
      handler = handler_;
    }
    if (handler) handler->Invoke(this, kCompleted);
  }

 protected:
  const wchar_t* class_name() const override { return L"Windows.Foundation.IAsyncAction"; }

 private:
  std::mutex mutex_;
  std::atomic<AsyncStatus> status_{kStarted};
  Ref<IAsyncActionCompletedHandler> handler_;
};

LRESULT CALLBACK queue_window(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kShutdownMessage) {
    auto* action = reinterpret_cast<ShutdownAction*>(lparam);
    DestroyWindow(window);
    thread_has_queue = false;
    --queues_open;
    action->complete();
    action->Release();  // the reference the posted message held
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

class Controller final : public Object<IDispatcherQueueController> {
 public:
  explicit Controller(HWND window) : Object({kIidDispatcherQueueController}), window_(window) {}

  HRESULT STDMETHODCALLTYPE get_DispatcherQueue(IInspectable** queue) override {
    if (queue == nullptr) return E_POINTER;
    *queue = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ShutdownQueueAsync(IAsyncAction** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (shut_down_.exchange(true)) return kIllegalMethodCall;
    auto action = Ref<ShutdownAction>::adopt(new ShutdownAction());
    action->AddRef();  // for the message
    if (!PostMessageW(window_, kShutdownMessage, 0, reinterpret_cast<LPARAM>(action.get()))) {
      action->Release();
      return HRESULT_FROM_WIN32(GetLastError());
    }
    *out = action.detach();
    return S_OK;
  }

 protected:
  const wchar_t* class_name() const override { return L"Windows.System.DispatcherQueueController"; }

 private:
  HWND window_;
  std::atomic<bool> shut_down_{false};
};

HINSTANCE module_instance = nullptr;

}  // namespace
}  // namespace standin

extern "C" __declspec(dllexport) HRESULT WINAPI CreateDispatcherQueueController(
    standin::Options options, standin::abi::IDispatcherQueueController** out) {
  using namespace standin;
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (options.size != sizeof(Options) || options.apartment_type < 0 || options.apartment_type > 2) {
    return E_INVALIDARG;
  }
  if (options.thread_type == 1) return E_NOTIMPL;
  if (options.thread_type != 2) return E_INVALIDARG;
  if (thread_has_queue) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  static const ATOM window_class = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = queue_window;
    wc.hInstance = module_instance;
    wc.lpszClassName = kWindowClass;
    return RegisterClassW(&wc);
  }();
  if (window_class == 0) return E_FAIL;
  HWND window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module_instance, nullptr);
  if (window == nullptr) return HRESULT_FROM_WIN32(GetLastError());
  thread_has_queue = true;
  ++queues_open;
  *out = new Controller(window);
  return S_OK;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) {
  if (reason == DLL_PROCESS_ATTACH) standin::module_instance = instance;
  // At process exit (reserved non-null) every queue should have been shut down.
  if (reason == DLL_PROCESS_DETACH && reserved != nullptr && standin::queues_open > 0) {
    standin::report(std::to_string(standin::queues_open.load()) + " dispatcher queue(s) never shut down");
  }
  return TRUE;
}
