// Pickwise.exe: start-up with the carried pack, then the overlay until the user quits.
#include <windows.h>

#include "app/run_overlay.h"
#include "app/startup.h"
#include "app/startup_platform_win.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // First of all: every DLL loaded later without a path comes from System32, never from the
  // program's own folder (a Downloads folder may hold anything).
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  pickwise::WinStartupPlatform platform;
  return pickwise::run_startup(platform, pickwise::carried_pack(), [](pickwise::StartupHandover handover) {
    return pickwise::run_overlay(std::move(handover));
  });
}
