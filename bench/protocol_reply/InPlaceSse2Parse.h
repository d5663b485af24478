#pragma once

#include <string>
#include <vector>

/// A bare RapidJSON parse done the way the reply parser does it: in place, in a copy of the text
/// with the zero padding the SSE2 scans read into, with those scans switched on. The stricter
/// reference for ResponsePacket::create, since the plain bare parse has no SIMD. True when the text
/// parsed.
bool parseInPlaceWithSse2(const std::string& text, std::vector<char>& copy);
