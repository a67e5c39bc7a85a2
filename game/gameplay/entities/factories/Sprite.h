#pragma once
// An icon as the configuration assets hold it: the name of a picture the UI draws ("icons/MeleeA").
#include <string>

namespace Gameplay::Entities {
using Sprite = std::string;
}
