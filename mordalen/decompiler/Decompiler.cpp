#include "mordalen/decompiler/Decompiler.h"

#include "mordalen/ActionCodes.h"
#include "mordalen/MovieDesc.h"
#include "mordalen/decompiler/ActionDecoder.h"
#include "mordalen/decompiler/ClassRecognizer.h"
#include "mordalen/decompiler/ScriptBuilder.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

size_t Size(int32_t size)
{
    return size > 0 ? static_cast<size_t>(size) : 0;
}

// One script text to make: its bytes and where the text goes.
struct ScriptJob
{
    enum Kind { Frame, Clip, Button, Init };
    Kind kind;
    const uint8_t* bytes;
    size_t size;
    CString* text;
    const CString* exportName = nullptr;   // init actions only
    // Frame actions: the record of the constant pool that the frames before
    // left, read by the job that uses it.
    std::optional<CActionRecord> pool;
    bool childClip = false;   // frame actions of a sprite
    std::vector<uint8_t>* poolBefore = nullptr;   // frame actions only
};

void AddJob(std::vector<ScriptJob>& jobs, ScriptJob::Kind kind, const CActionBytes& bytes, int32_t size,
            CString& text, const CString* exportName = nullptr, std::vector<uint8_t>* poolBefore = nullptr)
{
    // A text already there (a description built in memory) is kept.
    if (bytes && size > 0 && text.IsEmpty())
        jobs.push_back({kind, bytes.get(), Size(size), &text, exportName, std::nullopt, false, poolBefore});
}

void AddTimelineJobs(std::vector<ScriptJob>& jobs, std::vector<CFrameDesc*>& joined, CSpriteDesc& sprite,
                     bool childClip)
{
    // Frame scripts in the order they run: by frame, then by layer.
    std::vector<std::pair<int32_t, CFrameDesc*>> frames;
    for (auto& layer : sprite.m_layers) {
        for (auto& frame : layer->m_frames) {
            frames.emplace_back(frame.m_frameNumber, &frame);
            for (auto& place : frame.m_places)
                AddJob(jobs, ScriptJob::Clip, place.m_actionBytes, place.m_actionSize, place.m_actionText);
        }
    }
    std::stable_sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::optional<CActionRecord> pool;
    const auto addFrameJob = [&](const CActionBytes& bytes, int32_t size, CString& text,
                                 std::vector<uint8_t>& poolBefore) {
        const size_t before = jobs.size();
        AddJob(jobs, ScriptJob::Frame, bytes, size, text, nullptr, &poolBefore);
        if (jobs.size() == before)
            return;
        // Actions that set a pool first never read the one before.
        if (jobs.back().bytes[0] != ActConstantPool)
            jobs.back().pool = pool;
        jobs.back().childClip = childClip;
        CActionRecord left;
        if (decompiler::LastConstantPool(jobs.back().bytes, jobs.back().size, left))
            pool = left;
    };
    for (auto& [number, frame] : frames) {
        // A frame whose actions keep their blocks gets the blocks' texts
        // joined, so that the join is what its text is.
        if (frame->m_actionBlocks.empty() || !frame->m_actionText.IsEmpty()) {
            addFrameJob(frame->m_actionBytes, frame->m_actionSize, frame->m_actionText, frame->m_poolBefore);
            continue;
        }
        for (CActionBlockDesc& block : frame->m_actionBlocks)
            addFrameJob(block.m_actionBytes, block.m_actionSize, block.m_actionText, block.m_poolBefore);
        joined.push_back(frame);
    }
}

void RunJob(const ScriptJob& job, int swfVersion)
{
    switch (job.kind) {
    case ScriptJob::Frame: {
        std::vector<std::string> pool;
        if (job.pool)
            pool = decompiler::ConstantPoolOf(*job.pool, swfVersion);
        *job.text = DecompileActions(job.bytes, job.size, swfVersion, job.pool ? &pool : nullptr, job.childClip);
        if (job.pool && job.poolBefore && NeedsOwnActions(*job.text)) {
            const uint8_t* start = job.pool->data - 3;
            job.poolBefore->assign(start, job.pool->data + job.pool->length);
        }
        break;
    }
    case ScriptJob::Clip: *job.text = DecompileClipActions(job.bytes, job.size, swfVersion); break;
    case ScriptJob::Button: *job.text = DecompileButtonActions(job.bytes, job.size, swfVersion); break;
    case ScriptJob::Init: *job.text = DecompileInitActions(job.bytes, job.size, swfVersion, *job.exportName); break;
    }
}

// Starting a thread (its stack, and the allocator's arena it first
// touches) costs more than a few small scripts take to decompile: a movie
// with little code is done on the calling thread, a larger one gets a
// worker for each share of its action bytes, up to one per core.
size_t WorkersFor(const std::vector<ScriptJob>& jobs)
{
    constexpr size_t kBytesPerWorker = 32 << 10;
    size_t bytes = 0;
    for (const ScriptJob& job : jobs)
        bytes += job.size;
    const size_t wanted = std::min(jobs.size(), 1 + bytes / kBytesPerWorker);
    if (wanted <= 1)
        return wanted;
    // Asking for the core count reads a system file each time: once a run.
    static const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(cores, wanted);
}

} // namespace

CString DecompileActions(const uint8_t* bytes, size_t size, int swfVersion, const std::vector<std::string>* pool,
                         bool childClip)
{
    if (!bytes || size == 0)
        return CString();
    return CString(decompiler::DecompileText(bytes, size, swfVersion, pool, childClip, 0));
}

CString DecompileInitActions(const uint8_t* bytes, size_t size, int swfVersion, const CString& exportName)
{
    if (!bytes || size == 0)
        return CString();
    // The export name is "1" or "0" and the linkage name.
    std::string className;
    const std::string& name = exportName.Str();
    const std::string prefix = "__Packages.";
    if (name.size() > prefix.size() + 1 && name.compare(1, prefix.size(), prefix) == 0)
        className = name.substr(prefix.size() + 1);
    if (className.empty())
        return CString(decompiler::DecompileText(bytes, size, swfVersion, nullptr, false, 0));
    // A class is recognised in the whole tree.
    decompiler::CDecompiledTree tree = decompiler::DecompileStatements(bytes, size, swfVersion);
    std::string text;
    {
        // A class is compiled from its file, whose methods compile as
        // methods: most of what its statements would not carry as plain
        // code, its class file does.
        decompiler::CTreeScope scope(*tree.arena);
        decompiler::StmtPtr kept;
        if (!tree.statements.empty() && tree.statements[0]->kind == decompiler::StmtKind::Comment
            && tree.statements[0]->text.starts_with(decompiler::kKeptHead)) {
            kept = tree.statements[0];
            tree.statements.erase(tree.statements.begin());
        }
        // Init actions that no class file would carry stay init actions,
        // which the movie keeps.
        if (tree.classMeaning != decompiler::ClassFileMeaning::NotCompiled
            && decompiler::RecognizeClass(tree.statements, className, text)) {
            // A class file that would compile to other actions says so
            // first: the movie keeps the actions beside it.
            if (!kept || tree.classMeaning != decompiler::ClassFileMeaning::Kept)
                return CString(std::move(text));
            decompiler::StmtList note;
            note.push_back(kept);
            std::string head;
            decompiler::PrintStatements(note, 0, head);
            return CString(head + text);
        }
        // The recognition took the statements apart: the text is made anew.
        if (kept)
            return CString(decompiler::DecompileText(bytes, size, swfVersion, nullptr, false, 0));
    }
    decompiler::HideMadeUpNames(tree);
    decompiler::PrintStatements(tree.statements, 0, text);
    return CString(std::move(text));
}

CString JoinActionTexts(const std::vector<CString>& texts)
{
    std::string joined;
    for (const CString& text : texts) {
        joined += text.Str();
        if (!joined.empty() && joined.back() != '\n')
            joined += '\n';
    }
    return CString(std::move(joined));
}

bool HasActionListing(const CString& text)
{
    return text.Str().find(decompiler::kListingHead) != std::string::npos;
}

bool NeedsOwnActions(const CString& text)
{
    return HasActionListing(text) || text.Str().find(decompiler::kKeptHead) != std::string::npos;
}

void FillActionTexts(CMovieDesc& movie)
{
    const int version = movie.m_header ? movie.m_header->m_swfVersion : 0;
    std::vector<ScriptJob> jobs;
    std::vector<CFrameDesc*> joined;
    if (movie.m_header) {
        for (auto& character : movie.m_header->m_dictionary) {
            if (!character)
                continue;   // an id the movie leaves undefined
            if (character->m_kind == kSpriteCharacter) {
                auto& sprite = static_cast<CSpriteDesc&>(*character);
                AddJob(jobs, ScriptJob::Init, sprite.m_initActionBytes, sprite.m_initActionSize, sprite.m_initActionText,
                       &sprite.m_exportName);
                AddTimelineJobs(jobs, joined, sprite, true);
            } else if (character->m_kind == kButtonCharacter) {
                auto& button = static_cast<CButtonDesc&>(*character);
                AddJob(jobs, ScriptJob::Button, button.m_actionBytes, button.m_actionSize, button.m_actionText);
            }
        }
    }
    for (auto& scene : movie.m_scenes)
        AddTimelineJobs(jobs, joined, *scene, false);

    // Scripts are independent: each worker takes the next one until none is
    // left. Every job writes only its own text.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            RunJob(jobs[i], version);
    };
    const size_t workers = WorkersFor(jobs);
    std::vector<std::thread> threads;
    for (size_t i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    for (CFrameDesc* frame : joined) {
        std::vector<CString> texts;
        for (const CActionBlockDesc& block : frame->m_actionBlocks)
            texts.push_back(block.m_actionText);
        frame->m_actionText = JoinActionTexts(texts);
    }
}
