/*
 * Passes the command line to GLTestMain and returns its result.
 */
#include "GLTestContext.h"

int main(int argc, char** argv) { return GLTestMain(argc, argv); }
