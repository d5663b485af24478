#pragma once

// Character classes the JSON text checks share.
namespace JsonTextChars {

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits, sign, point and exponent: every character a JSON number is written with.
inline bool isNumberChar(char c)
{
    return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

} // namespace JsonTextChars
