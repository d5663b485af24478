#pragma once

#include <cstdint>

/// The Rijndael block cipher (AES when the block is 16 bytes) with ECB, CBC and CFB chaining.
/// Keys of 16, 24 or 32 bytes and blocks of 16, 24 or 32 bytes. Sixteen-byte blocks run on the
/// processor's AES instructions when it has them, and on lookup tables otherwise.
class CRijndael {
public:
    /// Chaining modes for Encrypt and Decrypt.
    static constexpr int ECB = 0;
    static constexpr int CBC = 1;
    static constexpr int CFB = 2;

    /// Which block routines an object may use.
    enum class Implementation {
        Automatic, // the processor's AES instructions for 16-byte blocks when present, else tables
        Table, // always the lookup tables (tests and measurements)
    };

    /// Makes an unkeyed cipher; call MakeKey before anything else.
    explicit CRijndael(Implementation implementation = Implementation::Automatic);

    /// Virtual so that a derived cipher is destroyed through a base pointer.
    virtual ~CRijndael() = default;

    CRijndael(const CRijndael&) = delete;
    CRijndael& operator=(const CRijndael&) = delete;

    /// True when this processor has AES instructions this build can use.
    static bool hardwareAesAvailable();

    /// Expands the key and stores the chain bytes as the initial and the current chain block.
    /// Both key and chain must hold keyLength / blockSize bytes. Returns false (and leaves the
    /// cipher unkeyed) for a null pointer or a length other than 16, 24 or 32.
    bool MakeKey(const std::uint8_t* key, const std::uint8_t* chain, int keyLength = 16, int blockSize = 16);

    /// Puts the initial chain block back as the current one, so the next call starts afresh.
    void ResetChain();

    /// Enciphers the whole blocks in the first `count` bytes (a shorter tail is left alone) in
    /// the given mode; CBC and CFB continue from the current chain block. `in` and `result` may
    /// be the same buffer. Returns false when unkeyed or for an unknown mode.
    bool Encrypt(const std::uint8_t* in, std::uint8_t* result, std::uint64_t count, int mode = ECB);

    /// Deciphers like Encrypt enciphers.
    bool Decrypt(const std::uint8_t* in, std::uint8_t* result, std::uint64_t count, int mode = ECB);

    /// Enciphers one block of the keyed block size.
    bool EncryptBlock(const std::uint8_t* in, std::uint8_t* result);

    /// Deciphers one block of the keyed block size.
    bool DecryptBlock(const std::uint8_t* in, std::uint8_t* result);

    /// Enciphers one 16-byte block; false unless keyed with a 16-byte block.
    bool DefEncryptBlock(const std::uint8_t* in, std::uint8_t* result);

    /// Deciphers one 16-byte block; false unless keyed with a 16-byte block.
    bool DefDecryptBlock(const std::uint8_t* in, std::uint8_t* result);

    /// Key length in bytes (0 while unkeyed).
    int keyLength() const { return keyLength_; }

    /// Block size in bytes (0 while unkeyed).
    int blockSize() const { return blockSize_; }

    /// Number of rounds (0 while unkeyed).
    int rounds() const { return rounds_; }

    /// True when the block routines run on the processor's AES instructions.
    bool usesHardwareAes() const { return keyed_ && hardware_; }

private:
    static constexpr int kMaxRounds = 14;
    static constexpr int kMaxBlock = 32;
    static constexpr int kMaxColumns = 8;

    void expandKey(const std::uint8_t* key);
    void prepareDecryptKeys();
    void tableEncrypt(const std::uint8_t* in, std::uint8_t* result) const;
    void tableDecrypt(const std::uint8_t* in, std::uint8_t* result) const;
    void encryptOne(const std::uint8_t* in, std::uint8_t* result) const;
    void decryptOne(const std::uint8_t* in, std::uint8_t* result) const;
    void encryptCbc(const std::uint8_t* in, std::uint8_t* result, std::uint64_t blocks);
    void decryptCbc(const std::uint8_t* in, std::uint8_t* result, std::uint64_t blocks);
    void encryptCfb(const std::uint8_t* in, std::uint8_t* result, std::uint64_t blocks);
    void decryptCfb(const std::uint8_t* in, std::uint8_t* result, std::uint64_t blocks);

    // The round keys are written by MakeKey before any use, so they are not cleared on construction.
    bool keyed_ = false;
    std::uint32_t encryptKeys_[kMaxRounds + 1][kMaxColumns]; // encryption round keys, one word per column
    std::uint32_t decryptKeys_[kMaxRounds + 1]
                              [kMaxColumns]; // decryption round keys (equivalent inverse cipher)
    bool decryptKeysReady_ = false;
    bool hardwareSchedule_ = false; // round keys made by the AES instructions only // decryptKeys_ is derived
                                    // on the first deciphering call
    int keyLength_ = 0;
    int blockSize_ = 0;
    int rounds_ = 0;
    std::uint8_t initialChain_[kMaxBlock] = {};
    std::uint8_t chain_[kMaxBlock] = {};

    // The round keys again as the byte strings the AES instructions take (16-byte blocks only).
    bool allowHardware_ = true;
    bool hardware_ = false;
    alignas(16) std::uint8_t hardwareEncryptKeys_[kMaxRounds + 1][16];
    alignas(16) std::uint8_t hardwareDecryptKeys_[kMaxRounds + 1][16];
};
