// How long a scan waits for a site, whatever the protocol.
#pragma once

// Bounds on every wait, in seconds.
struct TScanTimeouts {
    long Connect = 30; // TCP connect, greeting and login
    long Reply = 60;   // each reply to a command
    long Stall = 60;   // a listing that delivers nothing
};
