/*
 * Turns commented hex text, given directly or read from a file, into the bytes that tests use as
 * fixtures.
 */
#include "ArchiveBytes.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

Bytes ParseHexFixture(const std::string& text)
{
    Bytes bytes;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream tokens(line);
        std::string token;
        while (tokens >> token) {
            // For "41*3" star is 2, giving the value 0x41 and a decimal count of 3. Without a star
            // the whole token is the value, taken once.
            size_t star = token.find('*');
            const auto value = static_cast<uint8_t>(std::stoul(token.substr(0, star), nullptr, 16));
            const size_t count = star == std::string::npos ? 1 : std::stoul(token.substr(star + 1));
            bytes.insert(bytes.end(), count, value);
        }
    }
    return bytes;
}

Bytes ReadHexFixture(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::stringstream text;
    text << in.rdbuf();
    return ParseHexFixture(text.str());
}
