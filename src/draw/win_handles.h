#pragma once
// Win32 handle types by their tag structs, so that headers shared with the Win32 adapters
// need not include <windows.h>.
struct HWND__;
struct HDC__;
struct HICON__;
struct HBITMAP__;
struct HMONITOR__;
