// The design program; everything it does at start is in RunDesignProgram.
#include "designer/DesignProgram.h"

int main(int argc, char** argv) { return RunDesignProgram(argc, argv); }
