// A stand-in for winhttp.dll that someone planted beside Pickwise.exe: when any process loads
// it, it leaves a file named after itself with ".loaded" appended. It exports the names the
// program would import, so that a program importing them would start with it and show it.
#include <windows.h>

#include <string>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(instance, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  const std::wstring marker = std::wstring(path, length) + L".loaded";
  HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return TRUE;
}

// Calls fail: the program would see no network.
#define PLANTED(name) \
  extern "C" __declspec(dllexport) void* name() { return nullptr; }
PLANTED(WinHttpOpen)
PLANTED(WinHttpConnect)
PLANTED(WinHttpOpenRequest)
PLANTED(WinHttpSetOption)
PLANTED(WinHttpSetTimeouts)
PLANTED(WinHttpSetStatusCallback)
PLANTED(WinHttpSendRequest)
PLANTED(WinHttpReceiveResponse)
PLANTED(WinHttpQueryHeaders)
PLANTED(WinHttpQueryDataAvailable)
PLANTED(WinHttpReadData)
PLANTED(WinHttpCloseHandle)
