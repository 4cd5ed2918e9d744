/*
 * Checks that text comparison ignores case in Latin and Cyrillic letters, yet still sees
 * differences in letters, digits and length.
 */
#include "win/TextCase.h"

#include <gtest/gtest.h>

using win::TextEqualsNoCase;

TEST(TextCase, FoldsLatinAndCyrillicButNotOtherDifferences) {
    EXPECT_TRUE(TextEqualsNoCase("NameInTree", "nameintree"));
    // Ё and Ґ lie outside the contiguous А to Я block, so a fixed offset for that block would not
    // fold them.
    EXPECT_TRUE(TextEqualsNoCase("Узел.Ёлка.Ґ", "узел.ёЛКА.ґ"));
    EXPECT_FALSE(TextEqualsNoCase("Узел", "Узлы"));
    EXPECT_FALSE(TextEqualsNoCase("Tag1", "Tag2"));
    EXPECT_FALSE(TextEqualsNoCase("Tag", "Tag1"));
    EXPECT_FALSE(TextEqualsNoCase("a", "ab"));
}

TEST(TextCase, MalformedBytesCompareAsThemselves) {
    EXPECT_TRUE(TextEqualsNoCase("\xD0", "\xD0"));
    EXPECT_FALSE(TextEqualsNoCase("\xD0", "\xD1"));
    EXPECT_FALSE(TextEqualsNoCase("\xD0\x90", "\xD0"));  // a truncated sequence is not the letter
}
