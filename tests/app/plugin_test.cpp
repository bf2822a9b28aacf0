// Plugins: copies of the test plugin DLL, each scripted by the file beside it and
// logging the calls it gets, loaded by the real frame and view.
#include "app/app_resource.h"
#include "app/child_view.h"

#include "app_test_util.h"
#include "main_frame_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::read_file;
using testing_support::write_file;
using tarno::registory::settings_lookup;

namespace {

std::string menu_text(HMENU menu, int position)
{
    char text[128] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Lines of a log that start with a word.
std::string calls(const std::string& log, const std::string& word)
{
    std::string out;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        std::string line = log.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.compare(0, word.size(), word) == 0)
            out += line + "|";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

} // namespace

class PluginTest : public MainFrameTest {
protected:
    // A copy of the test plugin named name.dll with its script; answers its path.
    std::string plugin(const std::string& name, const std::string& script, const char* dll = "test_plugin.dll")
    {
        std::string path = dir.file(name + ".dll");
        CopyFileA((testing_support::program_folder() + "\\" + dll).c_str(), path.c_str(), FALSE);
        write_file(dir.file(name + ".txt"), script);
        return path;
    }
    std::string log(const std::string& name)
    {
        std::string path = dir.file(name + ".log");
        return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES ? std::string() : read_file(path);
    }
    void start(const std::string& plugin_setting)
    {
        settings_lookup("Plugin").WriteString(plugin_setting.c_str());
        open({});
    }
    HMENU bar() { return GetMenu(frame->m_hWnd); }
    int plugin_menus()
    {
        int n = 0;
        for (int i = 0; i < GetMenuItemCount(bar()); ++i)
            n += menu_text(bar(), i) == load_string(IDS_PLUGIN_MENU);
        return n;
    }
    void fill(const std::string& bytes)
    {
        view().AssignData(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    }
    std::string data()
    {
        return std::string(reinterpret_cast<const char*>(view().m_data->GetData()), view().m_data->GetSize());
    }
};

TEST_F(PluginTest, EnabledPluginsGetContiguousIdsAndTheLastMenu)
{
    std::string a = plugin("a", "names one two\n");
    std::string b = plugin("b", "names three four five\n");
    std::string c = plugin("c", "names six\n");
    start("1;" + a + ";1;" + b + ";0;" + c + ";");

    EXPECT_EQ(view().PluginCount(), 2u);
    int last = GetMenuItemCount(bar()) - 1;
    EXPECT_EQ(menu_text(bar(), last), load_string(IDS_PLUGIN_MENU));
    EXPECT_EQ(GetSubMenu(bar(), last), view().PluginMenu());
    HMENU popup = view().PluginMenu();
    ASSERT_EQ(GetMenuItemCount(popup), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GetMenuItemID(popup, i), 34040u + i);
    EXPECT_EQ(menu_text(popup, 3), "four");

    // The program's version, the view's window, and names asked until the first null.
    EXPECT_EQ(calls(log("a"), "CheckVersion"), "CheckVersion 1 2|");
    EXPECT_EQ(calls(log("a"), "InitDll"), "InitDll dovra#Control|");
    EXPECT_EQ(calls(log("a"), "GetFuncName"), "GetFuncName 34040|GetFuncName 34041|GetFuncName 34042|");
    EXPECT_EQ(calls(log("b"), "GetFuncName"),
              "GetFuncName 34042|GetFuncName 34043|GetFuncName 34044|GetFuncName 34045|");
    EXPECT_EQ(log("c"), "");

    // 34043 is the second plugin's.
    fill("0123456789");
    view().SetSelection(2, 4);
    view().SendMessage(WM_COMMAND, 34043);
    EXPECT_EQ(calls(log("a"), "ModifyData"), "");
    EXPECT_EQ(calls(log("b"), "ModifyData"),
              "ModifyData 34043 data=0123456789 size=10 start=2 length=3 capacity=1048576 marks=|");

    // Loading again (as after the Options sheet): each sees ExitDll and InitDll
    // again, and the bar keeps exactly one plugin menu.
    view().LoadPlugins();
    view().LoadPlugins();
    EXPECT_EQ(plugin_menus(), 1);
    EXPECT_EQ(calls(log("a"), "ExitDll"), "ExitDll|ExitDll|");
    EXPECT_EQ(calls(log("a"), "InitDll"), "InitDll dovra#Control|InitDll dovra#Control|InitDll dovra#Control|");
    EXPECT_EQ(GetMenuItemCount(view().PluginMenu()), 5);

    // None enabled: the menu goes and stays with the view.
    settings_lookup("Plugin").WriteString(("0;" + a + ";").c_str());
    view().LoadPlugins();
    EXPECT_EQ(plugin_menus(), 0);
    EXPECT_EQ(view().PluginCount(), 0u);
    EXPECT_TRUE(IsMenu(view().PluginMenu()));
    close_frame();
    EXPECT_EQ(calls(log("b"), "ExitDll"), "ExitDll|ExitDll|ExitDll|");
}

TEST_F(PluginTest, RefusingPluginsAreReleasedAndNotKept)
{
    std::string version = plugin("refuser", "version 0\nnames x\n");
    std::string init = plugin("init", "init 0\nnames x\n");
    std::string nameless = plugin("nameless", "");
    std::string partial = plugin("partial", "names x\n", "test_plugin_partial.dll");
    std::string twice = plugin("twice", "names x y\n");
    start("1;" + version + ";1;" + init + ";1;" + nameless + ";1;" + partial + ";1;" + dir.file("missing.dll") +
          ";1;" + twice + ";1;" + twice + ";1;");

    EXPECT_EQ(view().PluginCount(), 1u);
    EXPECT_EQ(plugin_menus(), 1);
    EXPECT_EQ(GetMenuItemCount(view().PluginMenu()), 2);
    EXPECT_EQ(log("refuser"), "CheckVersion 1 2\nExitDll\n");
    EXPECT_EQ(log("init"), "CheckVersion 1 2\nInitDll dovra#Control\nExitDll\n");
    EXPECT_EQ(log("nameless"), "CheckVersion 1 2\nInitDll dovra#Control\nGetFuncName 34040\nExitDll\n");
    // Lacking an export: released (ExitDll, which it has) without being asked anything.
    EXPECT_EQ(log("partial"), "ExitDll\n");
    // Listed twice: initialised once, and no stray ExitDll to the one kept.
    EXPECT_EQ(calls(log("twice"), "InitDll"), "InitDll dovra#Control|");
    EXPECT_EQ(calls(log("twice"), "ExitDll"), "");
    close_frame();
    EXPECT_EQ(calls(log("twice"), "ExitDll"), "ExitDll|");
}

TEST_F(PluginTest, NamesAreAskedOnlyWithinTheRoutedIds)
{
    std::string endless = plugin("endless", "names *\n");
    std::string after = plugin("after", "names x\n");
    start("1;" + endless + ";1;" + after + ";");
    EXPECT_EQ(GetMenuItemCount(view().PluginMenu()), 257);
    EXPECT_EQ(GetMenuItemID(view().PluginMenu(), 256), 34296u);
    std::string asked = calls(log("endless"), "GetFuncName");
    EXPECT_EQ(asked.find("34297"), std::string::npos);
    // No id left for the second: it is released without being asked for a name.
    EXPECT_EQ(view().PluginCount(), 1u);
    EXPECT_EQ(calls(log("after"), "GetFuncName"), "");
    EXPECT_EQ(calls(log("after"), "ExitDll"), "ExitDll|");
}

TEST_F(PluginTest, ARunAppliesEveryKindAsOneUndoStep)
{
    std::string p = plugin("p", "names edit other\n"
                                "act 0 0 0 65\n"            // overwrite: A
                                "act 0 1 1 2 5859\n"        // replace 1-2 by XY
                                "act 0 2 3 90\n"            // insert byte Z at 3
                                "act 0 3 0 2 6162\n"        // insert ab at 0
                                "act 0 4 8 2\n"             // delete 8-9
                                "act 0 4 0 0\n"             // delete nothing
                                "act 0 5 0 0\n"             // nothing
                                "act 0 7 1 3\n"             // select 1-3
                                "act 0 8 4 2 0x0000FF 0x00FF00\n" // mark 4-5
                                "act 0 8 6 1 1 2\n"         // mark 6
                                "act 0 9 6 1\n"             // unmark 6
                                "act 0 8 0 0 1 2\n"         // mark of length 0: nothing
                                "act 0 77 5 0\n"            // unknown: a data action doing nothing
                                "act 0 6 0 0\n"             // stop
                                "act 0 0 0 66\n");          // never reached
    start("1;" + p + ";");
    fill("0123456789");
    view().AddMark(9, 9, 0, 0, false);
    view().SendMessage(WM_COMMAND, 34040);
    EXPECT_EQ(data(), "abAXYZ34789");
    EXPECT_TRUE(view().m_selection.shown);
    EXPECT_EQ(view().m_selection.First(), 1u);
    EXPECT_EQ(view().m_selection.Last(), 3u);
    std::vector<dovra::mark_range> marks;
    view().GetMarkRanges(marks);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1].start, 4u);
    EXPECT_EQ(marks[1].length, 2u);
    EXPECT_EQ(view().GetCursorPos(), 5u); // the last data action's address
    EXPECT_EQ(calls(log("p"), "ModifyData"),
              "ModifyData 34040 data=0123456789 size=10 start=0 length=0 capacity=1048576 marks=9+1,|");
    EXPECT_TRUE(prompt->shown.empty());

    // One undo takes back the whole run.
    view().SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_EQ(data(), "0123456789");
}

TEST_F(PluginTest, UnsafeActionsAreSkipped)
{
    std::string p = plugin("p", "names edit\n"
                                "act 0 1 0 2 null\n"          // replace from a null pointer
                                "act 0 3 0 2 null\n"          // insert from a null pointer
                                "act 0 1 0 2000000 4142\n"    // longer than the capacity
                                "act 0 3 4294967295 2 4142\n" // past the top
                                "act 0 4 4294967295 2\n"
                                "act 0 7 4294967295 2\n"
                                "act 0 8 4294967295 2 1 2\n"
                                "act 0 0 4000000 65\n"        // past the capacity: refused by the data
                                "act 0 0 1 66\n");
    start("1;" + p + ";");
    fill("0123");
    view().SendMessage(WM_COMMAND, 34040);
    EXPECT_EQ(data(), "0B23");
    EXPECT_EQ(view().CountHighlights(0x20000), 0u);
}

TEST_F(PluginTest, AMappedFileRefusesDataActionsOnceAndKeepsMarks)
{
    std::string p = plugin("p", "names edit none\n"
                                "act 0 0 0 65\n"
                                "act 0 0 1 65\n"
                                "act 0 8 2 2 1 2\n"
                                "modify 1\n");
    std::string path = dir.file("rom.bin");
    write_file(path, "0123456789");
    settings_lookup("Plugin").WriteString(("1;" + p + ";").c_str());
    answers = {dovra::answer_yes};
    open({"-noauto", path});
    ASSERT_FALSE(view().m_data->IsEditable());
    view().SendMessage(WM_COMMAND, 34040);
    EXPECT_EQ(data(), "0123456789");
    EXPECT_EQ(read_file(path), "0123456789");
    EXPECT_EQ(prompt->shown, (std::vector<unsigned>{IDS_PLUGIN_READ_ONLY}));
    EXPECT_EQ(view().CountHighlights(0x20000), 1u);
    EXPECT_EQ(calls(log("p"), "ModifyData"),
              "ModifyData 34040 data=0123456789 size=10 start=0 length=0 capacity=0 marks=|");
    // A function with no actions shows nothing.
    view().SendMessage(WM_COMMAND, 34041);
    EXPECT_EQ(prompt->shown.size(), 1u);
}

TEST_F(PluginTest, ModifyDataRefusedRunsNoAction)
{
    std::string p = plugin("p", "names edit\nmodify 0\nact 0 0 0 65\n");
    start("1;" + p + ";");
    fill("0123");
    view().SendMessage(WM_COMMAND, 34040);
    EXPECT_EQ(data(), "0123");
    // Without plugins the ids do nothing.
    settings_lookup("Plugin").WriteString("");
    view().LoadPlugins();
    view().SendMessage(WM_COMMAND, 34040);
    EXPECT_EQ(data(), "0123");
}

TEST_F(PluginTest, EachViewRunsAndEnablesOnlyItsOwnIds)
{
    std::string p = plugin("p", "names one two\n");
    start("1;" + p + ";");
    auto enabled = [&](UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(ui.DoUpdate(&view(), true)) << id;
        return ui.m_bEnabled;
    };
    fill("0123");
    // Ids from 34040 here: the older program's first ones are routed but not ours.
    view().SendMessage(WM_COMMAND, 34000);
    EXPECT_EQ(calls(log("p"), "ModifyData"), "");
    EXPECT_FALSE(enabled(34000));
    EXPECT_FALSE(enabled(34039));
    EXPECT_TRUE(enabled(34040));
    EXPECT_TRUE(enabled(34296));

    // A view whose ids start at 34000 (the older program's) runs its first function on 34000.
    view().m_plugin_first_id = 34000;
    view().LoadPlugins();
    EXPECT_EQ(GetMenuItemID(view().PluginMenu(), 0), 34000u);
    EXPECT_EQ(GetMenuItemID(view().PluginMenu(), 1), 34001u);
    view().SendMessage(WM_COMMAND, 34000);
    view().SendMessage(WM_COMMAND, 34040); // nobody's function here
    EXPECT_EQ(calls(log("p"), "ModifyData"),
              "ModifyData 34000 data=0123 size=4 start=0 length=0 capacity=1048576 marks=|");
    EXPECT_TRUE(enabled(34000));
    EXPECT_TRUE(enabled(34256));
    EXPECT_FALSE(enabled(34257));
    EXPECT_FALSE(enabled(34296));

    // Without plugins nothing is enabled.
    settings_lookup("Plugin").WriteString("");
    view().LoadPlugins();
    EXPECT_FALSE(enabled(34000));
}
