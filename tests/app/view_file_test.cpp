/*
 * Tests how save_file, save_file_as and save_modified choose between writing to the current path
 * and asking for a name. Answers come from a recording_prompt, and the Save As dialog and file
 * writes come from scripted_saves, whose save_actions callbacks answer from queues and record
 * every call. Each test builds a view_file, runs one helper and compares the paths written, the
 * dialogs opened, the questions asked and the messages shown. A partial file always goes through
 * Save As. In save_modified, a failed write or a cancelled dialog leads to the question being
 * asked again.
 */
#include "app/app_resource.h"
#include "app/view_file.h"

#include "recording_prompt.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using namespace dovra;

namespace {

// Save As dialogs and writes answered from scripts, with every call recorded.
struct scripted_saves {
    // Answers are taken front first, one per dialog. Once the queue is empty, every later dialog
    // is cancelled too.
    std::deque<std::string> names;  // Save As answers; an empty name cancels
    std::deque<bool> write_results; // true when none is left
    // Every path passed to save_by_kind, in call order, including writes that report failure.
    std::vector<std::string> written;
    int dialogs = 0;

    save_actions actions()
    {
        save_actions a;
        // Both lambdas capture this, so the scripted_saves must outlive each save_actions it
        // returns. A named answer always sets the kind to S-record.
        a.ask_save_as = [this](std::string& path, int& kind) {
            ++dialogs;
            std::string name = names.empty() ? std::string() : names.front();
            if (!names.empty())
                names.pop_front();
            if (name.empty())
                return false;
            path = name;
            kind = file_kind_srecord;
            return true;
        };
        a.save_by_kind = [this](const std::string& path, int) {
            written.push_back(path);
            // With write_results {false}, the first write fails and every later write succeeds.
            bool ok = write_results.empty() || write_results.front();
            if (!write_results.empty())
                write_results.pop_front();
            return ok;
        };
        return a;
    }
};

} // namespace

TEST(ViewFile, SaveWritesInPlaceOrAsksForAName)
{
    recording_prompt prompt;
    scripted_saves saves;
    view_file file{"C:\\a.bin", file_kind_raw, false};
    // A named, complete file is written to its own path without opening a dialog.
    EXPECT_TRUE(save_file(true, file, prompt, saves.actions()));
    EXPECT_EQ(saves.written, (std::vector<std::string>{"C:\\a.bin"}));
    EXPECT_EQ(saves.dialogs, 0);

    // A default view_file has no path, so the dialog supplies both the path and the kind stored
    // back into it.
    view_file fresh;
    saves.names = {"C:\\new.mot"};
    EXPECT_TRUE(save_file(true, fresh, prompt, saves.actions()));
    EXPECT_EQ(fresh.path, "C:\\new.mot");
    EXPECT_EQ(fresh.kind, file_kind_srecord);
    EXPECT_TRUE(prompt.shown.empty());

    // Data that is not editable is refused.
    EXPECT_FALSE(save_file(false, file, prompt, saves.actions()));
    // Only this refusal appears in shown, because nothing before it displayed a message.
    EXPECT_EQ(prompt.shown, (std::vector<unsigned>{IDS_SAVE_FAILED}));
}

TEST(ViewFile, APartialFileIsNeverSavedOverItsOriginal)
{
    recording_prompt prompt;
    scripted_saves saves;
    view_file file{"C:\\huge.bin", file_kind_raw, true};

    saves.names = {""}; // the user cancels the dialog
    // Even though it has a path, a partial file goes through Save As after IDS_TRUNCATED_SAVE_AS.
    // Cancelling leaves both path and partial untouched.
    EXPECT_FALSE(save_file(true, file, prompt, saves.actions()));
    EXPECT_TRUE(saves.written.empty());
    EXPECT_EQ(prompt.shown, (std::vector<unsigned>{IDS_TRUNCATED_SAVE_AS}));
    EXPECT_EQ(file.path, "C:\\huge.bin");
    EXPECT_TRUE(file.partial);

    saves.names = {"C:\\part.bin"};
    EXPECT_TRUE(save_file(true, file, prompt, saves.actions()));
    EXPECT_EQ(saves.written, (std::vector<std::string>{"C:\\part.bin"}));
    EXPECT_EQ(file.path, "C:\\part.bin");
    EXPECT_FALSE(file.partial); // the new file holds exactly the buffer

    // The close question takes the same road.
    view_file closing{"C:\\huge.bin", file_kind_raw, true};
    // These are cleared so the checks below see only the close path's own writes and messages.
    prompt.shown.clear();
    saves.written.clear();
    saves.names = {"C:\\rest.bin"};
    EXPECT_TRUE(save_modified(true, true, closing, prompt, saves.actions()));
    EXPECT_EQ(saves.written, (std::vector<std::string>{"C:\\rest.bin"}));
    EXPECT_EQ(prompt.shown, (std::vector<unsigned>{IDS_TRUNCATED_SAVE_AS}));
}

TEST(ViewFile, SaveAsOfAMappedFileKeepsTheViewOnItsFile)
{
    scripted_saves saves;
    view_file file{"C:\\big.bin", file_kind_raw, false};
    saves.names = {"C:\\copy.mot"};
    // With false as the first argument, the copy is written but file.path stays on the original.
    EXPECT_TRUE(save_file_as(false, file, saves.actions()));
    EXPECT_EQ(saves.written, (std::vector<std::string>{"C:\\copy.mot"}));
    EXPECT_EQ(file.path, "C:\\big.bin");
}

TEST(ViewFile, SaveChangesAsksAgainAfterEveryFailureAndEndsOnAnyAnswer)
{
    struct {
        const char* name;
        const char* path;
        std::deque<prompt_answer> answers;
        std::deque<std::string> names;
        std::deque<bool> writes;
        bool result;
        size_t questions;
        std::vector<std::string> written;
    } cases[] = {
        {"no", "C:\\a", {answer_no}, {}, {}, true, 1, {}},
        {"cancel", "C:\\a", {answer_cancel}, {}, {}, false, 1, {}},
        {"yes, saved", "C:\\a", {answer_yes}, {}, {}, true, 1, {"C:\\a"}},
        {"yes, failed, then no", "C:\\a", {answer_yes, answer_no}, {}, {false}, true, 2, {"C:\\a"}},
        {"new buffer, dialog cancelled, then cancel", "", {answer_yes, answer_cancel}, {""}, {}, false, 2, {}},
        {"new buffer, dialog cancelled, then named", "", {answer_yes, answer_yes}, {"", "C:\\n"}, {}, true, 2, {"C:\\n"}},
        {"failed twice, then saved", "C:\\a", {answer_yes, answer_yes, answer_yes}, {}, {false, false}, true, 3,
         {"C:\\a", "C:\\a", "C:\\a"}},
    };
    // Each case gets a fresh prompt and fresh saves, so queued answers cannot leak between cases.
    // For example, in "failed twice, then saved" the writes {false, false} fail and the third
    // write succeeds by default, giving three questions and three writes to C:\a.
    for (auto& c : cases) {
        recording_prompt prompt;
        prompt.answers = c.answers;
        scripted_saves saves;
        saves.names = c.names;
        saves.write_results = c.writes;
        view_file file{c.path, file_kind_raw, false};
        EXPECT_EQ(save_modified(true, true, file, prompt, saves.actions()), c.result) << c.name;
        EXPECT_EQ(prompt.asked.size(), c.questions) << c.name;
        EXPECT_EQ(saves.written, c.written) << c.name;
    }
}

TEST(ViewFile, NothingToAskWhenUnmodifiedOrNotEditable)
{
    recording_prompt prompt;
    scripted_saves saves;
    view_file file{"C:\\a", 1, false};
    // If either of the two flags is false, save_modified returns true without asking anything.
    EXPECT_TRUE(save_modified(true, false, file, prompt, saves.actions()));
    EXPECT_TRUE(save_modified(false, true, file, prompt, saves.actions()));
    EXPECT_TRUE(prompt.asked.empty());
}
