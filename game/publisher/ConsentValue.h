#pragma once
// The player's answer to the data-processing consent question.
namespace Publisher {

enum class ConsentValue { none = 0, accepted = 1, declined = 2 };

inline const char* ConsentValueName(ConsentValue value) {
    switch (value) {
        case ConsentValue::accepted:
            return "accepted";
        case ConsentValue::declined:
            return "declined";
        default:
            return "none";
    }
}

}  // namespace Publisher
