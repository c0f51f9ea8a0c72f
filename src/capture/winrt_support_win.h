#pragma once
// Small helpers for calling the Windows Runtime without its SDK headers: an owning COM
// pointer, the runtime functions looked up at run time, string references and error texts.
#include <windows.h>

#include <string>
#include <utility>

#include "process/system_library_win.h"
#include "capture/wgc_abi_win.h"

namespace pickwise::wgc {

// Owns one reference to a COM object.
template <class T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef& other) : ptr_(other.ptr_) {
    if (ptr_ != nullptr) ptr_->AddRef();
  }
  ComRef(ComRef&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  ComRef& operator=(ComRef other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~ComRef() { reset(); }

  // Takes over a reference the caller owns (a freshly made object).
  static ComRef adopt(T* ptr) {
    ComRef ref;
    ref.ptr_ = ptr;
    return ref;
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  // Releases the object held and gives the address to receive a new one.
  T** put() {
    reset();
    return &ptr_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }

  void reset() {
    if (ptr_ != nullptr) std::exchange(ptr_, nullptr)->Release();
  }

  // QueryInterface for another interface of the same object.
  template <class U>
  HRESULT query(REFIID iid, ComRef<U>& out) const {
    if (ptr_ == nullptr) return E_POINTER;
    return ptr_->QueryInterface(iid, out.put_void());
  }

 private:
  T* ptr_ = nullptr;
};

// The runtime entry points: combase.dll's looked up rather than imported so that a system
// missing one reports it as a start failure instead of refusing to load the program.
struct WinRtFunctions {
  CoIncrementMTAUsageFn co_increment_mta_usage = nullptr;
  CoDecrementMTAUsageFn co_decrement_mta_usage = nullptr;
  RoInitializeFn ro_initialize = nullptr;
  RoUninitializeFn ro_uninitialize = nullptr;
  RoGetActivationFactoryFn ro_get_activation_factory = nullptr;
  WindowsCreateStringReferenceFn windows_create_string_reference = nullptr;

  // False when combase.dll or one of the functions is missing.
  bool load();
};

// A string reference over a literal: no copy, valid while this object lives (it cannot move,
// the string points into its header).
class HStringRef {
 public:
  HStringRef(const WinRtFunctions& runtime, const wchar_t* literal);
  HStringRef(const HStringRef&) = delete;
  HStringRef& operator=(const HStringRef&) = delete;

  HSTRING get() const { return string_; }
  bool ok() const { return string_ != nullptr; }

 private:
  HSTRING_HEADER header_{};
  HSTRING string_ = nullptr;
};

// The activation factory of a runtime class for one of its factory or statics interfaces.
template <class T>
HRESULT activation_factory(const WinRtFunctions& runtime, const wchar_t* class_name, REFIID iid, ComRef<T>& out) {
  HStringRef name(runtime, class_name);
  if (!name.ok()) return E_OUTOFMEMORY;
  return runtime.ro_get_activation_factory(name.get(), iid, out.put_void());
}

// The system's text for an error code, UTF-8, with the code in hexadecimal.
std::string hresult_text(HRESULT code);

// UTF-16 to UTF-8.
std::string to_utf8(const std::wstring& text);

}  // namespace pickwise::wgc
