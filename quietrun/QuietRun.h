#pragma once
// The program quietrun: starts the file named by its first argument without
// a window and ends at once; without an argument it shows how to call it.

namespace quietrun {

// The whole program; always 0. Makes the application object for the usage
// box when there is none yet.
int QuietRunMain(int argc, char** argv);

}  // namespace quietrun
