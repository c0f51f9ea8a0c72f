/* The removal reason of a Direct3D 11 device as the capture stand-in set it. Wine's devices
   never report a removal, so the stand-in marks a device it "removes" with private data, and
   GetDeviceRemovedReason, redirected here, answers from it. Written in C: the patch goes
   through the interface's C vtable layout, named field by field. */
#define CINTERFACE
#include <windows.h>
#include <d3d11.h>

static HRESULT(STDMETHODCALLTYPE* original_reason)(ID3D11Device* device);
static GUID removal_key;

static HRESULT STDMETHODCALLTYPE removal_reason(ID3D11Device* device) {
  HRESULT reason = S_OK;
  UINT size = sizeof reason;
  if (SUCCEEDED(device->lpVtbl->GetPrivateData(device, &removal_key, &size, &reason)) && size == sizeof reason &&
      FAILED(reason)) {
    return reason;
  }
  return original_reason(device);
}

/* Every device of Wine's d3d11 shares one vtable: patched once, for the rest of the process. */
void standin_hook_removal_reason(void* device_pointer, const GUID* key) {
  ID3D11Device* device = (ID3D11Device*)device_pointer;
  ID3D11DeviceVtbl* vtbl = (ID3D11DeviceVtbl*)device->lpVtbl;
  DWORD old = 0;
  if (vtbl->GetDeviceRemovedReason == removal_reason) return;
  removal_key = *key;
  if (!VirtualProtect(&vtbl->GetDeviceRemovedReason, sizeof(void*), PAGE_READWRITE, &old)) return;
  original_reason = vtbl->GetDeviceRemovedReason;
  vtbl->GetDeviceRemovedReason = removal_reason;
  VirtualProtect(&vtbl->GetDeviceRemovedReason, sizeof(void*), old, &old);
}
