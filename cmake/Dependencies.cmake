# Every third-party library comes from Debian packages (scripts/setup); nothing is fetched here.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(SQLite3 REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# Crash traces: backward-cpp (header only) reads files and lines through libdw.
pkg_check_modules(DW REQUIRED IMPORTED_TARGET libdw)

# Collision only: no dynamics, and always the float build of the library.
add_library(shelterline_bullet INTERFACE)
target_include_directories(shelterline_bullet SYSTEM INTERFACE /usr/include/bullet)
target_link_libraries(shelterline_bullet INTERFACE BulletCollision LinearMath)

add_library(shelterline_recast INTERFACE)
target_include_directories(shelterline_recast SYSTEM INTERFACE /usr/include/recastnavigation)
target_link_libraries(shelterline_recast INTERFACE DetourCrowd Detour Recast)

add_library(shelterline_imgui INTERFACE)
target_include_directories(shelterline_imgui SYSTEM INTERFACE /usr/include/imgui)
# libimgui.a packs its font atlas with stb_rect_pack, which libstb provides.
target_link_libraries(shelterline_imgui INTERFACE imgui stb SDL2::SDL2 PkgConfig::EPOXY)

add_library(shelterline_tweeny INTERFACE)
target_include_directories(shelterline_tweeny SYSTEM INTERFACE /usr/include/tweeny)

add_library(shelterline_stb INTERFACE)
target_include_directories(shelterline_stb SYSTEM INTERFACE /usr/include/stb)
target_link_libraries(shelterline_stb INTERFACE stb)

add_library(shelterline_uuid INTERFACE)
target_link_libraries(shelterline_uuid INTERFACE uuid)
