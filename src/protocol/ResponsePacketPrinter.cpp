/*
 * Turns a filled reply packet into indented plain text, one line per value or list element.
 * Printing runs through one local Writer: each section helper appends its lines to it in call
 * order, and the finished text is taken out once at the end. Nothing is kept between calls and the
 * packet is only read. Strings from the reply are passed through the quoting routine before they
 * reach the output, so a line break inside one can't split a printed line.
 */
#include "protocol/ResponsePacketPrinter.h"

#include <cstdio>
#include <initializer_list>
#include <sstream>

namespace {

// Enough digits to read back as the same float: 50.5, 60, 3.40282347e+38.
std::string floatText(float value)
{
    // Nine significant digits are enough to tell any two floats apart. The default notation drops
    // trailing zeros, so 60 stays "60", while 0.1f shows its stored value as 0.100000001.
    std::ostringstream s;
    s.precision(9);
    s << value;
    return s.str();
}

// "[i]", the label of a list element. (Built by appending: GCC 12 warns wrongly about
// "literal" + std::string at -O3.)
std::string index(size_t i)
{
    std::string label = "[";
    label += std::to_string(i);
    return label + "]";
}

std::string quoted(const std::string& text)
{
    return ResponsePacketPrinter::quote(text);
}

// "name value, name value, ..." for the one-line form of a list element.
std::string fields(std::initializer_list<std::pair<const char*, std::string>> named)
{
    std::string out;
    for (const auto& [name, value] : named) {
        if (!out.empty())
            out += ", ";
        out += name;
        out += ' ';
        out += value;
    }
    return out;
}

class Writer {
public:
    // Writes two spaces per depth level, so depth must not be negative. An empty value leaves just
    // "name:" with no trailing space, which is how section headings are made. The value is not
    // escaped here; reply texts go through text() or are quoted by the caller.
    void line(int depth, const std::string& name, const std::string& value)
    {
        out_ << std::string(depth * 2, ' ') << name << ':';
        if (!value.empty())
            out_ << ' ' << value;
        out_ << '\n';
    }
    // An empty text still prints as "" because the quotes make the value non-empty, so it can't be
    // mistaken for a section heading.
    void text(int depth, const std::string& name, const std::string& value)
    {
        line(depth, name, ResponsePacketPrinter::quote(value));
    }
    void number(int depth, const std::string& name, int value) { line(depth, name, std::to_string(value)); }
    void real(int depth, const std::string& name, float value) { line(depth, name, floatText(value)); }
    std::string str() const { return out_.str(); }

private:
    std::ostringstream out_;
};

// Formats the elements in order with ", " between them; an empty list gives "[]".
template <typename List, typename Format> std::string joined(const List& list, Format format)
{
    std::string result = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i)
            result += ", ";
        result += format(list[i]);
    }
    return result + "]";
}

std::string texts(const std::vector<std::string>& list)
{
    return joined(list, ResponsePacketPrinter::quote);
}

std::string numbers(const std::vector<int>& list)
{
    return joined(list, [](int n) { return std::to_string(n); });
}

std::string points(const std::vector<EventData::Point>& list)
{
    return joined(list, [](const EventData::Point& p) {
        std::string point = "(";
        point += floatText(p.x);
        point += ", ";
        point += floatText(p.y);
        return point + ")";
    });
}

void player(Writer& w, const PlayerData& p)
{
    w.line(0, "playerData", "");
    w.number(1, "userId", p.userId);
    w.text(1, "userCode", p.userCode);
    w.text(1, "facebookId", p.facebookId);
    w.text(1, "facebookName", p.facebookName);
    w.text(1, "facebookPic", p.facebookPic);
    w.text(1, "appleUser", p.appleUser);
    w.text(1, "appleName", p.appleName);
    w.text(1, "authType", p.authType);
    // The table's order is the order of the printed lines; a new integer field needs an entry here
    // to appear.
    const std::pair<const char*, int> ints[]
        = { { "level", p.level }, { "exp", p.exp }, { "minExp", p.minExp }, { "maxExp", p.maxExp },
              { "coins", p.coins }, { "chips", p.chips }, { "keys", p.keys }, { "itemCoins", p.itemCoins },
              { "itemChips", p.itemChips }, { "itemSingle", p.itemSingle }, { "itemDouble", p.itemDouble },
              { "itemInstant", p.itemInstant }, { "itemChest", p.itemChest }, { "msgCount", p.msgCount } };
    for (const auto& [name, value] : ints)
        w.number(1, name, value);
    w.real(1, "bonusDate", p.bonusDate);
}

void config(Writer& w, const GameConfig& c)
{
    w.line(0, "config", "");
    const std::pair<const char*, int> ints[] = { { "playerCount", c.playerCount }, { "percent", c.percent },
        { "itemCool", c.itemCool }, { "round", c.round }, { "xpMin", c.xpMin }, { "xpMax", c.xpMax },
        { "chipMin", c.chipMin }, { "chipMax", c.chipMax }, { "coinMin", c.coinMin },
        { "coinMax", c.coinMax }, { "keyMin", c.keyMin }, { "keyMax", c.keyMax } };
    for (const auto& [name, value] : ints)
        w.number(1, name, value);
    w.line(1, "itemP", numbers(c.itemP));
    w.line(1, "itemA", numbers(c.itemA));
    // The line is left out when the reply gave no usable seed. The test is for presence, so the
    // printed text shows whether a seed was received.
    if (c.seed) {
        w.line(1, "seed", std::to_string(*c.seed));
    }
}

// Serves both the event notice and the three promotions, although parsing fills different members
// for each. An event notice gets no url or status from the reply, for example, so those lines show
// the defaults.
void event(Writer& w, const char* name, const EventData& e)
{
    w.line(0, name, "");
    w.number(1, "id", e.id);
    w.text(1, "picture", e.picture);
    w.text(1, "picturePop", e.picturePop);
    w.line(1, "productIds", texts(e.productIds));
    w.line(1, "buttonPositions", points(e.buttonPositions));
    w.line(1, "buttonNames", texts(e.buttonNames));
    w.text(1, "url", e.url);
    w.text(1, "promotionGameId", e.promotionGameId);
    w.number(1, "openProbability", e.openProbability);
    w.number(1, "status", e.status);
}

void lists(Writer& w, const ResponsePacket& packet)
{
    w.line(0, "inboxList", std::to_string(packet.inboxList.size()));
    for (size_t i = 0; i < packet.inboxList.size(); ++i) {
        const InboxData& m = packet.inboxList[i];
        w.line(1, index(i),
            fields({ { "id", std::to_string(m.id) }, { "from", quoted(m.from) }, { "type", quoted(m.type) },
                { "facebookName", quoted(m.facebookName) }, { "facebookPic", quoted(m.facebookPic) } }));
    }
    w.line(0, "friendList", std::to_string(packet.friendList.size()));
    for (size_t i = 0; i < packet.friendList.size(); ++i) {
        const FriendData& f = packet.friendList[i];
        // The space is added even when a part is missing: an empty first name with last name "Lee"
        // prints as " Lee", and two empty parts print as " ".
        std::string name = f.firstName;
        name += ' ';
        name += f.lastName;
        w.line(1, index(i),
            fields({ { "friendId", quoted(f.friendId) }, { "name", quoted(name) },
                { "pictureUrl", quoted(f.pictureUrl) }, { "level", std::to_string(f.level) } }));
    }
    // One digit per collection piece, 1 when owned.
    w.line(0, "collectionList", std::to_string(packet.collectionList.size()));
    // A theme with pieces true, false, true prints as "[0]: 101". A theme without pieces keeps its
    // line, so the printed indexes still match the list, and "(none)" stops it from looking like a
    // heading.
    for (size_t i = 0; i < packet.collectionList.size(); ++i) {
        std::string pieces;
        for (const bool owned : packet.collectionList[i])
            pieces += owned ? '1' : '0';
        w.line(1, index(i), pieces.empty() ? "(none)" : pieces);
    }
}

} // namespace

// The order of calls is the order of the output: outcome first, then account, configuration,
// lists, events and the single notice fields. Fields are named by hand, so one added to the packet
// stays out of the text until a line is added here.
std::string ResponsePacketPrinter::print(const ResponsePacket& packet)
{
    Writer w;
    w.number(0, "status", packet.status);
    w.text(0, "message", packet.message);
    player(w, packet.playerData);
    config(w, packet.config);
    lists(w, packet);
    event(w, "eventNotice", packet.eventNotice);
    event(w, "promotion", packet.promotion);
    event(w, "promotion2", packet.promotion2);
    event(w, "promotion3", packet.promotion3);
    w.number(0, "hasReward", packet.hasReward);
    w.text(0, "rewardDescription", packet.rewardDescription);
    w.text(0, "maintainTitle", packet.maintainTitle);
    w.text(0, "maintainNotice", packet.maintainNotice);
    w.text(0, "noticeTitle", packet.noticeTitle);
    w.text(0, "noticeNotice", packet.noticeNotice);
    w.text(0, "updateNotice", packet.updateNotice);
    w.text(0, "updateUrl", packet.updateUrl);
    w.text(0, "updateVersion", packet.updateVersion);
    w.line(0, "forceUpgrade", packet.forceUpgrade ? "true" : "false");
    return w.str();
}

// Wraps the text in double quotes and escapes quotes, backslashes and control characters. The loop
// runs over the string's full length, so an embedded zero byte shows as \x00 instead of ending the
// text.
std::string ResponsePacketPrinter::quote(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the "below 0x20"
        // test. Compared as unsigned they fall through to the last branch, so UTF-8 letters are
        // copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += { '\\', c };
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (byte < 0x20 || byte == 0x7F) {
            // Exactly fits the backslash, the x, two hex digits and the ending zero: byte 7
            // becomes \x07.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else
            out += c;
    }
    return out + "\"";
}
