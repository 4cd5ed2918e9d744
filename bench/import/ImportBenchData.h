#pragma once
// What both import benchmarks import: a CSV file of tag rows, a template
// whose data type, access, comment and address come from the file's
// fields; property descriptions, the plain translator and the tree of
// the device are the import tests'.
#include <fstream>
#include <string>

#include "config/PropertyList.h"
#include "import/core/ImportTemplate.h"
#include "server/import/core/ImportFixture.h"

// A header line and `rows` rows of pumps in groups of 100.
inline void WriteTagRows(const std::string& path, int rows) {
    std::ofstream out(path, std::ios::binary);
    out << "Name;DataType;Access;Comment;Address\r\n";
    for (int i = 0; i < rows; ++i)
        out << "Line1{s}Pumps.G" << i / 100 << ".Tag" << i << ";int16;ReadWrite;pump " << i << ";" << 40001 + i
            << "\r\n";
}

// The default template values with the further property Address, every
// value but the name taken from its field.
inline qrv::config::TPropertyList FieldTemplateValues() {
    qrv::config::TPropertyList values;
    qrv::import::FillDefaultTemplateValues(values, {"Address"});
    for (const char* p : {"DATATYPE", "ACCESS", "COMMENT", "Address"}) {
        values.SetValue(std::string(p) + "_IsField", "True");
        values.SetValue(std::string(p) + "_IsValue", "False");
    }
    return values;
}
