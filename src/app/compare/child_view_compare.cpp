// The view's compare and patch commands and the messages of a comparison
// between two instances.
#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/compare/dlg_dovra_compare.h"
#include "app/compare/dlg_dovra_patch.h"
#include "app/instance_views.h"
#include "classlib/resource.h"
#include "classlib/wait_cursor.h"
#include "registory/settings_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace tarno::mfc::dovra_wnd;

namespace {

// Runs per difference-list message: 1 MiB, what one WM_COPYDATA between two
// processes surely carries.
const size_t runs_per_answer = 0x100000 / sizeof(dovra::diff_run);

// Compares the sender's window class with CDovraWnd::class_name, so only hex view windows are
// accepted as WM_COPYDATA senders.
bool is_view_window(HWND window)
{
    char name[32] = {};
    return window && ::IsWindow(window) && ::GetClassNameA(window, name, sizeof name) &&
           std::strcmp(name, CDovraWnd::class_name) == 0;
}

// Difference highlights appended to the view's list.
class highlight_target : public dovra::diff_mark_target {
public:
    // Each added run becomes an owned, shown highlight of kind HIGHLIGHT_LOADED_RANGE. The
    // unique_ptr is released only after push_back succeeds, so a throwing push_back still frees
    // the record.
    highlight_target(std::vector<highlight_range*>& list, COLORREF text, COLORREF back)
        : list_(list), text_(text), back_(back)
    {
    }
    void add(unsigned first, unsigned last) override
    {
        std::unique_ptr<highlight_range> h(new highlight_range);
        h->text_color = text_;
        h->back_color = back_;
        h->start = first;
        h->end = last;
        h->previous_end = last;
        h->owned = true;
        h->shown = true;
        h->kind = HIGHLIGHT_LOADED_RANGE;
        list_.push_back(h.get());
        h.release();
    }
    // The newest difference is the list's last record (added by an earlier
    // list of the same comparison, perhaps).
    void extend(unsigned last) override
    {
        // Only a loaded-range record is lengthened. If the list's last record is of another kind,
        // the extension is dropped.
        if (!list_.empty() && list_.back()->kind == HIGHLIGHT_LOADED_RANGE)
            list_.back()->end = list_.back()->previous_end = last;
    }

private:
    std::vector<highlight_range*>& list_;
    COLORREF text_, back_;
};

} // namespace

dovra::compare_range CChildView::CompareRange() const
{
    dovra::compare_range range;
    if (m_selection.shown) {
        range.first = m_selection.First();
        range.length = m_selection.Last() - m_selection.First() + 1;
    } else {
        range.length = m_data->GetSize();
    }
    // A selection can reach past the data on a full view: compare what exists.
    unsigned size = m_data->GetSize();
    // Example: a selection from 10 to 19 over 15 bytes of data gives first 10 and length 10, which
    // is cut to 5. A selection starting at 20 gives length 0.
    if (range.first >= size)
        range.length = 0;
    else if (range.length > size - range.first)
        range.length = size - range.first;
    return range;
}

// Replaces the whole compare state (tally, chunk position, last-chunk flag) and removes the
// earlier difference highlights, so each comparison starts from an empty mark list.
void CChildView::ResetCompare(unsigned chunk_size, unsigned chunk_count)
{
    m_compare = compare_state();
    m_compare.chunk_size = chunk_size;
    m_compare.chunk_count = chunk_count;
    FlushHighlights(HIGHLIGHT_LOADED_RANGE);
}

// The peer's begin message carries the chunk size in wp and the chunk count in lp, as OnCompare
// sends them. Returning 1 makes the sender's SendToPeer succeed.
LRESULT CChildView::OnCompareStart(WPARAM wp, LPARAM lp)
{
    ResetCompare(static_cast<unsigned>(wp), static_cast<unsigned>(lp));
    return 1;
}

void CChildView::MarkDiffRuns(const dovra::diff_run* runs, size_t count)
{
    using tarno::registory::settings_lookup;
    COLORREF text = static_cast<COLORREF>(settings_lookup("DiffText").GetInt());
    COLORREF back = static_cast<COLORREF>(settings_lookup("DiffBack").GetInt());
    highlight_target target(m_highlights, text, back);
    // The tally lives in m_compare across calls, so runs from several chunks and answer pieces of
    // one comparison are counted and joined as one list.
    dovra::mark_diff_runs(runs, count, CompareRange(), m_compare.chunk_size, m_diff_limit, m_compare.tally, target);
    if (m_hWnd && count)
        Invalidate(FALSE);
}

bool CChildView::SendToPeer(UINT message, WPARAM wp, LPARAM lp)
{
    DWORD_PTR result = 0;
    // The answer comes back into this thread inside the send, so the send must
    // not block incoming messages; a hung peer fails like a refusal.
    if (!::SendMessageTimeoutA(m_peer, message, wp, lp, SMTO_ABORTIFHUNG, m_peer_timeout, &result))
        return false;
    // A zero answer from the peer counts as a refusal too.
    return result != 0;
}

BOOL CChildView::OnCopyData(CWnd* sender, COPYDATASTRUCT* data)
{
    HWND from = sender ? sender->m_hWnd : nullptr;
    // Only another view window can feed data here; a message from this window itself is refused.
    if (!data || !is_view_window(from) || from == m_hWnd)
        return FALSE;
    // dwData 0 carries a chunk of the peer's bytes to compare here. dwData 1 carries a difference
    // list answering this side's chunks, and it is taken only while a comparison is set up
    // (chunk_size not 0).
    if (data->dwData == 0)
        return ReceiveChunk(from, *data);
    if (data->dwData != 1 || m_compare.chunk_size == 0)
        return FALSE;
    if (data->cbData && !data->lpData)
        return FALSE;
    // Whole records only; copied out, as the sender's block need not be aligned.
    size_t count = data->cbData / sizeof(dovra::diff_run);
    std::vector<dovra::diff_run> runs(count);
    if (count)
        std::memcpy(runs.data(), data->lpData, count * sizeof(dovra::diff_run));
    MarkDiffRuns(runs.data(), runs.size());
    return TRUE;
}

BOOL CChildView::ReceiveChunk(HWND sender, const COPYDATASTRUCT& data)
{
    compare_state& state = m_compare;
    // Refused when no comparison is set up, after the short last chunk, when a chunk is larger
    // than announced, or when more chunks arrive than were announced.
    if (state.chunk_size == 0 || state.last_seen || data.cbData > state.chunk_size ||
        state.next_chunk >= state.chunk_count || (data.cbData && !data.lpData))
        return FALSE;
    if (m_peer && m_peer != sender)
        Unlink();
    m_peer = sender;

    const dovra::compare_range own = CompareRange();
    // The chunk's offset within both compare ranges, computed in 64 bits so the chunk index times
    // the chunk size cannot overflow.
    const unsigned long long start = static_cast<unsigned long long>(state.next_chunk) * state.chunk_size;
    const unsigned long long remaining = own.length > start ? own.length - start : 0;
    // A short chunk is the sender's last: everything left here is compared with it.
    const bool last = data.cbData < state.chunk_size;
    // Example: chunk size 4, own length 10, chunk index 2 (start 8), so remaining is 2. A full
    // peer chunk of 4 meets the 2 own bytes and yields a trailing run {10, 2}. A short last chunk
    // of 1 is compared with both bytes left and yields {9, 1}.
    unsigned long long own_part = last ? remaining : (remaining < state.chunk_size ? remaining : state.chunk_size);
    const unsigned char* own_bytes = m_data->GetData() ? m_data->GetData() + own.first + start : nullptr;
    std::vector<dovra::diff_run> runs;
    dovra::find_diff_runs(static_cast<const unsigned char*>(data.lpData), data.cbData, own_bytes,
                          own_bytes ? static_cast<size_t>(own_part) : 0, static_cast<uint32_t>(start), runs);
    // This side marks the same runs it sends back, so both views show the differences.
    MarkDiffRuns(runs.data(), runs.size());
    ++state.next_chunk;
    state.last_seen = last;

    // The answer, in pieces a cross-process message surely carries.
    size_t sent = 0;
    // The do-while sends at least one piece, so an empty run list still goes back as a message
    // with no records.
    do {
        size_t n = runs.size() - sent < runs_per_answer ? runs.size() - sent : runs_per_answer;
        COPYDATASTRUCT answer = {1, static_cast<DWORD>(n * sizeof(dovra::diff_run)), n ? &runs[sent] : nullptr};
        // A failed piece returns FALSE, which makes the peer's send of this chunk fail and ends
        // its comparison.
        if (!SendToPeer(WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&answer)))
            return FALSE;
        sent += n;
    } while (sent < runs.size());
    return TRUE;
}

int CChildView::ChooseComparePeer(const std::vector<HWND>& candidates)
{
    // The captions follow the candidates' order, so the chosen list index maps straight back into
    // candidates. Cancel gives -1.
    dovra::CDlgDovraCompare dialog(CWnd::FromHandle(FrameWindow()));
    for (HWND view : candidates)
        dialog.m_captions.push_back(dovra::top_level_caption(view));
    if (dialog.DoModal() != IDOK)
        return -1;
    return dialog.m_chosen;
}

void CChildView::OnCompare()
{
    std::vector<HWND> candidates = dovra::other_instance_views();
    // This view is removed from the list, so a view is never offered as its own peer.
    candidates.erase(std::remove(candidates.begin(), candidates.end(), m_hWnd), candidates.end());
    if (candidates.empty()) {
        m_prompt->show_message(IDS_NO_COMPARE_WINDOW);
        return;
    }
    HWND peer = candidates.front();
    if (candidates.size() > 1) {
        int chosen = ChooseComparePeer(candidates);
        // An index outside the list, or no selection, ends the command without comparing.
        if (chosen < 0 || static_cast<size_t>(chosen) >= candidates.size())
            return;
        peer = candidates[chosen];
    }
    CWaitCursor wait;
    const dovra::compare_range own = CompareRange();
    // A chunk size of 0 means 1 MiB.
    const unsigned chunk = m_compare_chunk ? m_compare_chunk : 0x100000;
    // Exactly this many chunks go out, the last one short (possibly empty), so
    // the peer always learns where this side ends.
    const unsigned count = own.length / chunk + 1;
    if (m_peer && m_peer != peer)
        Unlink();
    m_peer = peer;
    // Reset before the begin message, so answers that arrive during the sends land in a fresh
    // tally.
    ResetCompare(chunk, count);
    bool failed = !SendToPeer(WM_VIEW_COMPARE_BEGIN, chunk, count);
    // Sending stops early once marking has hit the limit.
    for (unsigned k = 0; !failed && k < count && !m_compare.tally.limit; ++k) {
        unsigned offset = k * chunk;
        // Since k is below count, k * chunk never exceeds own.length, so the subtraction cannot
        // wrap.
        unsigned length = own.length - offset < chunk ? own.length - offset : chunk;
        const unsigned char* bytes = m_data->GetData();
        COPYDATASTRUCT cds = {0, length, length && bytes ? const_cast<unsigned char*>(bytes + own.first + offset) : nullptr};
        failed = !SendToPeer(WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&cds));
    }
    if (failed) {
        // Clearing the peer and the chunk size makes OnCopyData refuse any late answers.
        m_peer = nullptr;
        m_compare.chunk_size = 0;
        Invalidate(FALSE);
        m_prompt->show_message(IDS_COMPARE_FAILED);
        return;
    }
    ReportCompare();
}

void CChildView::ReportCompare()
{
    dovra::compare_tally& tally = m_compare.tally;
    if (tally.runs == 0) {
        m_prompt->show_message(IDS_COMPARE_EQUAL);
    } else {
        // Moves the cursor to the first loaded-range highlight in list order.
        for (const highlight_range* h : m_highlights)
            if ((h->kind & HIGHLIGHT_LOADED_RANGE) == HIGHLIGHT_LOADED_RANGE) {
                SetCursorPos(h->First(), false);
                break;
            }
        Invalidate(FALSE);
        if (tally.limit) {
            m_prompt->show_message(IDS_COMPARE_LIMIT);
        } else {
            std::string format;
            load_resource_string(IDS_COMPARE_RESULT, format);
            char text[256];
            std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(tally.runs),
                          static_cast<int>(tally.total));
            m_prompt->show_text(text);
        }
    }
    // Only runs and total are cleared here; limit and the open run stay until the next
    // ResetCompare.
    tally.runs = 0;
    tally.total = 0;
}

// ---------------------------------------------------------------- patch

bool CChildView::RunPatchDialog(dovra::CDlgDovraPatch& dialog)
{
    return dialog.DoModal() == IDOK;
}

void CChildView::OnUpdatePatch(CCmdUI* ui)
{
    // Offered only on a read-only view with a selection; OnPatch also requires that the mapped
    // file is what is shown.
    ui->Enable(!m_data->IsEditable() && m_selection.shown);
}

void CChildView::OnPatch()
{
    if (m_data->IsEditable() || !m_selection.shown || m_data != &m_mapped)
        return;
    unsigned first = m_selection.First();
    unsigned size = m_data->GetSize();
    if (first >= size || !m_data->GetData())
        return;
    unsigned n = m_selection.Last() - first + 1;
    // Example: a selection from 0 to 99 over 50 bytes of data patches only 50 bytes.
    if (n > size - first)
        n = size - first;
    dovra::CDlgDovraPatch dialog(CWnd::FromHandle(FrameWindow()));
    dialog.Prepare(m_data->GetData() + first, n, first, *this);
    if (!RunPatchDialog(dialog))
        return;
    std::vector<unsigned char> bytes = dialog.Bytes();
    // The file is written only with a block exactly the size of the selection that was shown.
    if (bytes.size() != n) {
        m_prompt->show_message(IDS_PATCH_SIZE);
        return;
    }
    tarno::xdata::XDtMem block;
    block.Reallocate(n, bytes.data(), n);
    if (!m_mapped.WriteBack(first, block)) {
        m_prompt->show_message(IDS_PATCH_FAILED);
        return;
    }
    // The file changed by our own hand: not an outside change to ask about.
    ReadWriteTime(m_file.path.c_str(), m_write_time);
    Invalidate(FALSE);
}
