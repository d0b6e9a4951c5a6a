// Wires the real terminal and the process to the start-up sequence.
#include "startup/startup.h"

int main(int argc, char** argv) { return startup::RunMain(argc, argv); }
