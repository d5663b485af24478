#pragma once

#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <string>

namespace enginetest {

/// A throwaway certificate authority made at test time with OpenSSL (P-256 keys, valid for a day), and
/// server certificates it signs for an IP address. Nothing is ever written to the source tree.
class TestCertificates {
public:
    struct KeyDeleter {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    struct CertDeleter {
        void operator()(X509* cert) const { X509_free(cert); }
    };
    using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
    using Cert = std::unique_ptr<X509, CertDeleter>;

    /// A server's key and certificate.
    struct Identity {
        Key key;
        Cert cert;
    };

    /// Creates the authority's key and self-signed certificate.
    explicit TestCertificates(const std::string& name)
        : key_(EVP_EC_gen("P-256"))
    {
        ca_ = makeCert(name, key_.get(), nullptr, key_.get(),
            { "critical,CA:TRUE", "critical,keyCertSign,cRLSign", nullptr, nullptr });
    }

    /// The authority's certificate as a PEM file a client can trust.
    bool writeCaFile(const std::string& path) const
    {
        BIO* bio = BIO_new_file(path.c_str(), "w");
        if (!bio) {
            return false;
        }
        const bool ok = PEM_write_bio_X509(bio, ca_.get()) == 1;
        BIO_free(bio);
        return ok;
    }

    /// A server certificate for this IP address, signed by the authority.
    Identity issueServer(const std::string& ip) const
    {
        Identity identity { Key(EVP_EC_gen("P-256")), nullptr };
        const std::string san = "IP:" + ip;
        identity.cert = makeCert(ip, identity.key.get(), ca_.get(), key_.get(),
            { "critical,CA:FALSE", "critical,digitalSignature", "serverAuth", san.c_str() });
        return identity;
    }

private:
    struct Extensions {
        const char* basicConstraints;
        const char* keyUsage;
        const char* extendedKeyUsage;
        const char* subjectAltName;
    };

    static Cert makeCert(const std::string& commonName, EVP_PKEY* subjectKey, X509* issuer,
        EVP_PKEY* issuerKey, const Extensions& extensions)
    {
        static long serial = 1;
        Cert cert(X509_new());
        X509_set_version(cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
        X509_set_pubkey(cert.get(), subjectKey);
        X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
            reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
        X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer ? issuer : cert.get()));
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, issuer ? issuer : cert.get(), cert.get(), nullptr, nullptr, 0);
        const std::pair<int, const char*> wanted[] = { { NID_basic_constraints, extensions.basicConstraints },
            { NID_key_usage, extensions.keyUsage }, { NID_ext_key_usage, extensions.extendedKeyUsage },
            { NID_subject_alt_name, extensions.subjectAltName } };
        for (const auto& [nid, value] : wanted) {
            if (!value) {
                continue;
            }
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            X509_add_ext(cert.get(), extension, -1);
            X509_EXTENSION_free(extension);
        }
        X509_sign(cert.get(), issuerKey, EVP_sha256());
        return cert;
    }

    Key key_;
    Cert ca_;
};

} // namespace enginetest
