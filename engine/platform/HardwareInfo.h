#pragma once
// What the game reports about the machine (analytics "Init" event, developer dumps). Filled from
// /proc and sysconf at start; the window fills the graphics device and the screen size once known.
#include <string>

namespace engine {

struct HardwareInfo {
    std::string processorType;                   // "model name" of the first processor, or "unknown"
    int processorCount = 0;                      // online logical processors
    int systemMemoryMB = 0;                      // physical memory
    std::string graphicsDeviceName = "unknown";  // set by the window from the GL renderer string
    int screenWidth = 0;  // pixels; 0 until the window (or the headless runner) sets it
    int screenHeight = 0;
    std::string operatingSystem;  // "Linux 6.1.0 x86_64"
    std::string deviceModel;      // the machine's board/product name when the system tells it

    // Reads what the system can tell without a window.
    static HardwareInfo Detect();
};

}  // namespace engine
