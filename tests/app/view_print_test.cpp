// Printing from the application's view, the pages captured in an enhanced metafile
// (no printer needed): what is drawn where.
#include "app/child_view.h"

#include "main_frame_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::write_file;

namespace {

struct drawn_text {
    int y; // logical units; every page's header starts at 0
    std::string text;
};

int CALLBACK collect_text(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM param)
{
    auto* out = reinterpret_cast<std::vector<drawn_text>*>(param);
    const BYTE* base = reinterpret_cast<const BYTE*>(record);
    if (record->iType == EMR_EXTTEXTOUTW) {
        const auto* r = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* wide = reinterpret_cast<const wchar_t*>(base + r->emrtext.offString);
        std::string text(r->emrtext.nChars * 2 + 1, '\0');
        int n = WideCharToMultiByte(932, 0, wide, static_cast<int>(r->emrtext.nChars), &text[0],
                                    static_cast<int>(text.size()), nullptr, nullptr);
        text.resize(n > 0 ? n : 0);
        out->push_back({r->emrtext.ptlReference.y, text});
    } else if (record->iType == EMR_EXTTEXTOUTA) {
        const auto* r = reinterpret_cast<const EMREXTTEXTOUTA*>(record);
        out->push_back({r->emrtext.ptlReference.y,
                        std::string(reinterpret_cast<const char*>(base + r->emrtext.offString), r->emrtext.nChars)});
    }
    return 1;
}

// Prints first..last of the view into a metafile: the texts in drawing order.
std::vector<drawn_text> print_pages(CChildView& view, unsigned first, unsigned last, unsigned& pages)
{
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    pages = view.PrintRange(dc, first, last);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    std::vector<drawn_text> texts;
    EnumEnhMetaFile(nullptr, metafile, collect_text, &texts, nullptr);
    DeleteEnhMetaFile(metafile);
    return texts;
}

} // namespace

// The first line of every page names the file printed, also when another file
// was open before it.
TEST_F(MainFrameTest, EveryPrintedPageIsHeadedWithTheFilePath)
{
    open({});
    const std::string first = dir.file("first.bin"), second = dir.file("second image.bin");
    write_file(first, std::string(0x100, 'x'));
    write_file(second, std::string(0x2000, 'y'));
    for (const std::string& path : {first, second}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(view().OpenDataFile(path.c_str(), false, false));
        unsigned pages = 0;
        const std::vector<drawn_text> texts = print_pages(view(), 0, view().m_data->GetSize() - 1, pages);
        // The long file fills several pages, each with its header.
        EXPECT_GE(pages, path == second ? 2u : 1u);
        std::vector<std::string> headers;
        for (const drawn_text& t : texts)
            if (t.y == 0)
                headers.push_back(t.text);
        EXPECT_EQ(headers, std::vector<std::string>(pages, path));
        // The dump's own header line and the data follow below it.
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts[0].text, path);
        EXPECT_LT(texts[1].y, 0);
    }
}
