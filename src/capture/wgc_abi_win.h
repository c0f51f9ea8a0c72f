#pragma once
// The few Windows Runtime interfaces of the screen capture that MinGW-w64 10 does not declare,
// written from their documented interface ids and method orders. Method order is the vtable:
// IUnknown takes slots 0-2 and IInspectable 3-5, so each list below starts at slot 3 (IUnknown
// based) or 6 (IInspectable based). Only the leading methods we call are declared; a vtable
// may be declared shorter than it is, never in another order.
//
// Kept out of any anonymous namespace: GCC may drop calls through internal classes it thinks
// have no implementation.
#include <windows.h>
#include <eventtoken.h>
#include <hstring.h>
#include <inspectable.h>

namespace pickwise::wgc {

// Windows.Graphics.SizeInt32
struct SizeInt32 {
  INT32 Width;
  INT32 Height;
};

// Windows.Foundation.TimeSpan, in 100 ns units.
struct TimeSpan {
  INT64 Duration;
};

// Windows.Graphics.DirectX.DirectXPixelFormat.B8G8R8A8UIntNormalized (the DXGI value).
inline constexpr INT32 kPixelFormatB8G8R8A8 = 87;

// Windows.Foundation.AsyncStatus
enum class AsyncStatus : INT32 { started = 0, completed = 1, canceled = 2, error = 3 };

// --- Interface ids ---------------------------------------------------------------------------

inline constexpr GUID kIidClosable = {0x30d5a829, 0x7fa4, 0x4026, {0x83, 0xbb, 0xd7, 0x5b, 0xae, 0x4e, 0xa9, 0x9e}};
inline constexpr GUID kIidDirect3DDevice = {
    0xa37624ab, 0x8d5f, 0x4650, {0x9d, 0x3e, 0x9e, 0xae, 0x3d, 0x9b, 0xc6, 0x70}};
inline constexpr GUID kIidDirect3DDxgiInterfaceAccess = {
    0xa9b3d012, 0x3df2, 0x4ee3, {0xb8, 0xd1, 0x86, 0x95, 0xf4, 0x57, 0xd3, 0xc1}};
inline constexpr GUID kIidGraphicsCaptureItemInterop = {
    0x3628e81b, 0x3cac, 0x4c60, {0xb7, 0xf4, 0x23, 0xce, 0x0e, 0x0c, 0x33, 0x56}};
inline constexpr GUID kIidGraphicsCaptureItem = {
    0x79c3f95b, 0x31f7, 0x4ec2, {0xa4, 0x64, 0x63, 0x2e, 0xf5, 0xd3, 0x07, 0x60}};
inline constexpr GUID kIidDirect3D11CaptureFramePoolStatics2 = {
    0x589b103f, 0x6bbc, 0x5df5, {0xa9, 0x91, 0x02, 0xe2, 0x8b, 0x3b, 0x66, 0xd5}};
inline constexpr GUID kIidGraphicsCaptureSessionStatics = {
    0x2224a540, 0x5974, 0x49aa, {0xb2, 0x32, 0x08, 0x82, 0x53, 0x6f, 0x4c, 0xb5}};
inline constexpr GUID kIidGraphicsCaptureSession2 = {
    0x2c39ae40, 0x7d2e, 0x5044, {0x80, 0x4e, 0x8b, 0x67, 0x99, 0xd4, 0xcf, 0x9e}};
inline constexpr GUID kIidGraphicsCaptureSession3 = {
    0xf2cdd966, 0x22ae, 0x5ea1, {0x95, 0x96, 0x3a, 0x28, 0x93, 0x44, 0xc3, 0xbe}};
inline constexpr GUID kIidGraphicsCaptureSession5 = {
    0x67c0ea62, 0x1f85, 0x5061, {0x92, 0x5a, 0x23, 0x9b, 0xe0, 0xac, 0x09, 0xcb}};
inline constexpr GUID kIidApiInformationStatics = {
    0x997439fe, 0xf681, 0x4a11, {0xb4, 0x16, 0xc1, 0x3a, 0x47, 0xe8, 0xba, 0x36}};
// TypedEventHandler<Direct3D11CaptureFramePool, IInspectable>
inline constexpr GUID kIidFrameArrivedHandler = {
    0x51a947f7, 0x79cf, 0x5a3e, {0xa3, 0xa5, 0x12, 0x89, 0xcf, 0xa6, 0xdf, 0xe8}};
// TypedEventHandler<GraphicsCaptureItem, IInspectable>
inline constexpr GUID kIidItemClosedHandler = {
    0xe9c610c0, 0xa68c, 0x5bd9, {0x80, 0x21, 0x85, 0x89, 0x34, 0x6e, 0xee, 0xe2}};
inline constexpr GUID kIidAsyncActionCompletedHandler = {
    0xa4ed5c81, 0x76c9, 0x40bd, {0x8b, 0xe6, 0xb1, 0xd9, 0x0f, 0xb2, 0x0a, 0xe7}};
inline constexpr GUID kIidGraphicsCaptureAccessStatics = {
    0x743ed370, 0x06ec, 0x5040, {0xa5, 0x8a, 0x90, 0x1f, 0x0f, 0x75, 0x70, 0x95}};
// IAsyncOperation<AppCapabilityAccessStatus> and its completed handler.
inline constexpr GUID kIidAccessStatusOperation = {
    0x827caf42, 0x5fe6, 0x5b5b, {0x84, 0xce, 0xc4, 0x48, 0x34, 0x13, 0x4d, 0x3d}};
inline constexpr GUID kIidAccessStatusCompletedHandler = {
    0x6ea0f2e9, 0xbc97, 0x58e8, {0xa3, 0xa6, 0xc8, 0x29, 0xb9, 0xe5, 0xf2, 0xaa}};
inline constexpr GUID kIidAgileObject = {0x94ea2b94, 0xe9cc, 0x49e0, {0xc0, 0xff, 0xee, 0x64, 0xca, 0x8f, 0x5b, 0x90}};

// --- Interfaces ------------------------------------------------------------------------------

struct IClosable : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
};

struct IDirect3DDevice : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE Trim() = 0;
};

struct IDirect3DSurface : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Description(void* description) = 0;
};

struct IDirect3DDxgiInterfaceAccess : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetInterface(REFIID iid, void** object) = 0;
};

struct IGraphicsCaptureItem;
struct IDirect3D11CaptureFramePool;
struct IGraphicsCaptureSession;

struct IItemClosedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(IGraphicsCaptureItem* sender, IInspectable* args) = 0;
};

struct IFrameArrivedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(IDirect3D11CaptureFramePool* sender, IInspectable* args) = 0;
};

struct IGraphicsCaptureItemInterop : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateForWindow(HWND window, REFIID iid, void** item) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateForMonitor(HMONITOR monitor, REFIID iid, void** item) = 0;
};

struct IGraphicsCaptureItem : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_DisplayName(HSTRING* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Size(SizeInt32* size) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_Closed(IItemClosedHandler* handler, EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_Closed(EventRegistrationToken token) = 0;
};

struct IDirect3D11CaptureFrame : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Surface(IDirect3DSurface** surface) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SystemRelativeTime(TimeSpan* time) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContentSize(SizeInt32* size) = 0;
};

struct IDirect3D11CaptureFramePool : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE Recreate(IDirect3DDevice* device, INT32 pixel_format, INT32 buffers,
                                             SizeInt32 size) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryGetNextFrame(IDirect3D11CaptureFrame** frame) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_FrameArrived(IFrameArrivedHandler* handler, EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_FrameArrived(EventRegistrationToken token) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateCaptureSession(IGraphicsCaptureItem* item,
                                                         IGraphicsCaptureSession** session) = 0;
};

struct IDirect3D11CaptureFramePoolStatics2 : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE CreateFreeThreaded(IDirect3DDevice* device, INT32 pixel_format, INT32 buffers,
                                                       SizeInt32 size, IDirect3D11CaptureFramePool** pool) = 0;
};

struct IGraphicsCaptureSession : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE StartCapture() = 0;
};

struct IGraphicsCaptureSession2 : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_IsCursorCaptureEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsCursorCaptureEnabled(boolean value) = 0;
};

struct IGraphicsCaptureSession3 : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_IsBorderRequired(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsBorderRequired(boolean value) = 0;
};

struct IGraphicsCaptureSession5 : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_MinUpdateInterval(TimeSpan* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_MinUpdateInterval(TimeSpan value) = 0;
};

struct IGraphicsCaptureSessionStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE IsSupported(boolean* supported) = 0;
};

// Windows.Foundation.Metadata.ApiInformation's statics, up to IsPropertyPresent.
struct IApiInformationStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE IsTypePresent(HSTRING type, boolean* present) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsMethodPresent(HSTRING type, HSTRING method, boolean* present) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsMethodPresentWithArity(HSTRING type, HSTRING method, UINT32 arity,
                                                             boolean* present) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsEventPresent(HSTRING type, HSTRING event, boolean* present) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsPropertyPresent(HSTRING type, HSTRING property, boolean* present) = 0;
};

// Windows.Security.Authorization.AppCapabilityAccess.AppCapabilityAccessStatus
enum class AccessStatus : INT32 {
  denied_by_system = 0,
  not_declared_by_app = 1,
  denied_by_user = 2,
  user_prompt_required = 3,
  allowed = 4
};
// Windows.Graphics.Capture.GraphicsCaptureAccessKind
inline constexpr INT32 kCaptureAccessBorderless = 0;

struct IAccessStatusOperation;

struct IAccessStatusCompletedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(IAccessStatusOperation* operation, AsyncStatus status) = 0;
};

struct IAccessStatusOperation : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE put_Completed(IAccessStatusCompletedHandler* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Completed(IAccessStatusCompletedHandler** handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetResults(AccessStatus* status) = 0;
};

// Windows.Graphics.Capture.GraphicsCaptureAccess's statics (Windows 11 and Server 2022 on).
struct IGraphicsCaptureAccessStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE RequestAccessAsync(INT32 kind, IAccessStatusOperation** operation) = 0;
};

struct IAsyncAction;

struct IAsyncActionCompletedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(IAsyncAction* action, AsyncStatus status) = 0;
};

struct IAsyncAction : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE put_Completed(IAsyncActionCompletedHandler* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Completed(IAsyncActionCompletedHandler** handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetResults() = 0;
};

// Windows.System.DispatcherQueueController (MinGW-w64 10 declares it without methods).
struct IDispatcherQueueController : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_DispatcherQueue(IInspectable** queue) = 0;
  virtual HRESULT STDMETHODCALLTYPE ShutdownQueueAsync(IAsyncAction** action) = 0;
};

// --- Flat functions, all looked up at run time ----------------------------------------------

// CreateDispatcherQueueController's options (dispatcherqueue.h): 12 bytes.
struct DispatcherQueueOptions {
  DWORD dwSize;
  INT32 threadType;     // DQTYPE_THREAD_CURRENT = 2
  INT32 apartmentType;  // DQTAT_COM_NONE = 0
};
inline constexpr INT32 kDispatcherQueueThreadCurrent = 2;
inline constexpr INT32 kDispatcherQueueComNone = 0;

inline constexpr INT32 kRoInitMultithreaded = 1;

using CoIncrementMTAUsageFn = HRESULT(WINAPI*)(void** cookie);
using CoDecrementMTAUsageFn = HRESULT(WINAPI*)(void* cookie);
using RoInitializeFn = HRESULT(WINAPI*)(INT32 type);
using RoUninitializeFn = void(WINAPI*)();
using RoGetActivationFactoryFn = HRESULT(WINAPI*)(HSTRING class_id, REFIID iid, void** factory);
using WindowsCreateStringReferenceFn = HRESULT(WINAPI*)(PCWSTR text, UINT32 length, HSTRING_HEADER* header,
                                                        HSTRING* string);
using CreateDispatcherQueueControllerFn = HRESULT(WINAPI*)(DispatcherQueueOptions options,
                                                           IDispatcherQueueController** controller);
// d3d11.dll; absent from some systems (Wine), so never imported at load time.
using CreateDirect3D11DeviceFromDXGIDeviceFn = HRESULT(WINAPI*)(IUnknown* dxgi_device, IInspectable** device);

}  // namespace pickwise::wgc
