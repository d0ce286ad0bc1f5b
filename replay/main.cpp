/*
 * Hands the command line to runReplayTool and returns its exit status.
 */
#include "replay/ReplayTool.h"

int main(int argc, char** argv) {
    return orlek::runReplayTool(argc, argv);
}
