#pragma once
// Builds the "Loading" scene: the versus screen.
void BuildLoaddingScene();
