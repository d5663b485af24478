#pragma once

#include <string>
#include <vector>

/// A certificate authority and a server certificate for 127.0.0.1, and a store signing key pair,
/// made with the openssl program in a temporary folder the first time a test asks (once per test
/// program).
struct TestCertificates {
    std::string folder, caFile, certFile, keyFile;
    std::string storeKeyFile, storePublicKeyFile;
    /// The certificates of this test program; empty paths when openssl failed.
    static const TestCertificates& get();
};

/// Runs a program with argv (no shell) and waits; true when it exits with status 0.
bool runProgram(const std::vector<std::string>& argv);
