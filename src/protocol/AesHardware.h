#pragma once

#include <cstddef>
#include <cstdint>

// The processor's AES instructions for 16-byte blocks: AES-NI on x86-64 (checked at run time, so the
// rest of the build needs no special flags) and the ARMv8 crypto extension where the compiler targets
// it. Round keys are byte strings in state order: encKeys[0..rounds] for enciphering, decKeys[0..rounds]
// the equivalent-inverse-cipher keys for deciphering. Used by CRijndael only.
namespace aes_hardware {

/// True when this build has an AES-instruction path and the processor supports it.
bool available();

/// True when the key schedule below has instructions of its own (x86-64); elsewhere the caller
/// computes the round keys in software.
bool keyScheduleAvailable();

/// The eleven round keys of a 16-byte key, made with the key-generation instruction.
void expandKey128(const std::uint8_t* key, std::uint8_t (*encKeys)[16]);

/// The equivalent-inverse-cipher keys from the enciphering keys.
void inverseKeys(const std::uint8_t (*encKeys)[16], int rounds, std::uint8_t (*decKeys)[16]);

/// Enciphers `blocks` independent 16-byte blocks.
void encryptEcb(const std::uint8_t (*encKeys)[16], int rounds, const std::uint8_t* in, std::uint8_t* out,
    std::size_t blocks);

/// Deciphers `blocks` independent 16-byte blocks.
void decryptEcb(const std::uint8_t (*decKeys)[16], int rounds, const std::uint8_t* in, std::uint8_t* out,
    std::size_t blocks);

/// CBC-enciphers `blocks` blocks starting from `chain`, which is left holding the last cipher block.
void encryptCbc(const std::uint8_t (*encKeys)[16], int rounds, std::uint8_t* chain, const std::uint8_t* in,
    std::uint8_t* out, std::size_t blocks);

/// CBC-deciphers `blocks` blocks starting from `chain`, which is left holding the last cipher block.
void decryptCbc(const std::uint8_t (*decKeys)[16], int rounds, std::uint8_t* chain, const std::uint8_t* in,
    std::uint8_t* out, std::size_t blocks);

} // namespace aes_hardware
