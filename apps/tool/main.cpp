// pellamor-tool: looks at what travels between the game and its server.
//   encode TEXT    the request payload of a field text
//   decode HEX     the field text of a request payload
//   reply FILE|-   every field of a parsed reply document
//   notifications  the local notifications the desktop host has planned

#include "compose/GameApp.h"
#include "engine/platform/FileSystem.h"
#include "hosts/desktop/DesktopNotificationBook.h"
#include "protocol/EncryptUtil.h"
#include "protocol/ResponsePacket.h"
#include "protocol/ResponsePacketPrinter.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = R"(Usage: pellamor-tool [--key KEY --iv IV] COMMAND ARGUMENT
       pellamor-tool notifications [--data-dir DIR]

Commands:
  encode TEXT    Prints the request payload of a field text such as "12::0::3::abc": every space
                 is removed, the text is Base64-encoded and the Base64 text is enciphered
                 (AES-128-CBC, zero padding) into upper-case hexadecimal.
  decode HEX     Prints the field text of a request payload: the hexadecimal text is deciphered
                 and the result Base64-decoded.
  reply FILE|-   Parses a reply document (a file, or standard input for -) and prints every
                 field of the packet. Exits with 1 and "Invalid data" when it is not JSON.
  notifications  Lists the local notifications the desktop game has planned, in the order they
                 fire: id, the moment (UTC), the delay they were planned with, title and body.

Options:
  --key KEY      Cipher key (16 characters) of a server with other settings than this build's.
  --iv IV        Initial chain block (16 characters) to go with --key.
  --data-dir DIR The game's writable directory (default: $XDG_DATA_HOME/pellamor/, else
                 ~/.local/share/pellamor/).
  --help         Shows this text.
)";

struct Options {
    // Key and iv are either both set or both empty once parseOptions has succeeded, so the code
    // below tests only the key before reading both.
    std::optional<std::string> key;
    std::optional<std::string> iv;
    std::optional<std::string> dataDir;
    // What is left after the options, in order: the command, then its argument if it takes one.
    std::vector<std::string> words;
};

// Reads the options; nullopt (after a message) on a malformed command line.
std::optional<Options> parseOptions(const std::vector<std::string>& args)
{
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        // The next argument is taken as the value whatever it looks like, and a repeated option
        // overwrites the earlier value.
        if ((args[i] == "--key" || args[i] == "--iv") && i + 1 < args.size()) {
            (args[i] == "--key" ? options.key : options.iv) = args[i + 1];
            ++i;
        } else if (args[i] == "--data-dir" && i + 1 < args.size()) {
            options.dataDir = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            // An option that needs a value but stands last fails the length checks above and ends
            // here too. A lone "-" has just one dash, so it passes as a word and can name standard
            // input for reply.
            std::cerr << "Unknown option " << args[i] << "\n";
            return std::nullopt;
        } else {
            options.words.push_back(args[i]);
        }
    }
    if (options.key.has_value() != options.iv.has_value()) {
        std::cerr << "--key and --iv go together\n";
        return std::nullopt;
    }
    // The iv can be read here without a test of its own, since the check above has made sure that
    // it is present whenever the key is.
    if (options.key
        && (options.key->size() != EncryptUtil::kKeyLength
            || options.iv->size() != EncryptUtil::kKeyLength)) {
        std::cerr << "--key and --iv need " << EncryptUtil::kKeyLength << " characters each\n";
        return std::nullopt;
    }
    return options;
}

// Removes the spaces, encodes to Base64 and enciphers that text, with the given key pair or else
// the built-in one. For "a b" the text becomes "ab", its Base64 form is "YWI=", and those four
// characters are what gets enciphered.
std::string encode(const Options& options, std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    const std::string base64 = EncryptUtil::base64_encode(text);
    return options.key ? EncryptUtil::Encrypt(base64, *options.key, *options.iv)
                       : EncryptUtil::Encrypt(base64);
}

// Undoes encode in reverse order, so it needs the same key pair. Spaces that encode removed do not
// come back: "a b" returns as "ab".
std::string decode(const Options& options, const std::string& hex)
{
    const std::string base64
        = options.key ? EncryptUtil::Decrypt(hex, *options.key, *options.iv) : EncryptUtil::Decrypt(hex);
    return EncryptUtil::base64_decode(base64);
}

// The whole content of a file, or of standard input for "-"; nullopt when it cannot be read.
std::optional<std::string> readAll(const std::string& path)
{
    if (path == "-")
        return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    // Binary mode keeps the bytes as they are, with no line-end translation.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream content;
    // For an empty file this sets the fail state of the string stream, which is harmless because
    // str() still returns the empty text. An empty file therefore counts as read, not as
    // unreadable.
    content << file.rdbuf();
    return content.str();
}

// The exit code tells the failures apart: 2 when the input cannot be read, 1 when it was read but
// gives no packet, 0 once the packet is printed.
int reply(const std::string& path)
{
    const std::optional<std::string> body = readAll(path);
    if (!body) {
        std::cerr << "Cannot read " << path << "\n";
        return 2;
    }
    const auto packet = ResponsePacket::create(*body); // logs "Invalid data" to stderr itself
    if (!packet)
        return 1;
    std::cout << ResponsePacketPrinter::print(*packet);
    return 0;
}

// Prints the desktop host's notification book; 1 when the directory does not exist.
int notifications(const Options& options)
{
    // The default path is worked out even when --data-dir is given, because value_or evaluates its
    // argument first.
    std::string dir = options.dataDir.value_or(engine::FileSystem::defaultWritablePath(GameApp::kDataFolder));
    if (!engine::FileSystem::isDirectory(dir)) {
        std::cerr << "No game data in " << dir << "\n";
        return 1;
    }
    // The file name is appended directly below, so "/tmp/game" must become "/tmp/game/" while
    // "/tmp/game/" stays as it is.
    if (dir.back() != '/') {
        dir += '/';
    }
    std::cout << DesktopNotificationBook(dir + DesktopNotificationBook::kFileName).describe();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help is looked for before any parsing, so it wins wherever it stands, even beside malformed
    // options.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::cout << kUsage;
        return 0;
    }
    const std::optional<Options> options = parseOptions(args);
    // This command is the one that takes no argument, so it has to be handled before the check for
    // exactly two words. With an extra word it falls through to the unknown command message.
    if (options && options->words.size() == 1 && options->words[0] == "notifications") {
        return notifications(*options);
    }
    // After a parsing failure the specific message is already on stderr, and the usage text
    // follows it.
    if (!options || options->words.size() != 2) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& command = options->words[0];
    const std::string& argument = options->words[1];
    if (command == "encode") {
        std::cout << encode(*options, argument) << "\n";
        return 0;
    }
    if (command == "decode") {
        std::cout << decode(*options, argument) << "\n";
        return 0;
    }
    if (command == "reply")
        return reply(argument);
    std::cerr << "Unknown command " << command << "\n" << kUsage;
    return 2;
}
