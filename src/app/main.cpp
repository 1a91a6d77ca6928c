/*
 * Hands the command line to the runner and returns its exit code.
 */
#include "app/runner/CommandLine.h"

int main(int argc, char** argv) { return furrow::RunFromCommandLine(argc, argv); }
