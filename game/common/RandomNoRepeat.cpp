#include "game/common/RandomNoRepeat.h"

#include <algorithm>

#include "engine/core/Random.h"

void RandomNoRepeat::Init(int value) {
    _iteration = 0;
    _count = value;
    Reset();
}

void RandomNoRepeat::Reset() {
    _available.clear();
    _requestNum = 0;
    for (int i = 0; i < _count; ++i) _available.push_back(i);
    _iteration += 1;
    if (_count > 1 && _iteration >= 2) std::erase(_available, _last);
}

int RandomNoRepeat::GetAvailable() {
    if (_available.empty()) Reset();
    int index = engine::Random::Global().Range(0, static_cast<int>(_available.size()));
    return GetAvailableAtId(index);
}

int RandomNoRepeat::NextCycleSize() const {
    // Every cycle after the first holds back the value that ended the one before.
    return _count > 1 ? _count - 1 : _count;
}

int RandomNoRepeat::GetAvailableAtId(int availableId) {
    if (availableId < 0 || availableId >= _count) return -1;
    if (availableId >= static_cast<int>(_available.size())) {
        // A new cycle holds count − 1 values, so the last id can be out of reach even then: say
        // so before starting one, or the values this cycle has left would be lost for nothing.
        if (availableId >= NextCycleSize()) return -1;
        Reset();
    }
    int value = _available[static_cast<std::size_t>(availableId)];
    _available.erase(_available.begin() + availableId);
    // The value held back at the cycle start may come later in this cycle.
    if (_requestNum == 0 && _iteration >= 2 && _count >= 2) _available.push_back(_last);
    _requestNum += 1;
    _last = value;
    return value;
}
