#pragma once
// The data modules of the main window as data: the file dialogs of the
// export files, import templates and CSV files with their default
// extensions and filters, and the items of the add-subdevice-and-group
// menu.
#include <array>
#include <string>
#include <string_view>

namespace qrv::app {

struct TFileDialogSetup {
    const char* Name;
    const char* DefaultExt;
    // "text|mask" pairs joined by "|".
    const char* Filter;
};

// TMDM_: the node, device and subdevice export files.
inline constexpr std::array<TFileDialogSetup, 7> MainDataModuleDialogs = {{
    {"sdImportDevice", "sdv", "*.sdv (файлы импорта устройств)|*.sdv(*.sdv)"},
    {"sdExportDevice", "sdv", "*.sdv (файлы экспорта устройств)|*.sdv"},
    {"sdImportNode", "snd", "*.snd (файлы импорта узлов)|*.snd"},
    {"sdExportNode", "snd", "*.snd (файлы экспорта узлов)|*.snd"},
    {"sdImportSubDevice", "ssd", "*.ssd (файлы импорта подустройств)|*.ssd"},
    {"sdExportSubDevice", "ssd", "*.ssd (файлы экспорта подустройств)|*.ssd"},
    {"SaveDialog3", "ssd", "*.ssd (файлы экспорта подустройств)|*.ssd(*.ssd)"},
}};

// TMDMDC_: import templates and CSV files.
inline constexpr std::array<TFileDialogSetup, 4> DcDataModuleDialogs = {{
    {"SaveDialog2", "uit", "Файлы конфигурации *.uit|*.uit"},
    {"odTemplate", "uit", "Файлы конфигурации *.uit|*.uit"},
    {"OpenDialog1", "csv", "CSV Files (*.csv)|*.csv"},
    {"SaveDialog1", "csv", "CSV Files (*.csv)|*.csv"},
}};

struct TMenuItemLayout {
    const char* Name;
    const char* Caption;
};

// TMDMDC_'s pupmAddSubAndGroup; its first item is drawn by the module.
inline constexpr std::array<TMenuItemLayout, 4> AddSubAndGroupItems = {{
    {"pupmiAddSubdevice", "Добавить подустройство"},
    {"pupmiAddGroup", "Добавить группу"},
    {"pupmiRename", "Переименовать"},
    {"pupmiDelete", "Удалить"},
}};

// The filter in the file dialog's form: each "text|mask" pair becomes
// "text (mask)", pairs joined by ";;"; a mask "*.x(*.x)" is "*.x".
std::string QtFileFilter(std::string_view filter);

}  // namespace qrv::app
