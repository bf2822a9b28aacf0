#include "app/data_file_reader.h"

#include "app/app_resource.h"
#include "app/buffer_capacity.h"
#include "app/file_prompt.h"
#include "bridge/console_output.h"
#include "misc/charset.h"
#include "misc/intel_hex.h"
#include "misc/mot_hex.h"
#include "misc/string_util.h"
#include "misc/win32_util.h"
#include "xdata/xdt_map.h"
#include "xdata/xdt_mem.h"

#include <new>

namespace dovra {

using tarno::xdata::XDtMem;

data_file_reader::data_file_reader(XDtMem& memory, tarno::xdata::XDtMap& mapped, file_prompt& prompt)
    : memory_(memory), mapped_(mapped), prompt_(prompt)
{
}

unsigned data_file_reader::GetCapacity() const
{
    return memory_.GetCapacity();
}

void data_file_reader::ResetMemory()
{
    memory_.Reallocate(memory_.GetCapacity(), nullptr, 0);
}

void data_file_reader::GrowFor(unsigned long long file_size)
{
    unsigned current = memory_.GetCapacity();
    unsigned wanted = grown_capacity(current, file_size);
    if (wanted == current)
        return;
    try {
        memory_.Reallocate(wanted, nullptr, 0);
    } catch (const std::bad_alloc&) {
        // A 32-bit process may not find 256 MiB in one piece: keep what we had.
        memory_.Reallocate(current, nullptr, 0);
    }
}

bool data_file_reader::Read(const char* path, bool detect, int kind, bool read_only, loaded_data& out)
{
    out = loaded_data();
    bool ok;
    try {
        ok = ReadKind(path, detect, kind, read_only, out);
    } catch (...) {
        // Out of memory, or a read of data that is not there: the load failed, and
        // the program and the user's other data go on.
        ok = false;
    }
    if (!ok) {
        try {
            ResetMemory();
        } catch (const std::bad_alloc&) {
            // The buffer stays empty, without room; the next load grows it again.
        }
        out.data = nullptr;
        out.header.clear();
        out.ranges.clear();
        out.start = tarno::misc::rom_start();
        return false;
    }
    if (out.data == &memory_)
        mapped_.Release();
    return true;
}

namespace {

// Whether the file's first line is a record (or a comment) of an image format. The
// image readers decide a file by that line: one whose first line is not a record
// is no image, and none of its bytes can enter the buffer through them. The line is
// found and judged as the readers find and judge it: line ends before it vanish,
// however many; the text ends at a Ctrl-Z; a zero byte anywhere in the line refuses
// it; and a line longer than any record is decided by its start, a record with more
// after it being taken.
bool opens_like_an_image(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    auto is_record = [](const std::string& line) {
        return tarno::misc::CMotHex().ParseLine(line.c_str()) == tarno::misc::rom_parse_ok ||
               tarno::misc::CIntelHex().ParseLine(line.c_str()) == tarno::misc::rom_parse_ok;
    };
    // One character more than the longest record's line decides any longer line.
    const size_t deciding = tarno::misc::rom_longest_record_line + 1;
    std::string line;
    bool ended = false, refused = false; // the line (or the text) has ended
    char chunk[4096];
    size_t n;
    while (!ended && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        for (size_t i = 0; i < n && !ended; ++i) {
            const char c = chunk[i];
            if (c == '\r' || c == '\n') {
                ended = !line.empty();
            } else if (c == 0x1A) {
                ended = true;
            } else if (c == '\0') {
                ended = refused = true;
            } else if (line.size() < deciding) {
                line += c;
                if (line.size() == deciding && !is_record(line))
                    ended = refused = true;
            }
        }
    }
    std::fclose(f);
    return !refused && is_record(line);
}

} // namespace

void data_file_reader::GrowToOpen(const char* path, int kind)
{
    const bool image = kind == file_kind_srecord || kind == file_kind_intel_hex;
    if ((image && opens_like_an_image(path)) || kind == file_kind_numeric_text)
        GrowFor(tarno::misc::file_size(path));
}

bool data_file_reader::ReadKind(const char* path, bool detect, int kind, bool read_only, loaded_data& out)
{
    if (detect) {
        // Room for the file before an image reader runs, as File > Open makes it: an
        // image's text is larger than its data, so a guessed image fits whole. A file
        // that is no image needs none of it: read-only, it is shown through its
        // mapping, and editable, the raw reader makes its own room.
        const unsigned capacity = memory_.GetCapacity();
        const bool image = opens_like_an_image(path);
        if (image)
            GrowFor(tarno::misc::file_size(path));
        const char* name = "BIN";
        bool ok;
        if (image && ReadSRecordFile(path, true, out)) {
            name = "S";
            ok = true;
        } else if (image && ReadIntelHexFile(path, true, out)) {
            name = "HEX";
            ok = true;
        } else {
            // A file that began like an image but was not taken for one leaves no
            // room behind when it is shown through its mapping.
            if (read_only && memory_.GetCapacity() != capacity)
                memory_.Reallocate(capacity, nullptr, 0);
            ok = ReadRawFile(path, read_only, out);
        }
        const std::string line = std::string("detect ") + name + " format.\n";
        if (detect_output == stdout) {
            // Standard output is the console's pipe, which this (the UI) thread
            // drains: queued, in one piece.
            tarno::bridge::console_output::instance().post(line);
        } else if (detect_output) {
            std::fwrite(line.data(), 1, line.size(), detect_output);
            std::fflush(detect_output);
        }
        return ok;
    }
    if (kind == file_kind_srecord)
        return ReadSRecordFile(path, false, out);
    if (kind == file_kind_intel_hex)
        return ReadIntelHexFile(path, false, out);
    if (kind == file_kind_numeric_text)
        return ReadNumericText(path, out);
    return ReadRawFile(path, read_only, out);
}

bool data_file_reader::ReadRawFile(const char* path, bool read_only, loaded_data& out)
{
    tarno::xdata::XDtBase* object = &mapped_;
    if (!read_only) {
        GrowFor(tarno::misc::file_size(path));
        object = &memory_;
    }
    int result = object->Load(path);
    if (result == tarno::xdata::load_failed)
        return false;
    out.data = object;
    out.kind = file_kind_raw;
    out.raw_result = result;
    // Detection may have tried the image readers first: their verdict is not this load's.
    out.partial = false;
    out.ranges.clear();
    out.header.clear();
    out.start = tarno::misc::rom_start();
    return true;
}

bool data_file_reader::ReadSRecordFile(const char* path, bool quiet, loaded_data& out)
{
    tarno::misc::CMotHex reader;
    if (!ReadRomFile(reader, path, !quiet, out))
        return false;
    const unsigned char* header = reader.GetHeader();
    size_t n = 0;
    while (n < 256 && header[n])
        ++n;
    out.header = limit_header_text(std::string(reinterpret_cast<const char*>(header), n));
    out.kind = file_kind_srecord;
    return true;
}

bool data_file_reader::ReadIntelHexFile(const char* path, bool quiet, loaded_data& out)
{
    tarno::misc::CIntelHex reader;
    if (!ReadRomFile(reader, path, !quiet, out))
        return false;
    out.kind = file_kind_intel_hex;
    return true;
}

bool data_file_reader::ReadRomFile(tarno::misc::CRomData& reader, const char* path, bool interactive,
                                   loaded_data& out)
{
    int result = reader.Load(path, memory_, rom.address_mask);
    out.partial = result != tarno::misc::rom_load_complete;
    switch (result) {
    case tarno::misc::rom_load_complete:
        break;
    case tarno::misc::rom_load_beyond_capacity:
    case tarno::misc::rom_load_bad_line:
        if (interactive)
            prompt_.show_message(result == tarno::misc::rom_load_bad_line ? IDS_ROM_BAD_LINE : IDS_ROM_ADDRESS_OVER);
        if (!rom.force_read)
            return false;
        break;
    default:
        return false;
    }
    if (memory_.GetSize() == 0)
        return false;
    // A guess says nothing of what it tries, but an image it takes without some of
    // its records must say so: the user would otherwise edit and save a cut image.
    if (!interactive && result == tarno::misc::rom_load_beyond_capacity && !rom.address_mask)
        prompt_.show_message(IDS_ROM_ADDRESS_OVER);
    memory_.GetUndoHistory().clear();
    out.data = &memory_;
    out.ranges = reader.GetRanges();
    out.start = reader.GetStart();
    return true;
}

bool data_file_reader::ReadNumericText(const char* path, loaded_data& out)
{
    std::string text;
    if (!tarno::misc::read_file_text(path, text))
        return false;
    XDtMem bytes(text.c_str());
    if (bytes.GetSize() == 0)
        return false;
    GrowFor(bytes.GetSize());
    memory_.Clear();
    if (!memory_.InsertBuffer(0, bytes.GetData(), bytes.GetSize(), false))
        return false;
    memory_.GetUndoHistory().clear();
    out.data = &memory_;
    out.kind = file_kind_raw;
    return true;
}

size_t loaded_ranges_shown(size_t count, unsigned diff_limit)
{
    if (diff_limit == 0 || count <= size_t(diff_limit) + 1)
        return count;
    return size_t(diff_limit) + 1;
}

std::string limit_header_text(const std::string& text)
{
    const size_t limit = 263;
    size_t n = 0;
    while (n < text.size() && text[n]) {
        size_t step = tarno::misc::is_sjis_lead(static_cast<unsigned char>(text[n])) ? 2 : 1;
        if (n + step > limit || n + step > text.size())
            break;
        n += step;
    }
    return text.substr(0, n);
}

} // namespace dovra
