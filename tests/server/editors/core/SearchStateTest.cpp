#include "editors/core/SearchState.h"

#include <gtest/gtest.h>

namespace {

using namespace qrv::editors;

TEST(SearchState, FlagsOfTheOptions) {
    EditorSearchState state;
    EXPECT_EQ(SearchFlags(state), 0);
    state.CaseSensitive = true;
    EXPECT_EQ(SearchFlags(state), 4);
    state.WholeWords = true;
    EXPECT_EQ(SearchFlags(state), 6);
}

TEST(SearchState, NextSearchRangeStartsAtTheCaretOrNextToTheSelection) {
    struct Case {
        TTextSelection selection;
        bool backwards;
        TSearchRange range;
    };
    const Case cases[] = {
        {{0, 0}, false, {0, 7}},  {{0, 3}, false, {1, 7}}, {{4, 7}, false, {5, 7}},
        {{7, 7}, false, {7, 7}},  {{4, 4}, true, {4, 0}},  {{4, 7}, true, {3, 0}},
        {{0, 3}, true, {0, 0}},
    };
    for (const Case& c : cases) {
        const TSearchRange range = NextSearchRange(c.selection, c.backwards, 7);
        EXPECT_EQ(range.From, c.range.From) << c.selection.Start << "," << c.selection.End << " " << c.backwards;
        EXPECT_EQ(range.To, c.range.To) << c.selection.Start << "," << c.selection.End << " " << c.backwards;
    }
}

TEST(SearchState, FirstSearchPlacement) {
    EXPECT_EQ(FirstSearchPlacement(false, {3, 5}), TFirstSearchPlacement::ToTop);
    EXPECT_EQ(FirstSearchPlacement(true, {3, 3}), TFirstSearchPlacement::ToCaret);
    EXPECT_EQ(FirstSearchPlacement(true, {3, 5}), TFirstSearchPlacement::Keep);
}

TEST(SearchState, HistoryKeepsTheLastSpellingOnTopWithinItsLimit) {
    std::vector<std::string> list;
    AddToHistory(list, "abc", kFindBarHistoryLimit);
    AddToHistory(list, "", kFindBarHistoryLimit);
    AddToHistory(list, "Abc", kFindBarHistoryLimit);
    EXPECT_EQ(list, std::vector<std::string>{"Abc"});
    AddToHistory(list, "уровень", kFindBarHistoryLimit);
    AddToHistory(list, "УРОВЕНЬ", kFindBarHistoryLimit);
    EXPECT_EQ(list, (std::vector<std::string>{"УРОВЕНЬ", "Abc"}));

    for (int i = 0; i < 40; ++i) AddToHistory(list, "t" + std::to_string(i), kFindBarHistoryLimit);
    ASSERT_EQ(list.size(), 30u);
    EXPECT_EQ(list.front(), "t39");
    EXPECT_EQ(list.back(), "t10");
    EXPECT_EQ(HistoryText(list), "t39\r\nt38\r\nt37\r\nt36\r\nt35\r\nt34\r\nt33\r\nt32\r\nt31\r\nt30");

    std::vector<std::string> unlimited;
    for (int i = 0; i < 40; ++i) AddToHistory(unlimited, "t" + std::to_string(i), kNoHistoryLimit);
    EXPECT_EQ(unlimited.size(), 40u);
    EXPECT_EQ(HistoryFromText("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(HistoryText({}), "");
}

TEST(SearchState, ConfirmDialogPosition) {
    struct Case {
        TScreenRect editor;
        int x, y1, y2;
        TScreenPoint at;
    };
    // The dialog is 329 x 100; the editor 600 high from 100, its lower third
    // begins at 500.
    const Case cases[] = {
        {{50, 100, 850, 700}, 200, 300, 315, {200, 319}},  // below the line
        {{50, 100, 850, 700}, 200, 485, 500, {200, 504}},  // at the third's edge: still below
        {{50, 100, 850, 700}, 200, 486, 501, {200, 382}},  // in the lower third: above
        {{50, 100, 850, 700}, 700, 300, 315, {521, 319}},  // kept inside the editor
        {{50, 100, 350, 700}, 120, 300, 315, {36, 319}},   // narrower than the dialog: centred
        {{50, 100, 379, 700}, 120, 300, 315, {50, 319}},   // as wide as the dialog
        {{0, 0, 300, 301}, 0, 186, 201, {-14, 205}},       // 301 * 2 / 3 = 200.67 rounds to 201
        {{0, 0, 300, 301}, 0, 187, 202, {-14, 83}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfirmDialogPosition(c.editor, c.x, c.y1, c.y2, 329, 100), c.at)
            << c.editor.Left << "," << c.editor.Right << " " << c.x << "," << c.y2;
}

}  // namespace
