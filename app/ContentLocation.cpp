/*
 * Chooses where the game reads its content, going from the executable's path to the tree it was
 * installed in, else to the caller's folder.
 */
#include "app/ContentLocation.h"

#include <system_error>

std::filesystem::path FindContentDir(const std::filesystem::path& program,
                                     const std::filesystem::path& sourceContent) {
    if (!program.empty()) {
        const std::filesystem::path installed = program.parent_path().parent_path() / "share" / "shelterline";
        std::error_code ec;
        // With ec, a path that cannot be examined counts as absent instead of throwing.
        if (std::filesystem::is_regular_file(installed / "scenes" / "build.json", ec)) return installed;
    }
    return sourceContent;
}

std::filesystem::path RunningProgram() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}
