#pragma once

// How many blocks of CString characters are alive in this process, for tests that watch texts
// come and go. A program that calls it gets, with it, its own global operator new and delete,
// which pass every request on to the allocator they replace and keep the addresses of the
// blocks that CString's own code asks for; the platform library knows nothing of it.
long LiveStringBlocks();
