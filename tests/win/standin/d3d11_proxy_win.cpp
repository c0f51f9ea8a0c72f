// d3d11.dll of the test prefix: Wine's own Direct3D 11 (copied beside it as d3d11_wine.dll, every
// other export forwarded there by d3d11_proxy.def) plus what Wine 8's lacks and the capture
// needs, CreateDirect3D11DeviceFromDXGIDevice. Device creation goes through here so that the
// stand-in's faults can reach it: CAPTURE_STANDIN_NO_HARDWARE=1 refuses hardware devices, and
// a device the capture stand-in removed reports so from GetDeviceRemovedReason.
#include <windows.h>
#include <d3d11.h>
#include <dxgi.h>

#include "dxgi_backed.h"

extern "C" void standin_hook_removal_reason(void* device, const GUID* key);

namespace standin {
namespace {

using CreateDeviceFn = HRESULT(WINAPI*)(IDXGIAdapter*, D3D_DRIVER_TYPE, HMODULE, UINT, const D3D_FEATURE_LEVEL*,
                                        UINT, UINT, ID3D11Device**, D3D_FEATURE_LEVEL*, ID3D11DeviceContext**);

CreateDeviceFn wine_create_device() {
  static const CreateDeviceFn create = [] {
    HMODULE wine = LoadLibraryExW(L"d3d11_wine.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (wine == nullptr) return CreateDeviceFn{};
    return reinterpret_cast<CreateDeviceFn>(reinterpret_cast<void (*)()>(GetProcAddress(wine, "D3D11CreateDevice")));
  }();
  return create;
}

// Windows.Graphics.DirectX.Direct3D11.IDirect3DDevice over a DXGI device.
class WinRtDevice final : public DxgiBacked<abi::IDirect3DDevice> {
 public:
  explicit WinRtDevice(IUnknown* dxgi) : DxgiBacked(abi::kIidDevice, dxgi) {}
  // Trim asks the driver to drop its temporary allocations: nothing to do here, but a closed
  // device still refuses.
  HRESULT STDMETHODCALLTYPE Trim() override { return held() ? S_OK : kClosed; }

 protected:
  const wchar_t* class_name() const override { return L"Windows.Graphics.DirectX.Direct3D11.IDirect3DDevice"; }
};

}  // namespace
}  // namespace standin

extern "C" __declspec(dllexport) HRESULT WINAPI D3D11CreateDevice(
    IDXGIAdapter* adapter, D3D_DRIVER_TYPE driver_type, HMODULE software, UINT flags,
    const D3D_FEATURE_LEVEL* levels, UINT level_count, UINT sdk_version, ID3D11Device** device,
    D3D_FEATURE_LEVEL* level, ID3D11DeviceContext** context) {
  if (driver_type == D3D_DRIVER_TYPE_HARDWARE && standin::env("CAPTURE_STANDIN_NO_HARDWARE") == "1") {
    if (device != nullptr) *device = nullptr;
    if (context != nullptr) *context = nullptr;
    return standin::kUnsupported;
  }
  const standin::CreateDeviceFn create = standin::wine_create_device();
  if (create == nullptr) return E_FAIL;
  const HRESULT hr = create(adapter, driver_type, software, flags, levels, level_count, sdk_version, device, level,
                            context);
  if (SUCCEEDED(hr) && device != nullptr && *device != nullptr) {
    standin_hook_removal_reason(*device, &standin::kRemovedReasonKey);
  }
  return hr;
}

// Documented: the DXGI device of a Direct3D 11 device in, an IInspectable implementing
// IDirect3DDevice out.
extern "C" __declspec(dllexport) HRESULT WINAPI CreateDirect3D11DeviceFromDXGIDevice(IDXGIDevice* dxgi,
                                                                                     IInspectable** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (dxgi == nullptr) return E_INVALIDARG;
  standin::Ref<ID3D11Device> d3d;
  if (FAILED(dxgi->QueryInterface(__uuidof(ID3D11Device), d3d.put_void()))) return E_INVALIDARG;
  *out = static_cast<standin::abi::IDirect3DDevice*>(new standin::WinRtDevice(dxgi));
  return S_OK;
}
