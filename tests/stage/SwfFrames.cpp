/*
 * Turns the tags of an SWF movie into text for each frame, and checks the movie's clipping objects
 * against the masks of the movie model. Tags are cut from the bytes as views, then walked in
 * order: definitions are named by a hash of their content, placements change a display list, and
 * each ShowFrame hands that list to a callback. Names replace character ids, so equal content
 * under other ids gives equal text. The mask check runs the same walk and pairs each frame's
 * clipping objects, by rising depth, with the masks computed from the layers. The SWF bytes must
 * outlive the tags.
 */
#include "SwfFrames.h"

#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineKinds.h"
#include "model/movie/TimelineModel.h"
#include "swf/export/ExportedLayers.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace {

enum TagCode {
    ShowFrame = 1,
    DefineShape = 2,
    DefineShape2 = 22,
    DefineShape3 = 32,
    DefineShape4 = 83,
    PlaceObject = 4,
    RemoveObject = 5,
    DefineText = 11,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineText2 = 33,
    DefineEditText = 37,
    DefineSprite = 39,
    DefineFont2 = 48,
    DefineFont3 = 75,
};

// Tags whose body starts with the character id they define.
bool Defines(int code)
{
    switch (code) {
    case 2:
    case 6:
    case 7:
    case 10:
    case 11:
    case 14:
    case 20:
    case 21:
    case 22:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 39:
    case 46:
    case 48:
    case 60:
    case 75:
    case 83:
    case 84:
    case 87:
    case 90:
        return true;
    default:
        // A code left out here goes to Place, which ignores it, and placements of its id then read
        // as "unknown" with the number.
        return false;
    }
}

uint16_t U16(std::string_view s, size_t at)
{
    // The low byte comes first: 0x34 0x12 reads as 0x1234. The casts keep a negative char from
    // spreading its sign, and a value that does not fit in the bytes reads as 0.
    return at + 2 <= s.size() ? uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8) : 0;
}

// Reads bit fields most significant bit first.
struct Bits
{
    std::string_view s;
    size_t bit = 0;
    // Past the end it reads zero bits and still moves on, so cut data ends in a position beyond
    // the view, which callers must clamp. Fields longer than 32 bits keep just their last 32,
    // which does no harm where a read only skips.
    uint32_t Read(int n)
    {
        uint32_t value = 0;
        for (int i = 0; i < n; ++i, ++bit) {
            const size_t at = bit / 8;
            value = value << 1 | (at < s.size() ? (uint8_t(s[at]) >> (7 - bit % 8)) & 1 : 0);
        }
        return value;
    }
    // The byte after the last field read.
    size_t End() const { return (bit + 7) / 8; }
};

// Scale and rotation are optional, each led by a presence bit, while the move is not. A matrix
// without any of them takes 1 + 1 + 5 = 7 bits, rounded up to one byte.
size_t MatrixBytes(std::string_view s)
{
    Bits bits{s};
    for (int part = 0; part < 2; ++part)
        if (bits.Read(1))
            bits.Read(2 * int(bits.Read(5)));
    // The inner read of the width runs before the outer one starts, since an argument is evaluated
    // before its call.
    bits.Read(2 * int(bits.Read(5)));
    return bits.End();
}

size_t ColorTransformBytes(std::string_view s, bool alpha)
{
    Bits bits{s};
    const bool add = bits.Read(1), mult = bits.Read(1);
    const int n = int(bits.Read(4));
    // Skips the terms without using them. With both kinds, alpha and 9 bits a term, that is 6 + 2
    // * 4 * 9 = 78 bits, or 10 bytes.
    bits.Read((add + mult) * (alpha ? 4 : 3) * n);
    return bits.End();
}

// Whether the colour transform leaves colours as they are: no terms, or
// multipliers of 1 (256) and additions of 0. A move that ends a colour tween
// writes one where the frame before it wrote none.
bool IsIdentityColorTransform(std::string_view s)
{
    Bits bits{s};
    const bool add = bits.Read(1), mult = bits.Read(1);
    const int n = int(bits.Read(4));
    // Multipliers are stored before additions, so the loops cannot change places. Both read four
    // channels, which fits only transforms with alpha.
    for (int i = 0; mult && i < 4; ++i)
        if (bits.Read(n) != 256)
            return false;
    for (int i = 0; add && i < 4; ++i)
        if (bits.Read(n) != 0)
            return false;
    return true;
}

std::string Hex(std::string_view s)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : s) {
        out += digits[uint8_t(c) >> 4];
        out += digits[uint8_t(c) & 15];
    }
    return out;
}

std::string NameOf(const std::string& content)
{
    std::ostringstream out;
    // std::hash promises equal results for equal strings only within one run of a program, so
    // these names can be compared there but not stored as expected values.
    out << std::hex << std::hash<std::string>()(content);
    return out.str();
}

// Holds what the definitions read so far mean. A sprite's inner tags are walked by the same
// object, so they see and extend the same names and fonts, but each walk has a display list of its
// own.
class Reader
{
public:
    struct Entry
    {
        std::string character, matrix, color, ratio, name;
        // The last depth a mask clips; 0 for none.
        int clipDepth = 0;
    };

    // Calls shown(display list by depth) at each of the tags' frames up to
    // last (every frame for -1).
    template <class Shown>
    void Walk(const std::vector<SwfTag>& tags, int last, Shown shown)
    {
        std::map<int, Entry> list;
        int frames = 0;
        for (const SwfTag& tag : tags) {
            // Tested before the tag is handled, so nothing after the last wanted frame is read,
            // and a last of 0 reads nothing at all.
            if (last >= 0 && frames >= last)
                break;
            // Must come before the naming below and before any text that uses the font, because
            // Content looks the font's name up at once.
            if (tag.code == DefineFont2 || tag.code == DefineFont3)
                m_fonts[U16(tag.body, 0)] = FontName(tag.body);
            if (Defines(tag.code)) {
                // The code in front keeps two kinds of definition with the same bytes apart. A
                // definition has to come before its use: placements copy the name when they are
                // read, so defining the id again leaves them as they were.
                m_names[U16(tag.body, 0)] = NameOf(std::to_string(tag.code) + ':' + Content(tag));
                if (DrawsNothing(tag.code, tag.body))
                    m_hidingAll.insert(m_names[U16(tag.body, 0)]);
            } else if (tag.code == ShowFrame) {
                ++frames;
                // The list is not cleared between frames, since tags only state changes. Tags
                // after the last ShowFrame appear in no frame.
                shown(std::as_const(list));
            } else {
                Place(tag, list);
            }
        }
    }

    // What the tags' frames show, up to last (every frame for -1).
    std::vector<std::string> Frames(const std::vector<SwfTag>& tags, int last)
    {
        std::vector<std::string> frames;
        Walk(tags, last, [&](const std::map<int, Entry>& shown) { frames.push_back(Describe(shown)); });
        return frames;
    }

    // Whether the character is a mask that hides all it masks.
    bool HidesAll(const std::string& character) const { return m_hidingAll.count(character) > 0; }

private:
    // A text names its font by the font's name: the glyphs that a text
    // typed elsewhere adds to the font leave what this one shows.
    std::string Font(int id) const
    {
        const auto found = m_fonts.find(id);
        return found == m_fonts.end() ? "unknown font " + std::to_string(id) : "font " + found->second;
    }
    static std::string FontName(std::string_view body)
    {
        // Counted from the body's start, the id takes bytes 0 and 1, the name's length is byte 4
        // and the name follows. The clamp matters because substr throws when its start lies past
        // the end, while a length that is too long is merely cut.
        const size_t length = body.size() > 4 ? uint8_t(body[4]) : 0;
        return std::string(body.substr(std::min<size_t>(5, body.size()), length));
    }

    std::string Character(int id) const
    {
        const auto found = m_names.find(id);
        return found == m_names.end() ? "unknown " + std::to_string(id) : found->second;
    }

    // A definition's bytes after its id, with the ids it refers to named.
    std::string Content(const SwfTag& tag)
    {
        // Leaving out the id is what gives the same content the same name under another number.
        const std::string_view body = tag.body.substr(std::min<size_t>(2, tag.body.size()));
        switch (tag.code) {
        case DefineSprite: {
            // Skips the frame count. The inner tags are views into this copy, so it must live
            // until Frames returns, whose strings own their text.
            std::vector<uint8_t> inner(body.begin() + std::min<size_t>(2, body.size()), body.end());
            std::string content;
            for (const std::string& frame : Frames(ReadTagsFrom(inner, 0), -1))
                content += frame + '\n';
            return content;
        }
        case DefineText:
        case DefineText2:
            return TextContent(body, tag.code == DefineText2);
        case DefineEditText: {
            // The flags follow the bounds at the next whole byte. With bounds of one byte they are
            // bytes 1 and 2, the font id is bytes 3 and 4, and the rest starts at 5. Without the
            // font bit, or when cut short, the body is used as it is.
            Bits bits{body};
            bits.Read(4 * int(bits.Read(5)));
            const size_t flags = bits.End();
            if (flags + 2 > body.size() || !(uint8_t(body[flags]) & 0x01))
                return std::string(body);
            return std::string(body.substr(0, flags + 2)) + Font(U16(body, flags + 2)) +
                   std::string(body.substr(std::min(body.size(), flags + 4)));
        }
        default:
            return std::string(body);
        }
    }

    // A shape of no styles. Not an empty sprite: players take one for no
    // mask at all.
    static bool DrawsNothing(int code, std::string_view body)
    {
        if (code != DefineShape && code != DefineShape2 && code != DefineShape3 && code != DefineShape4)
            return false;
        // The id, the bounds (and a shape 4's edge bounds and flags), then
        // the fill and the line styles, each array led by its count.
        const std::string_view shape = body.substr(std::min<size_t>(2, body.size()));
        Bits bits{shape};
        bits.Read(4 * int(bits.Read(5)));
        size_t at = bits.End();
        if (code == DefineShape4) {
            Bits edges{shape.substr(std::min(at, shape.size()))};
            edges.Read(4 * int(edges.Read(5)));
            at += edges.End() + 1;
        }
        // The two counts are neighbours only when the fill array is empty, so the first must be 0
        // for the second byte to mean the line styles. A body too short to hold both is taken to
        // draw.
        return at + 2 <= shape.size() && shape[at] == 0 && shape[at + 1] == 0;
    }

    // A static text with its records' fonts named.
    std::string TextContent(std::string_view body, bool alpha)
    {
        Bits bits{body};
        bits.Read(4 * int(bits.Read(5)));
        size_t at = bits.End();
        at += MatrixBytes(body.substr(std::min(at, body.size())));
        // The glyph and advance widths hold for all records of the text, and the records cannot be
        // measured without them.
        const int glyphBits = at < body.size() ? uint8_t(body[at]) : 0;
        const int advanceBits = at + 1 < body.size() ? uint8_t(body[at + 1]) : 0;
        at += 2;
        std::string content(body.substr(0, std::min(at, body.size())));
        while (at < body.size() && body[at]) {
            // Style flags, then the font id, colour, offsets and height
            // each when its flag is set, then the glyphs.
            const uint8_t flags = uint8_t(body[at]);
            const bool font = flags & 0x08;
            // The font flag adds 4 bytes, 2 for the id and 2 for the height. Flags 0x0c without
            // alpha give 1 + 4 + 3, so the glyph count is at at + 8.
            size_t next = at + 1 + (font ? 4 : 0) + (flags & 0x04 ? (alpha ? 4 : 3) : 0) + (flags & 0x01 ? 2 : 0) +
                          (flags & 0x02 ? 2 : 0);
            const int count = next < body.size() ? uint8_t(body[next]) : 0;
            // Glyphs are packed bits padded to a byte: 5 glyphs of 6 + 9 bits are 75 bits, so 10
            // bytes. Since next is at least at + 1, the loop ends even on cut data.
            next = std::min(body.size(), next + 1 + (size_t(count) * size_t(glyphBits + advanceBits) + 7) / 8);
            // The id's two bytes are replaced by the font's name, and the flags and everything
            // from at + 3 are kept. A record without a font is kept whole.
            if (font)
                content += Font(U16(body, at + 1)) + Hex(body.substr(at, 1)) +
                           Hex(body.substr(std::min(next, at + 3), next - std::min(next, at + 3)));
            else
                content += Hex(body.substr(at, next - at));
            at = next;
        }
        return content;
    }

    void Place(const SwfTag& tag, std::map<int, Entry>& shown)
    {
        const std::string_view body = tag.body;
        // The newer remove tag holds the depth alone, while the older one has the character id
        // first, so its depth is at byte 2.
        if (tag.code == RemoveObject2) {
            shown.erase(U16(body, 0));
        } else if (tag.code == RemoveObject) {
            shown.erase(U16(body, 2));
        } else if (tag.code == PlaceObject) {
            Entry& entry = shown[U16(body, 2)];
            // This kind of placement starts afresh, so no ratio, name or clip depth of an earlier
            // object at the depth may remain.
            entry = Entry();
            entry.character = Character(U16(body, 0));
            const std::string_view rest = body.substr(std::min<size_t>(4, body.size()));
            const size_t matrix = MatrixBytes(rest);
            entry.matrix = Hex(rest.substr(0, matrix));
            entry.color = Hex(rest.substr(std::min(matrix, rest.size())));
        } else if (tag.code == PlaceObject2 && !body.empty()) {
            const uint8_t flags = uint8_t(body[0]);
            size_t at = 3;
            // The entry is not reset: fields whose flag is clear keep what an earlier tag set,
            // which is how a move leaves the character alone.
            Entry& entry = shown[U16(body, 1)];
            if (flags & 0x02) {
                entry.character = Character(U16(body, at));
                at += 2;
            }
            // The calls below must stay in the order the fields are stored, as each present field
            // moves at to the next. A length worked out for an absent field is ignored.
            const auto field = [&](bool present, std::string& into, size_t length) {
                if (!present || at > body.size())
                    return;
                into = Hex(body.substr(at, length));
                at += length;
            };
            const auto rest = [&] { return body.substr(std::min(at, body.size())); };
            field(flags & 0x04, entry.matrix, MatrixBytes(rest()));
            // Has to be found before the next line moves at past the transform. Clearing the
            // colour then makes the entry read like one that never had a transform.
            const bool identity = flags & 0x08 && IsIdentityColorTransform(rest());
            field(flags & 0x08, entry.color, ColorTransformBytes(rest(), true));
            if (identity)
                entry.color.clear();
            field(flags & 0x10, entry.ratio, 2);
            // The length includes the closing zero. If there is none, npos + 1 wraps to 0, so the
            // name is empty and at stays.
            field(flags & 0x20, entry.name, rest().find('\0') + 1);
            if (flags & 0x40 && at + 2 <= body.size())
                entry.clipDepth = U16(body, at);
        }
    }

    static std::string Describe(const std::map<int, Entry>& shown)
    {
        // Depth numbers are left out and only their order counts. A mask at depth 3 clipping to 7,
        // with objects at 4 and 7, reads "clip 2"; one that clips to its own depth or below reads
        // "clip 0", and no mask leaves it empty.
        std::string frame;
        for (const auto& [depth, e] : shown) {
            // A mask by the places it clips, which keep their count when
            // the depths are renumbered.
            const std::string clip = e.clipDepth <= depth ? std::string(e.clipDepth ? "0" : "")
                                                          : std::to_string(std::distance(shown.upper_bound(depth),
                                                                                         shown.upper_bound(e.clipDepth)));
            frame += e.character + " matrix " + e.matrix + " colour " + e.color + " ratio " + e.ratio + " name " +
                     e.name + " clip " + clip + "; ";
        }
        return frame;
    }

public:
    static std::vector<SwfTag> ReadTagsFrom(const std::vector<uint8_t>& bytes, size_t at)
    {
        std::vector<SwfTag> tags;
        const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // Runs to the end of the bytes and does not stop at a tag of code 0. Each turn takes at
        // least the two header bytes, so it ends.
        while (at + 2 <= all.size()) {
            const size_t start = at;
            // The upper 10 bits are the code and the lower 6 the length: 0x0085 is code 2 with 5
            // bytes. A length of 0x3f means that the real one follows in 32 bits.
            const int codeAndLength = U16(all, at);
            at += 2;
            size_t length = size_t(codeAndLength & 0x3f);
            if (length == 0x3f) {
                if (at + 4 > all.size())
                    break;
                length = size_t(U16(all, at)) | size_t(U16(all, at + 2)) << 16;
                at += 4;
            }
            const size_t body = at;
            // A tag that claims more than is left is cut at the end, so readers of a body must
            // check its size.
            at = std::min(all.size(), at + length);
            tags.push_back({codeAndLength >> 6, all.substr(start, at - start), all.substr(body, at - body)});
        }
        return tags;
    }

private:
    // Each definition's name: a hash of its kind and content.
    std::map<int, std::string> m_names;
    std::map<int, std::string> m_fonts;
    // The characters that, as masks, hide all they mask.
    std::set<std::string> m_hidingAll;
};

} // namespace

std::vector<SwfTag> ReadSwfTags(const std::vector<uint8_t>& swf)
{
    if (swf.size() < 9)
        return {};
    // After 8 bytes of header come the frame bounds, whose first 5 bits give the field width, then
    // 4 bytes of frame rate and count. Width 15 makes 65 bits, or 9 bytes, and the tags start at
    // 21. The signature is not looked at, so the bytes must already be uncompressed.
    const size_t rectBits = 5 + 4 * size_t(swf[8] >> 3);
    return Reader::ReadTagsFrom(swf, 8 + (rectBits + 7) / 8 + 4);
}

std::string DescribeSwfTag(const SwfTag& tag)
{
    return "code " + std::to_string(tag.code) + " [" + Hex(tag.bytes.substr(0, 24)) +
           (tag.bytes.size() > 24 ? " ...]" : "]");
}

std::vector<std::string> ShownSwfFrames(const std::vector<uint8_t>& swf, int last)
{
    // The tags are views into swf, which outlives the reader.
    const std::vector<SwfTag> tags = ReadSwfTags(swf);
    return Reader().Frames(tags, last);
}

namespace {

// Whether the element draws nothing: a sound, or a group, graphic or movie
// clip whose frames hold only such elements (a button keeps its hit area).
// A symbol that shows itself, and a named clip that scripts may fill, are
// taken to draw.
bool DrawsNothing(const CElementInst& element, const CMovieModel& movie, int depth = 0)
{
    const CElementRef* ref = element.GetFirstRef();
    if (!ref)
        return true;
    // Tested before the instance name, so a sound with a name still draws nothing.
    if (ref->m_kind == CElementRef::Sound)
        return true;
    if (!element.m_instanceName.IsEmpty())
        return false;
    // The depth limit ends the descent when symbols contain themselves. Such a nest, like a symbol
    // whose timeline is not found, is taken to draw.
    if (depth > 32 || (ref->m_kind != CElementRef::Group && ref->m_kind != CElementRef::Graphic &&
                       ref->m_kind != CElementRef::MovieClip))
        return false;
    const CTimelineModel* timeline = movie.FindTimeline(ElementKindToTimelineKind(ref->m_kind), ref->m_id);
    if (!timeline)
        return false;
    for (const CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext())
        for (const CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext())
            for (const CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext())
                if (!DrawsNothing(*e, movie, depth + 1))
                    return false;
    return true;
}

} // namespace

std::vector<std::vector<StageMask>> StageMasks(const CMovieModel& movie)
{
    std::vector<std::vector<StageMask>> frames;
    const CModelList<CTimelineModel>* scenes = movie.GetTimelineList(CTimelineModel::Scene);
    for (const CTimelineModel* scene = scenes->GetHead(); scene; scene = scene->GetNext()) {
        const CModelList<CLayerModel>& layers = scene->GetLayers();
        // Frames count from 1, and the scenes' frames follow one another in a single list, as they
        // do in the walked movie.
        for (int f = 1; f <= CountExportedFrames(*scene); ++f) {
            std::vector<StageMask>& masks = frames.emplace_back();
            // Layers come top first, masks go lowest first.
            for (const CLayerModel* mask = layers.GetHead(); mask; mask = mask->GetNext()) {
                if (mask->m_type != CLayerModel::Mask || !IsExportedLayer(*mask))
                    continue;
                const CFrameModel* own = mask->GetFrame(f);
                StageMask shown;
                // Empty covers both a mask layer with no frame here and a frame whose elements all
                // draw nothing.
                shown.empty = !own || !own->GetElements().FindIf([&](const CElementInst& e) {
                    return !DrawsNothing(e, movie);
                });
                // A mask is listed when it or one of its masked layers has a frame here. With
                // neither, no clipping object is expected.
                bool masking = own != nullptr;
                for (const CLayerModel* layer = layers.GetHead(); layer; layer = layer->GetNext()) {
                    if (layer->m_type != CLayerModel::Masked || layer->m_maskId != mask->m_id ||
                        !IsExportedLayer(*layer))
                        continue;
                    if (const CFrameModel* frame = layer->GetFrame(f)) {
                        shown.maskedObjects += frame->GetElementCount();
                        masking = true;
                    }
                }
                if (masking)
                    masks.insert(masks.begin(), shown);
            }
        }
    }
    return frames;
}

std::vector<std::string> SwfMaskFaults(const std::vector<uint8_t>& swf,
                                       const std::vector<std::vector<StageMask>>& masks)
{
    std::vector<std::string> faults;
    const std::vector<SwfTag> tags = ReadSwfTags(swf);
    Reader reader;
    size_t frame = 0;
    // Passing the number of masks' frames as the limit keeps masks[frame++] in range. The
    // increment also makes the number in the messages count from 1.
    reader.Walk(tags, int(masks.size()), [&](const std::map<int, Reader::Entry>& shown) {
        const std::vector<StageMask>& expected = masks[frame++];
        const std::string at = "frame " + std::to_string(frame) + ": ";
        size_t clips = 0;
        for (auto it = shown.begin(); it != shown.end(); ++it) {
            const auto& [depth, entry] = *it;
            if (entry.clipDepth == 0)
                continue;
            // The clipping object's place by rising depth picks the mask it is compared with, so
            // StageMasks must list the lowest first.
            const size_t index = clips++;
            int clipped = 0;
            // Covers the depths above the mask up to and including its clip depth. Another
            // clipping object in that range is a fault and is not counted as a masked object.
            for (auto above = std::next(it); above != shown.end() && above->first <= entry.clipDepth; ++above) {
                if (above->second.clipDepth != 0)
                    faults.push_back(at + "the clipping object at depth " + std::to_string(depth) +
                                     " clips the one at depth " + std::to_string(above->first));
                else
                    ++clipped;
            }
            // A surplus object has no mask to compare with; the count after the loop reports it.
            if (index >= expected.size())
                continue;
            if (clipped != expected[index].maskedObjects)
                faults.push_back(at + "the clipping object at depth " + std::to_string(depth) + " clips " +
                                 std::to_string(clipped) + " objects where its masked layers show " +
                                 std::to_string(expected[index].maskedObjects));
            if (expected[index].empty && !reader.HidesAll(entry.character))
                faults.push_back(at + "the clipping object at depth " + std::to_string(depth) +
                                 " shows what it masks where its mask shows nothing");
        }
        if (clips != expected.size())
            faults.push_back(at + std::to_string(clips) + " clipping objects where the stage has " +
                             std::to_string(expected.size()) + " masks");
    });
    // The walk stops at masks.size() frames, so only a movie that is too short shows up here.
    if (frame < masks.size())
        faults.push_back("the movie has " + std::to_string(frame) + " frames where the stage has " +
                         std::to_string(masks.size()));
    return faults;
}
