#pragma once
// Area ids and polygon flags this engine writes into its navigation meshes.
namespace engine {

inline constexpr unsigned char kNavAreaGround = 1;
inline constexpr unsigned short kNavFlagWalk = 0x01;

}  // namespace engine
