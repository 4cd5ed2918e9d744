#pragma once
// A widget as it is painted, saved as the screenshot `name` (Screenshots.h).
#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <string>

#include "support/Screenshots.h"

namespace qrvtest {

inline void SaveScreenshot(QWidget& widget, const std::string& name) {
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(ScreenshotPath(name)))) << name;
}

}  // namespace qrvtest
