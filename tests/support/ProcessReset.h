#pragma once
// Puts the process-wide state of the game's services back to that of a fresh process, so
// no test sees what the one before it left behind (a queued native answer, a started ads
// service, a timer, a reset clock...). The test programs' main calls it before every test;
// a test calls it itself only to start over in the middle.
//
// Caches that only grow and never change behaviour (loaded tables, the opened audio
// device, object pools) are kept: building them again for every test would only cost time.
void ResetProcessState();
