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
  DxgiBacked(const GUID& winrt_iid, IUnknown* dxgi)
      : Object<Winrt, abi::IClosable, abi::IDirect3DDxgiInterfaceAccess>(
            {winrt_iid, abi::kIidClosable, abi::kIidDxgiInterfaceAccess}),
        dxgi_(dxgi) {}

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

 private:
  std::mutex mutex_;
  Ref<IUnknown> dxgi_;
};

}  // namespace standin
