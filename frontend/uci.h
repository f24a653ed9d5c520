// frontend/uci.h: the command loop and the commands that span several layers.
#pragma once
#include <string>

inline constexpr const char* Banner = "Kovrant v 1.1d";  // the first line, before any command

// Everything before the first command, in order: the random seed, the square tables, the
// keys, the options' defaults, the tables, the banner and the start position. False,
// after one line on standard error and before the banner, when the tables cannot be had.
bool StartUp();

// UCINEWGAME: the start position and empty tables.
void NewGameCommand();

// Reads and handles command lines until QUIT or EXIT (or the end of input).
void CommandLoop();

// The program's arguments as command lines, in order, each GO answered before the next;
// a QUIT or EXIT ends them early. Returns the exit status: 0, or 1 when a command was
// refused with a diagnostic.
int RunCommandLines(int count, const char* const* lines);

// Handles one command line; false when it was QUIT or EXIT.
bool HandleCommand(const std::string& line);

// True when an argument asks for the usage (--help or -h).
bool AsksForUsage(int count, const char* const* arguments);
// The short usage, on standard output.
void WriteUsage();
