#pragma once

// How the program's own heap hands freed memory back to the system.
// Called first thing in main, before anything large is allocated.
void returnFreedBlocksPromptly();
