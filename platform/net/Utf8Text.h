#pragma once
// Turning received bytes into UTF-8 text.

#include <string>
#include <string_view>

namespace net {

// The bytes with every ill-formed part replaced by U+FFFD, one replacement
// per maximal ill-formed subpart (as decoders on the web and in .NET do);
// well-formed text comes back unchanged, a byte-order mark included.
std::string ToValidUtf8(std::string_view bytes);

}  // namespace net
