/*
 * Turns an int into enciphered decimal text through EncryptUtil and parses it back after
 * deciphering.
 */
#include "protocol/EncipheredInteger.h"

#include "protocol/EncryptUtil.h"
#include "protocol/LeadingInteger.h"

std::string convertToEncString(int value)
{
    return EncryptUtil::Encrypt(std::to_string(value));
}

int convertToDecInteger(std::string enciphered)
{
    return parseLeadingInteger(EncryptUtil::Decrypt(enciphered));
}
