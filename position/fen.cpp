// position/fen.cpp: FEN loading, the game history, POSITION and UCINEWGAME.
#include "position/fen.h"

GameHistoryKeys GameHistory;

bool LoadFen(std::string_view) { return true; }
void RecordGameMove(Move) {}
void NewGameCommand() {}
void PositionCommand(std::string&) {}
