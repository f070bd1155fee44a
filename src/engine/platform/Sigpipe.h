#pragma once
// Writing to a socket or pipe whose reader has gone raises SIGPIPE, which ends the process by
// default; the HTTP library writes without asking the system not to. Every program of ours calls
// this first thing in main, so such a write fails with EPIPE and is handled as the error it is.
namespace nuxa {

void IgnoreSigpipe();

}  // namespace nuxa
