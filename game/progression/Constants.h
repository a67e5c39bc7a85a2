#pragma once
// Every key the game itself keeps in the key–value store.

struct Constants {
    struct StoreKeyNames {
        static constexpr const char* PLAYER_LEVEL = "Level";
        static constexpr const char* CURRENT_LEVEL_NUMBER = "CurrentLevelNumber";
        static constexpr const char* ALL_LEVELS_COMPLETED = "AllLevelsCompleted";
        static constexpr const char* SHELTER_LEVEL = "ShelterLevel";
        static constexpr const char* ENERGY_LEVEL = "EnergyLevel";
        static constexpr const char* EARNINGS_LEVEL = "EarningsLevel";
    };

    // Each prefix ends in one space: the money lives under "IntDataValue Money".
    struct SavableValuePrefix {
        static constexpr const char* INT_DATA_VALUE = "IntDataValue ";
        static constexpr const char* FLOAT_DATA_VALUE = "FloatDataValue ";
        static constexpr const char* STRING_DATA_VALUE = "StringDataValue ";
        static constexpr const char* BOOL_DATA_VALUE = "BoolDataValue ";
        static constexpr const char* VECTOR2_INT_X_DATA_VALUE = "Vector2IntXDataValue ";
        static constexpr const char* VECTOR2_INT_Y_DATA_VALUE = "Vector2IntYDataValue ";
    };
};
