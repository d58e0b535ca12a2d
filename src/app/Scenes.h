#pragma once
// Registers every scene of the game with the scene manager.
void RegisterGameScenes();

// The scene the game opens in.
inline constexpr const char* kFirstScene = "Menu";
