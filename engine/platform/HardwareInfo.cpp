/*
 * Gathers a description of the machine from Linux's /proc and /sys files, sysconf and uname.
 * Detect fills one HardwareInfo, and a source that gives nothing leaves a fallback or the field's
 * initial value instead of raising an error.
 */
#include "engine/platform/HardwareInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <string_view>

namespace engine {

namespace {

std::string Trim(std::string_view s) {
    auto begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    auto end = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(begin, end - begin + 1));
}

std::string ProcessorModel() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        // x86 says "model name", ARM kernels "Processor" or "Hardware".
        for (std::string_view field : {"model name", "Processor", "Hardware"}) {
            // Tests for a prefix, with case, so the "processor : 0" lines do not match
            // "Processor". The first line in the file with a usable value wins, whatever the order
            // of the fields.
            if (line.rfind(field, 0) != 0) continue;
            auto colon = line.find(':');
            if (colon != std::string::npos) {
                std::string value = Trim(std::string_view(line).substr(colon + 1));
                if (!value.empty()) return value;
            }
        }
    }
    return "unknown";
}

// A file that cannot be opened gives an empty string.
std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

}  // namespace

HardwareInfo HardwareInfo::Detect() {
    HardwareInfo info;
    info.processorType = ProcessorModel();
    long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf answers -1 on failure; the count then falls back to 1.
    info.processorCount = cpus > 0 ? static_cast<int>(cpus) : 1;
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    // The product is formed in long long: 4194304 pages of 4096 bytes give 16384 MB.
    if (pages > 0 && pageSize > 0)
        info.systemMemoryMB = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    utsname name{};
    if (uname(&name) == 0)
        info.operatingSystem = std::string(name.sysname) + " " + name.release + " " + name.machine;
    info.deviceModel = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (info.deviceModel.empty()) info.deviceModel = "unknown";
    return info;
}

}  // namespace engine
