/*
 * Checks that a purchase receipt passes when its JSON carries a valid store signature and agrees
 * with the reported purchase. StoreKey plays the store: it signs the text with the private key and
 * hands over the public key in the two forms used here, PEM for create and Base64 for fromConfig.
 * The second test covers which verifier, if any, a configuration yields.
 */
#include "server/game/StoreReceiptVerifier.h"
#include "server/common/ServerConfig.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An RSA key pair made for the test, as a store would hold the private half.
struct StoreKey {
    StoreKey()
        : key(EVP_RSA_gen(2048))
    {
    }
    ~StoreKey() { EVP_PKEY_free(key); }

    // Signs with RSA and SHA-1 and returns Base64. EVP_DigestSign runs twice: with a null buffer
    // it just reports the size, then it signs. A 2048-bit key gives 256 bytes, which become 4 *
    // ((256 + 2) / 3) = 344 characters.
    std::string sign(const std::string& text) const
    {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        std::size_t length = 0;
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        EVP_DigestSignInit(context, nullptr, EVP_sha1(), nullptr, key);
        EVP_DigestSign(context, nullptr, &length, bytes, text.size());
        std::vector<unsigned char> signature(length);
        EVP_DigestSign(context, signature.data(), &length, bytes, text.size());
        EVP_MD_CTX_free(context);
        std::string base64(4 * ((length + 2) / 3), '\0');
        // EVP_EncodeBlock also writes a zero byte after the text; it lands on the string's own
        // terminator, so the size needs no extra character.
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), signature.data(), int(length));
        return base64;
    }

    std::string publicPem() const
    {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        // The pointer leads into the BIO's own memory, so the text is copied before BIO_free.
        std::string pem(data, std::size_t(size));
        BIO_free(bio);
        return pem;
    }

    // The Base64 of the DER form, as the store's console shows an app's key.
    std::string publicBase64() const
    {
        unsigned char* der = nullptr;
        // With a null pointer passed in, i2d_PUBKEY allocates the buffer itself, and the caller
        // frees it with OPENSSL_free.
        const int length = i2d_PUBKEY(key, &der);
        std::string base64(4 * ((std::size_t(length) + 2) / 3), '\0');
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), der, length);
        OPENSSL_free(der);
        return base64;
    }

    // Owned here and freed by the destructor, so a StoreKey must not be copied.
    EVP_PKEY* key;
};

const std::string kJson = R"({"orderId":"GPA.1","packageName":"com.corvane.Pellamor",)"
                          R"("productId":"com.corvane.pellamor.iap.coins1000","purchaseTime":1700000000000})";

PurchaseReceipt receipt(const std::string& json, const std::string& signature)
{
    return { "GPA.1", "com.corvane.pellamor.iap.coins1000", 1700000000000, "com.corvane.Pellamor", json,
        signature };
}

TEST(StoreReceiptVerifier, OnlyTheStoresSignatureOfTheReportedPurchasePasses)
{
    const StoreKey store;
    const StoreKey stranger;
    std::string error;
    const auto verifier = StoreReceiptVerifier::create(store.publicPem(), "com.corvane.Pellamor", error);
    ASSERT_TRUE(verifier) << error;
    std::string tampered = kJson;
    tampered.replace(tampered.find("coins1000"), 9, "coins9999");
    std::string flipped = store.sign(kJson);
    // The replacement is another valid Base64 character, so this signature still decodes and has
    // to fail in the check itself.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    const struct {
        const char* name;
        PurchaseReceipt receipt;
        bool passes;
    } cases[] = {
        { "signed by the store", receipt(kJson, store.sign(kJson)), true },
        { "signed by someone else", receipt(kJson, stranger.sign(kJson)), false },
        { "data changed after signing", receipt(tampered, store.sign(kJson)), false },
        { "signature changed", receipt(kJson, flipped), false },
        { "the unsigned placeholder", receipt(kJson, "SANDBOX-SIGNATURE"), false },
        { "no signature", receipt(kJson, ""), false },
        { "not Base64", receipt(kJson, "@@@@"), false },
        { "signed, but another order",
            [&] {
                // The signature is valid for the JSON, so the refusal has to come from comparing
                // the reported order with the signed one.
                PurchaseReceipt r = receipt(kJson, store.sign(kJson));
                r.orderId = "GPA.2";
                return r;
            }(),
            false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(verifier->verify(c.receipt), c.passes) << c.name;
    }
}

TEST(StoreReceiptVerifier, TheKeyComesFromTheConfigurationAndAcceptingAnythingIsOnlyAnExplicitSetting)
{
    const StoreKey store;
    const PurchaseReceipt unsigned_ = receipt(kJson, "SANDBOX-SIGNATURE");
    std::string error;

    ServerConfig config = ServerConfig::defaults();
    EXPECT_EQ(config.receiptCheck, "signature");
    EXPECT_FALSE(StoreReceiptVerifier::fromConfig(config, error)) << "no key, no store purchases";
    EXPECT_NE(error.find("store public key"), std::string::npos) << error;

    config.storePublicKey = store.publicBase64();
    auto verifier = StoreReceiptVerifier::fromConfig(config, error);
    ASSERT_TRUE(verifier) << error;
    EXPECT_TRUE(verifier->verify(receipt(kJson, store.sign(kJson))));
    EXPECT_FALSE(verifier->verify(unsigned_));

    config.storePublicKey = "bm90IGEga2V5";
    EXPECT_FALSE(StoreReceiptVerifier::fromConfig(config, error));

    // The unusable key stays in place here, which shows that this setting needs none.
    config.receiptCheck = "accept_any";
    verifier = StoreReceiptVerifier::fromConfig(config, error);
    ASSERT_TRUE(verifier);
    EXPECT_TRUE(verifier->verify(unsigned_));
    ServerConfig parsed = ServerConfig::defaults();
    EXPECT_FALSE(ServerConfig::parse(R"({"receipt_check": "trust_me"})", parsed, error));
}

} // namespace
