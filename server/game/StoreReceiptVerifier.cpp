/*
 * Checks a purchase receipt in two parts: its Base64 signature against an RSA public key, and its
 * content through the SandboxReceiptVerifier it holds. fromConfig either picks the content check
 * alone or loads the key text and passes it to create, which parses it once for all later verify
 * calls. A set-up failure gives null and a reason in the error string; a receipt that fails gives
 * only false.
 */
#include "server/game/StoreReceiptVerifier.h"

#include "server/common/ServerConfig.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// Strict Base64 (no blanks, padded); nothing for anything else.
std::optional<std::vector<unsigned char>> base64Decoded(const std::string& text)
{
    // The upper bound also keeps the size well inside the int that EVP_DecodeBlock takes.
    if (text.empty() || text.size() % 4 != 0 || text.size() > 16 * 1024) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(text.size() / 4 * 3);
    const int length = EVP_DecodeBlock(
        bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (length < 0) {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" yields length 3, and taking off its two
    // '=' leaves the one real byte.
    std::size_t padding = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == '=' && padding < 2; ++it) {
        ++padding;
    }
    bytes.resize(std::size_t(length) - padding);
    return bytes;
}

// The caller owns the key returned; null means the text could not be parsed.
EVP_PKEY* readKey(const std::string& text)
{
    if (text.find("-----BEGIN") != std::string::npos) {
        BIO* bio = BIO_new_mem_buf(text.data(), int(text.size()));
        EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        return key;
    }
    const auto der = base64Decoded(text);
    if (!der) {
        return nullptr;
    }
    // d2i_PUBKEY moves the pointer it is given, so it gets a separate one.
    const unsigned char* start = der->data();
    return d2i_PUBKEY(nullptr, &start, long(der->size()));
}

} // namespace

StoreReceiptVerifier::StoreReceiptVerifier(EVP_PKEY* key, std::string packageName)
    : key_(key)
    , content_(std::move(packageName))
{
}

StoreReceiptVerifier::~StoreReceiptVerifier()
{
    EVP_PKEY_free(key_);
}

std::unique_ptr<StoreReceiptVerifier> StoreReceiptVerifier::create(
    const std::string& publicKey, std::string packageName, std::string& error)
{
    EVP_PKEY* key = readKey(publicKey);
    if (!key || EVP_PKEY_base_id(key) != EVP_PKEY_RSA) {
        // Also reached with a null key, which EVP_PKEY_free ignores.
        EVP_PKEY_free(key);
        error = "the store's public key is not an RSA public key (PEM, or Base64 of DER)";
        return nullptr;
    }
    return std::unique_ptr<StoreReceiptVerifier>(new StoreReceiptVerifier(key, std::move(packageName)));
}

std::shared_ptr<ReceiptVerifier> StoreReceiptVerifier::fromConfig(
    const ServerConfig& config, std::string& error)
{
    if (config.receiptCheck == "accept_any") {
        return std::make_shared<SandboxReceiptVerifier>(config.packageName);
    }
    std::string key = config.storePublicKey;
    if (key.empty() && !config.storePublicKeyFile.empty()) {
        std::ifstream in(config.storePublicKeyFile);
        std::ostringstream text;
        text << in.rdbuf();
        key = text.str();
        // An empty file leaves this stream good and is caught by the empty-key check below.
        if (!in) {
            error = "cannot read the store's public key " + config.storePublicKeyFile;
            return nullptr;
        }
    }
    if (key.empty()) {
        error = "no store public key (\"store_public_key\" or \"store_public_key_file\"); store purchases "
                "cannot be verified";
        return nullptr;
    }
    return create(key, config.packageName, error);
}

bool StoreReceiptVerifier::verify(const PurchaseReceipt& receipt) const
{
    const auto signature = base64Decoded(receipt.signature);
    if (!signature || !content_.verify(receipt)) {
        return false;
    }
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // The signature covers the exact bytes of the JSON, so they are hashed as received. Only 1
    // means a match; 0 and negative results both count as failure.
    const bool good = context && EVP_DigestVerifyInit(context, nullptr, EVP_sha1(), nullptr, key_) == 1
        && EVP_DigestVerify(context, signature->data(), signature->size(),
               reinterpret_cast<const unsigned char*>(receipt.purchaseJson.data()),
               receipt.purchaseJson.size())
            == 1;
    EVP_MD_CTX_free(context);
    return good;
}
