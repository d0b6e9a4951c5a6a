#pragma once
// Screen cells, display control, colour settings and the window table.
#include <cstdint>
#include <string>

#include "screen/screen_lib.h"

namespace screen {

// Screen cells (1-based column and row).
void PutCell(ScreenLib& s, uint8_t character, uint8_t attribute, int column, int row);
uint8_t GetCellChar(ScreenLib& s, int column, int row);
void SetCellAttr(ScreenLib& s, uint8_t attribute, int column, int row);
void FillRowAttr(ScreenLib& s, int column, int row, int count, uint8_t attribute);
void FillRowChars(ScreenLib& s, int column, int row, int count, uint8_t character);
void FillScreenBody(ScreenLib& s, uint8_t character, uint8_t attribute);
// 0-based rectangle; lines 0 blanks it.
void ScrollRect(ScreenLib& s, int left, int top, int right, int bottom, int lines,
                uint8_t attribute);
void ScrollRectDown(ScreenLib& s, int left, int top, int right, int bottom, int lines,
                    uint8_t attribute);

// Display control.
void SetTextMode(ScreenLib& s);
void ShowTextCursor(ScreenLib& s);
void HideTextCursor(ScreenLib& s);

// The current text attribute and the text window (the platform's text output).
void SetTextAttr(ScreenLib& s, uint8_t attribute);
void SetFullScreenTextWindow(ScreenLib& s);

// Library state.
void InitScreenLibrary(ScreenLib& s);
void LoadColourSettings(ScreenLib& s);
uint8_t ParseNextNumber(std::string& text);

// Window table.
void DefineWindow(ScreenLib& s, int slot, int left, int top, int width, int height, int titleRows,
                  int codeWidth, int rows);
void SaveBackground(ScreenLib& s, int slot, uint8_t attribute, bool clear);
void CloseWindow(ScreenLib& s, int slot);
void CycleCodeWidth(ScreenLib& s, int slot, int16_t& codeWidth);

}  // namespace screen
