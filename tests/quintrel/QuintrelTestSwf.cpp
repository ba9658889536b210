#include "QuintrelTestSwf.h"

#include "support/TestData.h"

#include <fstream>
#include <stdexcept>

namespace {

enum TagCode { TagEnd = 0, TagShowFrame = 1, TagSetBackgroundColor = 9, TagDoAction = 12, TagDefineSprite = 39,
               TagFrameLabel = 43, TagExportAssets = 56, TagDoInitAction = 59 };

void AppendU16(std::vector<uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

CQuintrelTestSwf::CQuintrelTestSwf(int version) : m_version(version)
{
    AddTag(TagSetBackgroundColor, {0xFF, 0xFF, 0xFF});
}

void CQuintrelTestSwf::AddTag(int code, const std::vector<uint8_t>& body)
{
    // The long form always, which every player accepts.
    AppendU16(m_tags, static_cast<unsigned>(code << 6 | 0x3F));
    AppendU32(m_tags, static_cast<uint32_t>(body.size()));
    m_tags.insert(m_tags.end(), body.begin(), body.end());
}

int CQuintrelTestSwf::AddEmptySprite()
{
    int id = ++m_lastId;
    // One frame: ShowFrame and End, both in the short form.
    std::vector<uint8_t> body;
    AppendU16(body, static_cast<unsigned>(id));
    AppendU16(body, 1);
    AppendU16(body, TagShowFrame << 6);
    AppendU16(body, TagEnd << 6);
    AddTag(TagDefineSprite, body);
    return id;
}

void CQuintrelTestSwf::AddInitActions(const std::vector<uint8_t>& actions)
{
    std::vector<uint8_t> body;
    AppendU16(body, static_cast<unsigned>(AddEmptySprite()));
    body.insert(body.end(), actions.begin(), actions.end());
    AddTag(TagDoInitAction, body);
}

void CQuintrelTestSwf::AddExportedSprite(const std::string& name)
{
    std::vector<uint8_t> body;
    AppendU16(body, 1);
    AppendU16(body, static_cast<unsigned>(AddEmptySprite()));
    body.insert(body.end(), name.begin(), name.end());
    body.push_back(0);
    AddTag(TagExportAssets, body);
}

void CQuintrelTestSwf::AddFrame(const std::vector<uint8_t>& actions, const std::string& label)
{
    if (!label.empty()) {
        std::vector<uint8_t> body(label.begin(), label.end());
        body.push_back(0);
        AddTag(TagFrameLabel, body);
    }
    if (!actions.empty())
        AddTag(TagDoAction, actions);
    AddTag(TagShowFrame, {});
    ++m_frameCount;
}

std::vector<uint8_t> CQuintrelTestSwf::Finish() const
{
    std::vector<uint8_t> body;
    // Frame rectangle 0..2000 twips square: 5-bit field size 12, four 12-bit values.
    const unsigned bits = 12, extent = 2000;
    uint64_t packed = bits;
    for (unsigned value : {0u, extent, 0u, extent})
        packed = (packed << bits) | value;
    const unsigned totalBits = 5 + 4 * bits;
    packed <<= (8 - totalBits % 8) % 8;
    for (int i = static_cast<int>((totalBits + 7) / 8) - 1; i >= 0; --i)
        body.push_back(static_cast<uint8_t>(packed >> (8 * i)));
    AppendU16(body, 30 << 8);   // 30 frames per second, 8.8 fixed point
    AppendU16(body, static_cast<unsigned>(m_frameCount));
    body.insert(body.end(), m_tags.begin(), m_tags.end());
    AppendU16(body, TagEnd << 6);

    std::vector<uint8_t> file{'F', 'W', 'S', static_cast<uint8_t>(m_version)};
    AppendU32(file, static_cast<uint32_t>(8 + body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

void CQuintrelTestSwf::Write(const std::string& path) const
{
    std::vector<uint8_t> bytes = Finish();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

SwfPlayResult PlayTestSwf(const CQuintrelTestSwf& swf, int frames)
{
    std::string path = MakeTestFolder() + "/movie.swf";
    swf.Write(path);
    SwfPlayOptions options;
    options.frames = frames;
    options.screenshot = false;
    return PlaySwf(QString::fromStdString(path), options);
}

std::string Joined(const QStringList& lines) { return lines.join('|').toStdString(); }
