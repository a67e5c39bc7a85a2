#pragma once
// Where the game's content is: an installed copy keeps it at <prefix>/share/shelterline beside
// <prefix>/bin/shelterline, so that wins; a build runs from the source tree's content folder.
#include <filesystem>

// `program`: the running executable's path; `sourceContent`: the source tree's content folder.
std::filesystem::path FindContentDir(const std::filesystem::path& program,
                                     const std::filesystem::path& sourceContent);
// The running executable, from /proc (empty when it cannot be read).
std::filesystem::path RunningProgram();
