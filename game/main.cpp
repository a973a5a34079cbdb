/*
 * Hands the command line to the app; its result becomes the exit code.
 */
#include "game/app.h"

int main(int argc, char** argv) { return game::App::run_command_line(argc, argv); }
