/*
 * Makes the keys and certificates that the test servers and clients need by running the openssl
 * program, and shares one set across the test program. The first call of get() creates a temporary
 * folder and runs the commands in order, later calls return the same result, and the folder is
 * removed at exit. If a step fails, the paths stay empty.
 */
#include "tests/server_e2e/TestCertificates.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

extern char** environ;

bool runProgram(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv) {
        // posix_spawnp wants non-const pointers. They point into argv's strings, which outlive the
        // call.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // waitpid is reached only if the program started. A program ended by a signal counts as
    // failed, as does a nonzero exit status.
    return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// Removes the folder when the test program ends.
struct CertificateFolder {
    TestCertificates certificates;
    ~CertificateFolder()
    {
        // The error_code form keeps a failed removal from throwing out of a destructor.
        std::error_code ignored;
        if (!certificates.folder.empty()) {
            std::filesystem::remove_all(certificates.folder, ignored);
        }
    }
};

} // namespace

const TestCertificates& TestCertificates::get()
{
    // A static local is initialised once, even if several threads ask at the same time.
    static const CertificateFolder made { [] {
        TestCertificates c;
        char pattern[] = "/tmp/pellamor-certs-XXXXXX";
        if (!mkdtemp(pattern)) {
            return c;
        }
        std::string d = pattern;
        std::ofstream(d + "/server.ext")
            << "basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1,DNS:localhost\n";
        // Each && stops the chain at the first failure; the signing step needs the authority and
        // the request made before it.
        bool ok = runProgram({ "openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                      "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", d + "/ca.key", "-out",
                      d + "/ca.crt", "-days", "2", "-subj", "/CN=Pellamor Test CA" })
            && runProgram({ "openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                "-nodes", "-keyout", d + "/server.key", "-out", d + "/server.csr", "-subj", "/CN=127.0.0.1" })
            && runProgram({ "openssl", "x509", "-req", "-in", d + "/server.csr", "-CA", d + "/ca.crt",
                "-CAkey", d + "/ca.key", "-CAcreateserial", "-out", d + "/server.crt", "-days", "2",
                "-extfile", d + "/server.ext" })
            && runProgram({ "openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048",
                "-out", d + "/store.key" })
            && runProgram(
                { "openssl", "pkey", "-in", d + "/store.key", "-pubout", "-out", d + "/store.pub.pem" });
        if (ok) {
            c = { d, d + "/ca.crt", d + "/server.crt", d + "/server.key", d + "/store.key",
                d + "/store.pub.pem" };
        }
        return c;
    }() };
    return made.certificates;
}
