#pragma once
// What the stand-in DLLs share: a reference-counted object answering several Windows Runtime
// interfaces, an owning pointer, and the stand-in's own stderr lines.
#include <windows.h>
#include <inspectable.h>
#include <winstring.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>

namespace standin {

// Results the Windows Runtime documents for its objects.
inline constexpr HRESULT kClosed = static_cast<HRESULT>(0x80000013);            // RO_E_CLOSED
inline constexpr HRESULT kIllegalMethodCall = static_cast<HRESULT>(0x8000000E);  // E_ILLEGAL_METHOD_CALL
inline constexpr HRESULT kIllegalStateChange = static_cast<HRESULT>(0x8000000D); // E_ILLEGAL_STATE_CHANGE
inline constexpr HRESULT kIllegalDelegateAssignment = static_cast<HRESULT>(0x80000018);
inline constexpr HRESULT kDeviceRemoved = static_cast<HRESULT>(0x887A0005);     // DXGI_ERROR_DEVICE_REMOVED
inline constexpr HRESULT kUnsupported = static_cast<HRESULT>(0x887A0004);       // DXGI_ERROR_UNSUPPORTED

// Private data a removed device carries (set by the capture stand-in, read by the d3d11
// proxy's GetDeviceRemovedReason): the removal reason, an HRESULT.
inline constexpr GUID kRemovedReasonKey = {0x5d1c2c57, 0x2b7e, 0x4f0e, {0x9a, 0x41, 0x6c, 0x0d, 0x83, 0x5b, 0x11, 0x7e}};

inline constexpr GUID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr GUID kIidInspectable = {0xaf86e2e0, 0xb12d, 0x4c6a, {0x9c, 0x5a, 0xd7, 0xaa, 0x65, 0x10, 0x1e, 0x90}};
inline constexpr GUID kIidAgile = {0x94ea2b94, 0xe9cc, 0x49e0, {0xc0, 0xff, 0xee, 0x64, 0xca, 0x8f, 0x5b, 0x90}};

// One line on the process's standard error, prefixed so that tests can tell it apart.
inline void report(const std::string& line) {
  const std::string text = "capture stand-in: " + line + "\n";
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  DWORD written = 0;
  if (err != nullptr && err != INVALID_HANDLE_VALUE) {
    WriteFile(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
}

// An environment variable's value, empty when absent.
inline std::string env(const char* name) {
  char buffer[1024];
  const DWORD n = GetEnvironmentVariableA(name, buffer, sizeof buffer);
  if (n == 0 || n >= sizeof buffer) return {};
  return std::string(buffer, n);
}

// Owns one reference.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : p_(p) {  // NOLINT: takes a new reference
    if (p_) p_->AddRef();
  }
  Ref(const Ref& o) : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Ref() { reset(); }
  static Ref adopt(T* p) {
    Ref r;
    r.p_ = p;
    return r;
  }
  void reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T** put() {
    reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  // Hands the reference to an [out] parameter.
  T* detach() { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};

// The IUnknown and IInspectable of an object implementing the interfaces `I...`, given their
// ids in the same order. IUnknown, IInspectable and IAgileObject (every object here may be
// called from any thread) give the first interface. A single overrider serves every base's
// slot of the same name.
template <class... I>
class Object : public I... {
 public:
  explicit Object(const std::array<GUID, sizeof...(I)>& iids) : iids_(iids) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = find(iid);
    if (*out == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // IInspectable, for the interfaces that have it.
  HRESULT STDMETHODCALLTYPE GetIids(ULONG* count, IID** iids) {
    if (count == nullptr || iids == nullptr) return E_POINTER;
    *count = 0;
    *iids = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* name) {
    if (name == nullptr) return E_POINTER;
    const wchar_t* text = class_name();
    return WindowsCreateString(text, static_cast<UINT32>(wcslen(text)), name);
  }
  HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* level) {
    if (level == nullptr) return E_POINTER;
    *level = BaseTrust;
    return S_OK;
  }

 protected:
  // The interface pointer for an id, or null; a class whose interfaces depend on the system
  // narrows this.
  virtual void* find(REFIID iid) {
    if (IsEqualGUID(iid, kIidUnknown) || IsEqualGUID(iid, kIidInspectable) || IsEqualGUID(iid, kIidAgile)) {
      return static_cast<std::tuple_element_t<0, std::tuple<I...>>*>(this);
    }
    return find_listed(iid, std::index_sequence_for<I...>{});
  }
  virtual const wchar_t* class_name() const { return L""; }

 private:
  template <std::size_t... k>
  void* find_listed(REFIID iid, std::index_sequence<k...>) {
    void* found = nullptr;
    ((found = found != nullptr ? found : IsEqualGUID(iid, iids_[k]) ? static_cast<I*>(this) : nullptr), ...);
    return found;
  }

  const std::array<GUID, sizeof...(I)> iids_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace standin
