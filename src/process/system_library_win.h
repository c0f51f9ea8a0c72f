#pragma once
// Functions of system DLLs looked up at run time from System32 only. A DLL that is not on the
// system's list of known DLLs would otherwise be searched for in the program's own folder
// first, where anyone who can write a file beside Pickwise.exe could plant one.
#include <windows.h>

namespace pickwise {

// The system DLL, loaded from System32 (or the side-by-side assembly the manifest names), or
// null. It stays loaded for the rest of the process.
inline HMODULE system_library(const wchar_t* dll) {
  return LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// A function of a system DLL, or null.
template <class Fn>
Fn system_function(const wchar_t* dll, const char* name) {
  HMODULE module = system_library(dll);
  if (module == nullptr) return nullptr;
  // Through the generic function type: a direct cast between unrelated function types warns.
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace pickwise
