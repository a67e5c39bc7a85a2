#pragma once
// Where the game reads its content files: "content" (relative to the working folder) unless the
// command line's --content DIR says otherwise. Set it before the first content is loaded; the
// shared configuration assets keep what they loaded.
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

const std::filesystem::path& ContentRoot();
void SetContentRoot(std::filesystem::path folder);
// A content file's path under the root, as error messages name it ("content/balance.json").
std::string ContentFile(std::string_view relativePath);

inline constexpr std::string_view kBalanceContentFile = "balance.json";

}  // namespace game
