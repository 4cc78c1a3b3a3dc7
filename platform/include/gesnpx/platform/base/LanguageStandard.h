#pragma once

// Every public header of ours includes this one first: with a standard before C++20 a host sees
// this one line instead of errors from deep inside the headers.
#if __cplusplus < 202002L
#error "gesnpx's headers need C++20 or later (-std=c++20)"
#endif
