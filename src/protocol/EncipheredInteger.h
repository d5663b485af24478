#pragma once

#include <string>

// Economy counters never sit in memory as plain numbers: they are kept as the enciphered text of
// their decimal form, so a memory scanner cannot find and patch them.

// The enciphered text of the value's decimal form ("%d").
std::string convertToEncString(int value);

// Deciphers a counter and takes its leading decimal integer; a text without one gives 0.
int convertToDecInteger(std::string enciphered);
