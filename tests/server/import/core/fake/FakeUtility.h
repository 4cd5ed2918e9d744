#pragma once
// What the fake tag-import utility does with the command file it is given,
// by its command word: getopcuatags answers with a CSV file and changes
// "Timeout" (and adds "Nope"), nocsv answers nothing, pick chooses a new
// property text, drop removes it; every run records how it was started
// beside the command file (fakeutil.seen) and keeps the file as it came
// (fakeutil.received).
#include <string>

int FakeUtilityServe(const std::string& argv0, const std::string& commandFile);
