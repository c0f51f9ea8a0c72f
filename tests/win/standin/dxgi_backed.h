#pragma once
// A Windows Runtime Direct3D object over a DXGI one (a device or a surface): it hands the DXGI
// object out through IDirect3DDxgiInterfaceAccess and lets it go when closed.
#include <mutex>

#include "capture_service_abi.h"
#include "standin_com.h"

namespace standin {

template <class Winrt>
class DxgiBacked : public Object<Winrt, abi::IClosable, abi::IDirect3DDxgiInterfaceAccess> {
 public:
  DxgiBacked(const GUID& winrt_iid, IUnknown* dxgi) : winrt_iid_(winrt_iid), dxgi_(dxgi) {}

  HRESULT STDMETHODCALLTYPE GetInterface(REFIID iid, void** p) override {
    if (p == nullptr) return E_POINTER;
    *p = nullptr;
    const Ref<IUnknown> dxgi = held();
    if (!dxgi) return kClosed;
    return dxgi->QueryInterface(iid, p);
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    std::lock_guard lock(mutex_);
    dxgi_.reset();
    return S_OK;
  }

 protected:
  Ref<IUnknown> held() {
    std::lock_guard lock(mutex_);
    return dxgi_;
  }
  void* find(REFIID iid) override {
    if (IsEqualGUID(iid, kIidUnknown) || IsEqualGUID(iid, kIidInspectable) || IsEqualGUID(iid, winrt_iid_) ||
        IsEqualGUID(iid, kIidAgile)) {
      return static_cast<Winrt*>(this);
    }
    if (IsEqualGUID(iid, abi::kIidClosable)) return static_cast<abi::IClosable*>(this);
    if (IsEqualGUID(iid, abi::kIidDxgiInterfaceAccess)) return static_cast<abi::IDirect3DDxgiInterfaceAccess*>(this);
    return nullptr;
  }

 private:
  const GUID& winrt_iid_;
  std::mutex mutex_;
  Ref<IUnknown> dxgi_;
};

}  // namespace standin
