/*
 * Writes the text plus a newline to `file` + ".tmp" and renames that over the target, so the old
 * content stays until the new one is complete.
 */
#include "engine/storage/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace engine {

void WriteWholeFile(const std::string& file, const std::string& text, const std::string& what) {
    const std::string temp = file + ".tmp";
    const auto fail = [&](const std::string& reason) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw std::runtime_error("cannot write " + what + " " + file + ": " + reason);
    };
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) out << text << '\n';
        out.flush();
        if (!out) fail(std::strerror(errno));
    }
    std::error_code ec;
    // The block above has closed the stream, so a finished file is renamed.
    std::filesystem::rename(temp, file, ec);
    if (ec) fail(ec.message());
}

}  // namespace engine
