// platform/virtual_keys.h
// The key codes the program names: Windows virtual-key codes, which name a key by its label
// whatever the keyboard layout. TKeyboard takes any code from 0 to 255; these are the ones
// the game asks for and the desktop translates.
#pragma once

constexpr int keyBackspace = 8;
constexpr int keyTab = 9;
constexpr int keyReturn = 13;  // both Enter keys
constexpr int keyPause = 19;
constexpr int keyEscape = 27;
constexpr int keySpace = 32;
constexpr int keyLeft = 37;
constexpr int keyUp = 38;
constexpr int keyRight = 39;
constexpr int keyDown = 40;
constexpr int key0 = 48;  // '0' .. '9' follow in order
constexpr int keyA = 65;  // 'A' .. 'Z' follow in order
constexpr int keyH = 72;
constexpr int keyM = 77;
constexpr int keyP = 80;
constexpr int keyZ = 90;
constexpr int keyF1 = 112;    // F1 .. F12 follow in order
constexpr int keyPlay = 250;  // a gamepad's Start
