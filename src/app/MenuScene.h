#pragma once
// Builds the "Menu" scene: the main menu with its start-up loading screen and coin panel.
void BuildMenuScene();
