#include "app/start/DataModules.h"

#include <gtest/gtest.h>

namespace qrv::app {
namespace {

TEST(DataModulesTest, FiltersTakeTheDialogsForm) {
    const struct {
        const char* filter;
        const char* expected;
    } cases[] = {
        {"*.sdv (файлы импорта устройств)|*.sdv(*.sdv)", "*.sdv (файлы импорта устройств) (*.sdv)"},
        {"*.ssd (файлы экспорта подустройств)|*.ssd(*.ssd)", "*.ssd (файлы экспорта подустройств) (*.ssd)"},
        {"*.snd (файлы экспорта узлов)|*.snd", "*.snd (файлы экспорта узлов) (*.snd)"},
        {"CSV Files (*.csv)|*.csv", "CSV Files (*.csv) (*.csv)"},
        {"Файлы конфигурации *.uit|*.uit|Все|*.*", "Файлы конфигурации *.uit (*.uit);;Все (*.*)"},
        {"*.a(*.b)|*.a(*.b)", "*.a(*.b) (*.a(*.b))"},
    };
    for (const auto& c : cases) EXPECT_EQ(QtFileFilter(c.filter), c.expected) << c.filter;
}

}  // namespace
}  // namespace qrv::app
