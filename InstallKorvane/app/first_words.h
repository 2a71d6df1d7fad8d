#pragma once

#include <string>
#include <string_view>

// The first exchange with a peer the installer talks to at start (a
// compositor, an X server, a message bus), made before Qt connects to it:
// Qt's own first waits have no time-out, so a peer that accepts a connection
// and then says nothing would hold the start for ever. Each peer is given at
// most a second, connecting included; its silence means it is not there.
// Linux only.

struct PeerReply {
    enum Kind {
        Answers,     // at least one byte came back
        Closes,      // the peer closed the connection without a word
        Silent,      // connected, and nothing within the second
        Unreachable, // no connection could be made; `error` says why
    };
    Kind kind = Unreachable;
    int error = 0;
};

// Connects to the stream socket at `path` (in the abstract namespace when
// `abstract`), writes `words` and waits for the first byte of a reply.
[[nodiscard]] PeerReply unixPeerReply(std::string_view path, bool abstract, std::string_view words);

// The same over TCP, to the first of `host`'s addresses that takes a
// connection on `port`.
[[nodiscard]] PeerReply tcpPeerReply(const std::string& host, const std::string& port,
                                     std::string_view words);

// Whether the D-Bus server a client given `addresses` (a D-Bus address list)
// would settle on is silent. As libdbus does, the addresses are tried in
// order until one takes a connection; that one is then greeted as every
// client greets a bus, a NUL byte and an AUTH line, and any reply line or a
// close counts as an answer. The first address of a transport other than
// unix:path=, unix:abstract= or tcp: is left to the bus library: not silent.
[[nodiscard]] bool busIsSilent(std::string_view addresses);
