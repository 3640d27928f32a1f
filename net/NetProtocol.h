#pragma once

#include "BoardState.h"
#include "NetMessage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The messages of the game connection, written and read as bytes. Every framing character is
// ASCII; numbers carry no blanks.

// What the connecting side's identification says between codes 5 and 6.
inline constexpr std::string_view IdentText = "VELM3";

// Code 5, "VELM3", code 6; no line end.
std::string IdentMessage();
// Codes 3 and 4; no line end.
std::string RestartMessage();
// The 96 cells of board, column 1..12 (outer) by row 1..8 (inner), each "0", "1".."6" or
// "-1".."-6" with nothing between. Nothing when a cell holds a code that no piece has: one
// digit per cell is all a receiver can read back, so such a board cannot travel.
std::optional<std::string> BoardCells(const BoardGrid& board);
// Codes 1 and 2, the cells, the sum of their absolute values, CRLF.
std::optional<std::string> BoardMessage(const BoardGrid& board);
// Codes 7 and 8, the cells of state.Board, the four committed rights as "True"/"False", the two
// clocks and Turn, separated by commas, CRLF.
std::optional<std::string> LoadedGameMessage(const BoardState& state, std::int32_t redSeconds,
                                             std::int32_t blueSeconds);
// The text as typed, CRLF.
std::string ChatMessage(std::string_view text);

// Reads the 96 cells at the start of text into cells (every other cell 0): a "-" makes the next
// cell negative, a digit 0..6 is one cell. Returns how many characters they took; nothing, with
// why set, when the text ends first or a cell is not a piece code.
std::optional<std::size_t> ReadBoardCells(std::string_view text, BoardGrid& cells,
                                          std::string& why);
// The number at the start of a field: blanks skipped, an optional sign, digits, an optional
// fraction, taken to the nearest whole number (halves to the even one); 0 when there is none.
// Nothing when it does not fit in 32 bits.
std::optional<std::int32_t> ReadFieldNumber(std::string_view field);
// The characters after a board message's codes 1 and 2, up to its line feed: a BoardMessage,
// or a RefusedMessage saying why.
NetMessage ReadBoardMessage(std::string_view body);
// The same for a loaded game, after its codes 7 and 8.
NetMessage ReadLoadedGame(std::string_view body);

// Writes the 96 cells into state.Board, each cell's old code into state.PrevBoard first.
void ApplyBoardCells(const BoardGrid& cells, BoardState& state);
// A loaded game's cells (as ApplyBoardCells), the rights it carries (committed and pending) and
// Turn. The clocks are the caller's.
void ApplyLoadedGame(const NetMessage& message, BoardState& state);
