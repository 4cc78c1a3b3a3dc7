#pragma once

// plchost on a command line: the command run and its output written; its exit status. Each call
// loads the module afresh and leaves nothing behind, so that a fuzzer can make many.
int RunPlchost(int argc, char** argv);
