/*
 * Wraps filling a grid from a property list and writing it back, and finds fields by caption. Show
 * and Store share one context and one grid, so a Store works on the rows that the last Show or
 * Store left. Lookups go through Find, which takes the first field of a caption. Members are
 * declared before those that are built from them.
 */
#pragma once
// A fixture with a fresh page context, host and grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../FakeHooks.h"
#include "../FieldTestSupport.h"
#include "FakePageHost.h"
#include "config/ConfigContext.h"
#include "config/FieldSetters.h"
#include "config/pages/PropertyPages.h"

namespace qrv::config::testing {

class PageTest : public ::testing::Test {
protected:
    // Runs after all members are constructed, so the address of the last one can be given to the
    // grid.
    PageTest() { grid.SetNotifier(&notifier); }

    void Show(TPropertyList& list) { ShowObjectProperties(context, list, grid); }
    void Store(TPropertyList& list) { StoreObjectProperties(context, list, grid); }

    std::vector<std::string> Captions() const {
        std::vector<std::string> names;
        for (const TField& field : grid.Fields) names.push_back(field.Name);
        return names;
    }
    bool HasField(const std::string& caption) const { return Find(caption) >= 0; }
    int Find(const std::string& caption) const {
        for (size_t i = 0; i < grid.Fields.size(); ++i)
            if (grid.Fields[i].Name == caption) return int(i);
        return -1;
    }
    // A missing caption is recorded as a failure and the first field is returned instead; with an
    // empty grid, at() throws. The reference points into grid.Fields, so do not keep it across a
    // Show or Store.
    const TField& Field(const std::string& caption) const {
        const int index = Find(caption);
        EXPECT_GE(index, 0) << caption;
        return grid.Fields.at(size_t(index < 0 ? 0 : index));
    }
    std::string Shown(const std::string& caption) const {
        return grid.FieldValueText(Field(caption));
    }
    // Enters a text as the editor would.
    void Edit(const std::string& caption, const std::string& text) {
        const int index = Find(caption);
        // A failed assertion leaves only Edit; the calling test goes on without the change.
        ASSERT_GE(index, 0) << caption;
        grid.SetFieldValue(size_t(index), text);
    }
    std::vector<std::string> Categories() const {
        std::vector<std::string> names;
        for (const TCategory& category : grid.Categories()) names.push_back(category.Name);
        return names;
    }

    IdentityTranslator translator;
    RecordingWindow window;
    ConfigContext config{translator, window};
    FakePageHost host;
    TPageContext context{config, host};
    TPropertyGridGlobals globals{6, 0};
    FieldSet grid{globals, translator};
    RecordingNotifier notifier;
};

}  // namespace qrv::config::testing
