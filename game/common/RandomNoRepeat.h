#pragma once
// A shuffle bag over 0 … count − 1: each value once per cycle, in random order (the global random
// generator), and a new cycle never starts with the value that ended the previous one.
#include <vector>

class RandomNoRepeat {
public:
    void Init(int value);
    // The next value; −1 when the count is 0.
    int GetAvailable();
    // Hands out the value at position `availableId` of the values left in this cycle, starting a
    // new cycle when the id is past them; −1 (and nothing changes) when the id is outside
    // 0 … count − 1 or would still be past the values of a new cycle.
    int GetAvailableAtId(int availableId);
    // Starts a new cycle.
    void Reset();

    int Count() const { return _count; }
    const std::vector<int>& Available() const { return _available; }

private:
    int NextCycleSize() const;

    std::vector<int> _available;
    int _count = 0;
    int _last = 0;
    int _iteration = 0;
    int _requestNum = 0;
};
